/*
 * Builds, serves and tears down the shared services behind IEXEApp. InitInstance fixes the
 * application folder, then creates the logger, the settings store, the file utilities and the file
 * chooser in that order, and last finds the help folder. The file utilities reach the settings
 * through this object, so the settings store must already exist. Getters and forwarding calls
 * tolerate missing pieces: a call aimed at the control or the viewer does nothing until one is
 * registered. Help requests become HTML pages in the help folder, with the contents page as the
 * fallback.
 */
#include "control/CActiveKapMakerApp.h"

#include "control/CFileChooser.h"
#include "control/CFileUtils.h"
#include "control/CLogger.h"
#include "control/CRegistry.h"
#include "control/DataFolders.h"
#include "control/IKapMakerControl.h"
#include "control/ITranscriptViewer.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdlib>

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    // An empty path is rejected before stat is called; stat follows symbolic links, so a link to a
    // folder counts as a folder.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder of the module's path, without its trailing separator.
std::string ApplicationDirectory(const std::string& modulePath)
{
    // GetDirectoryOf keeps the final '/', which is dropped here: "/opt/kap/bin/kap" gives
    // "/opt/kap/bin". A path with no '/' gives "".
    std::string folder = CFileUtils::GetDirectoryOf(modulePath);
    if (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

CActiveKapMakerApp::CActiveKapMakerApp(const SAppSetup& setup) : m_setup(setup) {}

CActiveKapMakerApp::~CActiveKapMakerApp()
{
    // Written before DestroyServices, because Log drops every line once the logger is gone.
    Log("destruct CActiveKapMakerApp starting");
    // ExitInstance runs the same teardown; a second run finds every pointer already empty and does
    // nothing.
    DestroyServices();
}

void CActiveKapMakerApp::Log(const char* format, ...)
{
    // Before InitInstance and after teardown there is no logger, and the line is dropped.
    if (!m_pLogger) {
        return;
    }
    va_list args;
    va_start(args, format);
    m_pLogger->Log("CActiveKapMakerApp", format, args);
    va_end(args);
}

bool CActiveKapMakerApp::InitInstance()
{
    // An empty module path in the setup means the running executable.
    std::string modulePath = m_setup.szModulePath.empty() ? RunningExecutablePath() : m_setup.szModulePath;
    m_szAppDirectory = ApplicationDirectory(modulePath);
    m_pLogger = std::make_unique<CLogger>("", "Verbatix KAPMaker ActiveX", "ActiveKAPMaker", nullptr, 0,
                                          false, false, m_setup.pPresenter);
    m_pRegistry =
        std::make_unique<CRegistry>(this, HKEY_CURRENT_USER, "Software\\Verbatix\\ActiveKAPMaker\\Settings");
    // Made after the settings store because SetModulePathFromClassId reads the registered module
    // path through this object's GetRegistry; that path, when found and non-empty, replaces the
    // executable path CFileUtils starts with.
    m_pFileUtils = std::make_unique<CFileUtils>(this);
    m_pFileUtils->SetModulePathFromClassId(ACTIVEKAPMAKER_CLASS_ID);
    m_pFileChooser = std::make_unique<CFileChooser>(this, m_setup.pDialogs);
    // Only the presence of a value matters: any non-empty "LoggingOn" turns logging on, whatever
    // it says.
    if (!m_pRegistry->ReadString("LoggingOn").empty()) {
        m_pLogger->SetLoggingOn(true);
    }
    // Needs m_szAppDirectory, which is set above.
    m_szHelpFolder = FindHelpFolder();
    Log("CActiveKapMakerApp::InitInstance() has completed");
    return true;
}

void CActiveKapMakerApp::ExitInstance()
{
    Log("CActiveKapMakerApp::ExitInstance() is starting");
    DestroyServices();
}

// In reverse order of creation, the logger last, so that its closing line ends the run log.
void CActiveKapMakerApp::DestroyServices()
{
    // Moving into a local empties the member before the service's destructor runs, so a getter
    // called during that destructor returns null rather than a half-destroyed service.
    auto destroy = [](auto& service) {
        auto doomed = std::move(service);
        doomed.reset();
    };
    destroy(m_pFileChooser);
    destroy(m_pFileUtils);
    destroy(m_pRegistry);
    // While the file utilities die, the logger still exists, so their destructor's line is still
    // written.
    destroy(m_pLogger);
}

bool CActiveKapMakerApp::RegisterMainWindow(IKapMakerControl* control)
{
    if (control) {
        if (m_pLogger) {
            m_pLogger->SetLoggingOn(false);
            m_pLogger->SetLoggingOn(true);
        }
        Log("CActiveKapMakerCtrl is registering its main window with the App");
    } else {
        Log("CActiveKapMakerCtrl is un-registering its main window with the App");
    }
    // A null control clears the registration, after which ShowTranscriptLine, ViewExhibit and the
    // other forwarding calls do nothing.
    m_pControl = control;
    return true;
}

CFileUtils* CActiveKapMakerApp::GetFileUtils()
{
    if (!m_pFileUtils) {
        Log("m_pFileUtils is NULL");
    }
    return m_pFileUtils.get();
}

ILogger* CActiveKapMakerApp::GetLogger()
{
    // Log returns at once without a logger, so this line is never written; a missing logger shows
    // only as the null result.
    if (!m_pLogger) {
        Log("m_pLogger is NULL");
    }
    return m_pLogger.get();
}

CRegistry* CActiveKapMakerApp::GetRegistry()
{
    if (!m_pRegistry) {
        Log("m_pRegistry is NULL");
    }
    return m_pRegistry.get();
}

CFileChooser* CActiveKapMakerApp::GetFileChooser()
{
    if (!m_pFileChooser) {
        Log("m_pFileChooser is NULL");
    }
    return m_pFileChooser.get();
}

ITranscriptViewer* CActiveKapMakerApp::GetTranscriptViewer()
{
    if (!m_pTranscriptViewer) {
        Log("Warning: m_pTranscriptViewer is NULL");
    }
    // Not owned: only what RegisterTranscriptViewer last gave, possibly null.
    return m_pTranscriptViewer;
}

bool CActiveKapMakerApp::RegisterTranscriptViewer(ITranscriptViewer* viewer)
{
    Log("Registering %s transcript viewer", viewer ? "non-null" : "NULL");
    m_pTranscriptViewer = viewer;
    return true;
}

void CActiveKapMakerApp::EnableWindow(bool)
{
    Log("Warning ActiveKapMakerApp::EnableWindow() is not implemented (yet)");
}

void CActiveKapMakerApp::ShowTranscriptLine(int line, bool highlight)
{
    if (m_pControl && m_pTranscriptViewer) {
        m_pTranscriptViewer->MarkLine(line, highlight);
    }
}

void CActiveKapMakerApp::NotifyViewIsVerbatix()
{
    Log("Warning ActiveKapMakerApp::NotifyViewIsVerbatix() is not implemented (yet)");
}

void CActiveKapMakerApp::NotifyViewIsImporter()
{
    Log("Warning ActiveKapMakerApp::NotifyViewIsImporter() is not implemented (yet)");
}

void CActiveKapMakerApp::ViewExhibit(int exhibitId)
{
    if (m_pControl) {
        m_pControl->ViewExhibit(exhibitId);
    }
}

void CActiveKapMakerApp::UpdateButtons()
{
    if (m_pControl) {
        m_pControl->updateToolbarButtonStates();
    }
}

void CActiveKapMakerApp::OnCreateKapFinished(const std::string& packagePath)
{
    if (m_pControl) {
        Log("OnCreateKapFinished");
        m_pControl->OnCreateKapFinished(packagePath);
    }
}

void* CActiveKapMakerApp::GetMainWindow()
{
    return m_pControl ? m_pControl->GetWindowHandle() : nullptr;
}

void CActiveKapMakerApp::SetTranscriptFontSize(int size)
{
    if (m_pControl && m_pTranscriptViewer) {
        // Sizes 0 and 1 pass through; any other value, such as 5 or -1, becomes 2.
        m_pTranscriptViewer->SetFontSize(size == 0 || size == 1 ? size : 2);
    }
}

std::string CActiveKapMakerApp::FindHelpFolder() const
{
    // KAPMAKER_HELP_DIR wins when it names an existing folder; otherwise the search starts from
    // the application folder, and its result may be empty.
    const char* configured = std::getenv("KAPMAKER_HELP_DIR");
    if (configured && IsDirectory(configured)) {
        return configured;
    }
    return FindDataFolder(m_szAppDirectory, "help");
}

std::string CActiveKapMakerApp::HelpTopicPath(std::uint32_t context) const
{
    // Context 42 with folder "/srv/help" gives "/srv/help/context-42.html"; with no help folder
    // the path is "", which ShowHelpPage rejects because IsFile("") is false.
    return m_szHelpFolder.empty() ? "" : m_szHelpFolder + "/context-" + std::to_string(context) + ".html";
}

std::string CActiveKapMakerApp::HelpContentsPath() const
{
    return m_szHelpFolder.empty() ? "" : m_szHelpFolder + "/index.html";
}

bool CActiveKapMakerApp::ShowHelpPage(const std::string& path)
{
    // True only for an existing regular file, with file utilities present, and when ShellOpen
    // returns empty error text, meaning the opener started.
    return IsFile(path) && m_pFileUtils && m_pFileUtils->ShellOpen(GetMainWindow(), path).empty();
}

bool CActiveKapMakerApp::ShowHelpContents()
{
    return ShowHelpPage(HelpContentsPath());
}

void CActiveKapMakerApp::WinHelp(std::uint32_t data, unsigned command)
{
    bool shown = false;
    // HELP_CONTEXT and HELP_FINDER both open the context page for the data; every other command
    // opens the contents.
    if (command == HELP_CONTEXT) {
        shown = ShowHelpPage(HelpTopicPath(data));
        if (!shown) {
            // The data is cast to int for printing, so values above INT_MAX show as negative.
            Log("Failed to display help context %d", static_cast<int>(data));
        }
    } else if (command == HELP_FINDER) {
        shown = ShowHelpPage(HelpTopicPath(data));
        if (!shown) {
            Log("Failed to display help topic %d", static_cast<int>(data));
        }
    } else {
        shown = ShowHelpContents();
        if (!shown) {
            Log("Failed to display help TOC");
        }
    }
    // Any failure falls back to the contents page; after a failed contents request this tries the
    // same page a second time.
    if (!shown) {
        Log("Displaying help contents");
        if (!ShowHelpContents()) {
            Log("Failed to display help TOC");
        }
    }
}
