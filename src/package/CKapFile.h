#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "package/CKapArchive.h"
#include "package/KapSplit.h"

class IEXEApp;
class ILogger;
class CFileUtils;
class CExhibitListIntf;
class CProgressDlgIntf;
class CLocateVideoDlgIntf;
class ITranscriptImporter;

// Answer to a file that cannot be deleted while tidying up.
enum class EDeleteAnswer { Abort, Retry, Ignore };

// Builds a package from a transcript, its DOM, its video sync file and the exhibit list, or unpacks one.
// Creating gathers the members in numbered temporary directory 10, archives them, writes the comments file
// and joins the two under a temporary name beside the output, which is renamed into place only when
// complete. Extracting splits the comments file off and unpacks the archive, by bare entry names only,
// into the target directory. Both report to the progress sink and honour its cancel request.
class CKapFile {
public:
    explicit CKapFile(IEXEApp* services);
    ~CKapFile();
    CKapFile(const CKapFile&) = delete;
    CKapFile& operator=(const CKapFile&) = delete;

    void SetTranscriptPath(const std::string& path) { m_szTranscriptPath = path; }
    void SetDefaultName(const std::string& name) { m_szDefaultName = name; }
    void SetDomPath(const std::string& path) { m_szDomPath = path; }
    void SetVideoPath(const std::string& path) { m_szVideoPath = path; }
    void SetOutputPath(const std::string& path) { m_szOutputPath = path; }
    void SetOwner(CLocateVideoDlgIntf* owner) { m_pOwner = owner; }
    void SetTempDirPrefix(const std::string& prefix) { m_szTempDirPrefix = prefix; }
    void SetExhibitList(CExhibitListIntf* exhibits) { m_pExhibits = exhibits; }
    void SetOwnerWindow(void* window) { m_pOwnerWindow = window; }
    void SetProgress(CProgressDlgIntf* progress) { m_pProgress = progress; }
    void SetPackagePath(const std::string& path) { m_szPackagePath = path; }
    void SetTargetDirectory(const std::string& directory) { m_szTargetDirectory = directory; }
    // Makes the importer that turns a Sanction database into PTF; without one such transcripts fail.
    void SetImporterFactory(std::function<ITranscriptImporter*()> factory)
    {
        m_importerFactory = std::move(factory);
    }
    // Asked, with an owner window, when a working file cannot be deleted; without it the failure is ignored.
    void SetDeletePrompt(std::function<EDeleteAnswer(const std::string&)> prompt)
    {
        m_deletePrompt = std::move(prompt);
    }
    // The pause that lets the user see the final progress (1 s after success, 0.5 s after failure).
    void SetFinishPauses(int successMs, int failureMs);
    // Pins the comments file's creation time (0: now).
    void SetCreationTime(std::int64_t when) { m_iCreationTime = when; }

    // 1 created, 0 cancelled by the user, -1 failed (the logger's last error text says why).
    int Create();
    // The number of files unpacked, or -1 on failure or cancellation.
    int Extract();

    const std::string& GetOutputPath() const { return m_szOutputPath; }
    int GetFileCount() const { return m_iFileCount; }

private:
    enum class EOutcome { Done, Failed, Cancelled };

    EOutcome RunCreateSteps();
    EOutcome PrepareWorkingDirectories();
    EOutcome GatherMembers();
    EOutcome PackMembers();
    EOutcome TidyUp();
    int FinishAfter(EOutcome outcome);

    bool AcquireTranscript();
    bool CopyIntoPackage(const std::string& source, const std::string& entryName);
    bool ConvertSanctionTranscript();
    bool ChooseOutputPath();
    bool Archive();
    bool WriteCommentsFile();
    bool Concatenate();
    bool AppendFile(int outFd, const std::string& path, const std::string& outPath);
    EDeleteAnswer DeleteWithPrompt(const std::string& path);

    int ExtractSteps();
    int FailExtract(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void Step(int percent, const char* status);
    bool CancelRequested();
    bool FailWith(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Pause(int milliseconds) const;
    void RemoveLeftovers();

    IEXEApp* m_pServices;
    ILogger* m_pLogger;
    CFileUtils* m_pFileUtils;

    std::string m_szTranscriptPath;
    std::string m_szDefaultName;
    std::string m_szDomPath;
    std::string m_szVideoPath;
    std::string m_szOutputPath;
    CLocateVideoDlgIntf* m_pOwner = nullptr;
    std::string m_szTempDirPrefix;
    CExhibitListIntf* m_pExhibits = nullptr;
    void* m_pOwnerWindow = nullptr;
    CProgressDlgIntf* m_pProgress = nullptr;
    std::function<ITranscriptImporter*()> m_importerFactory;
    std::function<EDeleteAnswer(const std::string&)> m_deletePrompt;
    int m_iSuccessPauseMs = 1000;
    int m_iFailurePauseMs = 500;
    std::int64_t m_iCreationTime = 0;

    std::string m_szTempDir;
    std::string m_szScratchDir;
    std::string m_szTranscriptEntryPath;
    int m_iTranscriptEntries = 0;
    std::string m_szFingerprint;
    std::string m_szExhPath;
    std::string m_szEexPath;
    std::string m_szCommentsPath;
    std::string m_szZipPath;
    std::string m_szPartialOutputPath;
    bool m_bCancelled = false;

    std::string m_szPackagePath;
    std::string m_szTargetDirectory;
    int m_iFileCount = 0;
    int m_iUnpacked = 0;
};
