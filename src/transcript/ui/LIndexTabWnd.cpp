/*
 * Builds the word wheel: a find box above the word list. Each edit sends the box's text to the
 * list's SelectTyped, and Return steps the list one occurrence forward. The event filter hands Up,
 * Down, Page Up and Page Down from the box to the list, so the list can be moved without leaving
 * the box. Word index events go straight to the list.
 */
#include "transcript/ui/LIndexTabWnd.h"

#include "transcript/ui/LWordIndexWnd.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

LIndexTabWnd::LIndexTabWnd(IEXEApp* app, QWidget* parent)
    : QWidget(parent), m_pFind(new QLineEdit(this)), m_pList(new LWordIndexWnd(app, this))
{
    setAccessibleName(tr("Word wheel"));
    m_pFind->setPlaceholderText(tr("Find a word"));
    m_pFind->setAccessibleName(tr("Find word"));
    m_pFind->setClearButtonEnabled(true);
    // The filter lets eventFilter see the box's key presses before the line edit handles them.
    m_pFind->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pFind);
    layout->addWidget(m_pList, 1);
    connect(m_pFind, &QLineEdit::textEdited, m_pList, &LWordIndexWnd::SelectTyped);
    connect(m_pFind, &QLineEdit::returnPressed, m_pList, [this] { m_pList->StepOccurrence(1); });
}

bool LIndexTabWnd::HandleEvent(const LIndexEvent& event)
{
    return m_pList->HandleEvent(event);
}

// Up and down in the find box move through the list.
bool LIndexTabWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pFind && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            // A copy with the same key and modifiers is sent to the list. Returning true keeps the
            // line edit from acting on the key as well.
            QKeyEvent copy(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
            QCoreApplication::sendEvent(m_pList, &copy);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
