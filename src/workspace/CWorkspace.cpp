/*
 * Holds the exhibit window's state apart from the window: the shown transcript (m_shown), the
 * exhibit list, the paths of the transcript and of any opened package, and the rules for which
 * buttons are enabled. Import, create and open each run a worker body on the calling thread and
 * end in a Finish method. Changes a worker makes to the shown state go through OnUiThread, and the
 * listener hears of each change. Temporary directory 2 is the working one, and opened packages
 * alternate between directories 1 and 3.
 */
#include "workspace/CWorkspace.h"

#include "control/CActiveKapMakerApp.h"
#include "control/CFileUtils.h"
#include "control/CProgressDlgIntf.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"
#include "control/IUiThread.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"
#include "importer/TranscriptImporterFactory.h"
#include "package/PackageNames.h"
#include "workspace/CTranscriptProperties.h"
#include "workspace/IWorkspaceListener.h"
#include "workspace/ReadExhibitIndex.h"
#include "workspace/TestingPtfDump.h"
#include "workspace/WorkspaceLog.h"

#include <cstdarg>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
constexpr int kWorkingTempDir = 2;
// Packages are unpacked into these in turn, so that the next package never lands where the shown one is.
constexpr int kUnpackTempDirs[] = {1, 3};
}  // namespace

CWorkspace::CWorkspace(IEXEApp* services, CProgressDlgIntf* progress, IUiThread* uiThread)
    : m_pServices(services),
      m_pLogger(services ? services->GetLogger() : nullptr),
      m_pProgress(progress),
      m_pUiThread(uiThread),
      m_pExhibits(std::make_unique<CExhibitList>(m_pLogger))
{
    CRegistry* registry = services ? services->GetRegistry() : nullptr;
    // Testing features are on only when the registry value is exactly "yes".
    m_bTesting = registry && registry->ReadString("TestingOn") == "yes";
    // Starts with an empty transcript as the shown one, the same state ShowBlankTranscript sets
    // up.
    m_shown.pText = std::make_unique<LTrans>();
    m_shown.lines = LTransAppender(m_shown.pText->GetText());
}

CWorkspace::~CWorkspace() = default;

void CWorkspace::Log(const char* format, ...) const
{
    if (m_pLogger == nullptr)
        return;
    va_list args;
    va_start(args, format);
    m_pLogger->Log("CExhibitWnd", format, args);
    va_end(args);
}

void CWorkspace::OnUiThread(const std::function<void()>& work)
{
    // Without a UI thread the work runs inline; callers capture locals by reference, so the work
    // must finish before Run returns.
    if (m_pUiThread)
        m_pUiThread->Run(work);
    else
        work();
}

void CWorkspace::UpdateButtons()
{
    if (m_pServices)
        m_pServices->UpdateButtons();
}

// ---- Button rules ----

bool CWorkspace::CanChooseTranscript() const
{
    return !IsDialogOpen() && !IsImportRunning();
}

bool CWorkspace::CanAddExhibits() const
{
    // The first failing reason wins, in this order: open dialog, running import, no transcript;
    // the verdict is logged only while button logging is on.
    const char* verdict = nullptr;
    if (IsDialogOpen())
        verdict = "Disable ADD EXHIBIT button - a modal dialog is open";
    else if (IsImportRunning())
        verdict = "Disable ADD EXHIBIT button - an import thread is running";
    else if (!IsTranscriptLoaded())
        verdict = "Disable ADD EXHIBIT button - no transcript is loaded";
    if (m_bButtonLogging)
        Log("%s", verdict ? verdict : "Enable ADD EXHIBIT button");
    return verdict == nullptr;
}

bool CWorkspace::CanSort() const
{
    return !IsDialogOpen() && !IsImportRunning() && m_pExhibits->GetCount() > 0;
}

bool CWorkspace::CanEditExhibit(const CExhibit* selected) const
{
    if (IsDialogOpen()) {
        if (m_bButtonLogging)
            Log("Disable EDIT EXHIBIT button - a modal dialog is open");
        return false;
    }
    return !IsImportRunning() && selected != nullptr;
}

bool CWorkspace::CanViewExhibit(const CExhibit* selected) const
{
    // CanEditExhibit rejects a null selection first, so selected is never dereferenced when it is
    // null.
    return CanEditExhibit(selected) && selected->IsReadable();
}

bool CWorkspace::CanStartNew() const
{
    return !IsImportRunning() && !IsDialogOpen() && IsTranscriptLoaded();
}

// ---- Import ----

STranscriptImportResult CWorkspace::RunImport(const STranscriptImportRequest& request)
{
    // Kept so that LocateVideo can look beside the transcript being imported.
    m_szImportingPath = request.szPath;
    return ImportTranscriptFile({m_pServices, m_pProgress, this}, request);
}

void CWorkspace::AdoptTranscript(std::unique_ptr<SImportedTranscript> imported)
{
    // A null import leaves the shown transcript as it was.
    if (!imported)
        return;
    // The whole shown transcript, text and matcher included, is replaced by the imported one.
    m_shown = std::move(*imported);
    m_szTranscriptPath = m_shown.szPath;
    if (m_pListener)
        m_pListener->TranscriptChanged();
}

EImportOutcome CWorkspace::ImportTranscript(const STranscriptImportRequest& request)
{
    STranscriptImportResult result = RunImport(request);
    // The import runs on the calling thread; only taking over its result happens on the UI thread.
    if (result.pImported)
        OnUiThread([&] { AdoptTranscript(std::move(result.pImported)); });
    return result.eOutcome;
}

void CWorkspace::FinishImport(bool imported)
{
    if (imported)
        Log("Finished importing the transcript with success");
    else
        Log("Cleaning up after transcript import failed or was cancelled");
    SetImportRunning(false);
    UpdateButtons();
}

bool CWorkspace::LocateVideo(std::string& path)
{
    std::error_code error;
    // An absolute path to an existing file is kept as it is; otherwise the reduced name is tried
    // in the folder of the transcript being imported.
    if (fs::path(path).is_absolute() && fs::is_regular_file(path, error))
        return true;
    const std::string name = ReducePackageName(path);
    const fs::path beside = fs::path(m_szImportingPath).parent_path() / name;
    if (!name.empty() && fs::is_regular_file(beside, error)) {
        path = beside.string();
        return true;
    }
    // Next the chooser, if there is one, gets the path; without one the path is cleared and the
    // video stays unfound.
    if (m_pVideoChooser)
        return m_pVideoChooser->LocateVideo(path);
    path.clear();
    return false;
}

// ---- Exhibits ----

bool CWorkspace::AddExhibits(const std::vector<SExhibitArgument>& arguments,
                             std::vector<std::string>& notices, std::string& error)
{
    return AddExhibitArguments(*m_pExhibits, arguments, false, notices, error);
}

void CWorkspace::RematchExhibits()
{
    // A blank transcript has no matcher; the listener is still told.
    if (m_shown.pMatcher)
        m_shown.pMatcher->MatchExhibits(*m_pExhibits);
    if (m_pListener)
        m_pListener->ExhibitsChanged();
}

// ---- Create ----

int CWorkspace::CreateKap(bool ctrlHeld)
{
    // Checks run in order: transcript, busy state, then exhibits without a file. Only
    // CREATE_STARTED turns the modal state on, and FinishCreateKap turns it off.
    if (!IsTranscriptLoaded())
        return CREATE_NO_TRANSCRIPT;
    if (!CanAddExhibits())
        return CREATE_BUSY;
    // Holding Ctrl in testing mode also dumps the transcript, and creation then goes on.
    if (m_bTesting && ctrlHeld && Importer()) {
        Log("User wants to dump out a PTF to temp dir");
        DumpTranscriptForTesting(*Importer(), m_pLogger);
    }
    int withoutFile = m_pExhibits->CountWithoutFile();
    if (withoutFile > 0) {
        // Example: 1 gives "1 exhibit still need...", 3 gives "3 exhibits still need...".
        WorkspaceAlert(m_pLogger, "%d exhibit%s still need to be associated with a file.", withoutFile,
                       withoutFile == 1 ? "" : "s");
        return CREATE_EXHIBITS_NO_FILE;
    }
    SetModal(true);
    return CREATE_STARTED;
}

SCreateKapResult CWorkspace::RunCreateKap(const std::string& outputPath, std::int64_t creationTime)
{
    SCreateKapRequest request;
    request.pServices = m_pServices;
    request.pImporter = Importer();
    request.pExhibits = m_pExhibits.get();
    request.pProgress = m_pProgress;
    request.pOwner = this;
    request.szTranscriptPath = m_szTranscriptPath;
    request.szOpenedPackagePath = m_szOpenedPackagePath;
    request.szOutputPath = outputPath;
    // Each call makes a fresh importer; release() gives up this side's ownership of it.
    request.importerFactory = [] { return MakeTranscriptImporter().release(); };
    // With no output path given, the worker pauses at the end.
    request.bPauseAtEnd = outputPath.empty();
    request.iCreationTime = creationTime;
    return CreateKapWorker(request);
}

void CWorkspace::FinishCreateKap(const SCreateKapResult& result)
{
    SetModal(false);
    // Button logging is on only during this finish, so the verdicts from UpdateButtons below are
    // logged.
    SetButtonLogging(true);
    if (!result.szErrorText.empty()) {
        Log("There was an error while trying to create the KAP");
    } else {
        Log("Created KAP successfully");
        // Only a successful package empties the workspace; after an error the exhibits stay for
        // another try.
        Clear();
    }
    if (m_pServices)
        m_pServices->OnCreateKapFinished(result.szCreatedPath);
    UpdateButtons();
    Log("OnCreateKapFinished has finished");
    SetButtonLogging(false);
}

// ---- Open ----

bool CWorkspace::CheckPackageExtension(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    Log("Extension of file chosen by user is '%s'", extension.c_str());
    // Case does not matter, so "x.KAP" passes; a path without an extension is refused with an
    // alert.
    if (EqualsIgnoringCase(extension, ".kap"))
        return true;
    WorkspaceAlert(m_pLogger, "Please choose a KAP file with the '.kap' extension");
    return false;
}

SExtractKapResult CWorkspace::RunOpenKap(const std::string& packagePath, const SOpenKapOptions& options)
{
    SExtractKapRequest request;
    request.pServices = m_pServices;
    request.pProgress = m_pProgress;
    request.szPackagePath = packagePath;
    request.szTargetDirectory = options.szDirectory;
    request.bOverwrite = options.bOverwrite;
    // Clearing and reading the exhibit index touch the shown state, so both run on the UI thread;
    // the import adopts its transcript there on its own.
    request.clearWorkspace = [this] { OnUiThread([this] { Clear(); }); };
    request.importTranscript = [this](const std::string& path) {
        return ImportTranscript(STranscriptImportRequest(path)) == EImportOutcome::Imported;
    };
    request.readExhibitIndex = [this](const std::string& exhPath) {
        SExhIndex index;
        OnUiThread([&] {
            // index is filled inside the UI-thread work and returned after it.
            ReadExhibitIndex(m_pLogger, m_pExhibits.get(), exhPath, {}, &index);
            RematchExhibits();
        });
        return index;
    };
    return ExtractKap(request);
}

void CWorkspace::FinishOpenKap(const std::string& packagePath, const SExtractKapResult& result)
{
    // The paths and the title change only on success; the import flag, the progress and the
    // rematch are reset either way.
    if (result.bFailed) {
        Log("Cleaning up after extract KAP failed or was cancelled");
    } else {
        Log("Finished extracting the KAP with success");
        m_szTranscriptPath = result.szTranscriptPath;
        m_shown.szVideoPath = result.szVideoPath;
        m_szOpenedPackagePath = packagePath;
        // A package transcript without a name is called "Untitled", which SetMainWindowTitle then
        // replaces with the package's file name.
        if (Importer() && Importer()->GetTranscriptName().empty())
            Importer()->SetTranscriptName(kUntitledTranscript);
        if (m_pServices && Importer())
            SetMainWindowTitle(Importer()->GetTranscriptName());
    }
    SetImportRunning(false);
    if (m_pProgress)
        m_pProgress->HideProgress();
    RematchExhibits();
}

SOpenedKap CWorkspace::OpenKapAside(const std::string& packagePath)
{
    SOpenedKap opened;
    // Picks whichever of directories 1 and 3 the shown package is not using; before any package
    // has been opened (0) it picks 1.
    opened.iUnpackDirectory =
        m_iUnpackDirectory == kUnpackTempDirs[0] ? kUnpackTempDirs[1] : kUnpackTempDirs[0];
    // The package goes into a fresh list and transcript, leaving the shown ones untouched until
    // AdoptOpenedKap; the callbacks capture opened by reference while ExtractKap runs.
    opened.pExhibits = std::make_unique<CExhibitList>(m_pLogger);
    SExtractKapRequest request;
    request.pServices = m_pServices;
    request.pProgress = m_pProgress;
    request.szPackagePath = packagePath;
    request.iTempDirectory = opened.iUnpackDirectory;
    request.importTranscript = [&](const std::string& path) {
        opened.pTranscript = RunImport(STranscriptImportRequest(path)).pImported;
        return opened.pTranscript != nullptr;
    };
    request.readExhibitIndex = [&](const std::string& exhPath) {
        SExhIndex index;
        ReadExhibitIndex(m_pLogger, opened.pExhibits.get(), exhPath, {}, &index);
        return index;
    };
    opened.extract = ExtractKap(request);
    return opened;
}

void CWorkspace::AdoptOpenedKap(const std::string& packagePath, SOpenedKap opened)
{
    // Only a complete, successful extraction replaces the shown state; FinishOpenKap runs in every
    // case, so the progress is hidden and the flags are reset.
    if (!opened.extract.bFailed && opened.pTranscript && opened.pExhibits) {
        Clear();
        CFileUtils* files = m_pServices ? m_pServices->GetFileUtils() : nullptr;
        // The previous package's directory is passed to GetTempDir with true before the number
        // moves to the new one; 0 means none was used yet.
        if (files && m_iUnpackDirectory != 0)
            files->GetTempDir(kWorkspaceTempPrefix, true, m_iUnpackDirectory);
        m_iUnpackDirectory = opened.iUnpackDirectory;
        *m_pExhibits = std::move(*opened.pExhibits);
        AdoptTranscript(std::move(opened.pTranscript));
    }
    FinishOpenKap(packagePath, opened.extract);
}

// ---- New ----

void CWorkspace::Clear()
{
    CFileUtils* files = m_pServices ? m_pServices->GetFileUtils() : nullptr;
    // Passes the working directory to GetTempDir with true, as EmptyWorkingDirectories also does.
    if (files)
        files->GetTempDir(kWorkspaceTempPrefix, true, kWorkingTempDir);
    m_pExhibits->Clear();
    m_szTranscriptPath.clear();
    if (Importer())
        Importer()->SetTranscriptName("");
    m_shown.szVideoPath.clear();
    m_szOpenedPackagePath.clear();
    if (m_pListener)
        m_pListener->ExhibitsChanged();
    // Calls the services directly with an empty title, so no program-name prefix is added.
    if (m_pServices)
        m_pServices->SetMainWindowTitle("");
    Log("Cleared title from main window");
    Log("About to show a blank transcript");
    // The blank text then fires TranscriptChanged for the listener.
    ShowBlankTranscript();
    Log("About to enable buttons as appropriate");
    UpdateButtons();
    Log("clearCurrentKap has finished");
}

void CWorkspace::EmptyWorkingDirectories()
{
    CFileUtils* files = m_pServices ? m_pServices->GetFileUtils() : nullptr;
    if (!files)
        return;
    files->GetTempDir(kWorkspaceTempPrefix, true, kWorkingTempDir);
    // Covers the working directory 2 and both unpack directories, 1 and 3.
    for (int number : kUnpackTempDirs) files->GetTempDir(kWorkspaceTempPrefix, true, number);
}

void CWorkspace::SetMainWindowTitle(const std::string& transcriptName)
{
    if (!m_pServices)
        return;
    std::string name = exhibit_text::Trim(transcriptName);
    // The opened package's path is preferred over the transcript's for the file name.
    const std::string& source = m_szOpenedPackagePath.empty() ? m_szTranscriptPath : m_szOpenedPackagePath;
    // Example: an "Untitled" transcript from package "case.kap" gives kMainWindowTitle + " -
    // case.kap"; an empty name gives an empty title.
    if (name == kUntitledTranscript && !source.empty())
        name = std::filesystem::path(source).filename().string();
    std::string title = name.empty() ? std::string() : std::string(kMainWindowTitle) + " - " + name;
    m_pServices->SetMainWindowTitle(title.c_str());
}

void CWorkspace::ShowBlankTranscript()
{
    m_shown.pText = std::make_unique<LTrans>();
    // The appender is made anew from the new text.
    m_shown.lines = LTransAppender(m_shown.pText->GetText());
    if (m_pListener)
        m_pListener->TranscriptChanged();
}
