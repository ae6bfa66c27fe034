/*
 * Holds the helpers kapmaker commands share to bring a transcript into a CWorkspace and report on
 * it. ImportForCommand and OpenPackageForCommand each wrap the workspace's work in
 * BeginCancellableWork/EndCancellableWork. Each ends the progress line before printing anything
 * and maps the outcome to status 0, 1 or 130. During an import, a video chooser that only reports
 * the missing video is installed. On a failed import, the XML parser's message is pulled out of
 * the import log. AttachExhibits adds the exhibits and rematches them, and PageWarningsJson
 * renders page warnings for JSON output.
 */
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
#include <fstream>
#include <iterator>

namespace {

// Asked when a video that the transcript names lies neither where it says nor beside the transcript: the
// command line cannot ask the user, so it says which video is missing.
class CMissingVideoReporter : public CLocateVideoDlgIntf {
public:
    CMissingVideoReporter(const char* command, const std::string& transcript)
        : m_szCommand(command), m_szTranscript(transcript)
    {
    }

    // Prints which video is missing and returns false, leaving `path` as the transcript named it.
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

// The XML parser's report of where a transcript is not well-formed ("Fatal Error at (file F, line L, col
// C): reason"), which the import log keeps while the importer's own error text only says that parsing
// failed; empty when the log holds none.
std::string XmlErrorReport(const std::string& logPath)
{
    // Reads the whole log; a log that cannot be opened reads as empty, so the result is empty.
    std::ifstream in(logPath, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t place = log.find(" at (file ");
    const std::size_t start = log.rfind("<p>", place);
    if (place == std::string::npos || start == std::string::npos)
        return "";
    const std::size_t end = log.find("</p>", place);
    // start + 3 skips "<p>"; with no closing tag the rest of the log is returned.
    return log.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
}

}  // namespace

SCommandImport ImportForCommand(const char* command, CWorkspace& workspace, CTerminalProgress& progress,
                                const CImportOptions& options, const std::string& path)
{
    SCommandImport imported;
    CMissingVideoReporter videoReporter(command, path);
    // The reporter lives on this stack frame, so it is unset again before the function returns.
    workspace.SetVideoChooser(&videoReporter);
    // Ctrl-C during RunImport becomes a cancel request only between these two calls.
    BeginCancellableWork();
    STranscriptImportResult result = workspace.RunImport(options.Request(path));
    EndCancellableWork();
    workspace.SetVideoChooser(nullptr);
    // Ends the progress line before any message, so messages start on a line of their own.
    progress.Finish();
    if (!result.pImported) {
        const std::string xmlError = result.szLogPath.empty() ? "" : XmlErrorReport(result.szLogPath);
        if (!xmlError.empty())
            PrintCommandMessage(command, "'" + path + "' is not well-formed XML: " + xmlError);
        // A cancelled import gives 130; every other failure gives 1.
        imported.iStatus = result.eOutcome == EImportOutcome::Cancelled ? kExitInterrupted : kExitFailure;
        return imported;
    }
    // Copied before pImported is moved into the workspace.
    imported.szLogPath = result.szLogPath;
    workspace.AdoptTranscript(std::move(result.pImported));
    // The page warnings are taken from the importer the workspace now holds.
    imported.warnings = CheckImportedPages(*workspace.Importer());
    for (const SPageWarning& warning : imported.warnings)
        PrintCommandMessage(command, "warning: '" + path + "': " + warning.szText);
    imported.iStatus = kExitSuccess;
    return imported;
}

bool AttachExhibits(const char* command, CWorkspace& workspace, const std::vector<SExhibitArgument>& exhibits)
{
    std::vector<std::string> notices;
    std::string error;
    const bool added = workspace.AddExhibits(exhibits, notices, error);
    for (const std::string& notice : notices) PrintCommandMessage(command, notice);
    if (!added) {
        PrintCommandMessage(command, error);
        return false;
    }
    // Run only after every exhibit was added, so all of their names are matched.
    workspace.RematchExhibits();
    return true;
}

bool IsPackagePath(const std::string& path)
{
    // Needs more than four characters, so ".kap" alone is no package; "Case.KAP" is one because
    // strcasecmp ignores case.
    return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".kap") == 0;
}

int OpenPackageForCommand(const char* command, CWorkspace& workspace, CTerminalProgress& progress,
                          const std::string& path)
{
    BeginCancellableWork();
    SExtractKapResult opened = workspace.RunOpenKap(path);
    EndCancellableWork();
    progress.Finish();
    // Called whether or not the open failed.
    workspace.FinishOpenKap(path, opened);
    if (!opened.bFailed)
        return kExitSuccess;
    // Cancellation is read from the progress object rather than from the open result.
    if (progress.WasCancelled())
        return kExitInterrupted;
    PrintCommandMessage(command, "'" + path + "' could not be opened");
    return kExitFailure;
}

std::string PageWarningsJson(const std::vector<SPageWarning>& warnings)
{
    std::string json = "[";
    for (const SPageWarning& warning : warnings) {
        // The separator goes before every element but the first, since json holds only "[" until
        // then.
        json += (json.size() > 1 ? ", " : "");
        json += "{\"kind\": " + JsonText(PageWarningKindName(warning.eKind)) +
                ", \"text\": " + JsonText(warning.szText) + "}";
    }
    return json + "]";
}
