/*
 * Shows one message box for the logger and returns the user's answer, building and running the box
 * on the user-interface thread through RunOnUiThread while the caller waits.
 */
#include "control/ui/CQtMessagePresenter.h"

#include "control/ui/UiThread.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

EMessageResult Show(EMessageKind kind, const QString& caption, const QString& text, QWidget* owner)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    // Only Question gets Yes and No buttons; the other kinds keep the box's own default button and
    // only pick an icon.
    switch (kind) {
        case EMessageKind::Question:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case EMessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case EMessageKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case EMessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
    }
    int answer = box.exec();
    // Every kind but Question reports Ok whatever closed the box; for Question any result other
    // than Yes counts as No.
    if (kind != EMessageKind::Question) {
        return EMessageResult::Ok;
    }
    return answer == QMessageBox::Yes ? EMessageResult::Yes : EMessageResult::No;
}

}  // namespace

EMessageResult CQtMessagePresenter::Present(EMessageKind kind, const std::string& caption,
                                            const std::string& text, void* owner)
{
    // A QPointer reads as null once its window is destroyed, so an owner closed before the queued
    // call runs leaves the box without a parent.
    QPointer<QWidget> window = static_cast<QWidget*>(owner);
    QString qCaption = QString::fromStdString(caption);
    QString qText = QString::fromStdString(text);
    return RunOnUiThread([&] { return Show(kind, qCaption, qText, window.data()); });
}
