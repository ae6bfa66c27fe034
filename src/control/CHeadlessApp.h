#pragma once

#include "control/CActiveKapMakerApp.h"
#include "control/CScratchFolder.h"
#include "control/CStderrPresenter.h"

#include <memory>

// The application object of a program without windows: message boxes go to stderr and questions take the
// configured answer. Made once per process: it installs itself as the process's application object while
// it lives, and every command works through it. Its numbered temporary directories lie in a working folder
// of its own, which it removes when it ends: they hold working copies of confidential transcripts.
class CHeadlessApp : public CActiveKapMakerApp {
public:
    // assumeYes: the answer to every yes/no question (otherwise no).
    explicit CHeadlessApp(bool assumeYes);
    ~CHeadlessApp() override;

    // Whether old packages (with no EEX member) may be opened; no at first.
    void SetAllowsOldPackages(bool allow) { m_bAllowOldPackages = allow; }
    bool AllowsOldPackages() override { return m_bAllowOldPackages; }
    // The process's working folder ("kapmaker-XXXXXX" in the temporary folder); empty when none could be
    // made.
    const std::string& GetWorkingRoot() const { return m_pWorkingRoot->Path(); }
    // What every message on stderr starts with in place of the desktop program's caption.
    void SetMessageCaption(const std::string& caption) { m_presenter.SetCaption(caption); }

private:
    void MakeWorkingRoot();

    CStderrPresenter m_presenter;
    bool m_bAllowOldPackages = false;
    std::unique_ptr<CScratchFolder> m_pWorkingRoot;
};
