#pragma once

#include "control/CActiveKapMakerApp.h"
#include "control/CStderrPresenter.h"

// The application object of a program without windows: message boxes go to stderr, questions take the
// configured answer, and whether old packages (with no EEX member) may be opened is the caller's choice.
class CHeadlessApp : public CActiveKapMakerApp {
public:
    CHeadlessApp(bool assumeYes, bool allowOldPackages);
    ~CHeadlessApp() override;

    bool AllowsOldPackages() override { return m_bAllowOldPackages; }

private:
    CStderrPresenter m_presenter;
    bool m_bAllowOldPackages;
};
