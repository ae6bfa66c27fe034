/*
 * Builds a package file (.kap) from a transcript and an exhibit list, and unpacks one. Create runs
 * fixed steps in order: working folders, copying the transcript and index files into the temporary
 * folder, zipping them with CKapArchive, writing a comments file, and joining the comments and the
 * zip into the output. Each step reports a percentage to the progress sink and checks for cancel.
 * A step that does not finish ends in FinishAfter, which removes leftovers and returns 0 for
 * cancel or -1 for failure. Extract splits a package into its comments text and the offset of its
 * zip, writes comments.txt, and has CKapArchive unpack the entries into the target folder.
 */
#include "package/CKapFile.h"

#include "control/CFileChooser.h"
#include "control/CFileUtils.h"
#include "control/CProgressDlgIntf.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"
#include "control/ITranscriptImporter.h"
#include "control/TempFolders.h"
#include "exhibits/CExhibitListIntf.h"
#include "formats/CDotVid.h"
#include "formats/CPtf.h"
#include "formats/ChildProcess.h"
#include "package/CCommentsFile.h"
#include "package/CExhFile.h"
#include "package/CKapArchive.h"
#include "package/CUtils.h"
#include "package/PackageNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr char kSource[] = "CKapFile";
// Identifiers passed to GetTempDir so the package folder and the scratch folder are distinct.
constexpr int kPackageTempDir = 10;
constexpr int kScratchTempDir = 11;

std::string Format(const char* format, va_list args)
{
    // Text longer than 2047 characters is cut off.
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool IsReadableFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return bool(in);
}

std::string BaseNameWithoutExtension(const std::string& path)
{
    return fs::path(path).stem().string();
}

// What the desktop program's text-mode stream wrote: every LF became CR LF.
std::string AsTextModeBytes(const std::string& text)
{
    std::string bytes;
    for (char c : text) {
        if (c == '\n')
            bytes.push_back('\r');
        bytes.push_back(c);
    }
    return bytes;
}

}  // namespace

// Without services, the logger and file utilities stay null: Log does nothing, and
// PrepareWorkingDirectories fails.
CKapFile::CKapFile(IEXEApp* services)
    : m_pServices(services),
      m_pLogger(services ? services->GetLogger() : nullptr),
      m_pFileUtils(services ? services->GetFileUtils() : nullptr)
{
}

CKapFile::~CKapFile()
{
    Log("CKapFile::~CKapFile()");
}

void CKapFile::SetFinishPauses(int successMs, int failureMs)
{
    m_iSuccessPauseMs = successMs;
    m_iFailurePauseMs = failureMs;
}

void CKapFile::Log(const char* format, ...) const
{
    if (m_pLogger == nullptr)
        return;
    va_list args;
    va_start(args, format);
    m_pLogger->Log(kSource, format, args);
    va_end(args);
}

// Always returns false, so callers can write return FailWith(...). The text also becomes the
// logger's last error text.
bool CKapFile::FailWith(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    Log("%s", text.c_str());
    if (m_pLogger)
        m_pLogger->SetLastErrorText(text.c_str());
    return false;
}

void CKapFile::Step(int percent, const char* status)
{
    if (m_pProgress == nullptr)
        return;
    m_pProgress->SetPercent(percent);
    m_pProgress->SetStatusText(status);
}

bool CKapFile::CancelRequested()
{
    // TestAndClearCancel clears the sink's flag, so the request is remembered here for every later
    // check.
    if (!m_bCancelled && m_pProgress && m_pProgress->TestAndClearCancel())
        m_bCancelled = true;
    return m_bCancelled;
}

void CKapFile::Pause(int milliseconds) const
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---- Creating ----

int CKapFile::Create()
{
    m_bCancelled = false;
    EOutcome outcome = RunCreateSteps();
    // Returns 1 when done; otherwise FinishAfter gives 0 for a cancel and -1 for a failure.
    if (outcome == EOutcome::Done) {
        Step(100, "Process completed successfully");
        Pause(m_iSuccessPauseMs);
        if (m_pProgress)
            m_pProgress->HideProgress();
        return 1;
    }
    return FinishAfter(outcome);
}

CKapFile::EOutcome CKapFile::RunCreateSteps()
{
    if (m_pLogger)
        m_pLogger->SetLastErrorText("");
    // Each prerequisite set by the caller is checked before the progress window appears.
    if (m_szTranscriptPath.empty())
        return FailWith("Internal error: path to the transcript not set"), EOutcome::Failed;
    if (m_pOwner == nullptr)
        return FailWith("Internal error: owner class not set"), EOutcome::Failed;
    if (m_szTempDirPrefix.empty())
        return FailWith("Internal error: application name not set"), EOutcome::Failed;
    if (m_pProgress == nullptr)
        return FailWith("Internal error: progress sink not set"), EOutcome::Failed;
    Log("Checked that all appropriate variables have been initialised by caller");
    m_pProgress->ShowProgress();
    Step(10, "Initialising");
    Step(11, "Counting number of scanned pages");
    Log("Number of scanned pages is %d", 0);

    // The steps must run in this order. Each one uses fields the earlier ones fill, such as
    // m_szTempDir, m_szExhPath and m_szZipPath.
    for (auto step : {&CKapFile::PrepareWorkingDirectories, &CKapFile::GatherMembers, &CKapFile::PackMembers,
                      &CKapFile::TidyUp}) {
        EOutcome outcome = (this->*step)();
        if (outcome != EOutcome::Done)
            return outcome;
    }
    return EOutcome::Done;
}

CKapFile::EOutcome CKapFile::PrepareWorkingDirectories()
{
    if (m_pFileUtils == nullptr)
        return FailWith("Internal error: failed to create temporary directory"), EOutcome::Failed;
    Step(12, "Creating temporary directory");
    // The folder is created (true) with the caller's prefix. An empty result means it could not be
    // made.
    m_szTempDir = m_pFileUtils->GetTempDir(m_szTempDirPrefix.c_str(), true, kPackageTempDir);
    if (m_szTempDir.empty())
        return FailWith("Internal error: failed to create temporary directory"), EOutcome::Failed;
    Log("Created temporary directory '%s'", m_szTempDir.c_str());
    if (CancelRequested())
        return EOutcome::Cancelled;
    Step(13, "Creating scratch directory");
    // The scratch folder is only created here and deleted again in GatherMembers.
    m_szScratchDir = m_pFileUtils->GetTempDir(m_szTempDirPrefix.c_str(), true, kScratchTempDir);
    if (m_szScratchDir.empty())
        return FailWith("Internal error: failed to create temporary scratch directory"), EOutcome::Failed;
    Log("Created scratch directory '%s'", m_szScratchDir.c_str());
    return EOutcome::Done;
}

CKapFile::EOutcome CKapFile::GatherMembers()
{
    Step(20, "Acquiring transcript");
    if (!AcquireTranscript())
        return EOutcome::Failed;
    Log("Found the transcript");
    Step(30, "Discarding scratch directory");
    if (CancelRequested())
        return EOutcome::Cancelled;
    // The scratch folder is discarded once the transcript has been copied in.
    m_pFileUtils->DeleteTempDirAndContents(m_szScratchDir);
    Log("Deleted scratch directory %s", m_szScratchDir.c_str());
    if (CancelRequested())
        return EOutcome::Cancelled;
    Step(31, "Calculating fingerprint");
    // The fingerprint is left empty when there is no DOM file or fingerprinting fails, and the
    // empty value is passed on to the EXH and comments files.
    if (m_szDomPath.empty() || !CUtils::FingerprintFile(m_szDomPath, m_szFingerprint))
        m_szFingerprint.clear();
    Log("Calculated the fingerprint");
    if (CancelRequested())
        return EOutcome::Cancelled;
    if (!m_szOutputPath.empty()) {
        Log("No need to prompt for location of KAP file");
    } else {
        Step(33, "Prompting for location of KAP file");
        // Closing the save dialog counts as a cancel, not a failure.
        if (!ChooseOutputPath())
            return EOutcome::Cancelled;
    }
    Step(40, "Creating EXH files");
    CExhFile index(m_pLogger);
    // A nonzero result is failure; the fingerprint goes into the index Base32-encoded.
    if (index.Create(m_szTempDir, m_pExhibits, nullptr, CUtils::EncodeBase32(m_szFingerprint)) != 0) {
        Log("Internal error: failed to create .eex and .exh files");
        return EOutcome::Failed;
    }
    Log("Created eex and exh files");
    m_szExhPath = index.GetExhPath();
    m_szEexPath = index.GetEexPath();
    return CancelRequested() ? EOutcome::Cancelled : EOutcome::Done;
}

CKapFile::EOutcome CKapFile::PackMembers()
{
    Step(50, "Compressing the files");
    // m_bCancelled is set by the archive's cancel handler through CancelRequested, which separates
    // a cancel from a zip failure.
    if (!Archive()) {
        if (m_bCancelled)
            return EOutcome::Cancelled;
        FailWith("Internal error: failed to archive and compress files");
        Log("Zip routines failed");
        return EOutcome::Failed;
    }
    Log("Zipped up the files");
    if (CancelRequested())
        return EOutcome::Cancelled;
    Step(60, "Creating comments file");
    if (!WriteCommentsFile())
        return EOutcome::Failed;
    Log("Created the comments file");
    if (CancelRequested())
        return EOutcome::Cancelled;
    Step(70, "Creating the KAP");
    if (!Concatenate()) {
        Log("Failed to concatentate comments and zip files into the KAP");
        return EOutcome::Failed;
    }
    Log("Created the KAP file %s", m_szOutputPath.c_str());
    return EOutcome::Done;
}

CKapFile::EOutcome CKapFile::TidyUp()
{
    Step(80, "Tidying up");
    // Each working file is paired with its log text; an empty path is treated as already deleted.
    const std::pair<const std::string*, const char*> files[] = {
        {&m_szZipPath, "Failed to unlink zip file"},
        {&m_szExhPath, "Failed to unlink the EXH file"},
        {&m_szEexPath, "Failed to unlink the Encrypted EXH file"},
        {&m_szCommentsPath, "Failed to unlink the comments file"},
        {&m_szTranscriptEntryPath, "Failed to unlink the transcript file"},
    };
    for (const auto& [path, failure] : files) {
        // Retry is handled inside DeleteWithPrompt, Ignore moves on to the next file, and only
        // Abort fails.
        if (DeleteWithPrompt(*path) == EDeleteAnswer::Abort) {
            Log("%s", failure);
            return EOutcome::Failed;
        }
    }
    // Cleared so a later RemoveLeftovers does not try the zip again.
    m_szZipPath.clear();
    Step(90, "Deleting temporary directory");
    m_pFileUtils->DeleteTempDirAndContents(m_szTempDir);
    Log("Success.  Created KAP file in '%s'", m_szOutputPath.c_str());
    return EOutcome::Done;
}

int CKapFile::FinishAfter(EOutcome outcome)
{
    if (outcome == EOutcome::Cancelled) {
        if (m_pLogger)
            m_pLogger->SetLastErrorText("User clicked the Cancel button");
        Log("User clicked the Cancel button");
    }
    Log("Stopping KAP creation and cleaning up");
    Step(0, "Stopping KAP creation and cleaning up");
    RemoveLeftovers();
    Pause(m_iFailurePauseMs);
    if (m_pProgress)
        m_pProgress->HideProgress();
    return outcome == EOutcome::Cancelled ? 0 : -1;
}

// Empties the temporary folder but keeps the folder itself, and removes the scratch folder, the
// temporary zip and any partial output. All errors are ignored.
void CKapFile::RemoveLeftovers()
{
    std::error_code error;
    if (!m_szTempDir.empty()) {
        for (const fs::directory_entry& entry : fs::directory_iterator(m_szTempDir, error))
            fs::remove_all(entry.path(), error);
    }
    if (!m_szScratchDir.empty())
        fs::remove_all(m_szScratchDir, error);
    if (!m_szZipPath.empty())
        fs::remove(m_szZipPath, error);
    if (!m_szPartialOutputPath.empty())
        fs::remove(m_szPartialOutputPath, error);
    m_szZipPath.clear();
    m_szPartialOutputPath.clear();
}

bool CKapFile::CopyIntoPackage(const std::string& source, const std::string& entryName)
{
    std::string destination = m_szTempDir + "/" + entryName;
    std::error_code error;
    // copy_options::none fails if the destination already exists.
    if (!fs::copy_file(source, destination, fs::copy_options::none, error)) {
        Log("Failed to copy '%s' into temporary directory", source.c_str());
        return false;
    }
    // Owner read and write are added so that copies of read-only sources can be deleted in TidyUp.
    fs::permissions(destination, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    error);
    if (error) {
        Log("Read-only attribute for '%s' cannot be turned off", destination.c_str());
        return false;
    }
    (void)fs::file_size(source, error);
    if (error) {
        Log("Failed to read the size of the file %s", source.c_str());
        return false;
    }
    return true;
}

bool CKapFile::AcquireTranscript()
{
    if (m_pLogger)
        m_pLogger->SetLastErrorText("");
    if (m_szTranscriptPath.empty())
        return FailWith("You must choose a transcript before linking the exhibits.");
    std::string extension = fs::path(m_szTranscriptPath).extension().string();
    if (EqualsIgnoringCase(extension, ".mdb")) {
        Log("File is a Sanction MDB - we need to use the importer to create a PTF file");
        // A failed conversion clears the path, so the copy below fails and reports it.
        if (!ConvertSanctionTranscript())
            m_szTranscriptPath.clear();
    } else {
        Log("File %s is not a Sanction MDB - file extension is '%s' - so we don't need to use the importer to convert it to PTF",
            m_szTranscriptPath.c_str(), extension.c_str());
    }
    bool isPtf = EndsWithIgnoringCase(m_szTranscriptPath, ".ptf");
    std::string entry = isPtf ? "transcript.ptf" : "transcript.txt";
    Log("About to copy the transcript file %s into my temporary directory %s", m_szTranscriptPath.c_str(),
        m_szTempDir.c_str());
    if (m_szTranscriptPath.empty() || !CopyIntoPackage(m_szTranscriptPath, entry))
        return FailWith("Failed to copy transcript '%s' into temporary directory",
                        m_szTranscriptPath.c_str());
    m_szTranscriptEntryPath = m_szTempDir + "/" + entry;
    m_iTranscriptEntries = 1;

    // The sibling video is only looked for when the transcript is a PTF and either the DOM or the
    // video path is missing. Dropping four characters swaps the extension, e.g. "/a/case.ptf"
    // becomes "/a/case.vid".
    if (isPtf && (m_szDomPath.empty() || m_szVideoPath.empty())) {
        std::string sibling = m_szTranscriptPath.substr(0, m_szTranscriptPath.size() - 4) + ".vid";
        Log("Since the transcript is a PTF we need to look for the video file: %s", sibling.c_str());
        if (!IsReadableFile(sibling)) {
            Log("I don't think there is a .vid file");
        } else {
            if (!CopyIntoPackage(sibling, "transcript.vid"))
                return FailWith("Failed to copy video '%s' into temporary directory '%s'", sibling.c_str(),
                                m_szTempDir.c_str());
            ++m_iTranscriptEntries;
        }
    }
    if (m_szDomPath.empty())
        return true;
    if (!CopyIntoPackage(m_szDomPath, "transcript.xml"))
        return FailWith("Failed to copy file '%s' into directory '%s'", m_szDomPath.c_str(),
                        m_szTempDir.c_str());
    Log("Copied DOM %s into temporary directory", m_szDomPath.c_str());
    // m_iTranscriptEntries counts the transcript files in the package, and WriteCommentsFile uses
    // it.
    ++m_iTranscriptEntries;
    if (m_szVideoPath.empty())
        return true;
    if (!CopyIntoPackage(m_szVideoPath, "transcript.vid"))
        return FailWith("Failed to copy video file '%s' into temporary directory '%s'", m_szVideoPath.c_str(),
                        m_szTempDir.c_str());
    ++m_iTranscriptEntries;
    return true;
}

bool CKapFile::ConvertSanctionTranscript()
{
    if (m_pLogger)
        m_pLogger->SetLastErrorText("");
    Log("configureAndRunImporter");
    if (!m_importerFactory)
        return FailWith("Cannot open transcript file: %s", "no importer is available");
    // The deleter calls Release on the importer, and tolerates a factory that returned null.
    std::unique_ptr<ITranscriptImporter, void (*)(ITranscriptImporter*)> importer(
        m_importerFactory(), [](ITranscriptImporter* made) {
            if (made)
                made->Release();
        });
    if (!importer)
        return FailWith("Cannot open transcript file: %s", "no importer is available");
    importer->SetEstimatePageLength(false);
    importer->SetMaxLineLength(130);
    int result = importer->Import(m_szTranscriptPath.c_str(), "", "", "", m_pOwner, m_pProgress);
    // Cancel is checked before the import result, so a cancelled import is never reported as an
    // error.
    if (CancelRequested()) {
        Log("User cancelled load");
        return false;
    }
    if (result != 0)
        return FailWith("Cannot open transcript file: %s", importer->GetErrorText());
    std::string base = m_szTempDir + "/" + BaseNameWithoutExtension(m_szTranscriptPath);
    std::string ptfPath = base + ".ptf";
    Log("PTF path is %s", ptfPath.c_str());
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(ptfPath.c_str(), "wb"), &std::fclose);
    // The stream is released before its explicit fclose, so the close result is checked and the
    // deleter does not close it again.
    bool written = stream && CPtf(*importer).Write(stream.get()) && std::fclose(stream.release()) == 0;
    if (!written) {
        if (m_pLogger)
            m_pLogger->SetLastErrorText(
                "There was an error writing the PTF file.\n\nYour transcript was not saved.");
        Log("PTF file NOT written successfully");
        return false;
    }
    Log("The transcript was written successfully.");
    Log("PTF file written successfully");
    Log(".vid path is %s", (base + ".vid").c_str());
    CDotVid(m_pLogger).WriteFromImporter(base + ".vid", *importer);
    // The rest of AcquireTranscript then copies the new PTF as the transcript.
    m_szTranscriptPath = ptfPath;
    return true;
}

bool CKapFile::ChooseOutputPath()
{
    CFileChooser* chooser = m_pServices ? m_pServices->GetFileChooser() : nullptr;
    CRegistry* registry = m_pServices ? m_pServices->GetRegistry() : nullptr;
    int filterIndex = 1;
    std::string folder;
    if (registry) {
        // The filter index and folder of the last save are read back (filter 1 by default) and
        // stored again after a successful choice.
        registry->ReadDword("KapExtensionFilter", filterIndex, 1);
        folder = registry->ReadString("KAPpath");
    }
    std::string path = m_szDefaultName;
    if (chooser == nullptr ||
        chooser->ChooseFileToSave(m_pOwnerWindow, path, CFileChooser::PackageSaveFilters(),
                                  "Save KAP file as...", folder, filterIndex, "kap") != 0) {
        Log("User clicked CANCEL when prompted to save the KAP file");
        return false;
    }
    m_szOutputPath = path;
    if (registry) {
        registry->WriteDword("KapExtensionFilter", filterIndex);
        registry->WriteString("KAPpath", CFileUtils::GetDirectoryOf(path).c_str());
    }
    return true;
}

bool CKapFile::Archive()
{
    char pattern[4096];
    std::snprintf(pattern, sizeof pattern, "%s/KapActivexZipXXXXXX.zip", TmpFolder().c_str());
    // The suffix length 4 keeps ".zip" after the random characters. The file is closed at once;
    // Create reopens and truncates it.
    int fd = ::mkstemps(pattern, 4);
    if (fd < 0) {
        Log("Cannot create a temporary zip file in %s", TmpFolder().c_str());
        return false;
    }
    ::close(fd);
    // Set before Create, so RemoveLeftovers deletes the zip if archiving fails.
    m_szZipPath = pattern;
    CKapArchive archive(kKapPassword);
    archive.SetProgressHandler([this](double done) {
        if (m_pProgress)
            m_pProgress->SetPercent(50 + int(done * 9));
    });
    archive.SetCancelHandler([this] { return CancelRequested(); });
    if (!archive.Create(m_szTempDir, m_szZipPath)) {
        Log("Compression failed: %s", archive.GetErrorText().c_str());
        return false;
    }
    return true;
}

bool CKapFile::WriteCommentsFile()
{
    CCommentsFile comments(m_pLogger);
    comments.SetDirectory(m_szTempDir);
    int exhibitCount = m_pExhibits ? m_pExhibits->GetCount() : 0;
    // The count is the transcript files, plus the exhibits, plus 2 for the EXH and EEX files. For
    // example, PTF, video and DOM with 5 exhibits gives 3 + 5 + 2 = 10.
    comments.SetNumberOfFiles(m_iTranscriptEntries + exhibitCount + 2);
    comments.SetNumberOfScannedPages(0);
    comments.SetFingerprint(m_szFingerprint);
    comments.SetCreationTime(std::time_t(m_iCreationTime));
    if (!comments.Write()) {
        FailWith("Failed to create comments file: %s", comments.GetLastErrorText().c_str());
        return false;
    }
    if (!comments.GetFullPath(m_szCommentsPath))
        Log("Can't get full path of comments file");
    return true;
}

bool CKapFile::AppendFile(int outFd, const std::string& path, const std::string& outPath)
{
    int inFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (inFd < 0)
        return FailWith("Failed to open file '%s' for reading", path.c_str());
    std::vector<char> buffer(1 << 16);
    ssize_t got;
    bool ok = true;
    // Copies in 64 KiB chunks, resuming after partial writes. A write that returns 0 or less stops
    // the copy.
    while (ok && (got = ::read(inFd, buffer.data(), buffer.size())) > 0) {
        for (ssize_t done = 0; ok && done < got;) {
            ssize_t put = ::write(outFd, buffer.data() + done, std::size_t(got - done));
            ok = put > 0;
            done += put;
        }
    }
    // The copy only counts as done when read reached the end of the file (got == 0).
    ok = ok && got == 0;
    ::close(inFd);
    if (!ok)
        return FailWith("Failed to open file '%s' for appending", outPath.c_str());
    return true;
}

// The package is written under a temporary name in the output's folder and renamed into place only when
// complete, so that a failure never leaves a broken file where the user's earlier package was.
bool CKapFile::Concatenate()
{
    Log("Constructed comments filename");
    fs::path output(m_szOutputPath);
    std::string folder = output.parent_path().empty() ? "." : output.parent_path().string();
    // A hidden name in the output's own folder, e.g. "/x/case.kap" becomes "/x/.case.kap.XXXXXX",
    // so the final rename stays on one file system.
    std::string pattern = folder + "/." + output.filename().string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return FailWith("Failed to copy comments file '%s' to '%s'", m_szCommentsPath.c_str(),
                        m_szOutputPath.c_str());
    m_szPartialOutputPath = name.data();
    // The umask can only be read by setting it, so it is set and put back. mkstemp creates the
    // file 0600, and fchmod gives it the usual default mode.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = AppendFile(fd, m_szCommentsPath, m_szOutputPath);
    if (ok)
        Log("Copied comments file");
    if (ok)
        Log("Opened KAP file for appending");
    // The comments come first and the zip after them, which is the layout the splitter reads: the
    // archive starts at an offset past the comments.
    ok = ok && AppendFile(fd, m_szZipPath, m_szOutputPath);
    if (ok)
        Log("Appended ZIP file to KAP file");
    // The data is flushed to disk before the rename makes it the package.
    if (ok && ::fsync(fd) != 0)
        ok = FailWith("Failed to open file '%s' for appending", m_szOutputPath.c_str());
    if (::close(fd) != 0 && ok)
        ok = FailWith("Failed to open file '%s' for appending", m_szOutputPath.c_str());
    if (!ok)
        return false;
    Log("Closed ZIP and KAP files");
    if (::rename(m_szPartialOutputPath.c_str(), m_szOutputPath.c_str()) != 0)
        return FailWith("Failed to copy comments file '%s' to '%s'", m_szCommentsPath.c_str(),
                        m_szOutputPath.c_str());
    // Cleared so RemoveLeftovers does not delete the finished package.
    m_szPartialOutputPath.clear();
    return true;
}

EDeleteAnswer CKapFile::DeleteWithPrompt(const std::string& path)
{
    for (;;) {
        std::error_code error;
        // An empty path, a successful remove, or a file that is already gone all count as deleted.
        if (path.empty() || fs::remove(path, error) || !error ||
            error == std::errc::no_such_file_or_directory)
            return EDeleteAnswer::Ignore;
        // Without an owner window or a prompt handler, the failure is ignored.
        if (m_pOwnerWindow == nullptr || !m_deletePrompt)
            return EDeleteAnswer::Ignore;
        EDeleteAnswer answer = m_deletePrompt(
            "Failed to delete file '" + path +
            "'.\n\nPerhaps you opened this file in another application?\n\nDo you wish to Abort the KAP creation process, Retry the delete, or simply Ignore this error?");
        if (answer != EDeleteAnswer::Retry)
            return answer;
    }
}

// ---- Extracting ----

int CKapFile::FailExtract(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    Log("%s", text.c_str());
    if (m_pLogger)
        m_pLogger->ShowWarningF("%s", text.c_str());
    return -1;
}

// Progress is hidden only on failure; after success the caller still holds the window.
int CKapFile::Extract()
{
    m_bCancelled = false;
    if (m_pProgress)
        m_pProgress->ShowProgress();
    int result = ExtractSteps();
    if (result < 0 && m_pProgress)
        m_pProgress->HideProgress();
    return result;
}

int CKapFile::ExtractSteps()
{
    Step(10, "Opening KAP file");
    m_iUnpacked = 0;
    SKapSplit split;
    if (!SplitKapFile(m_szPackagePath, split))
        return FailExtract("Failed to open KAP file '%s' for reading", m_szPackagePath.c_str());
    Step(20, "Reading the comments file");
    std::string commentsPath = m_szTargetDirectory + "/comments.txt";
    // The file replaces whatever lies at that name, without following a link.
    int comments = CKapArchive::CreateMemberFile(commentsPath);
    if (comments < 0)
        return FailExtract("Failed to open file '%s' for writing", commentsPath.c_str());
    Step(30, "Extracting the compressed file");
    // The comments are written with CR LF line ends and a trailing 0x1A byte. When no end was
    // found, an empty comments.txt is left behind and extraction fails below.
    bool written = !split.bFoundEnd || WriteAll(comments, AsTextModeBytes(split.szComments) + '\x1A');
    if (::close(comments) != 0 || !written)
        return FailExtract("Failed to open file '%s' for writing", commentsPath.c_str());
    if (!split.bFoundEnd)
        return FailExtract("KAP file '%s' appears to be corrupt", m_szPackagePath.c_str());
    m_iFileCount = FileCountFromComments(split.szComments);
    if (CancelRequested()) {
        Log("User cancelled extract operation");
        return -1;
    }
    // An archive offset at or past the end of the package means no zip follows the comments.
    if (split.iArchiveOffset >= split.iPackageSize)
        return FailExtract("Cannot open KAP file '%s' - it appears to be truncated", m_szPackagePath.c_str());

    char status[128];
    if (m_iFileCount > 0)
        std::snprintf(status, sizeof status, "Uncompressing %d file%s...", m_iFileCount,
                      m_iFileCount == 1 ? "" : "s");
    else
        std::snprintf(status, sizeof status, "Uncompressing files...");
    Step(80, status);

    CKapArchive archive(kKapPassword);
    // 50 is assumed when the comments give no count. Example: with 10 files, the fourth entry
    // shows 50 + 3 * 50 / 10 = 65 percent, capped at 100.
    int expected = m_iFileCount > 0 ? m_iFileCount : 50;
    archive.SetEntryHandler([&](const std::string& name) {
        std::string text = "Uncompressing file '" + name + "'...";
        Step(std::min(100, 50 + m_iUnpacked * 50 / expected), text.c_str());
        ++m_iUnpacked;
    });
    archive.SetCancelHandler([this] { return CancelRequested(); });
    int unpacked = archive.Extract(m_szPackagePath, split.iArchiveOffset, m_szTargetDirectory);
    for (const std::string& skipped : archive.GetSkippedEntries())
        Log("Skipped entry '%s': not a plain file name", skipped.c_str());
    Step(90, "Tidying up");
    // A cancel may come from the archive itself or just after a successful extraction; both end as
    // cancelled with -1.
    if (archive.WasCancelled() || (unpacked >= 0 && CancelRequested())) {
        Log("User cancelled unzipping operation");
        Log("User cancelled extract process");
        return -1;
    }
    if (unpacked < 0) {
        Log("Failed to unzip '%s' - %s", m_szPackagePath.c_str(), archive.GetErrorText().c_str());
        // A refused archive gets a warning about the package's contents; any other failure, such
        // as a file that cannot be written, is reported as internal.
        if (archive.WasRefused())
            return FailExtract("Cannot extract the files of KAP '%s': %s", m_szPackagePath.c_str(),
                               archive.GetErrorText().c_str());
        return FailExtract("There was an internal error while extracting files from KAP '%s': %s",
                           m_szPackagePath.c_str(), archive.GetErrorText().c_str());
    }
    return unpacked;
}
