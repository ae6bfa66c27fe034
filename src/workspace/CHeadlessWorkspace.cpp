/*
 * Drives a transcript import, exhibit matching and package creation or opening without any dialog.
 * ImportTranscript configures the importer from registry settings, runs it, keeps it on success
 * and loads its text into a new exhibit matcher; MatchExhibits then matches the held exhibit list
 * against that text. CreateKap and OpenKap hand this state to the package workers, and OpenKap
 * gives ExtractKap callbacks that clear, import and read the exhibit index into this same
 * workspace.
 */
#include "workspace/CHeadlessWorkspace.h"

#include "control/CFileUtils.h"
#include "control/CImportSettings.h"
#include "control/CProgressDlgIntf.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/CExhibitMatcher.h"
#include "formats/CImporterTextReader.h"
#include "importer/ResultCodes.h"
#include "importer/TranscriptImporterFactory.h"
#include "workspace/ReadExhibitIndex.h"
#include "workspace/WorkspaceLog.h"

#include <fstream>

namespace {

constexpr int kWorkingTempDir = 2;

bool IsReadableFile(const std::string& path)
{
    // Readable here means the file opens for reading in binary mode.
    std::ifstream in(path, std::ios::binary);
    return bool(in);
}

}  // namespace

CHeadlessWorkspace::CHeadlessWorkspace(IEXEApp* services, CProgressDlgIntf* progress)
    : m_pServices(services),
      m_pLogger(services ? services->GetLogger() : nullptr),
      m_pProgress(progress),
      m_pExhibits(std::make_unique<CExhibitList>(m_pLogger))
{
}

CHeadlessWorkspace::~CHeadlessWorkspace() = default;

bool CHeadlessWorkspace::LocateVideo(std::string& path)
{
    // No video is ever located: the path is emptied and false returned.
    path.clear();
    return false;
}

bool CHeadlessWorkspace::ConfigureImport(ITranscriptImporter& importer, const std::string& path)
{
    importer.ResetOptions();
    CRegistry* registry = m_pServices ? m_pServices->GetRegistry() : nullptr;
    // A code page of 0, which is also the result without a registry, leaves the importer's own
    // code page in place.
    int codePage = 0;
    if (registry)
        registry->ReadDword("CodePage", codePage, 0);
    if (codePage != 0)
        importer.SetCodePage(codePage);
    int type = importer.AssessType(path.c_str());
    // These two types take no import settings and leave the blank line mode as it was.
    if (type == TYPE_PTF) {
        WorkspaceLog(m_pLogger, "User is importing a PTF file... not showing the import properties dialog");
        return true;
    }
    if (type == TYPE_VERBATIX_XML) {
        WorkspaceLog(m_pLogger, "User is importing Verbatix XML.. not showing the import properties dialog");
        return true;
    }
    CImportSettings settings;
    if (registry)
        settings.Load(*registry);
    settings.ApplyTo(importer);
    // 1 when blank lines are to be stripped, else 0; LoadMatcher passes this on to the matcher.
    m_iBlankLineMode = settings.bStripBlankLines ? 1 : 0;
    return true;
}

bool CHeadlessWorkspace::RunImport(ITranscriptImporter& importer, const std::string& path)
{
    CFileUtils* files = m_pServices ? m_pServices->GetFileUtils() : nullptr;
    // Without file utilities the log directory and log path stay empty, and the empty path is
    // passed to the importer.
    std::string logDirectory = files ? files->GetTempDir(kWorkspaceTempPrefix, true, kWorkingTempDir) : "";
    std::string logPath = logDirectory.empty() ? std::string() : logDirectory + "/transcript-log.html";
    WorkspaceLog(m_pLogger, "Will create LOG file in %s", logDirectory.c_str());
    std::string support = m_pServices ? m_pServices->GetAppDirectory() : std::string();
    int result = importer.Import(path.c_str(), "", logPath.c_str(), support.c_str(), this, m_pProgress);
    // Cancellation and any other nonzero result both alert the user and return false, leaving the
    // previously held importer in place.
    if (result == RESULT_CANCELLED) {
        WorkspaceLog(m_pLogger, "User cancelled import");
        WorkspaceAlert(m_pLogger, "Transcript import cancelled");
        return false;
    }
    if (result != 0) {
        WorkspaceLog(m_pLogger, "Unexpected value returned by the importer: %d - %s", result,
                     importer.GetErrorText());
        WorkspaceAlert(m_pLogger, "Failed to import transcript: %s", importer.GetErrorText());
        return false;
    }
    WorkspaceLog(m_pLogger, "Imported transcript without error");
    return true;
}

bool CHeadlessWorkspace::ImportTranscript(const std::string& path)
{
    std::unique_ptr<ITranscriptImporter> importer = MakeTranscriptImporter();
    int type = importer->AssessType(path.c_str());
    // These formats are refused before any settings are read.
    if (type == TYPE_PTX || type == TYPE_PTX_EXE) {
        WorkspaceAlert(m_pLogger,
                       "You cannot import transcripts that are in RealLegal's E-Transcript format.");
        return false;
    }
    if (!ConfigureImport(*importer, path))
        return false;
    importer->SetMaxLineLength(130);
    if (!RunImport(*importer, path))
        return false;
    // Only a successful import replaces the held importer and transcript path.
    m_pImporter = std::move(importer);
    m_szTranscriptPath = path;
    int shownType = m_pImporter->AssessType(nullptr);
    // After the import the blank line mode is set by type: 0 for these two, the importer's own
    // choice for the XML type.
    if (shownType == TYPE_PTF || shownType == TYPE_PCF)
        m_iBlankLineMode = 0;
    if (shownType == TYPE_VERBATIX_XML)
        m_iBlankLineMode = m_pImporter->GetShowBlankLines();
    m_szVideoPath.clear();
    if (shownType == TYPE_PTF) {
        // A PTF transcript takes a video only when a readable file with the same path and a 'vid'
        // extension exists; otherwise the video path stays empty.
        std::string vid = CFileUtils::ChangeExtension(path, "vid");
        if (IsReadableFile(vid))
            m_szVideoPath = vid;
    }
    LoadMatcher();
    return true;
}

void CHeadlessWorkspace::LoadMatcher()
{
    if (m_pProgress)
        m_pProgress->SetStatusText("Preparing to match exhibits");
    m_pMatcher = std::make_unique<CExhibitMatcher>(m_pLogger);
    CImporterTextReader reader(m_pImporter.get(), m_pLogger);
    // A negative blank line mode is passed on as 1.
    m_pMatcher->LoadTranscriptText(reader, m_iBlankLineMode < 0 ? 1 : m_iBlankLineMode);
}

bool CHeadlessWorkspace::AddExhibits(const std::vector<SExhibitArgument>& arguments,
                                     std::vector<std::string>& notices, std::string& error)
{
    return AddExhibitArguments(*m_pExhibits, arguments, false, notices, error);
}

void CHeadlessWorkspace::MatchExhibits()
{
    // Does nothing while no matcher exists, as before any import or after Clear.
    if (m_pMatcher)
        m_pMatcher->MatchExhibits(*m_pExhibits);
}

SCreateKapResult CHeadlessWorkspace::CreateKap(const std::string& outputPath, std::int64_t creationTime)
{
    SCreateKapRequest request;
    request.pServices = m_pServices;
    request.pImporter = m_pImporter.get();
    request.pExhibits = m_pExhibits.get();
    request.pProgress = m_pProgress;
    request.pOwner = this;
    request.szTranscriptPath = m_szTranscriptPath;
    request.szOpenedPackagePath = m_szOpenedPackagePath;
    request.szOutputPath = outputPath;
    // Each call makes a fresh importer and releases it, handing ownership of the raw pointer to
    // the worker.
    request.importerFactory = [] { return MakeTranscriptImporter().release(); };
    request.bPauseAtEnd = false;
    request.iCreationTime = creationTime;
    return CreateKapWorker(request);
}

void CHeadlessWorkspace::Clear()
{
    m_pImporter.reset();
    m_pMatcher.reset();
    // The exhibit list is emptied, not destroyed, so the pointer held for AddExhibits and the
    // callbacks stays valid.
    m_pExhibits->Clear();
    m_szTranscriptPath.clear();
    m_szVideoPath.clear();
    m_szOpenedPackagePath.clear();
}

SExtractKapResult CHeadlessWorkspace::OpenKap(const std::string& packagePath, const std::string& directory)
{
    SExtractKapRequest request;
    request.pServices = m_pServices;
    request.pProgress = m_pProgress;
    request.szPackagePath = packagePath;
    request.szTargetDirectory = directory;
    // These callbacks run during ExtractKap and act on this workspace, so the package's transcript
    // and exhibits replace the current ones.
    request.clearWorkspace = [this] { Clear(); };
    request.importTranscript = [this](const std::string& path) { return ImportTranscript(path); };
    request.readExhibitIndex = [this](const std::string& exhPath) {
        int result = ReadExhibitIndex(m_pLogger, m_pExhibits.get(), exhPath);
        // Exhibits are matched as soon as the index is read, against whatever transcript the
        // matcher holds at that point.
        MatchExhibits();
        return result;
    };
    SExtractKapResult result = ExtractKap(request);
    if (!result.bFailed) {
        m_szTranscriptPath = result.szTranscriptPath;
        m_szVideoPath = result.szVideoPath;
        m_szOpenedPackagePath = packagePath;
        WorkspaceLog(m_pLogger, "Finished extracting the KAP with success");
        // An imported transcript with no name is named 'Untitled'.
        if (m_pImporter && m_pImporter->GetTranscriptName().empty())
            m_pImporter->SetTranscriptName("Untitled");
    } else {
        // On failure or cancellation only a log line is written here; the stored paths are not
        // updated.
        WorkspaceLog(m_pLogger, "Cleaning up after extract KAP failed or was cancelled");
    }
    return result;
}
