/*
 * Shows the word list of an LTrans in a single-selection list view, where the model holds the
 * items and the delegate draws them along with the chosen occurrence. A rebuild event on the
 * user-interface thread refills the model between BeginChange and EndChange and forgets any shown
 * occurrence. Typing selects a matching word, and Return, Shift+Return or a click on the current
 * row chooses one of its occurrences. Each chosen occurrence goes out as a show-word event to the
 * registered handlers. Ctrl+Shift+D or a right click with Ctrl+Shift saves the word index to a
 * chosen file.
 */
#include "transcript/ui/LWordIndexWnd.h"

#include "control/AppLog.h"
#include "control/CFileChooser.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"
#include "formats/TextConversion.h"
#include "transcript/LIndexEvent.h"
#include "transcript/LStopWordTable.h"
#include "transcript/LTrans.h"
#include "transcript/ui/LWordWheelDelegate.h"
#include "transcript/ui/LWordWheelModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>

LWordIndexWnd::LWordIndexWnd(IEXEApp* app, QWidget* parent)
    : QListView(parent),
      m_pApp(app),
      m_pModel(new LWordWheelModel(this)),
      m_pDelegate(new LWordWheelDelegate(this)),
      m_pStopWords(&LStopWordTable::Default())
{
    setModel(m_pModel);
    setItemDelegate(m_pDelegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(tr("Word index"));
}

LWordIndexWnd::~LWordIndexWnd() = default;

void LWordIndexWnd::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "LWordIndexWnd", format, args);
    va_end(args);
}

bool LWordIndexWnd::HandleEvent(const LIndexEvent& event)
{
    // Returns false for other event types, and for rebuild requests from another thread, which are
    // logged and dropped because the view and its model belong to this widget's thread.
    if (event.m_iType != LIndexEvent::kRebuildList) {
        return false;
    }
    if (QThread::currentThread() != thread()) {
        Log("Ignoring a request to rebuild the word list from outside the user-interface thread");
        return false;
    }
    Rebuild(event.m_pTrans);
    return true;
}

void LWordIndexWnd::Rebuild(LTrans* trans)
{
    // The change is bracketed so that the view resets once. The shown occurrence is cleared
    // because its row may no longer hold the same word.
    m_pModel->BeginChange();
    if (trans != nullptr) {
        m_pModel->List().Rebuild(*trans, m_pStopWords);
    } else {
        m_pModel->List().Clear();
    }
    m_pTrans = trans;
    m_iShownOccurrence = -1;
    m_pDelegate->SetShownOccurrence(-1, -1);
    m_pModel->EndChange();
    Log("The word list holds %d items", m_pModel->rowCount());
}

void LWordIndexWnd::SetFrequencyLimit(bool enabled, int limit)
{
    m_pModel->List().SetFrequencyLimit(enabled, limit);
    // The limit takes effect only through a rebuild of the current transcript; with no transcript,
    // the list is cleared.
    Rebuild(m_pTrans);
}

void LWordIndexWnd::AddEventHandler(IEventHandler* handler)
{
    // Null and duplicate handlers are ignored, so each handler gets each event once.
    if (handler != nullptr && std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end()) {
        m_handlers.push_back(handler);
    }
}

void LWordIndexWnd::RemoveEventHandler(IEventHandler* handler)
{
    std::erase(m_handlers, handler);
}

void LWordIndexWnd::Send(const LIndexEvent& event)
{
    // A copy of the list is walked, so a handler that adds or removes handlers during the call
    // does not disturb the loop.
    std::vector<IEventHandler*> handlers = m_handlers;
    for (IEventHandler* handler : handlers) {
        handler->HandleEvent(event);
    }
}

bool LWordIndexWnd::SelectTyped(const QString& typed)
{
    // The typed text goes through Utf8ToCp1252 before FindTyped. With no match the selection stays
    // as it was and false is returned.
    int row = m_pModel->List().FindTyped(Utf8ToCp1252(typed.toStdString()));
    if (row < 0) {
        return false;
    }
    QModelIndex index = m_pModel->index(row);
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtTop);
    return true;
}

void LWordIndexWnd::keyboardSearch(const QString& search)
{
    // Keys typed within the application's keyboard input interval of the last one extend the
    // search, and a longer pause starts a new one.
    if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval()) {
        m_typed.clear();
    }
    m_sinceTyped.restart();
    m_typed += search;
    SelectTyped(m_typed);
}

const WordOccurrence* LWordIndexWnd::OccurrenceOf(int row, int occurrence) const
{
    const SWordWheelItem* item = m_pModel->Item(row);
    // A null item, a heading or a negative index gives null, since headings have no occurrences.
    if (item == nullptr || item->bHeading || occurrence < 0) {
        return nullptr;
    }
    const WordOccurrence* found = item->pEntry->m_pFirst;
    // Walks the word's linked occurrences, and an index past the end gives null.
    for (int skipped = 0; found != nullptr && skipped < occurrence; ++skipped) {
        found = found->m_pNext;
    }
    return found;
}

int LWordIndexWnd::OccurrenceCount(int row) const
{
    const SWordWheelItem* item = m_pModel->Item(row);
    return item == nullptr || item->bHeading ? 0 : item->pEntry->m_iCount;
}

bool LWordIndexWnd::ShowOccurrence(int occurrence)
{
    int row = currentIndex().row();
    const WordOccurrence* found = OccurrenceOf(row, occurrence);
    if (found == nullptr) {
        return false;
    }
    // Only the current row is repainted to move the occurrence marker, and the handlers are told
    // the occurrence's line and column span.
    m_iShownOccurrence = occurrence;
    m_pDelegate->SetShownOccurrence(row, occurrence);
    viewport()->update(visualRect(currentIndex()));
    Send(LIndexEvent::ShowWord(found->m_iLine, found->m_iColumn, found->m_iColumn + found->m_iLength));
    return true;
}

bool LWordIndexWnd::StepOccurrence(int step)
{
    int count = OccurrenceCount(currentIndex().row());
    if (count == 0) {
        return false;
    }
    // The first step goes to the first occurrence going forward or the last going back, and later
    // steps wrap around: with 5 occurrences, stepping -1 from 0 gives (0 + -1 + 5) % 5 = 4.
    int next = m_iShownOccurrence < 0 ? (step > 0 ? 0 : count - 1)
                                      : (m_iShownOccurrence + step % count + count) % count;
    return ShowOccurrence(next);
}

void LWordIndexWnd::SaveIndexAs()
{
    CFileChooser* chooser = m_pApp != nullptr ? m_pApp->GetFileChooser() : nullptr;
    if (m_pTrans == nullptr || chooser == nullptr) {
        return;
    }
    std::string path = "word-index.txt";
    int filterIndex = 1;
    const CFileFilterList filters = {{"Text files (*.txt)", "*.txt"}, {"All files (*.*)", "*.*"}};
    // A non-zero result from the chooser ends here without saving.
    if (chooser->ChooseFileToSave(window(), path, filters, "Save Word Index", "", filterIndex, "txt") != 0) {
        return;
    }
    if (SaveWordIndexDump(m_pTrans->GetWordIndex(), path)) {
        Log("Saved the word index to %s", path.c_str());
        return;
    }
    // On failure the path is logged and, when the application has a logger, a warning is shown.
    Log("Unable to open dump file %s", path.c_str());
    if (ILogger* logger = m_pApp->GetLogger()) {
        logger->ShowWarning("Unable to open dump file");
    }
}

void LWordIndexWnd::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl and Shift count, so other modifiers held do not stop the Ctrl+Shift+D match.
    Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        StepOccurrence(modifiers & Qt::ShiftModifier ? -1 : 1);
    } else if (event->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
        // Backspace drops the last typed character and searches again, restarting the timer so the
        // rest of the typed text is kept.
        m_typed.chop(1);
        m_sinceTyped.restart();
        SelectTyped(m_typed);
    } else if (event->key() == Qt::Key_D && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        SaveIndexAs();
    } else {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void LWordIndexWnd::mousePressEvent(QMouseEvent* event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (event->button() == Qt::RightButton && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        SaveIndexAs();
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void LWordIndexWnd::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    // Only a left click on the row that is current after the base class has handled the click
    // picks an occurrence; a negative answer from the delegate shows the first one.
    QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || index != currentIndex()) {
        return;
    }
    // The delegate gets the same style option the view paints with, set to the item's rectangle,
    // to find which occurrence lies at the click's x.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    int occurrence = m_pDelegate->OccurrenceAt(option, index, event->position().toPoint().x());
    ShowOccurrence(std::max(occurrence, 0));
}

void LWordIndexWnd::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    // A new current row shows no occurrence until one is chosen, so stepping starts from its first
    // or last occurrence.
    m_iShownOccurrence = -1;
    m_pDelegate->SetShownOccurrence(-1, -1);
}
