#pragma once

#include "Command.h"

#include "control/CActiveKapMakerApp.h"
#include "control/CStderrPresenter.h"

class ITranscriptImporter;

// The command-line program's application services: the run log (when "LoggingOn" is set), the
// settings, the file utilities, and message boxes on stderr with yes/no questions answered as the
// global --yes/--no options say. Installed as the process's application object while it lives.
class CCliApp {
public:
    explicit CCliApp(const SGlobalOptions& global);
    ~CCliApp();
    CCliApp(const CCliApp&) = delete;
    CCliApp& operator=(const CCliApp&) = delete;

    CActiveKapMakerApp& App() { return m_app; }

private:
    CStderrPresenter m_presenter;
    CActiveKapMakerApp m_app;
};

// Configures the importer from the import options stored in the settings (kapmaker options).
void ApplyStoredImportOptions(ITranscriptImporter& importer);
