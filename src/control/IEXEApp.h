#pragma once

#include <string>

class ILogger;
class CRegistry;
class CFileUtils;
class CFileChooser;
class ITranscriptViewer;

// The application services every window and flow reaches: logger, settings, file utilities, file chooser,
// the registered transcript viewer. The first seven operations are mandatory; the rest default to "not
// supported" answers that a particular program may override.
class IEXEApp {
public:
    virtual ~IEXEApp() = default;

    virtual CFileUtils* GetFileUtils() = 0;
    virtual ILogger* GetLogger() = 0;
    virtual CRegistry* GetRegistry() = 0;
    virtual CFileChooser* GetFileChooser() = 0;
    virtual std::string GetAppDirectory() = 0;
    virtual ITranscriptViewer* GetTranscriptViewer() = 0;
    virtual bool RegisterTranscriptViewer(ITranscriptViewer* viewer) = 0;

    virtual bool ReservedQueryA() { return false; }
    virtual bool ShowExhibitAlias() { return false; }
    virtual bool AllowsOldPackages() { return false; }
    virtual void EnableWindow(bool) {}
    virtual void ShowTranscriptLine(int, bool) {}
    virtual void SetMainWindowTitle(const char*) {}
    virtual void NotifyViewIsVerbatix() {}
    virtual void NotifyViewIsImporter() {}
    virtual void ViewExhibit(int) {}
    virtual bool ReservedQueryB() { return true; }
    virtual void UpdateButtons() {}
    virtual void OnCreateKapFinished(const std::string&) {}
    virtual void* GetMainWindow() { return nullptr; }
    virtual void SetTranscriptFontSize(int) {}
};

// The process-wide application object; null until a program installs one.
IEXEApp* GetExeApp();
void SetExeApp(IEXEApp* app);
