#include "control/CHeadlessApp.h"

#include "control/CFileUtils.h"
#include "control/TempFolders.h"

#include <cstdlib>
#include <filesystem>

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
    if (!m_szWorkingRoot.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_szWorkingRoot, ignored);
    }
    if (GetExeApp() == this)
        SetExeApp(nullptr);
    ExitInstance();
}

void CHeadlessApp::MakeWorkingRoot()
{
    std::string pattern = TmpFolder() + "/kapmaker-XXXXXX";
    CFileUtils* files = GetFileUtils();
    if (files && ::mkdtemp(pattern.data())) {
        m_szWorkingRoot = pattern;
        files->SetWorkingRoot(m_szWorkingRoot);
    }
}
