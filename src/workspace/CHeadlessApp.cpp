/*
 * Runs the application base with a stderr presenter, registered as the app between InitInstance
 * and ExitInstance only.
 */
#include "workspace/CHeadlessApp.h"

CHeadlessApp::CHeadlessApp(bool assumeYes, bool allowOldPackages)
    : CActiveKapMakerApp(SAppSetup{&m_presenter, nullptr, ""}),
      m_presenter(assumeYes ? EMessageResult::Yes : EMessageResult::No),
      m_bAllowOldPackages(allowOldPackages)
{
    InitInstance();
    SetExeApp(this);
}

CHeadlessApp::~CHeadlessApp()
{
    SetExeApp(nullptr);
    ExitInstance();
}
