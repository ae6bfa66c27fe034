#pragma once

#include "transcript/IEventHandler.h"

#include <QElapsedTimer>
#include <QListView>

#include <string>
#include <vector>

class IEXEApp;
class LStopWordTable;
class LTrans;
class LWordWheelDelegate;
class LWordWheelModel;
struct WordOccurrence;

// The word wheel: every word of the transcript under the heading of its first character, with the page:line
// references of its occurrences. Typing selects a word; a click on a reference, Enter (the next occurrence)
// or Shift+Enter (the one before) shows that occurrence by sending event 13 to the registered handlers.
// Receives event 2 to list the words of a transcript. Ctrl+Shift with the right button (or Ctrl+Shift+D)
// saves the whole index as text.
class LWordIndexWnd : public QListView, public IEventHandler {
    Q_OBJECT
public:
    explicit LWordIndexWnd(IEXEApp* app, QWidget* parent = nullptr);
    ~LWordIndexWnd() override;

    // Event 2: list the words of the event's transcript (none: an empty list). User-interface thread only.
    // The list reads the transcript while it shows it: send the next event before the transcript is deleted.
    bool HandleEvent(const LIndexEvent& event) override;
    void Rebuild(LTrans* trans);
    void SetStopWords(const LStopWordTable* stopWords) { m_pStopWords = stopWords; }
    void SetFrequencyLimit(bool enabled, int limit);

    // Receivers of event 13; not owned.
    void AddEventHandler(IEventHandler* handler);
    void RemoveEventHandler(IEventHandler* handler);

    // Selects the item that the typed text selects; false when there is none.
    bool SelectTyped(const QString& typed);
    // Shows an occurrence of the current word: its number, or the next (+1) or previous (-1) one after the
    // occurrence shown last.
    bool ShowOccurrence(int occurrence);
    bool StepOccurrence(int step);
    void SaveIndexAs();

    LWordWheelModel& Model() { return *m_pModel; }
    int ShownOccurrence() const { return m_iShownOccurrence; }

protected:
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    const WordOccurrence* OccurrenceOf(int row, int occurrence) const;
    int OccurrenceCount(int row) const;
    void Send(const LIndexEvent& event);
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    IEXEApp* m_pApp;
    LWordWheelModel* m_pModel;
    LWordWheelDelegate* m_pDelegate;
    const LStopWordTable* m_pStopWords;
    LTrans* m_pTrans = nullptr;
    std::vector<IEventHandler*> m_handlers;
    QString m_typed;
    QElapsedTimer m_sinceTyped;
    int m_iShownOccurrence = -1;
};
