#pragma once

#include "control/CActiveKapMakerApp.h"
#include "control/ui/CQtFileDialog.h"
#include "control/ui/CQtMessagePresenter.h"

#include <QPointer>

#include <memory>

class CHelpWindow;
class QWidget;

// The desktop program's application object: Qt message boxes and file dialogs, the main window's title
// kept from the workspace, and help pages shown in the program's own help window.
class CKapMakerGuiApp : public CActiveKapMakerApp {
public:
    CKapMakerGuiApp();
    ~CKapMakerGuiApp() override;

    bool InitInstance() override;
    void ExitInstance() override;

    // The window whose title SetMainWindowTitle sets.
    void SetTitleWindow(QWidget* window) { m_pTitleWindow = window; }
    void SetMainWindowTitle(const char* text) override;
    CHelpWindow* GetHelpWindow() const { return m_pHelpWindow.get(); }

protected:
    bool ShowHelpPage(const std::string& path) override;

private:
    CQtMessagePresenter m_presenter;
    CQtFileDialog m_dialogs;
    QPointer<QWidget> m_pTitleWindow;
    std::unique_ptr<CHelpWindow> m_pHelpWindow;
};
