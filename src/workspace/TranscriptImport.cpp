/*
 * Runs one transcript import as a chain of steps on a single-use run object: check the file,
 * create and assess the importer, configure it, import, then build the display text, word index
 * and exhibit matcher. Each checking step returns false after recording its outcome, and the chain
 * stops at the first false, dropping the half-built transcript. The steps share the
 * SImportedTranscript under construction, so their order matters: the importer must exist before
 * configuring, and the text store must be filled before the matcher reads it. A separate helper
 * finds a video sync file beside the transcript.
 */
#include "workspace/TranscriptImport.h"

#include "control/CFileUtils.h"
#include "control/CImportSettings.h"
#include "control/CProgressDlgIntf.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "formats/CImporterTextReader.h"
#include "formats/CTextStoreReader.h"
#include "importer/ResultCodes.h"
#include "importer/TranscriptImporterFactory.h"
#include "package/PackageNames.h"
#include "transcript/BuildWordIndex.h"
#include "transcript/LStopWordTable.h"
#include "workspace/CreateKapWorker.h"
#include "workspace/ExhibitArguments.h"
#include "workspace/SImportedTranscript.h"
#include "workspace/WorkspaceLog.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kWorkingTempDir = 2;
constexpr int kMaxLineLength = 130;
constexpr int kProgressEveryLines = 100;

class CTranscriptImportRun {
public:
    // The context and request are held by reference. The run lives only for the one call in
    // ImportTranscriptFile, so both outlive it.
    CTranscriptImportRun(const SImportContext& context, const STranscriptImportRequest& request)
        : m_context(context),
          m_request(request),
          m_pLogger(context.pServices ? context.pServices->GetLogger() : nullptr),
          m_pRegistry(context.pServices ? context.pServices->GetRegistry() : nullptr)
    {
    }

    STranscriptImportResult Run()
    {
        // The result owns the transcript from the start so each step can fill it in. Failed drops
        // it again, which leaves pImported null on every failure.
        m_result.pImported = std::make_unique<SImportedTranscript>();
        Imported().szPath = m_request.szPath;
        // CheckType creates the importer that Configure and Import use, so these four steps must
        // run in this order.
        if (!CheckReadable() || !CheckType() || !Configure() || !Import())
            return Failed();
        ChooseBlankLineMode();
        // The video file is looked up only for PTF transcripts; every other type leaves the path
        // empty.
        Imported().szVideoPath = Imported().pImporter->AssessType(nullptr) == TYPE_PTF
                                     ? FindVideoSyncBeside(m_request.szPath)
                                     : "";
        LoadText();
        LoadMatcher();
        WorkspaceLog(m_pLogger, "ImportTranscript has finished");
        m_result.eOutcome = EImportOutcome::Imported;
        return std::move(m_result);
    }

private:
    SImportedTranscript& Imported() { return *m_result.pImported; }

    STranscriptImportResult Failed()
    {
        m_result.pImported.reset();
        return std::move(m_result);
    }

    // Records the outcome and the text the user is shown, alerts it, and returns false so a
    // failing step can end the chain in one statement.
    bool Refuse(EImportOutcome outcome, const std::string& message)
    {
        m_result.eOutcome = outcome;
        m_result.szMessage = message;
        WorkspaceAlert(m_pLogger, "%s", message.c_str());
        return false;
    }

    // A missing file, a folder or an unreadable file would otherwise import as an empty transcript.
    bool CheckReadable()
    {
        std::string problem = ReadableFileProblem(m_request.szPath);
        if (problem.empty())
            return true;
        return Refuse(EImportOutcome::Unreadable,
                      "Failed to import transcript: cannot read '" + m_request.szPath + "': " + problem);
    }

    bool CheckType()
    {
        Imported().pImporter = MakeTranscriptImporter();
        int type = Imported().pImporter->AssessType(m_request.szPath.c_str());
        // Only the E-Transcript types are refused here; every other type goes on to configuration.
        if (type != TYPE_PTX && type != TYPE_PTX_EXE)
            return true;
        return Refuse(EImportOutcome::Refused,
                      "You cannot import transcripts that are in RealLegal's E-Transcript format.");
    }

    bool Configure()
    {
        ITranscriptImporter& importer = *Imported().pImporter;
        importer.ResetOptions();
        // A stored code page of 0, or no registry at all, leaves the importer's own code page
        // after the reset.
        int codePage = 0;
        if (m_pRegistry)
            m_pRegistry->ReadDword("CodePage", codePage, 0);
        if (codePage != 0)
            importer.SetCodePage(codePage);
        int type = importer.AssessType(m_request.szPath.c_str());
        if (type == TYPE_PTF) {
            WorkspaceLog(m_pLogger,
                         "User is importing a PTF file... not showing the import properties dialog");
        } else if (type == TYPE_VERBATIX_XML) {
            WorkspaceLog(m_pLogger,
                         "User is importing Verbatix XML.. not showing the import properties dialog");
        } else if (m_request.bUseStoredOptions && !ApplyStoredOptions(importer)) {
            return false;
        }
        // The line length is set after the stored options so they cannot change it. The caller's
        // overrides come last so they win over both.
        importer.SetMaxLineLength(kMaxLineLength);
        if (m_request.overrideOptions)
            m_request.overrideOptions(importer);
        return true;
    }

    bool ApplyStoredOptions(ITranscriptImporter& importer)
    {
        CImportSettings settings;
        if (m_pRegistry)
            settings.Load(*m_pRegistry);
        if (settings.bShowThisDialogWhenImporting && m_request.confirmOptions &&
            !m_request.confirmOptions(settings)) {
            WorkspaceLog(m_pLogger, "User has cancelled from import options dialog");
            // The cancel leaves szMessage empty and raises no alert.
            m_result.eOutcome = EImportOutcome::OptionsCancelled;
            return false;
        }
        settings.ApplyTo(importer);
        if (!settings.bNumberPagesAutomatically)
            WorkspaceLog(m_pLogger, "User wants to number pages manually from %d", settings.iNumberPagesFrom);
        // The store and the matcher read with mode 1 when the stored options strip blank lines,
        // otherwise with mode 0.
        Imported().iBlankLineMode = settings.bStripBlankLines ? 1 : 0;
        return true;
    }

    bool Import()
    {
        IEXEApp* services = m_context.pServices;
        CFileUtils* files = services ? services->GetFileUtils() : nullptr;
        std::string logDirectory =
            files ? files->GetTempDir(kWorkspaceTempPrefix, true, kWorkingTempDir) : "";
        // With no temporary folder the importer gets an empty log path, and szLogPath stays empty
        // in the result.
        m_result.szLogPath = logDirectory.empty() ? std::string() : logDirectory + "/transcript-log.html";
        WorkspaceLog(m_pLogger, "Will create LOG file in %s", logDirectory.c_str());
        std::string support = m_request.szSupportDirectory;
        if (support.empty() && services)
            support = services->GetAppDirectory();
        ITranscriptImporter& importer = *Imported().pImporter;
        m_result.iResultCode = importer.Import(m_request.szPath.c_str(), "", m_result.szLogPath.c_str(),
                                               support.c_str(), m_context.pVideoLocator, m_context.pProgress);
        // A cancel comes back as RESULT_CANCELLED and is reported separately from a real failure.
        if (m_result.iResultCode == RESULT_CANCELLED) {
            WorkspaceLog(m_pLogger, "User cancelled import");
            return Refuse(EImportOutcome::Cancelled, "Transcript import cancelled");
        }
        if (m_result.iResultCode != RESULT_OK) {
            WorkspaceLog(m_pLogger, "Unexpected value returned by the importer: %d - %s",
                         m_result.iResultCode, importer.GetErrorText());
            return Refuse(EImportOutcome::Failed,
                          std::string("Failed to import transcript: ") + importer.GetErrorText());
        }
        WorkspaceLog(m_pLogger, "Imported transcript without error");
        WorkspaceLog(m_pLogger, "Replacing one transcript with another - clearing out old transcript (TBC)");
        return true;
    }

    void ChooseBlankLineMode()
    {
        ITranscriptImporter& importer = *Imported().pImporter;
        // The type is asked again with no path after the import. PTF and PCF always read with mode
        // 0, and Verbatix XML reads with the importer's show-blank-lines setting. Any other type
        // keeps what the stored options chose.
        int type = importer.AssessType(nullptr);
        int& mode = Imported().iBlankLineMode;
        if (type == TYPE_PTF || type == TYPE_PCF)
            mode = 0;
        else if (type == TYPE_VERBATIX_XML)
            mode = importer.GetShowBlankLines();
        if (m_request.blankLineMode)
            mode = *m_request.blankLineMode;
        // A negative mode from the request or the importer becomes 1; for example, blankLineMode =
        // -1 gives mode 1.
        if (mode < 0)
            mode = 1;
    }

    void Status(const char* text)
    {
        if (m_context.pProgress)
            m_context.pProgress->SetStatusText(text);
    }

    // From the text store, so that the DOM is read once: the store holds every body line and page break.
    void LoadMatcher()
    {
        Status("Preparing to match exhibits");
        SImportedTranscript& imported = Imported();
        imported.pMatcher = std::make_unique<CExhibitMatcher>(m_pLogger);
        // This reads imported.lines, so LoadText must have filled the store first, which is why
        // Run calls it after LoadText.
        CTextStoreReader reader(imported.lines, imported.iBlankLineMode);
        imported.pMatcher->LoadTranscriptText(reader, imported.iBlankLineMode);
    }

    // The transcript as the pane shows it, with the progress bar moving every 100 lines, and its word index.
    void LoadText()
    {
        SImportedTranscript& imported = Imported();
        WorkspaceLog(m_pLogger, "Creating new LTrans instance and copying it to the Transcript Viewer");
        imported.pText = std::make_unique<LTrans>();
        // The appender is kept in the transcript so that LoadMatcher can read the same store
        // afterwards.
        imported.lines = LTransAppender(imported.pText->GetText());
        Status("Loading transcript text into viewer");
        WorkspaceLog(m_pLogger, "Starting to read transcript from DOM and pass it to the transcript viewer");
        CImporterTextReader reader(imported.pImporter.get(), m_pLogger);
        reader.Restart(imported.iBlankLineMode);
        imported.lines.AppendPageBreak("");
        int total = imported.pImporter->GetLineCount();
        WorkspaceLog(m_pLogger, "According to the importer, the transcript has %d lines", total);
        int lines = AppendItems(reader, total);
        WorkspaceLog(
            m_pLogger,
            "Finished reading %d transcript lines from DOM and passing them to the transcript viewer", lines);
        if (m_context.pProgress) {
            // Reading the DOM takes the bar up to 90 percent; the rest is left for rendering and
            // the word index.
            m_context.pProgress->SetPercent(90);
            m_context.pProgress->SetStatusText("Rendering text on screen");
        }
        WorkspaceLog(m_pLogger, "Creating the index for the transcript, which has %d page(s)",
                     imported.pText->GetText().GetPageCount());
        BuildWordIndex(*imported.pText, nullptr, &LStopWordTable::Default());
    }

    int AppendItems(CImporterTextReader& reader, int total)
    {
        int lines = 0;
        int reported = -1;
        int kind = 0, absoluteLine = 0;
        std::string text, name;
        while (reader.ReadNextItem(kind, text, name, absoluteLine)) {
            // Nothing is reported when the importer gives no line count, which also avoids a
            // division by zero. The count rises only on line items, so the reported guard stops
            // page breaks at the same count from reporting again. For example, with a total of
            // 1000, at 300 lines the bar shows 90*300/1000 = 27 and the log says 30%.
            if (total > 0 && lines % kProgressEveryLines == 0 && lines != reported) {
                reported = lines;
                if (m_context.pProgress)
                    m_context.pProgress->SetPercent(90 * lines / total);
                WorkspaceLog(m_pLogger, "Completed about %d%%", 100 * lines / total);
            }
            Imported().lines.AppendItem(kind, text, name);
            if (kind == LTransAppender::ItemLine)
                ++lines;
        }
        return lines;
    }

    const SImportContext& m_context;
    const STranscriptImportRequest& m_request;
    ILogger* m_pLogger;
    CRegistry* m_pRegistry;
    STranscriptImportResult m_result;
};

}  // namespace

STranscriptImportResult ImportTranscriptFile(const SImportContext& context,
                                             const STranscriptImportRequest& request)
{
    return CTranscriptImportRun(context, request).Run();
}

std::string FindVideoSyncBeside(const std::string& transcriptPath)
{
    const fs::path transcript(transcriptPath);
    const fs::path exact = fs::path(CFileUtils::ChangeExtension(transcriptPath, "vid"));
    std::error_code error;
    std::vector<fs::path> candidates = {exact};
    // An empty parent means the current folder for listing. Candidates keep the path as given, so
    // a relative transcript path yields a relative video path.
    fs::path folder = transcript.parent_path().empty() ? fs::path(".") : transcript.parent_path();
    // The error_code form of the iterator does not throw: an unreadable folder yields no entries,
    // and only the exact candidate is tried.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const fs::path& path = entry.path();
        // Matching the extension without regard to case lets DEPO.VID be found for DEPO.PTF.
        if (path.stem() == transcript.stem() && EqualsIgnoringCase(path.extension().string(), ".vid"))
            candidates.push_back(transcript.parent_path() / path.filename());
    }
    // The exact name is tried first, and the first candidate that can be read wins. A name that
    // appears twice does no harm.
    for (const fs::path& candidate : candidates)
        if (ReadableFileProblem(candidate.string()).empty())
            return candidate.string();
    return "";
}
