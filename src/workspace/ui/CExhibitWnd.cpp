/*
 * Builds the workspace with its progress state, worker thread and flows, then routes toolbar
 * commands, tree menu commands and tree keys into operations on the workspace's exhibit list. The
 * window listens to the workspace (TranscriptChanged, ExhibitsChanged) and keeps the exhibit tree,
 * the transcript viewer and the word wheel in step with it. The progress state is shared by the
 * workspace, the flows and the progress dialog, so the destructor cancels and waits for the worker
 * before anything else goes. OnInitDialog must run before tree operations, since it builds the
 * tree and wires its signals. Button rules combine IsBusy with the workspace's own checks, and
 * IsLocked also counts an open dialog.
 */
#include "workspace/ui/CExhibitWnd.h"

#include "control/AppLog.h"
#include "control/CFileChooser.h"
#include "control/CFileUtils.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"
#include "control/ITranscriptImporter.h"
#include "control/ITranscriptViewer.h"
#include "exhibits/CExhibit.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"
#include "transcript/LIndexEvent.h"
#include "transcript/ui/CTranscriptWnd.h"
#include "transcript/ui/LIndexTabWnd.h"
#include "transcript/ui/LWordIndexWnd.h"
#include "workspace/CProgressState.h"
#include "workspace/CTranscriptProperties.h"
#include "workspace/CWorkspace.h"
#include "workspace/WorkspaceLog.h"
#include "workspace/ui/CEditExhibitDlg.h"
#include "workspace/ui/CEnterPrimaryNameDlg.h"
#include "workspace/ui/CExhibitTree.h"
#include "workspace/ui/CImportOptionsDlg.h"
#include "workspace/ui/CProgressDlg.h"
#include "workspace/ui/CTranscriptPropertiesDlg.h"
#include "workspace/ui/CWorkerThread.h"
#include "workspace/ui/CWorkspaceFlows.h"
#include "workspace/ui/ExhibitMenus.h"

#include <QApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <cstdarg>

using exhibit_text::SPathParts;
using exhibit_text::SplitPath;

namespace {

// The owner a file chooser or message box is handed.
void* OwnerOf(QWidget* window)
{
    // The widget pointer is passed as the opaque owner handle that the file chooser and file
    // utilities take.
    return static_cast<void*>(window);
}

// Shows the hour-glass while it lives.
class CWaitCursor {
public:
    // Qt keeps a stack of override cursors, so each constructor push is matched by exactly one
    // restore in the destructor.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted so that no copy can pop the cursor a second time.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace

// Members are set up in declaration order, so the progress state exists before the body hands its
// pointer to the workspace and the flows.
CExhibitWnd::CExhibitWnd(QWidget* parent)
    : QWidget(parent), m_pApp(GetExeApp()), m_pProgress(std::make_unique<CProgressState>())
{
    Log("construct CExhibitWnd starting");
    setObjectName("exhibitWindow");
    setMinimumWidth(kMinimumWidth);
    // The worker is parented to this window and is made before the workspace, which is given it.
    m_pWorker = new CWorkerThread(this);
    m_pWorkspace = std::make_unique<CWorkspace>(m_pApp, m_pProgress.get(), m_pWorker);
    // The window hears the workspace's changes and answers its requests to locate a video
    // (LocateVideo).
    m_pWorkspace->SetListener(this);
    m_pWorkspace->SetVideoChooser(this);
    // The flows share the same workspace, progress state and worker, so a flow's progress and
    // cancellation go through the one state the progress dialog shows.
    m_pFlows = new CWorkspaceFlows(*m_pWorkspace, *m_pProgress, *m_pWorker, this);
    connect(m_pFlows, &CWorkspaceFlows::ImportFinished, this, &CExhibitWnd::OnImportFinished);
    connect(m_pFlows, &CWorkspaceFlows::OpenFinished, this, &CExhibitWnd::OnOpenFinished);
    // Signal-to-signal connection: the flows' Finished is re-emitted as this window's
    // FlowFinished.
    connect(m_pFlows, &CWorkspaceFlows::Finished, this, &CExhibitWnd::FlowFinished);
    Log("construct CExhibitWnd completed");
}

CExhibitWnd::~CExhibitWnd()
{
    Log("destruct CExhibitWnd() starting");
    // Cancel first, then wait, so the worker has stopped using the workspace and progress state
    // before they are destroyed.
    m_pProgress->RequestCancel();
    m_pWorker->Wait();
    // The dialog pointers are QPointers and read as null once their dialogs are gone, so these
    // deletes skip closed dialogs.
    delete m_pExhibitDlg;
    delete m_pTranscriptDlg;
    delete m_pProgressDlg;  // it reports the progress state, which goes before the children do
    m_pProgressDlg = nullptr;
    if (m_pWordIndexWnd) {
        // The word wheel is a QPointer to a sibling that may already be destroyed; it is
        // unregistered only while it still exists.
        m_pWordIndexWnd->GetWordIndexWnd().RemoveEventHandler(this);
    }
    // The listener is cleared before the working directories are emptied, so nothing the workspace
    // reports from here on reaches this window.
    m_pWorkspace->SetListener(nullptr);
    m_pWorkspace->EmptyWorkingDirectories();
    // The tree and the flows outlive this part of the window (they go with its children): nothing they
    // signal from now on may reach it.
    if (m_pTree) {
        m_pTree->disconnect(this);
    }
    m_pFlows->disconnect(this);
}

// Forwards the printf-style arguments to the application log under the "CExhibitWnd" tag.
void CExhibitWnd::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "CExhibitWnd", format, args);
    va_end(args);
}

void CExhibitWnd::OnInitDialog()
{
    Log("OnInitDialog()");
    // A new progress dialog replaces any earlier one on each call, while the tree below is built
    // only on the first call.
    delete m_pProgressDlg;
    m_pProgressDlg = new CProgressDlg(*m_pProgress, this);
    if (!m_pTree) {
        m_pTree = new CExhibitTree(this);
        m_pTree->SetExhibits(&m_pWorkspace->Exhibits());
        // The tree asks this window whether drags, drops and moves are allowed: not while busy or
        // while a dialog is open.
        m_pTree->SetLockQuery([this] { return IsLocked(); });
        m_pTree->SetLineText([this](int line) {
            std::string text;
            // Hit labels come from the transcript pane only when the viewer is a CTranscriptWnd;
            // otherwise the label text stays empty.
            if (auto* pane = dynamic_cast<CTranscriptWnd*>(Viewer())) {
                pane->GetMappedLineText(line, text);
            }
            return text;
        });
        // Each exhibit the tree inserts is highlighted in the viewer, when there is one.
        m_pTree->SetOnInserted([this](CExhibit& exhibit) {
            if (ITranscriptViewer* viewer = Viewer()) {
                viewer->HighlightExhibit(&exhibit);
            }
        });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_pTree);
        connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, &CExhibitWnd::OnTreeSelectionChanged);
        connect(m_pTree, &CExhibitTree::HitChosen, this, [this](int line) {
            if (m_pApp) {
                m_pApp->ShowTranscriptLine(line, true);
            }
        });
        // A drop has already reordered the list, so the whole tree is made again from it.
        connect(m_pTree, &CExhibitTree::OrderChanged, this, &CExhibitWnd::RedrawTree);
        connect(m_pTree, &CExhibitTree::CommandKeyPressed, this, &CExhibitWnd::OnTreeCommandKey);
        connect(m_pTree, &CExhibitTree::ContextMenuRequested, this, &CExhibitWnd::OnContextMenu);
    }
    Log("About to create exhibit list control");
    // Refreshes the transcript node and the application's buttons for the new window.
    enableAppropriateButtons();
}

void CExhibitWnd::SetWordIndexWnd(LIndexTabWnd* window)
{
    // The handler moves from the old word window to the new one, so word events come only from the
    // current one; a null window just detaches.
    if (m_pWordIndexWnd) {
        m_pWordIndexWnd->GetWordIndexWnd().RemoveEventHandler(this);
    }
    m_pWordIndexWnd = window;
    if (m_pWordIndexWnd) {
        m_pWordIndexWnd->GetWordIndexWnd().AddEventHandler(this);
    }
}

CEditExhibitDlg* CExhibitWnd::ExhibitDialog() const
{
    return m_pExhibitDlg;
}

CTranscriptPropertiesDlg* CExhibitWnd::TranscriptDialog() const
{
    return m_pTranscriptDlg;
}

ITranscriptViewer* CExhibitWnd::Viewer() const
{
    // Null when the program has no application object.
    return m_pApp ? m_pApp->GetTranscriptViewer() : nullptr;
}

// ---- State ----

bool CExhibitWnd::IsBusy() const
{
    // Busy covers a running flow, an import running on its own, or a modal state in the workspace.
    return m_pFlows->IsRunning() || m_pWorkspace->IsImportRunning() || m_pWorkspace->IsModal();
}

bool CExhibitWnd::IsLocked() const
{
    // Locked also counts an open exhibit or transcript dialog; it gates tree drags, the menus'
    // enabled state and their keys.
    return IsBusy() || m_pWorkspace->IsDialogOpen();
}

CExhibit* CExhibitWnd::SelectedExhibit() const
{
    // Null before OnInitDialog has built the tree.
    return m_pTree ? m_pWorkspace->Exhibits().FindById(m_pTree->SelectedExhibit()) : nullptr;
}

std::string CExhibitWnd::TranscriptName()
{
    ITranscriptImporter* importer = m_pWorkspace->Importer();
    // An empty name unless a transcript is loaded and an importer exists.
    return importer && m_pWorkspace->IsTranscriptLoaded() ? importer->GetTranscriptName() : "";
}

bool CExhibitWnd::HasVideo()
{
    ITranscriptImporter* importer = m_pWorkspace->Importer();
    // Video counts as present when a video path is set, or when the importer assesses the
    // transcript as TYPE_SANCTION.
    return !m_pWorkspace->GetVideoPath().empty() ||
           (importer && importer->AssessType(nullptr) == TYPE_SANCTION);
}

bool CExhibitWnd::CanChooseTranscript() const
{
    return !IsBusy() && m_pWorkspace->CanChooseTranscript();
}

bool CExhibitWnd::CanOpenKap() const
{
    // Opening a package follows the same rule as choosing a transcript, as do removing and
    // editing, and editing options.
    return CanChooseTranscript();
}

bool CExhibitWnd::CanAddExhibits() const
{
    return !IsBusy() && m_pWorkspace->CanAddExhibits();
}

bool CExhibitWnd::CanSortExhibits() const
{
    return !IsBusy() && m_pWorkspace->CanSort();
}

bool CExhibitWnd::CanEditExhibit() const
{
    return !IsBusy() && m_pWorkspace->CanEditExhibit(SelectedExhibit());
}

bool CExhibitWnd::CanRemoveExhibit() const
{
    return CanEditExhibit();
}

bool CExhibitWnd::CanViewExhibit() const
{
    return !IsBusy() && m_pWorkspace->CanViewExhibit(SelectedExhibit());
}

bool CExhibitWnd::CanNewKap() const
{
    return !IsBusy() && m_pWorkspace->CanStartNew();
}

bool CExhibitWnd::CanEditOptions() const
{
    return CanChooseTranscript();
}

void CExhibitWnd::enableAppropriateButtons()
{
    // Called after nearly every command and dialog change, so the transcript node's label and the
    // toolbar follow the current state.
    Log("enableAppropriateButtons");
    if (m_pTree) {
        m_pTree->UpdateTranscriptNode(TranscriptName(), HasVideo());
    }
    if (m_pApp) {
        m_pApp->UpdateButtons();
    }
}

// ---- What the workspace tells ----

void CExhibitWnd::TranscriptChanged()
{
    ITranscriptViewer* viewer = Viewer();
    // The pane-specific steps run only when the viewer is a CTranscriptWnd: its exhibits are
    // reset, the new text and line table attached, the view mode applied, and it scrolls back to
    // the first line.
    if (auto* pane = dynamic_cast<CTranscriptWnd*>(viewer)) {
        pane->ResetExhibits();
        pane->AttachFilledText(m_pWorkspace->GetText(), m_pWorkspace->GetLines());
        SetView();
        pane->ScrollToLine(0);
    }
    if (m_pWordIndexWnd) {
        m_pWordIndexWnd->show();
        Log("Told the wordwheel to show itself");
        // The word wheel is shown and its word list rebuilt from the new text.
        m_pWordIndexWnd->HandleEvent(LIndexEvent::RebuildList(m_pWorkspace->GetText()));
        Log("Told the wordwheel to update its list of words");
    }
}

void CExhibitWnd::ExhibitsChanged()
{
    // The viewer's exhibits are reset, then the tree is redrawn, the view mode reapplied and the
    // buttons updated, in that order.
    if (ITranscriptViewer* viewer = Viewer()) {
        viewer->ResetExhibits();
    }
    RedrawTree();
    SetView();
    enableAppropriateButtons();
}

void CExhibitWnd::SetView()
{
    ITranscriptViewer* viewer = Viewer();
    if (!viewer) {
        return;
    }
    // The application is told the chosen mode before the viewer itself switches.
    if (m_bVerbatixView) {
        Log("User wants to view transcript in Verbatix mode");
        if (m_pApp) {
            m_pApp->NotifyViewIsVerbatix();
        }
    } else {
        Log("User wants to view transcript in Importer mode");
        if (m_pApp) {
            m_pApp->NotifyViewIsImporter();
        }
    }
    viewer->SetView(m_bVerbatixView);
}

void CExhibitWnd::RedrawTree()
{
    if (m_pTree) {
        m_pTree->Redraw(TranscriptName(), HasVideo());
    }
}

void CExhibitWnd::RematchExhibits()
{
    m_pWorkspace->RematchExhibits();
}

bool CExhibitWnd::HandleEvent(const LIndexEvent& event)
{
    // Only show-word events are handled; false reports any other event, or a missing viewer, as
    // not handled.
    if (event.m_iType != LIndexEvent::kShowWord) {
        return false;
    }
    ITranscriptViewer* viewer = Viewer();
    if (!viewer) {
        return false;
    }
    // The event's line is converted by the viewer's ReverseMapLine before the word's columns are
    // highlighted there.
    int line = viewer->ReverseMapLine(event.m_iLine);
    return viewer->HighlightWord(line, event.m_iStartColumn, event.m_iEndColumn, true);
}

int CExhibitWnd::MapLine(int importerLine)
{
    ITranscriptViewer* viewer = Viewer();
    // Without a viewer the line passes through unchanged, e.g. 42 stays 42.
    return viewer ? viewer->MapLine(importerLine) : importerLine;
}

bool CExhibitWnd::LocateVideo(std::string& path)
{
    // The chooser opens in the folder of the given path with its file name filled in.
    SPathParts parts = SplitPath(path);
    CFileChooser* chooser = m_pApp ? m_pApp->GetFileChooser() : nullptr;
    std::string chosen = parts.szFileName;
    int filter = 1;
    // A result of 0 from the chooser means a file was picked, and its path replaces the given one.
    if (chooser && chooser->ChooseFileToOpen(OwnerOf(this), chosen, {{"All (*.*)", "*.*"}},
                                             "Locate video file", parts.szFolder, filter, true) == 0) {
        path = chosen;
        Log("User found video file '%s'", path.c_str());
        return true;
    }
    // On cancel, or with no chooser, the path is cleared and false is returned.
    path.clear();
    return false;
}

// ---- Commands ----

void CExhibitWnd::OnChooseTranscript()
{
    Log("User wants to browse to a new transcript");
    m_pFlows->ChooseAndImportTranscript();
}

bool CExhibitWnd::ImportTranscriptFile(const std::string& path)
{
    // The rule is checked first; when it fails the flow is never started and false is returned.
    return CanChooseTranscript() && m_pFlows->ImportTranscript(path);
}

void CExhibitWnd::OnOpenKap()
{
    Log("User wants to open an existing KAP");
    // The flow starts only if the user agrees to drop unsaved work (or there is none to drop).
    if (AskToDiscardWork("open another KAP")) {
        m_pFlows->ChooseAndOpenKap();
    }
}

bool CExhibitWnd::OpenKapFile(const std::string& path)
{
    return CanOpenKap() && m_pFlows->OpenKap(path);
}

int CExhibitWnd::CreateKap()
{
    // The flows' result code is returned unchanged.
    return m_pFlows->CreateKap();
}

bool CExhibitWnd::StopForClose()
{
    // Nothing running: the window may close at once. Otherwise cancellation is only requested here
    // and FlowFinished signals the end later.
    if (!IsBusy()) {
        return true;
    }
    Log("The program is closing: asking the running work to stop");
    m_pProgress->RequestCancel();
    return false;
}

void CExhibitWnd::OnImportFinished(bool imported)
{
    // After a successful import the transcript properties dialog opens in its after-import mode.
    if (imported) {
        Log("Displaying transcript properties after importing transcript");
        ShowTranscriptProperties(true);
    }
}

void CExhibitWnd::OnOpenFinished(bool opened)
{
    if (opened) {
        Log("The package's exhibits are shown");
    }
}

void CExhibitWnd::OnAddExhibits()
{
    Log("User wants to add one or more exhibits");
    std::vector<std::string> paths;
    CFileChooser* chooser = m_pApp ? m_pApp->GetFileChooser() : nullptr;
    // A missing chooser is treated the same as a cancelled one.
    if (!chooser || !chooser->ChooseExhibitFiles(OwnerOf(this), paths)) {
        Log("User cancelled file chooser dialog");
        return;
    }
    AddExhibits(paths);
}

bool CExhibitWnd::AddExhibitFiles(const std::vector<std::string>& paths)
{
    if (!CanAddExhibits()) {
        return false;
    }
    Log("User wants to add one or more exhibits");
    AddExhibits(paths);
    return true;
}

void CExhibitWnd::AddExhibits(const std::vector<std::string>& paths)
{
    // Files are added one at a time; adding stops at the first file that opens the edit dialog (a
    // duplicate the user chose to edit), so later paths are not added.
    for (const std::string& path : paths) {
        AddOneExhibit(path);
        if (m_pWorkspace->IsDialogOpen()) {
            break;  // the properties of an exhibit that was there already are open
        }
    }
    // Matching runs once for the whole batch, even if nothing was added.
    RematchExhibits();
    Log("Finished adding one or more exhibits");
}

// Adds one file as an exhibit, asking for another primary name while its default one is taken. False
// when it was not added.
bool CExhibitWnd::AddOneExhibit(const std::string& path)
{
    CExhibitList& exhibits = m_pWorkspace->Exhibits();
    ILogger* logger = m_pApp ? m_pApp->GetLogger() : nullptr;
    // A file already in the list is never added twice; the user may instead open the existing
    // exhibit's dialog, and the result is false either way.
    if (CExhibit* existing = exhibits.FindByFilePath(path)) {
        Log("User is trying to add the same exhibit file %s twice", path.c_str());
        std::string question = exhibit_text::Format(
            "The exhibit list already contains the file\n%s\n\nDo you wish to add an 'Alternate Name' instead?",
            path.c_str());
        if (logger && logger->AskYesNo(question.c_str()) == EMessageResult::Yes) {
            EditExhibit(existing->GetId());
        }
        return false;
    }
    Log("Checked that user is not trying to add same file twice");
    std::string name = exhibit_text::StemOf(path);
    // The file's stem is the default name; while that name belongs to another exhibit the user is
    // asked again, and the typed name is checked once more, so a taken name asks again. Cancelling
    // adds nothing.
    while (exhibits.IsNameUsedByOther(name, nullptr)) {
        Log("The default primary name %s is already in use", name.c_str());
        CEnterPrimaryNameDlg ask(path, logger, name, this);
        if (ask.exec() != QDialog::Accepted) {
            return false;
        }
        name = ask.GetName();
    }
    Log("Checked that the default primary name is not already in use");
    exhibits.AddExhibitFile(path, name, false);
    Log("Added exhibit");
    return true;
}

void CExhibitWnd::OnSortExhibits()
{
    Log("User clicked 'Sort' button");
    // Sorting only changes order, so the tree is redrawn without rematching.
    m_pWorkspace->Exhibits().SortByPrimaryName();
    RedrawTree();
}

void CExhibitWnd::OnEditExhibit()
{
    Log("User wants to edit an exhibit");
    CExhibit* exhibit = SelectedExhibit();
    if (!exhibit) {
        Log("Failed to edit selected item");
        return;
    }
    EditExhibit(exhibit->GetId());
}

void CExhibitWnd::EditExhibit(std::int32_t exhibitId)
{
    Log("Display the Edit Exhibit Properties dialog");
    // Any earlier dialog is deleted before the lookup, so an unknown id leaves no dialog open.
    delete m_pExhibitDlg;
    CExhibit* exhibit = m_pWorkspace->Exhibits().FindById(exhibitId);
    if (!exhibit) {
        Log("Failed to create Edit Exhibit Properties dialog");
        return;
    }
    bool alias = m_pApp && m_pApp->ShowExhibitAlias();
    m_pExhibitDlg = new CEditExhibitDlg(*exhibit, m_pApp, this, alias, m_pWorkspace->Exhibits());
    connect(m_pExhibitDlg, &CEditExhibitDlg::ExhibitPropertiesClosed, this,
            &CExhibitWnd::OnExhibitDialogClosed);
    // The open flag locks the tree and ends an AddExhibits batch; the dialog is shown non-modally
    // and reports its closing by signal.
    m_pWorkspace->SetExhibitDialogOpen(true);
    m_pExhibitDlg->show();
    enableAppropriateButtons();
}

void CExhibitWnd::OnExhibitDialogClosed()
{
    CWaitCursor wait;
    if (m_pExhibitDlg) {
        // The dialog is the sender of the signal being handled, so it is deleted later by the
        // event loop rather than inside its own emission.
        m_pExhibitDlg->deleteLater();
        m_pExhibitDlg = nullptr;
    }
    m_pWorkspace->SetExhibitDialogOpen(false);
    // The wait cursor stays up while the exhibits are matched again with the edited properties.
    RematchExhibits();
    enableAppropriateButtons();
}

void CExhibitWnd::OnRemoveExhibit()
{
    Log("User wants to remove an exhibit");
    CExhibit* exhibit = SelectedExhibit();
    DiscardExhibit(exhibit ? exhibit->GetId() : -1);
}

void CExhibitWnd::DiscardExhibit(std::int32_t exhibitId)
{
    // An id that is not in the list (such as -1 when nothing is selected) is logged and ignored.
    if (!m_pWorkspace->Exhibits().FindById(exhibitId)) {
        Log("Cannot remove the NULL exhibit");
        return;
    }
    CWaitCursor wait;
    // While the items go, m_iRemovingExhibit lets OnTreeSelectionChanged ignore the selection
    // changes the removal causes; it is reset to -1 right after.
    m_iRemovingExhibit = exhibitId;
    m_pTree->RemoveExhibitItems(exhibitId);
    m_iRemovingExhibit = -1;
    if (ITranscriptViewer* viewer = Viewer()) {
        viewer->UnmarkLine();
    }
    // The tree items are removed before the list entry, then the remaining exhibits are matched
    // again.
    m_pWorkspace->Exhibits().RemoveExhibit(exhibitId);
    RematchExhibits();
}

void CExhibitWnd::MoveExhibit(std::int32_t exhibitId, int step)
{
    QTreeWidgetItem* item = m_pTree->ExhibitItem(exhibitId);
    QTreeWidgetItem* parent = item ? item->parent() : nullptr;
    if (!item || IsLocked()) {
        return;
    }
    // The neighbour is looked up among the same parent's children: for an exhibit at index 2, step
    // -1 looks at index 1 and step 1 at index 3.
    int index = parent ? parent->indexOfChild(item) : m_pTree->indexOfTopLevelItem(item);
    QTreeWidgetItem* sibling = parent ? parent->child(index + step) : m_pTree->topLevelItem(index + step);
    const CTreeItem* other = m_pTree->RecordOf(sibling);
    // The move happens only when the neighbour is an exhibit item; at either end of the list there
    // is no neighbour item.
    if (!other || other->GetType() != tiExhibit) {
        return;
    }
    if (step < 0) {
        // Moving up places the exhibit before its neighbour's exhibit, moving down after it, and
        // the tree is then remade from the list.
        m_pWorkspace->Exhibits().MoveExhibitBefore(exhibitId, other->GetExhibit());
    } else {
        m_pWorkspace->Exhibits().MoveExhibitAfter(exhibitId, other->GetExhibit());
    }
    RedrawTree();
}

void CExhibitWnd::OnViewExhibit()
{
    Log("User wants to view an exhibit");
    CExhibit* exhibit = SelectedExhibit();
    if (exhibit) {
        ShowExhibitFile(exhibit->GetId());
    }
}

void CExhibitWnd::ShowExhibitFile(int exhibitId)
{
    CExhibit* exhibit = m_pWorkspace->Exhibits().FindById(exhibitId);
    ILogger* logger = m_pApp ? m_pApp->GetLogger() : nullptr;
    if (!exhibit) {
        return;
    }
    // Scanned documents are refused with only a log line; an exhibit without a file name gets an
    // alert instead.
    if (exhibit->IsScanned()) {
        Log("Sorry, you cannot view documents that have been scanned in.");
        return;
    }
    if (exhibit->GetFileName().empty()) {
        WorkspaceAlert(
            logger,
            "Cannot view exihibit: no exhibit file selected.\n\nClick 'Edit' to select the file for this exhibit.");
        return;
    }
    std::string path = exhibit->GetFullPath();
    Log("Opening document for viewing.  hWndParent = %d, path = %s", 0, path.c_str());
    CFileUtils* files = m_pApp ? m_pApp->GetFileUtils() : nullptr;
    // ShellOpen returns error text, empty on success; with no file utilities the error is empty
    // and nothing is reported.
    std::string error = files ? files->ShellOpen(OwnerOf(this), path) : "";
    if (!error.empty()) {
        WorkspaceAlert(logger, "Cannot view exhibit: %s", error.c_str());
    }
}

void CExhibitWnd::OnNewKap()
{
    Log("User wants to create a new KAP");
    if (ConfirmDiscardWork(false)) {
        clearCurrentKap();
    }
}

bool CExhibitWnd::ConfirmDiscardWork(bool quitting)
{
    return AskToDiscardWork(quitting ? "quit" : "start a new KAP");
}

bool CExhibitWnd::AskToDiscardWork(const char* what)
{
    ILogger* logger = m_pApp ? m_pApp->GetLogger() : nullptr;
    // With no transcript loaded, or no logger to ask with, the work is discarded without a
    // question.
    if (!m_pWorkspace->IsTranscriptLoaded() || !logger) {
        return true;
    }
    // E.g. "quit" gives "You have un-saved work.  Are you sure you want to quit?".
    std::string question =
        exhibit_text::Format("You have un-saved work.  Are you sure you want to %s?", what);
    return logger->AskYesNo(question.c_str()) == EMessageResult::Yes;
}

void CExhibitWnd::clearCurrentKap()
{
    m_pWorkspace->Clear();
}

void CExhibitWnd::OnImportOptions()
{
    Log("User wants to edit the import options");
    // The options dialog runs modally in its settings mode.
    CImportOptionsDlg options(m_pApp, CImportOptionsDlg::SETTINGS, this);
    options.exec();
}

// ---- Transcript properties ----

void CExhibitWnd::ShowTranscriptProperties(bool afterImport)
{
    if (!afterImport) {
        Log("Display the Transcript Properties dialog");
    }
    ITranscriptImporter* importer = m_pWorkspace->Importer();
    // Only one properties dialog at a time: with no importer or one already open, nothing new is
    // shown.
    if (!importer || m_pTranscriptDlg) {
        Log("Failed to create Transcript Properties dialog");
        return;
    }
    m_pTranscriptDlg = new CTranscriptPropertiesDlg(
        *importer, m_pApp ? m_pApp->GetLogger() : nullptr,
        afterImport ? CTranscriptPropertiesDlg::AFTER_IMPORT : CTranscriptPropertiesDlg::FROM_MENU, this,
        m_pWorkspace->GetTranscriptPath());
    connect(m_pTranscriptDlg, &CTranscriptPropertiesDlg::TranscriptPropertiesClosed, this,
            &CExhibitWnd::OnTranscriptDialogClosed);
    m_pWorkspace->SetTranscriptDialogOpen(true);
    m_pTranscriptDlg->show();
    enableAppropriateButtons();
}

void CExhibitWnd::OnTranscriptDialogClosed()
{
    // The name is read before the dialog is scheduled for deletion.
    std::string name = m_pTranscriptDlg ? m_pTranscriptDlg->GetTranscriptName() : "";
    if (m_pTranscriptDlg) {
        m_pTranscriptDlg->deleteLater();
        m_pTranscriptDlg = nullptr;
    }
    m_pWorkspace->SetTranscriptDialogOpen(false);
    ITranscriptImporter* importer = m_pWorkspace->Importer();
    // An empty name becomes kUntitledTranscript and is written back to the importer, so the title
    // and the tree node show the same name.
    if (name.empty()) {
        name = kUntitledTranscript;
        if (importer) {
            importer->SetTranscriptName(name.c_str());
        }
    }
    m_pWorkspace->SetMainWindowTitle(name);
    m_pTree->UpdateTranscriptNode(TranscriptName(), HasVideo());
    RematchExhibits();
    enableAppropriateButtons();
}

// ---- Tree notifications ----

void CExhibitWnd::OnTreeSelectionChanged()
{
    const CTreeItem* record = m_pTree->SelectedRecord();
    // Selection changes on the exhibit being removed come from the removal, not the user, and
    // leave the buttons alone.
    if (record && m_iRemovingExhibit >= 0 && record->GetExhibit() == m_iRemovingExhibit) {
        Log("Ignoring OnTreeSelChanged event because it was caused by us deleting an exhibit");
        return;
    }
    enableAppropriateButtons();
}

void CExhibitWnd::OnContextMenu(QTreeWidgetItem* item, const QPoint& globalPos)
{
    const CTreeItem* record = m_pTree->RecordOf(item);
    // A click on empty space, or on an item without a record, shows no menu.
    if (!record) {
        Log("User right-clicked in tree control, but not on any item that we know about");
        return;
    }
    Log("User right-clicked on %s", m_pTree->Describe(item).c_str());
    const int type = record->GetType();
    // The exhibit id is taken before the menu runs, because exec blocks until a choice is made.
    const std::int32_t exhibitId = record->GetExhibit();
    // The menu's commands are enabled only while the tree is not locked.
    std::unique_ptr<QMenu> menu = exhibit_menus::MakeMenu(type, !IsLocked(), this);
    if (menu) {
        RunTreeCommand(exhibit_menus::CommandOf(menu->exec(globalPos)), exhibitId);
    }
}

// The keys of the menus' commands work while the menus would be enabled.
void CExhibitWnd::OnTreeCommandKey(int command)
{
    // Keys are ignored while locked, matching the menus' disabled commands.
    if (IsLocked()) {
        Log("Ignoring a key of the tree's menus while the workspace is busy or a dialog is open");
        return;
    }
    RunTreeCommand(command, m_pTree->SelectedExhibit());
}

void CExhibitWnd::RunTreeCommand(int command, std::int32_t exhibitId)
{
    // Commands act on the given exhibit id; kProperties and kAddExhibits ignore it, and an unknown
    // command or a closed menu does nothing.
    switch (command) {
        case exhibit_menus::kProperties:
            ShowTranscriptProperties(false);
            break;
        case exhibit_menus::kAddExhibits:
            OnAddExhibits();
            break;
        case exhibit_menus::kEditExhibit:
            EditExhibit(exhibitId);
            break;
        case exhibit_menus::kMoveUp:
            MoveExhibit(exhibitId, -1);
            break;
        case exhibit_menus::kMoveDown:
            MoveExhibit(exhibitId, 1);
            break;
        case exhibit_menus::kRemove:
            DiscardExhibit(exhibitId);
            break;
        case exhibit_menus::kView:
            ShowExhibitFile(exhibitId);
            break;
        case exhibit_menus::kExpand:
            m_pTree->ExpandExhibit(exhibitId, true);
            break;
        case exhibit_menus::kCollapse:
            m_pTree->ExpandExhibit(exhibitId, false);
            break;
        default:
            break;
    }
    // Buttons are refreshed after any command, including none.
    enableAppropriateButtons();
}
