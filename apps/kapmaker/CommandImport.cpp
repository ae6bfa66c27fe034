#include "CommandImport.h"

#include "CImportOptions.h"
#include "CTerminalProgress.h"
#include "CommandMessage.h"
#include "Interrupts.h"
#include "JsonText.h"

#include "control/CLocateVideoDlgIntf.h"
#include "workspace/CWorkspace.h"

#include <strings.h>

#include <cstdio>

namespace {

// Asked when a video that the transcript names lies neither where it says nor beside the transcript: the
// command line cannot ask the user, so it says which video is missing.
class CMissingVideoReporter : public CLocateVideoDlgIntf {
public:
    CMissingVideoReporter(const char* command, const std::string& transcript)
        : m_szCommand(command), m_szTranscript(transcript)
    {
    }

    bool LocateVideo(std::string& path) override
    {
        PrintCommandMessage(m_szCommand, "'" + m_szTranscript + "' names the video '" + path +
                                             "', which is neither there nor beside it");
        return false;
    }

private:
    const char* m_szCommand;
    std::string m_szTranscript;
};

}  // namespace

SCommandImport ImportForCommand(const char* command, CWorkspace& workspace, CTerminalProgress& progress,
                                const CImportOptions& options, const std::string& path)
{
    SCommandImport imported;
    CMissingVideoReporter videoReporter(command, path);
    workspace.SetVideoChooser(&videoReporter);
    BeginCancellableWork();
    STranscriptImportResult result = workspace.RunImport(options.Request(path));
    EndCancellableWork();
    workspace.SetVideoChooser(nullptr);
    progress.Finish();
    if (!result.pImported) {
        imported.iStatus = result.eOutcome == EImportOutcome::Cancelled ? kExitInterrupted : kExitFailure;
        return imported;
    }
    imported.szLogPath = result.szLogPath;
    workspace.AdoptTranscript(std::move(result.pImported));
    imported.warnings = CheckImportedPages(*workspace.Importer());
    for (const SPageWarning& warning : imported.warnings)
        PrintCommandMessage(command, "warning: '" + path + "': " + warning.szText);
    imported.iStatus = kExitSuccess;
    return imported;
}

bool IsPackagePath(const std::string& path)
{
    return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".kap") == 0;
}

int OpenPackageForCommand(const char* command, CWorkspace& workspace, CTerminalProgress& progress,
                          const std::string& path)
{
    BeginCancellableWork();
    SExtractKapResult opened = workspace.RunOpenKap(path);
    EndCancellableWork();
    progress.Finish();
    workspace.FinishOpenKap(path, opened);
    if (!opened.bFailed)
        return kExitSuccess;
    if (progress.WasCancelled())
        return kExitInterrupted;
    PrintCommandMessage(command, "'" + path + "' could not be opened");
    return kExitFailure;
}

std::string PageWarningsJson(const std::vector<SPageWarning>& warnings)
{
    std::string json = "[";
    for (const SPageWarning& warning : warnings) {
        json += (json.size() > 1 ? ", " : "");
        json += "{\"kind\": " + JsonText(PageWarningKindName(warning.eKind)) +
                ", \"text\": " + JsonText(warning.szText) + "}";
    }
    return json + "]";
}
