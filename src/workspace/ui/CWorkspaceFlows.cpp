/*
 * Drives the exhibit window's three long flows through one CWorkerThread: import a transcript,
 * create a package, open a package. Each flow first checks that no worker runs and sets the
 * workspace's flags on the user-interface thread, then resets and shows the progress dialog. The
 * workspace's body then runs on the worker and writes its result into a shared_ptr that both
 * lambdas hold. The finishing lambda runs back on the user-interface thread, hands that result to
 * the workspace and emits the flow's signals, Finished always last. A chooser that is cancelled,
 * or a path that is refused, undoes the flags at once, because no finishing handler will run.
 */
#include "workspace/ui/CWorkspaceFlows.h"

#include "control/AppLog.h"
#include "control/CFileChooser.h"
#include "control/CImportSettings.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "exhibits/ExhibitText.h"
#include "workspace/CProgressState.h"
#include "workspace/CWorkspace.h"
#include "workspace/ui/CImportOptionsDlg.h"
#include "workspace/ui/CWorkerThread.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdarg>
#include <filesystem>
#include <memory>

using exhibit_text::Trim;

CWorkspaceFlows::CWorkspaceFlows(CWorkspace& workspace, CProgressState& progress, CWorkerThread& worker,
                                 QWidget* window)
    : QObject(window),
      m_workspace(workspace),
      m_progress(progress),
      m_worker(worker),
      m_pWindow(window),
      m_pApp(GetExeApp())
{
}

void CWorkspaceFlows::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "CExhibitWnd", format, args);
    va_end(args);
}

bool CWorkspaceFlows::IsRunning() const
{
    return m_worker.IsRunning();
}

void CWorkspaceFlows::UpdateButtons()
{
    if (m_pApp) {
        m_pApp->UpdateButtons();
    }
}

// The progress dialog from the start, with Cancel; a cancel asked for before this flow does not stop it.
void CWorkspaceFlows::ShowProgress()
{
    m_progress.TestAndClearCancel();
    m_progress.SetProgress(0, "The current status is...");
    m_progress.EnableCancel(true);
    m_progress.ShowProgress();
}

// No other flow runs: the workspace is marked busy (every command but Help is disabled) from now on.
bool CWorkspaceFlows::BeginImportOrOpen()
{
    // Checked before the busy flag is set, so a second command during a flow changes nothing.
    if (IsRunning()) {
        return false;
    }
    m_workspace.SetImportRunning(true);
    UpdateButtons();
    return true;
}

// ---- Import ----

bool CWorkspaceFlows::ChooseAndImportTranscript()
{
    if (!BeginImportOrOpen()) {
        return false;
    }
    Log("Prompting user to choose a transcript (but not a KAP)");
    std::string path;
    CFileChooser* chooser = m_pApp ? m_pApp->GetFileChooser() : nullptr;
    if (!chooser || !chooser->ChooseTranscript(m_pWindow, path)) {
        Log("User has cancelled file chooser");
        // No worker was started, so no finishing handler will clear the busy flag; it is cleared
        // here.
        m_workspace.SetImportRunning(false);
        UpdateButtons();
        return false;
    }
    Log("File chooser returns path");
    if (!StartImport(Trim(path))) {
        return false;
    }
    // The exhibit chooser opens in the transcript's folder.
    if (CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr) {
        // Runs only after the import has started; without an application or registry, the copy is
        // skipped.
        registry->WriteString("ExhibitPath", registry->ReadString("TranscriptPath").c_str());
    }
    return true;
}

bool CWorkspaceFlows::ImportTranscript(const std::string& path)
{
    // Short-circuit: for a path given to the program, no chooser is shown and the import starts
    // only when BeginImportOrOpen succeeded.
    return BeginImportOrOpen() && StartImport(path);
}

bool CWorkspaceFlows::StartImport(const std::string& path)
{
    Log("Extension of file chosen by user is '%s'", std::filesystem::path(path).extension().c_str());
    ShowProgress();
    Log("User has chosen a non-KAP to import: %s", path.c_str());
    STranscriptImportRequest request(path);
    // The options dialog of an import is a window: the worker waits while it is shown.
    request.confirmOptions = [this](CImportSettings& settings) {
        bool confirmed = false;
        // Run blocks the worker until the modal dialog has closed on the user-interface thread, so
        // confirmed and settings, captured by reference, are written before they are read.
        m_worker.Run([&] {
            CImportOptionsDlg options(m_pApp, CImportOptionsDlg::IMPORT, m_pWindow);
            confirmed = options.exec() == QDialog::Accepted;
            if (confirmed) {
                settings = options.GetSettings();
            }
        });
        return confirmed;
    };
    // Shared because the body and the finisher are separate copies on different threads; it starts
    // as Failed until the body assigns the workspace's outcome.
    auto outcome = std::make_shared<EImportOutcome>(EImportOutcome::Failed);
    return m_worker.Start([this, request, outcome] { *outcome = m_workspace.ImportTranscript(request); },
                          [this, outcome] {
                              bool imported = *outcome == EImportOutcome::Imported;
                              m_progress.HideProgress();
                              // ImportFinished goes out before the workspace's FinishImport runs;
                              // Finished follows it.
                              emit ImportFinished(imported);
                              m_workspace.FinishImport(imported);
                              emit Finished();
                          });
}

// ---- Create ----

int CWorkspaceFlows::CreateKap()
{
    if (IsRunning()) {
        // While a worker runs, no keyboard state is read and the workspace is not asked.
        return CREATE_BUSY;
    }
    // The Control key is read now, on the user-interface thread, and passed to the workspace as a
    // flag.
    bool ctrlHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    int code = m_workspace.CreateKap(ctrlHeld);
    // Any other code is returned as is, with no progress dialog shown and no worker started.
    if (code != CREATE_STARTED) {
        return code;
    }
    ShowProgress();
    UpdateButtons();
    auto result = std::make_shared<SCreateKapResult>();
    m_worker.Start([this, result] { *result = m_workspace.RunCreateKap(); },
                   [this, result] {
                       m_progress.HideProgress();
                       m_workspace.FinishCreateKap(*result);
                       emit Finished();
                   });
    return CREATE_STARTED;
}

// ---- Open ----

bool CWorkspaceFlows::ChooseAndOpenKap()
{
    if (!BeginImportOrOpen()) {
        return false;
    }
    // Button logging stays on until the flow ends: at a cancel below, at a refused extension in
    // StartOpen, or in the finishing handler.
    m_workspace.SetButtonLogging(true);
    Log("Prompting user to choose a KAP");
    std::string path;
    CFileChooser* chooser = m_pApp ? m_pApp->GetFileChooser() : nullptr;
    if (!chooser || !chooser->ChoosePackageToOpen(m_pWindow, path)) {
        Log("User cancelled out of the 'choose a KAP' dialog");
        m_workspace.SetImportRunning(false);
        Log("About to call enableAppropriateButtons");
        UpdateButtons();
        Log("enableAppropriateButtons has returned");
        m_workspace.SetButtonLogging(false);
        return false;
    }
    return StartOpen(Trim(path));
}

bool CWorkspaceFlows::OpenKap(const std::string& path)
{
    return BeginImportOrOpen() && StartOpen(path);
}

bool CWorkspaceFlows::StartOpen(const std::string& path)
{
    // A path without the package extension ends the flow before any progress is shown, and both
    // flags are undone.
    if (!m_workspace.CheckPackageExtension(path)) {
        m_workspace.SetImportRunning(false);
        m_workspace.SetButtonLogging(false);
        UpdateButtons();
        return false;
    }
    ShowProgress();
    Log("User has chosen a KAP to edit: %s", path.c_str());
    auto opened = std::make_shared<SOpenedKap>();
    return m_worker.Start([this, path, opened] { *opened = m_workspace.OpenKapAside(path); },
                          [this, path, opened] {
                              // Read before the result is moved into the workspace, which empties
                              // it.
                              bool success = !opened->extract.bFailed;
                              // Adopted on success and on failure alike; OpenFinished tells the
                              // listeners which one happened.
                              m_workspace.AdoptOpenedKap(path, std::move(*opened));
                              m_workspace.SetButtonLogging(false);
                              emit OpenFinished(success);
                              emit Finished();
                          });
}
