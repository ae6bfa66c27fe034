/*
 * Installs the command-line application object for the lifetime of CCliApp and configures
 * importers from stored settings.
 */
#include "CliApp.h"

#include "control/CImportSettings.h"
#include "control/CRegistry.h"

// Questions are answered Yes when bAssumeYes is set, else No. The presenter is built before m_app,
// so its address is valid when passed.
CCliApp::CCliApp(const SGlobalOptions& global)
    : m_presenter(global.bAssumeYes ? EMessageResult::Yes : EMessageResult::No),
      m_app(SAppSetup{&m_presenter, nullptr, ""})
{
    m_app.InitInstance();
    SetExeApp(&m_app);
}

CCliApp::~CCliApp()
{
    SetExeApp(nullptr);
    m_app.ExitInstance();
}

void ApplyStoredImportOptions(ITranscriptImporter& importer)
{
    IEXEApp* app = GetExeApp();
    CRegistry* registry = app ? app->GetRegistry() : nullptr;
    // Without an installed application or registry the importer keeps its own settings.
    if (!registry) {
        return;
    }
    CImportSettings settings;
    settings.Load(*registry);
    settings.ApplyTo(importer);
}
