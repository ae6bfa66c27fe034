/*
 * The program's main widget, with a toolbar on top and a horizontal splitter below holding the
 * left frame and the transcript pane. It registers itself and the transcript pane with the
 * application and routes toolbar commands to the exhibit window it reaches through the left frame.
 * After every command it recomputes which buttons are enabled. Dropped files are split into one
 * document, a package or transcript opened at once, and exhibits kept pending until the exhibit
 * window can take them. The left pane's width is read from the registry on creation and written
 * back on destruction.
 */
#include "control/ui/CActiveKapMakerCtrl.h"

#include "control/AppLog.h"
#include "control/CActiveKapMakerApp.h"
#include "control/CRegistry.h"
#include "control/ILogger.h"
#include "control/ui/CAboutDlg.h"
#include "control/ui/CKapToolBar.h"
#include "control/ui/CKeyFilter.h"
#include "control/ui/CLeftFrame.h"
#include "control/ui/CMinSplitterWnd.h"
#include "control/ui/QtText.h"
#include "control/ui/ToolbarImages.h"
#include "transcript/ui/CTranscriptWnd.h"
#include "workspace/ui/CExhibitWnd.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdarg>

// The control's pictures live in a resource file of its static library, which only a call like this one
// links in.
static void InitControlResources()
{
    // The flag makes Q_INIT_RESOURCE run once per process even when several controls are built.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(control);
        done = true;
    }
}

namespace {

// Null when the application is not a CActiveKapMakerApp, and callers then skip main-window
// registration.
CActiveKapMakerApp* App()
{
    return dynamic_cast<CActiveKapMakerApp*>(GetExeApp());
}

CRegistry* Registry()
{
    IEXEApp* app = GetExeApp();
    return app ? app->GetRegistry() : nullptr;
}

const char* EnabledText(bool enabled)
{
    return enabled ? "enabled" : "disabled";
}

}  // namespace

// The widget is registered with the application before OnCreate builds its children in the
// constructor.
CActiveKapMakerCtrl::CActiveKapMakerCtrl(QWidget* parent) : QWidget(parent)
{
    InitControlResources();
    setObjectName("kapMakerControl");
    setAccessibleName("KAPMaker");
    if (CActiveKapMakerApp* app = App()) {
        app->RegisterMainWindow(this);
    }
    Log("construct ActiveKapMakerCtrl finished");
    OnCreate();
}

CActiveKapMakerCtrl::~CActiveKapMakerCtrl()
{
    // OnDestroy is guarded by m_bDestroyed, so it saves the pane width only once even if it
    // already ran.
    OnDestroy();
    Log("destruct CActiveKapMakerCtrl starts");
    if (CActiveKapMakerApp* app = App()) {
        app->RegisterMainWindow(nullptr);
    }
}

void CActiveKapMakerCtrl::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Every line is tagged with this class's name for the application log.
    AppLogV(GetExeApp(), "CActiveKapMakerCtrl", format, args);
    va_end(args);
}

void CActiveKapMakerCtrl::OnCreate()
{
    Log("CActiveKapMakerCtrl::OnCreate is starting");
    if (ILogger* logger = GetExeApp() ? GetExeApp()->GetLogger() : nullptr) {
        // The logger gets this widget as its owner window; OnDestroy clears it again so the logger
        // holds no pointer to a destroyed widget.
        logger->SetOwnerWindow(static_cast<QWidget*>(this));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateToolBar();
    layout->addWidget(m_pToolBar);
    // The splitter gets stretch 1 so it takes all the height the toolbar leaves.
    if (CreateSplitter()) {
        layout->addWidget(m_pSplitter, 1);
    }
    setAcceptDrops(true);
    // Initial size is 700 wide by the toolbar height plus 450.
    resize(700, CKapToolBar::kHeight + 450);
    // Sets the buttons' first states before any command has run.
    updateToolbarButtonStates();
    Log("CActiveKapMakerCtrl::OnCreate is finishing");
}

bool CActiveKapMakerCtrl::CreateToolBar()
{
    m_pToolBar = new CKapToolBar(this, this);
    connect(m_pToolBar, &CKapToolBar::CommandTriggered, this, &CActiveKapMakerCtrl::OnToolbarCommand);
    connect(m_pToolBar, &CKapToolBar::DropDownOpening, this, [this](int command) {
        Log("User clicked drop-down menu for %s", command == ID_OPTIONS_MENU ? "Options" : "Help");
    });
    auto log = [this](const std::string& line) { Log("%s", line.c_str()); };
    // The toolbar strips are loaded against the button face colour.
    QColor face = palette().color(QPalette::Button);
    QList<QPixmap> normal = ToolbarImages::Load(":/kapmaker/toolbar-normal.png", face, log);
    // A failed load is only logged; SetImages is still called with whatever lists were made.
    if (normal.isEmpty()) {
        Log("Failed to make the normal tool bar images");
    }
    QList<QPixmap> disabled = ToolbarImages::Load(":/kapmaker/toolbar-disabled.png", face, log);
    if (disabled.isEmpty()) {
        Log("Failed to make the masked tool bar images");
    }
    m_pToolBar->SetImages(normal, disabled);
    return true;
}

bool CActiveKapMakerCtrl::CreateSplitter()
{
    Log("CActiveKapMakerCtrl::CreateSplitter starts");
    m_pSplitter = new CMinSplitterWnd(Qt::Horizontal, this);
    m_pSplitter->setObjectName("mainSplitter");
    int width = 500;
    if (CRegistry* registry = Registry()) {
        // The width stays 500 when there is no registry, and 500 is also the default ReadDword is
        // given for a missing value.
        registry->ReadDword("Column0Width", width, 500);
    }
    Log("Creating the left-hand frame");
    m_pLeftFrame = new CLeftFrame(m_pSplitter);
    m_pSplitter->addWidget(m_pLeftFrame);

    m_pTranscriptPane = new CTranscriptWnd(GetExeApp(), m_pSplitter);
    m_pTranscriptPane->setObjectName("transcriptPane");
    m_pSplitter->addWidget(m_pTranscriptPane);
    if (IEXEApp* app = GetExeApp()) {
        // The pane is registered as the application's transcript viewer before its preview is
        // created.
        app->RegisterTranscriptViewer(m_pTranscriptPane);
    }
    m_pTranscriptPane->CreatePreview();

    int minimum = m_pLeftFrame->MinimumWidth();
    Log("The minimum width of the LH pane is %d", minimum);
    // The left pane starts at the saved width and cannot shrink below the left frame's own
    // minimum.
    m_pSplitter->SetPaneInfo(0, width, minimum);
    m_pSplitter->SetPaneInfo(1, 100, 100);
    // The transcript pane, with size and minimum 100, takes any extra width when the window is
    // resized.
    m_pSplitter->setStretchFactor(1, 1);
    return true;
}

void CActiveKapMakerCtrl::OnDestroy()
{
    // Runs once; the destructor calls it again.
    if (m_bDestroyed) {
        return;
    }
    m_bDestroyed = true;
    Log("CActiveKapMakerCtrl::OnDestroy");
    int width = 200;
    if (m_pSplitter) {
        // A splitter that was never laid out gives -1, so nothing is written and the saved width
        // survives a window that was never shown. Without a splitter, 200 is written.
        width = m_pSplitter->IsLaidOut() ? m_pSplitter->PaneSize(0) : -1;
    }
    if (CRegistry* registry = Registry(); registry && width >= 0) {
        registry->WriteDword("Column0Width", width);
    }
    if (ILogger* logger = GetExeApp() ? GetExeApp()->GetLogger() : nullptr) {
        logger->SetOwnerWindow(nullptr);
    }
    if (CActiveKapMakerApp* app = App()) {
        app->RegisterMainWindow(nullptr);
    }
}

void CActiveKapMakerCtrl::SetKapFilename(const QString& value)
{
    // Each property setter marks the control modified.
    m_szKapFilename = value;
    m_bModified = true;
}

void CActiveKapMakerCtrl::SetBaseUrl(const QString& value)
{
    m_szBaseUrl = value;
    m_bModified = true;
}

void CActiveKapMakerCtrl::SetContact(const QString& value)
{
    m_szContact = value;
    m_bModified = true;
}

void CActiveKapMakerCtrl::SetClient(const QString& value)
{
    m_szClient = value;
    m_bModified = true;
}

short CActiveKapMakerCtrl::OnCreateKapClick()
{
    // Client and contact are trimmed and cut to kClientTextLength before a package is made.
    m_szClient = m_szClient.trimmed().left(kClientTextLength);
    m_szContact = m_szContact.trimmed().left(kClientTextLength);
    // The result is 1 when there is no exhibit window; otherwise it is whatever CreateKap returns,
    // narrowed to short.
    int code = 1;
    if (CExhibitWnd* exhibits = m_pLeftFrame ? m_pLeftFrame->GetExhibitWnd() : nullptr) {
        code = exhibits->CreateKap();
    }
    updateToolbarButtonStates();
    Log("Our container has called OnCreateKapClick() - we are returning error code %d", code);
    return static_cast<short>(code);
}

void CActiveKapMakerCtrl::OnCreateKapFinished(const std::string& packagePath)
{
    Log("OnCreateKapFinished has been passed %s", packagePath.c_str());
    m_szKapFilename = FromProgramText(packagePath);
    Log("We are about to send an OnCreateKapComplete event to our container");
    // The event carries 1 for an empty package path and 0 otherwise.
    emit OnCreateKapComplete(packagePath.empty() ? 1 : 0);
    Log("We have sent an OnCreateKapComplete event to our container");
}

void CActiveKapMakerCtrl::AboutBox()
{
    CAboutDlg about(this);
    about.exec();
}

void CActiveKapMakerCtrl::ViewExhibit(int exhibitId)
{
    if (CExhibitWnd* exhibits = m_pLeftFrame ? m_pLeftFrame->GetExhibitWnd() : nullptr) {
        exhibits->ShowExhibitFile(exhibitId);
    }
}

// Every listed command needs the exhibit window and its own permission; both options commands
// share CanEditOptions. Commands not listed, such as help and about, are always allowed.
bool CActiveKapMakerCtrl::IsCommandAllowed(int command) const
{
    const CExhibitWnd* w = m_pLeftFrame ? m_pLeftFrame->GetExhibitWnd() : nullptr;
    switch (command) {
        case ID_ADD_TRANSCRIPT:
            return w && w->CanChooseTranscript();
        case ID_ADD_EXHIBITS:
            return w && w->CanAddExhibits();
        case ID_SORT_EXHIBITS:
            return w && w->CanSortExhibits();
        case ID_EDIT_EXHIBIT:
            return w && w->CanEditExhibit();
        case ID_REMOVE_EXHIBIT:
            return w && w->CanRemoveExhibit();
        case ID_VIEW_EXHIBIT:
            return w && w->CanViewExhibit();
        case ID_NEW_KAP:
            return w && w->CanNewKap();
        case ID_EDIT_KAP:
            return w && w->CanOpenKap();
        case ID_OPTIONS_MENU:
        case ID_IMPORT_OPTIONS:
            return w && w->CanEditOptions();
        default:
            return true;
    }
}

void CActiveKapMakerCtrl::updateToolbarButtonStates()
{
    if (!m_pToolBar) {
        return;
    }
    // The lambda returns the state so that some of them can be logged.
    auto update = [this](int command) {
        bool enabled = IsCommandAllowed(command);
        m_pToolBar->SetCommandEnabled(command, enabled);
        return enabled;
    };
    Log("updateToolbarButtonStates - ADD TRANSCRIPT is %s", EnabledText(update(ID_ADD_TRANSCRIPT)));
    // The create-package event follows the add-exhibits permission.
    bool canCreate = update(ID_ADD_EXHIBITS);
    for (int command : {ID_SORT_EXHIBITS, ID_EDIT_EXHIBIT, ID_REMOVE_EXHIBIT, ID_VIEW_EXHIBIT}) {
        update(command);
    }
    emit OnCreateKapEnabled(canCreate ? 1 : 0);
    update(ID_NEW_KAP);
    Log("updateToolbarButtonStates - EDIT KAP is %s", EnabledText(update(ID_EDIT_KAP)));
    update(ID_OPTIONS_MENU);
    update(ID_IMPORT_OPTIONS);
    m_pToolBar->SetCommandEnabled(ID_HELP_MENU, true);
    // Pending exhibits are added from a zero-delay timer, after this call returns.
    // AddPendingExhibits clears the list before adding, so its own refresh does not schedule
    // again.
    if (canCreate && !m_pendingExhibits.isEmpty()) {
        QTimer::singleShot(0, this, &CActiveKapMakerCtrl::AddPendingExhibits);
    }
}

void CActiveKapMakerCtrl::OnToolbarCommand(int command)
{
    CExhibitWnd* w = m_pLeftFrame ? m_pLeftFrame->GetExhibitWnd() : nullptr;
    // Every command that uses w is allowed only when w exists, so passing this check makes the
    // dereferences below valid.
    if (!IsCommandAllowed(command)) {
        return;
    }
    switch (command) {
        case ID_ADD_TRANSCRIPT:
            w->OnChooseTranscript();
            break;
        case ID_EDIT_KAP:
            w->OnOpenKap();
            break;
        case ID_ADD_EXHIBITS:
            w->OnAddExhibits();
            break;
        case ID_SORT_EXHIBITS:
            w->OnSortExhibits();
            break;
        case ID_EDIT_EXHIBIT:
            w->OnEditExhibit();
            break;
        case ID_REMOVE_EXHIBIT:
            w->OnRemoveExhibit();
            break;
        case ID_VIEW_EXHIBIT:
            w->OnViewExhibit();
            break;
        case ID_NEW_KAP:
            w->OnNewKap();
            break;
        case ID_IMPORT_OPTIONS:
            w->OnImportOptions();
            break;
        case ID_ABOUT:
            AboutBox();
            break;
        case ID_HELP_CONTENTS:
            if (CActiveKapMakerApp* app = App()) {
                app->WinHelp(0, HELP_CONTENTS);
            }
            break;
        default:
            break;
    }
    // Button states are refreshed after every allowed command, including those the switch ignores.
    updateToolbarButtonStates();
}

// Only the first path can become the document. For example, ["a.kap", "b.tif"] gives document
// a.kap and exhibit b.tif. With no transcript loaded, ["t.txt", "p.jpg"] makes t.txt the document;
// once exhibits can be added, t.txt stays an exhibit. QDir::match compares without regard to case.
CActiveKapMakerCtrl::SFilesToOpen CActiveKapMakerCtrl::SortFilesToOpen(const QStringList& paths,
                                                                       bool transcriptLoaded)
{
    SFilesToOpen files{{}, paths};
    if (files.exhibits.isEmpty()) {
        return files;
    }
    QString first = QFileInfo(files.exhibits.front()).fileName();
    bool package = QDir::match(QStringList{"*.kap"}, first);
    bool picture = QDir::match(QStringList{"*.tif", "*.tiff", "*.jpg", "*.jpeg"}, first);
    if (package || (!transcriptLoaded && !picture)) {
        files.szDocument = files.exhibits.takeFirst();
    }
    return files;
}

void CActiveKapMakerCtrl::OpenFiles(const QStringList& paths)
{
    CExhibitWnd* w = m_pLeftFrame ? m_pLeftFrame->GetExhibitWnd() : nullptr;
    // Whether exhibits can be added now is what is passed as transcriptLoaded.
    SFilesToOpen files = SortFilesToOpen(paths, w && w->CanAddExhibits());
    if (!files.szDocument.isEmpty() && w) {
        std::string path = ToProgramPath(files.szDocument);
        bool started = files.szDocument.endsWith(".kap", Qt::CaseInsensitive) ? w->OpenKapFile(path)
                                                                              : w->ImportTranscriptFile(path);
        // While the workspace is busy the drop is dropped entirely, and its exhibits are not
        // queued either.
        if (!started) {
            Log("Cannot open %s while the workspace is busy", path.c_str());
            return;
        }
    }
    // If exhibits cannot be added yet, they wait until a later refresh finds CanAddExhibits true,
    // such as after the transcript has been imported.
    m_pendingExhibits += files.exhibits;
    updateToolbarButtonStates();
}

void CActiveKapMakerCtrl::AddPendingExhibits()
{
    CExhibitWnd* w = m_pLeftFrame ? m_pLeftFrame->GetExhibitWnd() : nullptr;
    // Checked again because the workspace can change between scheduling and the timer firing.
    if (m_pendingExhibits.isEmpty() || !w || !w->CanAddExhibits()) {
        return;
    }
    std::vector<std::string> paths;
    for (const QString& path : m_pendingExhibits) {
        paths.push_back(ToProgramPath(path));
    }
    m_pendingExhibits.clear();
    w->AddExhibitFiles(paths);
    updateToolbarButtonStates();
}

void CActiveKapMakerCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted; files that are not local are filtered out at the drop.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CActiveKapMakerCtrl::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    // The drop is accepted only when at least one local file came with it.
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        OpenFiles(paths);
    }
}

// Keys that CKeyFilter does not pass are accepted and reported handled, so Qt never acts on them.
// The log line is written only on KeyPress, so the matching override and release events do not
// repeat it.
bool CActiveKapMakerCtrl::FilterKey(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    CKeyFilter::EHandling handling = CKeyFilter::Classify(key->key(), key->modifiers());
    if (handling == CKeyFilter::EHandling::Pass) {
        return false;
    }
    if (handling == CKeyFilter::EHandling::KeepLogged && event->type() == QEvent::KeyPress) {
        Log("Catching and ignoring ALT+HOME key press by user");
    }
    event->accept();
    return true;
}

bool CActiveKapMakerCtrl::event(QEvent* event)
{
    switch (event->type()) {
        // Handling ShortcutOverride too keeps a shortcut from firing on a filtered key before its
        // KeyPress arrives.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (FilterKey(event)) {
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::event(event);
}
