#pragma once

#include "transcript/ui/LTextLayout.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <compare>

class LTextMarginWnd;
class LTransText;
class QPainter;

// A read-only, scrollable view of the lines of a text store: a margin with line labels beside the text, a
// caret and a selection with copy to the clipboard, keyboard and mouse handling, and a vertical scroll bar on
// a scale of 0 to 10000. Lines are laid out top to bottom by their heights (a hidden line has none) and only
// the visible ones are painted. The text is fixed-pitch: a column is a byte of the line. Subclasses draw the
// lines and their labels.
class LTextWnd : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kScrollScale = 10000;
    static constexpr int kTextIndent = 3;  // the text starts this many pixels into its band

    struct SPosition {
        int iLine = 0;
        int iColumn = 0;
        auto operator<=>(const SPosition&) const = default;
    };

    explicit LTextWnd(QWidget* parent = nullptr);
    ~LTextWnd() override;

    virtual void OnInitialUpdate();
    virtual int GetDocWidth() const { return m_iDocWidth; }
    virtual int GetLineCount() const;
    virtual int GetLineHeight(int line) const;
    // The line's length in characters; widens the document to hold it.
    virtual int MeasureLine(int line);
    // The x of a column from the start of the text; column -1 is the end of the line.
    virtual int GetColumnX(int line, int column) const;
    // Draw one line with the origin at the top left of its band, shifted by the horizontal scroll.
    virtual int DrawLineText(QPainter& painter, int line) = 0;
    virtual void DrawLineNumber(QPainter& painter, int line) = 0;
    // 0 and 1 scroll left and right by a character, 2 and 3 by 8/10 of the width; returns that width.
    virtual int ScrollHorizontally(int kind);
    virtual void OnCaretMoved() {}
    virtual void LineUp();
    virtual void LineDown();
    virtual void SetText(LTransText* text);
    virtual void ResetExtent();
    virtual bool IsFirstLineOfPage(int line) const;
    virtual void EnsureColumnsVisible(int first, int last);
    virtual void OnLButtonUp(const QPoint& point);
    virtual void OnSetCursor(const QPoint& point);

    LTransText* GetText() const { return m_pText; }
    void SetTopLine(int line);
    int GetTopLine() const { return m_iTopLine; }
    int GetHorizontalOffset() const { return m_iHorizontalOffset; }
    void MoveCaret(SPosition position, bool extendSelection);
    SPosition GetCaret() const { return m_caret; }
    bool HasSelection() const { return m_anchor != m_caret; }
    void ClearSelection();
    void SelectAll();
    QString SelectedText() const;
    void CopySelection() const;
    // Redraws one line, or the visible lines of a range.
    void InvalidateLine(int line);
    void RepaintLines(int first, int last);
    int VisibleLineCount() const;  // whole lines that fit into the window
    // Lays the lines out again (after their heights changed) and sets the scroll bars.
    void RecomputeScrollBars();
    SPosition PositionAt(const QPoint& point) const;  // a point of the viewport
    int LineAtPoint(const QPoint& point) const;       // -1 below the last line
    // The viewport point of a column's left edge, half-way down its line; null when the line is not shown.
    QPoint ColumnPoint(int line, int column) const;
    int GetCharWidth() const { return m_iCharWidth; }
    int GetMarginWidth() const { return m_iMarginWidth; }
    std::size_t LayoutBytes() const { return m_layout.AllocatedBytes(); }

protected:
    void SetMetrics(int charWidth, int lineHeight, int marginWidth);
    int LineHeightSetting() const { return m_iLineHeight; }
    void SetDocWidth(int width) { m_iDocWidth = width; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class LTextMarginWnd;

    void EnsureLayout();
    void UpdateScrollBars();
    void UpdateLastPage();
    int ScrollPositionOf(int topLine) const;
    int TopLineAtScrollPosition(int position) const;
    void OnVerticalAction(int action);
    void OnVerticalValue(int value);
    void OnHorizontalValue(int value);
    void PlaceMargin();
    void PaintLines(QPainter& painter, const QRect& area);
    void PaintSelection(QPainter& painter, int line, int top);
    void PaintCaret(QPainter& painter);
    void PaintMargin(QPainter& painter, const QRect& area);
    bool MoveCaretByKey(int key, Qt::KeyboardModifiers modifiers);
    int NextShownLine(int line, int step) const;
    int LineLength(int line) const;
    void MakeCaretVisible();
    void AutoScroll();
    QRect LineBand(int line) const;  // in viewport coordinates

    LTransText* m_pText = nullptr;
    LTextLayout m_layout;
    bool m_bLayoutValid = false;
    int m_iTopLine = 0;
    int m_iLastPageTopLine = 0;
    int m_iFreeBelowLastPage = 0;
    int m_iDocWidth = 0;
    int m_iHorizontalOffset = 0;
    int m_iCharWidth = 8;
    int m_iLineHeight = 16;
    int m_iMarginWidth = 64;
    SPosition m_caret;
    SPosition m_anchor;
    bool m_bSelecting = false;
    QPoint m_lastMousePoint;
    QPoint m_wheelTurn;  // wheel angle not yet turned into whole steps
    QTimer m_autoScroll;
    LTextMarginWnd* m_pMargin = nullptr;
};
