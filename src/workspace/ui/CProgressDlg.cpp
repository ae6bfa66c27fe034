/*
 * Shows a CProgressState in a modeless dialog: a status label, a bar from 0 to 100 and Cancel. The
 * state's change callback calls ScheduleRefresh, which refreshes at once on the dialog's thread
 * and otherwise queues one Refresh there. Refresh copies the text, percentage, Cancel state and
 * visibility from the state. Cancel, Escape and closing only call RequestCancel.
 */
#include "workspace/ui/CProgressDlg.h"

#include "workspace/CProgressState.h"
#include "workspace/ui/DialogSupport.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

CProgressDlg::CProgressDlg(CProgressState& state, QWidget* owner) : QDialog(owner), m_state(state)
{
    setObjectName("progressDialog");
    setWindowTitle("Progress...");
    setModal(false);
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName("status");
    m_pStatus->setMinimumWidth(360);
    m_pStatus->setWordWrap(true);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName("progress");
    m_pBar->setRange(0, 100);
    m_pBar->setAccessibleName("Progress");
    m_pCancel = new QPushButton("Cancel", this);
    m_pCancel->setObjectName("cancel");
    m_pCancel->setAccessibleName("Cancel");
    m_pCancel->setAutoDefault(false);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { m_state.RequestCancel(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pBar);
    layout->addLayout(buttons);
    m_state.SetChangeCallback([this] { ScheduleRefresh(); });
    Refresh();
}

CProgressDlg::~CProgressDlg()
{
    // Clears the callback so that a later change in the state cannot call into a destroyed dialog.
    m_state.SetChangeCallback({});
}

void CProgressDlg::ScheduleRefresh()
{
    if (QThread::currentThread() == thread()) {
        Refresh();
        return;
    }
    // One refresh waits at a time, however fast a worker reports.
    if (!m_bRefreshQueued.exchange(true)) {
        QMetaObject::invokeMethod(
            this, [this] { Refresh(); }, Qt::QueuedConnection);
    }
}

void CProgressDlg::Refresh()
{
    // The flag is cleared before the state is read, so a change made during this refresh queues
    // another one.
    m_bRefreshQueued = false;
    m_pStatus->setText(dialog_support::FromCp1252(m_state.GetStatusText()));
    m_pStatus->setAccessibleName(m_pStatus->text());
    m_pBar->setValue(m_state.GetPercent());
    m_pCancel->setEnabled(m_state.IsCancelEnabled());
    // Visibility follows the state; the dialog is centred only when it appears.
    if (m_state.IsShown() && !isVisible()) {
        CentreOnOwner();
        show();
        raise();
    } else if (!m_state.IsShown() && isVisible()) {
        hide();
    }
}

void CProgressDlg::CentreOnOwner()
{
    adjustSize();
    if (QWidget* owner = parentWidget()) {
        QRect area = owner->window()->frameGeometry();
        // Puts the dialog's centre on the centre of the owner's top-level window frame.
        move(area.center() - rect().center());
    }
}

void CProgressDlg::reject()
{
    m_state.RequestCancel();
}

void CProgressDlg::closeEvent(QCloseEvent* event)
{
    m_state.RequestCancel();
    // The close is refused; the dialog hides only when the state says so.
    event->ignore();
}
