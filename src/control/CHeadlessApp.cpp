/*
 * Sets up the headless application: initialises it, installs it as the process's application
 * object and sends numbered temporary directories into its own working folder; the destructor
 * undoes these steps.
 */
#include "control/CHeadlessApp.h"

#include "control/CFileUtils.h"

CHeadlessApp::CHeadlessApp(bool assumeYes)
    : CActiveKapMakerApp(SAppSetup{&m_presenter, nullptr, ""}),
      m_presenter(assumeYes ? EMessageResult::Yes : EMessageResult::No)
{
    InitInstance();
    SetExeApp(this);
    MakeWorkingRoot();
}

CHeadlessApp::~CHeadlessApp()
{
    m_pWorkingRoot.reset();
    if (GetExeApp() == this)
        SetExeApp(nullptr);
    ExitInstance();
}

void CHeadlessApp::MakeWorkingRoot()
{
    m_pWorkingRoot = std::make_unique<CScratchFolder>("kapmaker", '-');
    CFileUtils* files = GetFileUtils();
    // Without a working folder, the numbered temporary directories stay remembered in the
    // settings.
    if (files && m_pWorkingRoot->IsMade())
        files->SetWorkingRoot(m_pWorkingRoot->Path());
}
