/*
 * Opens a package through CExtractKapRun, whose stages run in a fixed order: unpack into a
 * numbered working directory, check the members, move them into a user-named folder, and import
 * the transcript. Short-circuiting stops the run at the first stage that returns false. Exhibits
 * are restored only when every stage succeeded; after a failure CleanUp undoes the user folder's
 * additions and deletes the unpack directory. The window's own steps (clearing, importing, reading
 * the index) arrive as request functions. m_result.szDirectory follows the files wherever they
 * currently are, while m_szUnpackDirectory keeps the working directory for cleanup. Progress is
 * hidden at the end either way.
 */
#include "workspace/ExtractKap.h"

#include "control/CFileUtils.h"
#include "control/CProgressDlgIntf.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"
#include "package/CCommentsFile.h"
#include "package/CKapFile.h"
#include "package/PackageNames.h"
#include "workspace/CUserUnpackFolder.h"
#include "workspace/CreateKapWorker.h"
#include "workspace/WorkspaceLog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The unlisted-files alert lists at most this many names.
constexpr std::size_t kUnlistedNamesShown = 10;

bool IsReadableFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // True when the file opens for reading; the stream closes as it leaves scope.
    return bool(in);
}

// The names of the files a package was unpacked into, in order.
std::vector<std::string> FileNamesIn(const std::string& directory)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads turn an unreadable directory into an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    // Sorted so the alert lists the names alphabetically.
    std::sort(names.begin(), names.end());
    return names;
}

std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    // With 13 names, the first 10 get a line each, followed by "and 3 more".
    for (std::size_t i = 0; i < names.size() && i < kUnlistedNamesShown; ++i) list += names[i] + "\n";
    if (names.size() > kUnlistedNamesShown)
        list += "and " + std::to_string(names.size() - kUnlistedNamesShown) + " more\n";
    return list;
}

class CExtractKapRun {
public:
    // Without pServices the logger and file utilities stay null, and every stage checks them
    // before use.
    explicit CExtractKapRun(const SExtractKapRequest& request)
        : m_request(request),
          m_pLogger(request.pServices ? request.pServices->GetLogger() : nullptr),
          m_pFiles(request.pServices ? request.pServices->GetFileUtils() : nullptr)
    {
    }

    SExtractKapResult Run()
    {
        // The || chain stops at the first stage that fails, so later stages can rely on the state
        // set by earlier ones.
        m_result.bFailed = !Unpack() || !CheckMembers() || !MoveIntoUserFolder() || !ImportMembers();
        // RestoreExhibits returns nothing, so a damaged index never turns the open into a failure.
        if (!m_result.bFailed)
            RestoreExhibits();
        if (m_result.bFailed) {
            CleanUp();
        }
        if (m_request.pProgress)
            m_request.pProgress->HideProgress();
        return m_result;
    }

private:
    // The user folder loses only the files this run added; the unpack directory is deleted whole.
    void CleanUp()
    {
        WorkspaceLog(m_pLogger, "Cleaning up after extract KAP failed or was cancelled");
        if (m_pUserFolder)
            m_pUserFolder->RemoveWhatWasWritten();
        if (m_pFiles && !m_szUnpackDirectory.empty())
            m_pFiles->DeleteTempDirAndContents(m_szUnpackDirectory);
    }

    void RefusePackage(const char* reason)
    {
        WorkspaceAlert(m_pLogger, "Cannot open the following file:\n\n%s\n\n%s",
                       m_request.szPackagePath.c_str(), reason);
    }

    // Built from m_result.szDirectory, so member paths follow the files after MoveIntoUserFolder
    // changes it.
    std::string Member(const std::string& name) const { return m_result.szDirectory + "/" + name; }

    // The package is unpacked into working directory 1 even when the user names a folder: its files move
    // there only once all of them came out whole.
    bool Unpack()
    {
        // The user folder is prepared before a working directory is reserved or the workspace
        // cleared, so a refused folder leaves everything as it was.
        if (!m_request.szTargetDirectory.empty() && !PrepareUserFolder())
            return false;
        if (m_pFiles)
            m_result.szDirectory = m_pFiles->GetTempDir(kWorkspaceTempPrefix, true, m_request.iTempDirectory);
        m_szUnpackDirectory = m_result.szDirectory;
        if (m_result.szDirectory.empty()) {
            WorkspaceLog(m_pLogger, "Failed to reserve space on the hard disk");
            WorkspaceAlert(m_pLogger, "Cannot edit KAP - unable to allocate a temporary directory");
        }
        // The workspace is cleared even when no directory was reserved, before the failure is
        // returned.
        if (m_request.clearWorkspace)
            m_request.clearWorkspace();
        if (m_result.szDirectory.empty())
            return false;
        WorkspaceLog(m_pLogger, "We are going to unpack the KAP into %s", m_result.szDirectory.c_str());
        CKapFile package(m_request.pServices);
        package.SetPackagePath(m_request.szPackagePath);
        package.SetTargetDirectory(m_result.szDirectory);
        package.SetProgress(m_request.pProgress);
        m_result.iExtracted = package.Extract();
        // A positive count continues; zero and negative counts both fail, but only zero gets an
        // alert here.
        if (m_result.iExtracted <= 0) {
            WorkspaceLog(m_pLogger, "We failed to extract any files from the KAP!");
            // A failure or a cancel has been told already; an archive with nothing in it has not.
            if (m_result.iExtracted == 0)
                RefusePackage("It holds no files.");
            return false;
        }
        WorkspaceLog(m_pLogger, "Extracted %d files from the KAP", m_result.iExtracted);
        return true;
    }

    // A folder the user named is checked before anything changes; refused, it stays as it was.
    bool PrepareUserFolder()
    {
        // The folder is kept only once Prepare succeeds, so CleanUp never touches a folder that
        // was refused.
        auto folder = std::make_unique<CUserUnpackFolder>(m_request.szTargetDirectory, m_request.bOverwrite);
        std::string error;
        if (!folder->Prepare(m_request.szPackagePath, error)) {
            WorkspaceAlert(m_pLogger, "Cannot open KAP '%s': %s", m_request.szPackagePath.c_str(),
                           error.c_str());
            return false;
        }
        m_pUserFolder = std::move(folder);
        return true;
    }

    bool CheckMembers()
    {
        // The .exh and .eex flags are remembered for RestoreExhibits.
        m_bHasExh = IsReadableFile(Member("transcript.exh"));
        if (m_bHasExh)
            WorkspaceLog(m_pLogger, "Found .exh in the KAP");
        m_bHasEex = IsReadableFile(Member("transcript.eex"));
        if (m_bHasEex)
            WorkspaceLog(m_pLogger, "Found .eex in the KAP");
        // Listed now, in the working directory, and checked against the exhibit index only after
        // the import.
        m_memberNames = FileNamesIn(m_result.szDirectory);
        // Without services old packages are not allowed.
        bool allowsOld = m_request.pServices && m_request.pServices->AllowsOldPackages();
        if (!allowsOld && !m_bHasEex) {
            WorkspaceLog(m_pLogger, "This version of KAPMaker is not allowed to open version 9.0 KAPs");
            WorkspaceAlert(
                m_pLogger,
                "Cannot open the following file:\n\n%s\n\nThis KAP file is in an incompatible format.",
                m_request.szPackagePath.c_str());
            return false;
        }
        // Both names are tried in order, so a .ptf member wins over a .txt member when both exist.
        for (const char* name : {"transcript.txt", "transcript.ptf"})
            if (IsReadableFile(Member(name)))
                m_result.szTranscriptPath = Member(name);
        if (m_result.szTranscriptPath.empty()) {
            WorkspaceLog(m_pLogger, "KAP doesn't contain a .txt or .ptf file!");
            RefusePackage("It holds no transcript.");
            return false;
        }
        WorkspaceLog(m_pLogger, "KAP contains transcript %s", m_result.szTranscriptPath.c_str());
        return true;
    }

    bool MoveIntoUserFolder()
    {
        // Without a named folder the files stay in the working directory.
        if (!m_pUserFolder)
            return true;
        WorkspaceLog(m_pLogger, "Moving the unpacked files into %s", m_pUserFolder->GetFolder().c_str());
        std::string error;
        if (!m_pUserFolder->MoveIn(m_result.szDirectory, error)) {
            WorkspaceAlert(m_pLogger, "Cannot open KAP '%s': %s", m_request.szPackagePath.c_str(),
                           error.c_str());
            return false;
        }
        // The file name is taken before szDirectory changes, because Member builds paths from it.
        std::string transcriptName = std::filesystem::path(m_result.szTranscriptPath).filename().string();
        m_result.szDirectory = m_pUserFolder->GetFolder();
        m_result.szTranscriptPath = Member(transcriptName);
        return true;
    }

    bool ImportMembers()
    {
        // A stored DOM is preferred: a package with transcript.xml and transcript.txt imports the
        // XML, while szTranscriptPath still names the .txt.
        std::string dom = Member("transcript.xml");
        if (IsReadableFile(dom)) {
            WorkspaceLog(m_pLogger, "We are importing DOM file '%s'", dom.c_str());
            m_result.szImportedPath = dom;
        } else {
            WorkspaceLog(m_pLogger, "No DOM in KAP so we are importing file '%s'",
                         m_result.szTranscriptPath.c_str());
            m_result.szImportedPath = m_result.szTranscriptPath;
        }
        // A missing import function counts as a failed import.
        if (!m_request.importTranscript || !m_request.importTranscript(m_result.szImportedPath)) {
            WorkspaceLog(m_pLogger,
                         "We failed to import the transcript so we are cancelling the Extract KAP process");
            return false;
        }
        std::string vid = Member("transcript.vid");
        m_result.szVideoPath = IsReadableFile(vid) ? vid : std::string();
        return true;
    }

    void RestoreExhibits()
    {
        if (m_request.pProgress) {
            m_request.pProgress->SetPercent(10);
            m_request.pProgress->SetStatusText("Parsing EXH file");
        }
        SExhIndex index;
        // Without either index member, or without the reader function, the index stays
        // default-constructed and is still checked below.
        if ((m_bHasExh || m_bHasEex) && m_request.readExhibitIndex)
            index = m_request.readExhibitIndex(Member("transcript.exh"));
        WarnOfFilesTheIndexLeavesOut(index);
        CCommentsFile comments(m_pLogger);
        comments.SetDirectory(m_result.szDirectory);
        // The comments are read only when comments.txt was unpacked.
        if (IsReadableFile(Member("comments.txt")))
            comments.Read();
    }

    // A damaged index would otherwise open as a package without exhibits, its exhibit files unpacked but
    // shown nowhere.
    void WarnOfFilesTheIndexLeavesOut(const SExhIndex& index)
    {
        std::vector<std::string> unlisted;
        for (const std::string& name : m_memberNames) {
            const bool listed = std::any_of(index.documents.begin(), index.documents.end(),
                                            [&](const SExhDocument& document) {
                                                // Names are compared ignoring case.
                                                return EqualsIgnoringCase(document.szPackageName, name);
                                            });
            // Reserved package names are never reported.
            if (!listed && !IsReservedPackageName(name))
                unlisted.push_back(name);
        }
        if (unlisted.empty())
            return;
        WorkspaceAlert(
            m_pLogger,
            "The exhibit index of '%s' does not list %d of its files, so they are not restored as exhibits (the index may be damaged); they were unpacked into %s:\n\n%s",
            m_request.szPackagePath.c_str(), static_cast<int>(unlisted.size()), m_result.szDirectory.c_str(),
            NameList(unlisted).c_str());
    }

    // A reference: the run must not outlive the request, which holds because ExtractKap uses a
    // temporary.
    const SExtractKapRequest& m_request;
    ILogger* m_pLogger;
    CFileUtils* m_pFiles;
    std::unique_ptr<CUserUnpackFolder> m_pUserFolder;
    std::string m_szUnpackDirectory;  // working directory 1, where the package is unpacked
    SExtractKapResult m_result;
    bool m_bHasExh = false;
    bool m_bHasEex = false;
    std::vector<std::string> m_memberNames;  // the files the package was unpacked into
};

}  // namespace

SExtractKapResult ExtractKap(const SExtractKapRequest& request)
{
    return CExtractKapRun(request).Run();
}
