#pragma once

#include "control/CLocateVideoDlgIntf.h"
#include "exhibits/CExhibitList.h"
#include "workspace/CreateKapWorker.h"
#include "workspace/ExhibitArguments.h"
#include "workspace/ExtractKap.h"
#include "workspace/SImportedTranscript.h"
#include "workspace/TranscriptImport.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CExhibit;
class CProgressDlgIntf;
class IEXEApp;
class ILogger;
class IUiThread;
class IWorkspaceListener;

// Result codes of CWorkspace::CreateKap.
enum ECreateKapCode {
    CREATE_STARTED = 0,          // the checks passed: the creation may run (RunCreateKap)
    CREATE_NO_TRANSCRIPT = 1,    // no transcript is loaded
    CREATE_BUSY = 2,             // a dialog is open or an import is running
    CREATE_EXHIBITS_NO_FILE = 3  // some exhibits have no file; the user was told
};

// Where and how an opened package is unpacked.
struct SOpenKapOptions {
    std::string szDirectory;  // a folder the user names; empty: working directory 1, emptied first
    bool bOverwrite = false;  // files already in the user's folder may be replaced
};

// A package opened beside the shown workspace (CWorkspace::OpenKapAside): unpacked, with its transcript
// imported and its exhibits read, nothing of it shown yet.
struct SOpenedKap {
    SExtractKapResult extract;
    std::unique_ptr<SImportedTranscript> pTranscript;
    std::unique_ptr<CExhibitList> pExhibits;
    int iUnpackDirectory = 0;  // the number of the working directory it was unpacked into
};

// The exhibit workspace without any window, one model for both programs: the shown transcript (importer,
// text store with its line maps and word index, matcher), the exhibit list, the paths of the loaded
// transcript, its video sync file and the opened package, the busy flags with the button rules that follow
// from them, and the bodies of the import, create and open flows.
//
// Threads: operations marked "worker" may run on a worker thread (the command line runs them inline); they
// reach state the windows show only through the IUiThread seam. Every other operation belongs to the
// user-interface thread. The busy flags may be read from any thread.
class CWorkspace : public CLocateVideoDlgIntf {
public:
    // None is owned. progress: the sink of every flow; uiThread null: UI-thread work runs inline.
    CWorkspace(IEXEApp* services, CProgressDlgIntf* progress, IUiThread* uiThread = nullptr);
    ~CWorkspace() override;
    CWorkspace(const CWorkspace&) = delete;
    CWorkspace& operator=(const CWorkspace&) = delete;

    // Told when the transcript or the exhibits change (the desktop's exhibit window); may be null.
    void SetListener(IWorkspaceListener* listener) { m_pListener = listener; }
    // Asked for a video the transcript names when it is neither where the name says nor beside the
    // transcript (the desktop asks the user); without one such a video is given up.
    void SetVideoChooser(CLocateVideoDlgIntf* chooser) { m_pVideoChooser = chooser; }

    // ---- State ----
    // A transcript is loaded: the loaded transcript path is not empty.
    bool IsTranscriptLoaded() const { return !m_szTranscriptPath.empty(); }
    // Set while a worker imports a transcript or opens a package (from choosing the file to the finish).
    void SetImportRunning(bool running) { m_bImportRunning = running; }
    bool IsImportRunning() const { return m_bImportRunning; }
    // The modeless transcript-properties and exhibit-properties dialogs, and the modal flag (set for the
    // whole of a creation); any of them makes a dialog "open".
    void SetTranscriptDialogOpen(bool open) { m_bTranscriptDialogOpen = open; }
    void SetExhibitDialogOpen(bool open) { m_bExhibitDialogOpen = open; }
    void SetModal(bool modal) { m_bModal = modal; }
    bool IsModal() const { return m_bModal; }
    bool IsDialogOpen() const { return m_bTranscriptDialogOpen || m_bExhibitDialogOpen || m_bModal; }
    // While set, the Add and Edit rules write their decisions to the run log.
    void SetButtonLogging(bool on) { m_bButtonLogging = on; }
    // The setting "TestingOn" was exactly "yes" when the workspace was made.
    bool IsTesting() const { return m_bTesting; }

    // ---- Button rules (Help is always enabled) ----
    // Choose a transcript; Open an existing package.
    bool CanChooseTranscript() const;
    // Add exhibits, and the control's "enabled" event value.
    bool CanAddExhibits() const;
    bool CanSort() const;
    // Edit and Remove, for the exhibit of the selected tree item (null: none selected).
    bool CanEditExhibit(const CExhibit* selected) const;
    // As Edit, and the exhibit's file exists and can be read.
    bool CanViewExhibit(const CExhibit* selected) const;
    bool CanStartNew() const;

    // ---- Import ----
    // Worker: the import body (ImportTranscriptFile) with this workspace's services, progress and video
    // lookup. Changes nothing that is shown.
    STranscriptImportResult RunImport(const STranscriptImportRequest& request);
    // Makes an imported transcript the shown one: the importer swap, the text store, the matcher, the
    // blank-line mode, the .vid and the loaded transcript path. The exhibits stay (rematch them when
    // wanted). Tells the listener.
    void AdoptTranscript(std::unique_ptr<SImportedTranscript> imported);
    // Worker: RunImport, then AdoptTranscript on the UI thread. Imported when the transcript is now shown.
    EImportOutcome ImportTranscript(const STranscriptImportRequest& request);
    // The import-finished handler's own part: its log line, import-running cleared, buttons updated.
    void FinishImport(bool imported);

    // ---- Exhibits ----
    CExhibitList& Exhibits() { return *m_pExhibits; }
    // Adds exhibits named on a command line (see AddExhibitArguments).
    bool AddExhibits(const std::vector<SExhibitArgument>& arguments, std::vector<std::string>& notices,
                     std::string& error);
    // Finds every exhibit's names in the shown transcript again and tells the listener.
    void RematchExhibits();

    // ---- Create ----
    // The create command's checks (ECreateKapCode). With the testing flag and Ctrl held, first writes the
    // shown transcript as PTF into the temporary folder. On CREATE_STARTED the modal flag is set; the
    // caller shows the progress and runs RunCreateKap, then FinishCreateKap.
    int CreateKap(bool ctrlHeld);
    // Worker: the creation body. outputPath empty: the package builder asks with the save dialog.
    SCreateKapResult RunCreateKap(const std::string& outputPath = "", std::int64_t creationTime = 0);
    // The creation-finished handler's own part: clears the modal flag, empties the workspace after a
    // success, reports the package to the control (OnCreateKapFinished) and updates the buttons.
    void FinishCreateKap(const SCreateKapResult& result);

    // ---- Open ----
    // The chosen package's extension must be ".kap" (any case); otherwise the user is told and false.
    bool CheckPackageExtension(const std::string& path);
    // Worker: the open body. Clears the workspace, unpacks, imports the transcript, restores the exhibits
    // (each step that changes what is shown runs on the UI thread).
    SExtractKapResult RunOpenKap(const std::string& packagePath, const SOpenKapOptions& options = {});
    // The extract-finished handler's own part: the opened package's paths, "Untitled" for a nameless
    // transcript, the window title, import-running cleared, the rematch.
    void FinishOpenKap(const std::string& packagePath, const SExtractKapResult& result);

    // Worker: opens the package beside what is shown, into the unpack directory that holds none of the shown
    // exhibits' files, so that a package that cannot be opened leaves the user's work as it was.
    SOpenedKap OpenKapAside(const std::string& packagePath);
    // The extract-finished handler of OpenKapAside: after a success the workspace is emptied and takes the
    // opened package (the package unpacked before is emptied away); after a failure it stays as it was.
    // Then as FinishOpenKap.
    void AdoptOpenedKap(const std::string& packagePath, SOpenedKap opened);

    // ---- New ----
    // Empties the workspace: working directory 2, the exhibits, the loaded transcript (a blank one is shown),
    // the video sync file and the opened package; clears the window title and updates the buttons.
    void Clear();
    // Empties the numbered working directories (unpacked packages, working files of imports and creations):
    // they hold copies of confidential transcripts. For the end of the session.
    void EmptyWorkingDirectories();
    // The window's title: the program's name, then " - " and the transcript's name when it has one; a
    // transcript nobody named ("Untitled") is called by the file it came from, the package or the transcript.
    void SetMainWindowTitle(const std::string& transcriptName);

    // ---- What is shown ----
    // The shown transcript's importer; null before the first import.
    ITranscriptImporter* Importer() { return m_shown.pImporter.get(); }
    // The shown text store with its word index (a blank one when no transcript is loaded).
    LTrans* GetText() { return m_shown.pText.get(); }
    // The line maps of the shown text store (importer line ordinal <-> store line).
    const LTransAppender& GetLines() const { return m_shown.lines; }
    const std::string& GetTranscriptPath() const { return m_szTranscriptPath; }
    const std::string& GetVideoPath() const { return m_shown.szVideoPath; }
    const std::string& GetOpenedPackagePath() const { return m_szOpenedPackagePath; }
    // How the shown transcript's lines are read (so that line ordinals agree with the hits).
    int GetBlankLineMode() const { return m_shown.iBlankLineMode; }

    // A video the transcript names: the file itself when the name is an absolute path to one, else the file
    // of that name beside the transcript being imported, else the chooser's answer.
    bool LocateVideo(std::string& path) override;

private:
    void OnUiThread(const std::function<void()>& work);
    void ShowBlankTranscript();
    void DumpPtfForTesting();
    void UpdateButtons();
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    IEXEApp* m_pServices;
    ILogger* m_pLogger;
    CProgressDlgIntf* m_pProgress;
    IUiThread* m_pUiThread;
    IWorkspaceListener* m_pListener = nullptr;
    CLocateVideoDlgIntf* m_pVideoChooser = nullptr;
    std::unique_ptr<CExhibitList> m_pExhibits;
    SImportedTranscript m_shown;
    std::string m_szTranscriptPath;
    std::string m_szOpenedPackagePath;
    std::string m_szImportingPath;  // the file the running import reads (for LocateVideo)
    std::atomic<bool> m_bImportRunning{false};
    std::atomic<bool> m_bTranscriptDialogOpen{false};
    std::atomic<bool> m_bExhibitDialogOpen{false};
    std::atomic<bool> m_bModal{false};
    std::atomic<bool> m_bButtonLogging{false};
    bool m_bTesting = false;
    int m_iUnpackDirectory = 0;  // the working directory that holds the opened package's files, 0: none
};
