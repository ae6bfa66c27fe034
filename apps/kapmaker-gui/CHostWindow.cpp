/*
 * Builds the main window around the control: a central widget stacks the control above a bottom
 * row holding the Create KAP button and a selectable package label, and window actions add Ctrl+S
 * and Ctrl+Q. The button's enabled state follows the control's OnCreateKapEnabled signal. A click
 * or Ctrl+S calls the control's OnCreateKapClick and shows the returned code in the status bar,
 * and OnCreateKapComplete later fills the label. Closing first stops running exhibit work, then
 * asks about discarding work, before the close is accepted.
 */
#include "CHostWindow.h"

#include "control/CActiveKapMakerApp.h"
#include "control/ui/CActiveKapMakerCtrl.h"
#include "control/ui/CLeftFrame.h"
#include "workspace/ui/CExhibitWnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

CHostWindow::CHostWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("hostWindow");
    setWindowTitle(kMainWindowTitle);
    setWindowIcon(QIcon(":/kapmaker/kapmaker-256.png"));

    auto* central = new QWidget(this);
    m_pControl = new CActiveKapMakerCtrl(central);

    m_pCreate = new QPushButton("&Create KAP", central);
    m_pCreate->setObjectName("createKapButton");
    m_pCreate->setToolTip("Create the package (Ctrl+S)");
    // Starts disabled; only the OnCreateKapEnabled connection made below turns it on.
    m_pCreate->setEnabled(false);
    auto* createShortcut = new QAction(this);
    createShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The trigger goes through the action, not the button, so it checks isEnabled itself; without
    // the check Ctrl+S would start creation while the control has the button off. With m_pCreate
    // as the context object, the connection lives only as long as the button.
    connect(createShortcut, &QAction::triggered, m_pCreate, [this] {
        if (m_pCreate->isEnabled()) {
            OnCreateClicked();
        }
    });
    addAction(createShortcut);
    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Ctrl+Q goes through close(), so the stop and discard checks in closeEvent still apply.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);

    m_pPackage = new QLabel(central);
    m_pPackage->setObjectName("packageLabel");
    m_pPackage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pPackage->setAccessibleName("Package created");

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 6, 8, 6);
    bottom->addWidget(m_pCreate);
    bottom->addSpacing(12);
    // Stretch factor 1 gives the label the spare width and keeps the button at its natural size.
    bottom->addWidget(m_pPackage, 1);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pControl, 1);
    layout->addLayout(bottom);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);

    connect(m_pCreate, &QPushButton::clicked, this, &CHostWindow::OnCreateClicked);
    connect(m_pControl, &CActiveKapMakerCtrl::OnCreateKapEnabled, m_pCreate,
            [this](short flag) { m_pCreate->setEnabled(flag != 0); });
    connect(m_pControl, &CActiveKapMakerCtrl::OnCreateKapComplete, this, &CHostWindow::OnCreateComplete);
    // Called after the connections above, so any state the control signals here reaches the
    // button.
    m_pControl->updateToolbarButtonStates();
    resize(1100, 760);
}

CHostWindow::~CHostWindow() = default;

QString CHostWindow::GetPackageText() const
{
    return m_pPackage->text();
}

void CHostWindow::OnCreateClicked()
{
    // Return codes: 0 means creation started, 1 means no transcript, 2 means busy, and any other
    // code clears the message. The "Creating" message has no timeout, so it stays until
    // OnCreateComplete replaces it.
    switch (m_pControl->OnCreateKapClick()) {
        case 0:
            statusBar()->showMessage("Creating the package...");
            break;
        case 1:
            statusBar()->showMessage("Add a transcript first: there is nothing to put in a package.", 8000);
            break;
        case 2:
            statusBar()->showMessage("Wait until the current work has finished.", 8000);
            break;
        default:
            statusBar()->clearMessage();
            break;
    }
}

void CHostWindow::OnCreateComplete(short errCode)
{
    if (errCode == 0) {
        // Only a zero errCode sets the label, so after a failure it still shows the previous
        // package.
        m_pPackage->setText("Package: " + m_pControl->GetKapFilename());
        statusBar()->showMessage("Package created.", 8000);
    } else {
        statusBar()->showMessage("No package was created.", 8000);
    }
}

void CHostWindow::closeEvent(QCloseEvent* event)
{
    // Without a left frame there is no exhibit window, and the close is accepted straight away.
    CExhibitWnd* exhibits =
        m_pControl->GetLeftFrame() ? m_pControl->GetLeftFrame()->GetExhibitWnd() : nullptr;
    if (exhibits && !exhibits->StopForClose()) {
        // The running work is cancelled; the window closes once it has stopped (asking about unsaved work).
        statusBar()->showMessage("Stopping the current work before closing...");
        // StopForClose returned false, so work is still running. This single-shot queued
        // connection retries close() once, after FlowFinished and after the finishing flow has
        // unwound. UniqueConnection keeps repeated close attempts from stacking up retries.
        connect(exhibits, &CExhibitWnd::FlowFinished, this, &QWidget::close,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection |
                                                Qt::SingleShotConnection));
        event->ignore();
        return;
    }
    // A false answer from ConfirmDiscardWork keeps the window open.
    if (exhibits && !exhibits->ConfirmDiscardWork(true)) {
        event->ignore();
        return;
    }
    event->accept();
}
