#pragma once

#include <string>

class IEXEApp;

// File-system services: numbered temporary directories remembered in the settings ("tempDir%d"),
// emptying and deleting directories (never following a symbolic link out of them), opening a document
// with its associated program, path helpers, and the program's own path and version.
class CFileUtils {
public:
    explicit CFileUtils(IEXEApp* app);
    virtual ~CFileUtils();
    CFileUtils(const CFileUtils&) = delete;
    CFileUtils& operator=(const CFileUtils&) = delete;

    // Takes the module path registered in HKEY_CLASSES_ROOT for the class identifier (without braces).
    void SetModulePathFromClassId(const char* classId);
    const std::string& GetModulePath() const { return m_szModulePath; }
    // Only the program's own files carry a version: the project version, in four parts.
    bool GetFileVersion(const std::string& path, int& major, int& minor, int& build, int& revision);

    static std::string ChangeExtension(const std::string& path, const std::string& extension);
    static std::string GetDirectoryOf(const std::string& path);

    // Opens the document with its associated program, started on its own and never waited for; an empty
    // text when it started, else the error text.
    std::string ShellOpen(void* parent, const std::string& path);
    // The program that opens documents ("xdg-open"); tests put a script of their own in its place.
    void SetOpenCommand(const std::string& command) { m_szOpenCommand = command; }

    // The numbered temporary directory, made when needed and emptied first when clean is set; empty when it
    // cannot be had.
    std::string GetTempDir(const char* prefix, bool clean, int number);
    // Keeps this process's numbered temporary directories below root ("<root>/<prefix><n>") instead of
    // remembering them in the settings, so that they are the process's own and go with root.
    void SetWorkingRoot(const std::string& root) { m_szWorkingRoot = root; }
    int EmptyDirectory(const std::string& directory);
    void DeleteTempDirAndContents(const std::string& directory);

private:
    int LaunchOpener(const std::string& path);
    std::string InventTempDir(const char* prefix, bool clean, int number);
    std::string WorkingRootTempDir(const char* prefix, bool clean, int number);
    std::string RememberTempDir(int number, const std::string& path, bool clean);
    void DeleteContents(int directoryFd, const std::string& path, int depth);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    IEXEApp* m_pApp;
    std::string m_szModulePath;
    std::string m_szOpenCommand = "xdg-open";
    std::string m_szWorkingRoot;
    int m_iMajor = 0;
    int m_iMinor = 0;
    int m_iBuild = 0;
    int m_iRevision = 0;
};

// The path of the running program's executable, or empty when it cannot be had.
std::string RunningExecutablePath();

// The shell's result codes that ShellOpen reports, and their texts (empty for success).
enum EShellResult {
    SHELL_OUT_OF_MEMORY = 0,
    SHELL_FILE_NOT_FOUND = 2,
    SHELL_PATH_NOT_FOUND = 3,
    SHELL_ACCESS_DENIED = 5,
    SHELL_BAD_FORMAT = 11,
    SHELL_SHARING_VIOLATION = 26,
    SHELL_ASSOCIATION_INCOMPLETE = 27,
    SHELL_NO_ASSOCIATION = 31,
    SHELL_SUCCESS = 42,
};
std::string ShellErrorText(int shellResult, const std::string& path);

// What a remembered temporary directory turned out to be.
enum class ETempDirState { USABLE, MISSING, FOREIGN };
// USABLE only for an absolute path to a real directory (not a symbolic link) owned by this user and
// writable by no one else.
ETempDirState InspectTempDir(const std::string& path);
