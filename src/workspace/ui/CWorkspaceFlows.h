#pragma once

#include <QObject>

#include <string>

class CProgressState;
class CWorkerThread;
class CWorkspace;
class IEXEApp;
class QWidget;

// The long flows of the exhibit window, each on the worker thread behind the progress dialog: importing a
// transcript, creating a package and opening one. Each sets the workspace's busy flags on the user-interface
// thread, runs the workspace's body on the worker (which reaches the user-interface thread only through the
// workspace's seam, the progress state and the message boxes) and finishes on the user-interface thread.
class CWorkspaceFlows : public QObject {
    Q_OBJECT
public:
    // Nothing is owned; the window is the owner of the dialogs the flows show.
    CWorkspaceFlows(CWorkspace& workspace, CProgressState& progress, CWorkerThread& worker, QWidget* window);

    bool IsRunning() const;

    // Asks for a transcript and imports it; false when no import was started.
    bool ChooseAndImportTranscript();
    // Imports the given transcript (a file given to the program).
    bool ImportTranscript(const std::string& path);
    // The container's request to create a package (ECreateKapCode).
    int CreateKap();
    // Asks for a package and opens it; false when no open was started.
    bool ChooseAndOpenKap();
    bool OpenKap(const std::string& path);

signals:
    // The import has ended (the transcript is shown when imported); the flow's own finish follows.
    void ImportFinished(bool imported);
    // The open has ended; the workspace holds the package when opened, else what it held before.
    void OpenFinished(bool opened);
    // Any flow has ended and finished.
    void Finished();

private:
    bool BeginImportOrOpen();
    bool StartImport(const std::string& path);
    bool StartOpen(const std::string& path);
    void ShowProgress();
    void UpdateButtons();
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    CWorkspace& m_workspace;
    CProgressState& m_progress;
    CWorkerThread& m_worker;
    QWidget* m_pWindow;
    IEXEApp* m_pApp;
};
