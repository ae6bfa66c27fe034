#pragma once

#include <QWidget>

class LTextWnd;

// The margin beside the text window's lines, where their labels are drawn; scrolled with the text.
class LTextMarginWnd : public QWidget {
    Q_OBJECT
public:
    explicit LTextMarginWnd(LTextWnd& owner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LTextWnd& m_owner;
};
