#pragma once

#include "transcript/IEventHandler.h"

#include <QWidget>

class IEXEApp;
class LWordIndexWnd;
class QLineEdit;

// The word wheel's window in the workspace's left-hand frame: a box to type a word into above the word list.
// Forwards word index events to the list.
class LIndexTabWnd : public QWidget, public IEventHandler {
    Q_OBJECT
public:
    explicit LIndexTabWnd(IEXEApp* app, QWidget* parent = nullptr);

    bool HandleEvent(const LIndexEvent& event) override;
    LWordIndexWnd& GetWordIndexWnd() { return *m_pList; }
    QLineEdit& GetFindBox() { return *m_pFind; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_pFind;
    LWordIndexWnd* m_pList;
};
