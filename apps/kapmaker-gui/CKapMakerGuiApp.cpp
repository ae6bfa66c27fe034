/*
 * Qt-side application object. It hands the base class its Qt message presenter and file dialog,
 * and sets itself through SetExeApp between InitInstance and ExitInstance. It also sets the title
 * of the window given to it and creates its help window on the first help request.
 */
#include "CKapMakerGuiApp.h"

#include "control/ui/CHelpWindow.h"
#include "control/ui/QtText.h"

#include <QWidget>

CKapMakerGuiApp::CKapMakerGuiApp() : CActiveKapMakerApp(SAppSetup{&m_presenter, &m_dialogs, ""}) {}

CKapMakerGuiApp::~CKapMakerGuiApp() = default;

bool CKapMakerGuiApp::InitInstance()
{
    if (!CActiveKapMakerApp::InitInstance()) {
        return false;
    }
    SetExeApp(this);
    return true;
}

void CKapMakerGuiApp::ExitInstance()
{
    // The help window is destroyed before SetExeApp(nullptr) and the base class's ExitInstance.
    m_pHelpWindow.reset();
    SetExeApp(nullptr);
    CActiveKapMakerApp::ExitInstance();
}

void CKapMakerGuiApp::SetMainWindowTitle(const char* text)
{
    if (!m_pTitleWindow) {
        return;
    }
    QString title = FromProgramText(text ? text : "").trimmed();
    // Null, empty or whitespace-only text falls back to kMainWindowTitle.
    m_pTitleWindow->setWindowTitle(title.isEmpty() ? QString(kMainWindowTitle) : title);
}

bool CKapMakerGuiApp::ShowHelpPage(const std::string& path)
{
    if (!m_pHelpWindow) {
        // The window is created on first use and its contents page is set once; later calls reuse
        // it.
        m_pHelpWindow = std::make_unique<CHelpWindow>();
        m_pHelpWindow->SetContentsPage(FromProgramText(HelpContentsPath()));
    }
    return m_pHelpWindow->ShowPage(FromProgramText(path));
}
