#pragma once

#include <QDialog>

#include <atomic>

class CProgressState;
class QLabel;
class QProgressBar;
class QPushButton;

// The modeless "Progress..." dialog of the long flows: the status text, the percentage and Cancel. It shows
// what a CProgressState holds, which workers change from their own threads: every change schedules one
// refresh on the user-interface thread (a change made there shows at once). Cancel, Escape and the window's
// close button only ask the running work to stop; the dialog goes when the work hides it.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    // The state outlives the dialog.
    CProgressDlg(CProgressState& state, QWidget* owner);
    ~CProgressDlg() override;

    // Shows the state's text, percentage, Cancel button and visibility; user-interface thread only.
    void Refresh();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ScheduleRefresh();
    void CentreOnOwner();

    CProgressState& m_state;
    QLabel* m_pStatus;
    QProgressBar* m_pBar;
    QPushButton* m_pCancel;
    std::atomic<bool> m_bRefreshQueued{false};
};
