#pragma once

#include "control/CLocateVideoDlgIntf.h"
#include "transcript/IEventHandler.h"
#include "transcript/ILineMapper.h"
#include "workspace/IWorkspaceListener.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEditExhibitDlg;
class CExhibit;
class CExhibitTree;
class CProgressDlg;
class CProgressState;
class CTranscriptPropertiesDlg;
class CWorkerThread;
class CWorkspace;
class CWorkspaceFlows;
class IEXEApp;
class ITranscriptViewer;
class LIndexTabWnd;
class QTreeWidgetItem;

// The upper pane of the control's left-hand frame: the tree of the transcript and its exhibits over the
// workspace model, and the entry point of every toolbar command and button rule. It keeps the tree, the
// transcript pane and the word wheel in step with the workspace, opens the exhibit and transcript dialogs,
// and leaves the long flows (import, create, open) to CWorkspaceFlows.
class CExhibitWnd : public QWidget,
                    public IWorkspaceListener,
                    public IEventHandler,
                    public ILineMapper,
                    public CLocateVideoDlgIntf {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 200;

    explicit CExhibitWnd(QWidget* parent);
    ~CExhibitWnd() override;

    // Completes the window once the frame holds it.
    void OnInitDialog();
    // The word index window beside it in the frame; not owned. Its word events come here.
    void SetWordIndexWnd(LIndexTabWnd* window);

    // Toolbar commands.
    void OnChooseTranscript();
    void OnOpenKap();
    void OnAddExhibits();
    void OnSortExhibits();
    void OnEditExhibit();
    void OnRemoveExhibit();
    void OnViewExhibit();
    void OnNewKap();
    void OnImportOptions();
    // The container's request to create a package: 0 started, 1 no transcript, 2 busy, 3 exhibits
    // without a file.
    int CreateKap();
    void ShowExhibitFile(int exhibitId);

    // Files given to the program (its command line, or dropped on its window): a transcript or a package
    // to open, exhibit files to add. False when the command is not allowed now.
    bool ImportTranscriptFile(const std::string& path);
    bool OpenKapFile(const std::string& path);
    bool AddExhibitFiles(const std::vector<std::string>& paths);

    // True while an import, an open or a creation runs.
    bool IsBusy() const;
    // Asks before work that is not in a package is dropped; true to go on.
    bool ConfirmDiscardWork(bool quitting);
    // The program is closing: a running flow is asked to stop. True when nothing runs and the window may
    // close now; otherwise FlowFinished follows once the flow has stopped.
    bool StopForClose();

    // Button rules.
    bool CanChooseTranscript() const;
    bool CanOpenKap() const;
    bool CanAddExhibits() const;
    bool CanSortExhibits() const;
    bool CanEditExhibit() const;
    bool CanRemoveExhibit() const;
    bool CanViewExhibit() const;
    bool CanNewKap() const;
    bool CanEditOptions() const;

    // The operations behind the commands.
    void AddExhibits(const std::vector<std::string>& paths);
    void EditExhibit(std::int32_t exhibitId);
    void DiscardExhibit(std::int32_t exhibitId);
    void MoveExhibit(std::int32_t exhibitId, int step);
    void ShowTranscriptProperties(bool afterImport);
    void RedrawTree();
    void RematchExhibits();
    void enableAppropriateButtons();
    void clearCurrentKap();

    CWorkspace& Workspace() { return *m_pWorkspace; }
    CExhibitTree* Tree() const { return m_pTree; }
    CProgressDlg* ProgressDialog() const { return m_pProgressDlg; }
    // The open exhibit-properties and transcript-properties dialogs, null when closed.
    CEditExhibitDlg* ExhibitDialog() const;
    CTranscriptPropertiesDlg* TranscriptDialog() const;
    CWorkspaceFlows& Flows() { return *m_pFlows; }

    // IWorkspaceListener
    void TranscriptChanged() override;
    void ExhibitsChanged() override;
    // IEventHandler: a word picked in the word wheel is shown in the transcript.
    bool HandleEvent(const LIndexEvent& event) override;
    // ILineMapper
    int MapLine(int importerLine) override;
    // CLocateVideoDlgIntf: asks the user where a video the transcript names is (any thread).
    bool LocateVideo(std::string& path) override;

signals:
    // A flow (import, create or open) has ended and its finishing handler has run.
    void FlowFinished();

private:
    bool IsLocked() const;
    bool AskToDiscardWork(const char* what);
    CExhibit* SelectedExhibit() const;
    std::string TranscriptName();
    bool HasVideo();
    void SetView();
    bool AddOneExhibit(const std::string& path);
    void OnTreeSelectionChanged();
    void OnContextMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    void OnTreeCommandKey(int command);
    // A command of the tree's menus (exhibit_menus::ECommand) on the exhibit of the item it was chosen for.
    void RunTreeCommand(int command, std::int32_t exhibitId);
    void OnExhibitDialogClosed();
    void OnTranscriptDialogClosed();
    void OnImportFinished(bool imported);
    void OnOpenFinished(bool opened);
    ITranscriptViewer* Viewer() const;
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    IEXEApp* m_pApp;
    std::unique_ptr<CProgressState> m_pProgress;
    CWorkerThread* m_pWorker;
    std::unique_ptr<CWorkspace> m_pWorkspace;
    CWorkspaceFlows* m_pFlows;
    CExhibitTree* m_pTree = nullptr;
    CProgressDlg* m_pProgressDlg = nullptr;
    QPointer<CEditExhibitDlg> m_pExhibitDlg;
    QPointer<CTranscriptPropertiesDlg> m_pTranscriptDlg;
    QPointer<LIndexTabWnd> m_pWordIndexWnd;  // a sibling in the left frame, which may go first
    std::int32_t m_iRemovingExhibit = -1;    // selection changes while it goes are not the user's
    bool m_bVerbatixView = true;
};
