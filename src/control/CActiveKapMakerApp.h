#pragma once

#include "control/IEXEApp.h"

#include <cstdint>
#include <memory>
#include <string>

class CLogger;
class IFileDialogBackend;
class IKapMakerControl;
class IMessagePresenter;

// The control's class identifier (without braces); its registered module path is looked up in
// HKEY_CLASSES_ROOT at start-up.
inline constexpr const char* ACTIVEKAPMAKER_CLASS_ID = "5B3F8E21-7C4A-4D96-A0E2-9F1C6B83D47A";

// The main window's title; a host shows " - " and the transcript's name after it.
inline constexpr char kMainWindowTitle[] = "KAPMaker";

// Help commands of WinHelp.
enum EHelpCommand : unsigned {
    HELP_CONTEXT = 0x0001,   // the topic with the context number given as data
    HELP_CONTENTS = 0x0003,  // the table of contents (as any command other than these two)
    HELP_FINDER = 0x000b,    // the topic given as data
};

// What a program chooses for the application object: who shows message boxes, which file dialogs it
// has (none in the command-line program), and where the program's module lies (empty: the running
// executable). Not owned.
struct SAppSetup {
    IMessagePresenter* pPresenter = nullptr;
    IFileDialogBackend* pDialogs = nullptr;
    std::string szModulePath;
};

// The application object: owns the logger, the settings store, the file utilities and the file
// chooser, keeps the registered control and transcript viewer, shows help, and offers all of this
// through IEXEApp. Both programs use it; the desktop program extends it.
class CActiveKapMakerApp : public IEXEApp {
public:
    explicit CActiveKapMakerApp(const SAppSetup& setup);
    ~CActiveKapMakerApp() override;
    CActiveKapMakerApp(const CActiveKapMakerApp&) = delete;
    CActiveKapMakerApp& operator=(const CActiveKapMakerApp&) = delete;

    virtual bool InitInstance();
    virtual void ExitInstance();
    bool RegisterMainWindow(IKapMakerControl* control);
    void WinHelp(std::uint32_t data, unsigned command);

    // Help pages: "<help folder>/context-<n>.html" for a context number, "<help folder>/index.html" for
    // the contents.
    const std::string& GetHelpFolder() const { return m_szHelpFolder; }
    std::string HelpTopicPath(std::uint32_t context) const;
    std::string HelpContentsPath() const;

    CFileUtils* GetFileUtils() override;
    ILogger* GetLogger() override;
    CRegistry* GetRegistry() override;
    CFileChooser* GetFileChooser() override;
    std::string GetAppDirectory() override { return m_szAppDirectory; }
    ITranscriptViewer* GetTranscriptViewer() override;
    bool RegisterTranscriptViewer(ITranscriptViewer* viewer) override;

    void EnableWindow(bool enable) override;
    void ShowTranscriptLine(int line, bool highlight) override;
    void NotifyViewIsVerbatix() override;
    void NotifyViewIsImporter() override;
    void ViewExhibit(int exhibitId) override;
    void UpdateButtons() override;
    void OnCreateKapFinished(const std::string& packagePath) override;
    void* GetMainWindow() override;
    void SetTranscriptFontSize(int size) override;

protected:
    // Shows one help page; false when it cannot. The desktop program shows pages in its own window.
    virtual bool ShowHelpPage(const std::string& path);
    IKapMakerControl* GetRegisteredControl() const { return m_pControl; }

private:
    bool ShowHelpContents();
    std::string FindHelpFolder() const;
    void DestroyServices();
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    SAppSetup m_setup;
    std::unique_ptr<CLogger> m_pLogger;
    std::unique_ptr<CRegistry> m_pRegistry;
    std::unique_ptr<CFileUtils> m_pFileUtils;
    std::unique_ptr<CFileChooser> m_pFileChooser;
    ITranscriptViewer* m_pTranscriptViewer = nullptr;
    IKapMakerControl* m_pControl = nullptr;
    std::string m_szAppDirectory;
    std::string m_szHelpFolder;
};
