/*
 * Lays out, scrolls and paints a read-only line view over an LTransText, and keeps its caret and
 * selection. An LTextLayout of line tops serves the look-ups between pixels and lines.
 * EnsureLayout rebuilds it when m_bLayoutValid is cleared and extends it when lines are added, and
 * UpdateLastPage then derives the last page's first line and the spare space below it. m_iTopLine
 * is the real vertical scroll state: the scroll bar runs on a 0..kScrollScale scale mapped to
 * pixels through the last page's top, and the horizontal bar's value is mirrored into
 * m_iHorizontalOffset. Painting draws only the lines crossing the dirty rectangle, through the
 * subclass's DrawLineText and DrawLineNumber. Keys, mouse, wheel and the auto-scroll timer all end
 * in SetTopLine and MoveCaret, which repaint only what changed.
 */
#include "transcript/ui/LTextWnd.h"

#include "transcript/LTrace.h"
#include "transcript/LTransText.h"
#include "transcript/ui/Cp1252Text.h"
#include "transcript/ui/LTextMarginWnd.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Interval of the timer that scrolls one line at a time while a drag selection is held above or
// below the viewport.
constexpr int kAutoScrollMilliseconds = 50;
const QColor kSelectionColour(51, 153, 255, 90);
const QColor kMarginColour(240, 240, 240);
const QColor kMarginEdgeColour(192, 192, 192);

// a * b / c in 64 bits, rounded, as the scroll scale needs for long documents.
int MulDiv(long long a, long long b, long long c)
{
    // A zero divisor, as when nothing is scrollable, yields 0 instead of dividing.
    if (c == 0) {
        return 0;
    }
    // Adding c/2 rounds half up for non-negative operands: MulDiv(5, 10000, 3) is (50000 + 1) / 3
    // = 16667. The 64-bit product lets 10000 times a height of millions of pixels pass without
    // overflow.
    return static_cast<int>((a * b + c / 2) / c);
}

}  // namespace

// The margin widget is a child of this scroll area, not of the viewport, so it sits beside the
// scrolled text; PlaceMargin keeps its geometry.
LTextWnd::LTextWnd(QWidget* parent) : QAbstractScrollArea(parent), m_pMargin(new LTextMarginWnd(*this))
{
    setFocusPolicy(Qt::StrongFocus);
    // With the opaque attribute Qt does not erase the background before paintEvent, so PaintLines
    // fills the part below the document itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers moves with no button held, so mouseMoveEvent can reset the cursor
    // through OnSetCursor.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Arrow and page clicks arrive as actions and become steps of shown lines; drags and other
    // value changes arrive through valueChanged and are mapped back to a top line.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &LTextWnd::OnVerticalAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LTextWnd::OnVerticalValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &LTextWnd::OnHorizontalValue);
    m_autoScroll.setInterval(kAutoScrollMilliseconds);
    connect(&m_autoScroll, &QTimer::timeout, this, &LTextWnd::AutoScroll);
    // The default metrics go through the same path subclasses use, so the viewport margin, the
    // margin widget and the horizontal step are set before the first paint.
    SetMetrics(m_iCharWidth, m_iLineHeight, m_iMarginWidth);
}

LTextWnd::~LTextWnd() = default;

// Lays the lines out and sizes the scroll bars once the text and metrics are in place.
void LTextWnd::OnInitialUpdate()
{
    RecomputeScrollBars();
}

int LTextWnd::GetLineCount() const
{
    return m_pText != nullptr ? m_pText->GetLineCount() : 0;
}

// Every line has the same height here. A subclass that returns 0 for a line hides it, and layout,
// painting, selection and caret movement then skip that line.
int LTextWnd::GetLineHeight(int) const
{
    return m_iLineHeight;
}

int LTextWnd::LineLength(int line) const
{
    return m_pText != nullptr ? m_pText->GetLineLength(line) : 0;
}

int LTextWnd::MeasureLine(int line)
{
    int length = LineLength(line);
    // The document width only grows here, to the widest line measured so far; ResetExtent is what
    // lowers it. For example, 100 characters at 8 pixels with a 64-pixel margin give 800 + 64 + 3
    // = 867.
    m_iDocWidth = std::max(m_iDocWidth, length * m_iCharWidth + m_iMarginWidth + kTextIndent);
    return length;
}

int LTextWnd::GetColumnX(int line, int column) const
{
    // Fixed pitch: column 5 at 8 pixels lies at x 40, and -1 stands for the end of the line.
    return (column < 0 ? LineLength(line) : column) * m_iCharWidth;
}

int LTextWnd::ScrollHorizontally(int kind)
{
    // The jump is 80 percent of the viewport width in integers, so a 500-pixel viewport jumps 400
    // pixels. The bar clamps each value to its range, and valueChanged carries it to
    // OnHorizontalValue.
    int jump = viewport()->width() * 8 / 10;
    QScrollBar* bar = horizontalScrollBar();
    switch (kind) {
        case 0:
            bar->setValue(bar->value() - m_iCharWidth);
            break;
        case 1:
            bar->setValue(bar->value() + m_iCharWidth);
            break;
        case 2:
            bar->setValue(bar->value() - jump);
            break;
        case 3:
            bar->setValue(bar->value() + jump);
            break;
        default:
            break;
    }
    // The jump is returned for every kind, including kinds that scroll nothing.
    return jump;
}

// Hidden lines take no space, so a line up or down passes over them.
void LTextWnd::LineUp()
{
    // The layout must be current because NextShownLine reads line heights from it; SetTopLine then
    // holds the result to the last page.
    EnsureLayout();
    SetTopLine(NextShownLine(m_iTopLine, -1));
}

void LTextWnd::LineDown()
{
    EnsureLayout();
    SetTopLine(NextShownLine(m_iTopLine, 1));
}

void LTextWnd::SetText(LTransText* text)
{
    m_pText = text;
    m_iTopLine = 0;
    m_caret = m_anchor = SPosition{};
    // The view goes back to the top with an empty selection. The layout is only marked stale here,
    // and the line tops are rebuilt by the next EnsureLayout.
    m_bLayoutValid = false;
    ResetExtent();
}

void LTextWnd::ResetExtent()
{
    horizontalScrollBar()->setValue(0);
    m_iHorizontalOffset = 0;
    // The width starts at 80 columns (640 pixels at 8 pixels a column) when there are lines, and
    // MeasureLine widens it as wider lines are measured.
    m_iDocWidth = GetLineCount() > 0 ? 80 * m_iCharWidth : 0;
}

bool LTextWnd::IsFirstLineOfPage(int line) const
{
    return line == 0 || (m_pText != nullptr && m_pText->GetLinePage(line) != m_pText->GetLinePage(line - 1));
}

void LTextWnd::EnsureColumnsVisible(int first, int last)
{
    int left = first * m_iCharWidth;
    int right = last * m_iCharWidth;
    int width = viewport()->width();
    // Scrolls only as far as needed: a span left of the view goes to the left edge and one right
    // of it to the right edge, while a span already in view leaves the offset alone. Columns
    // 100..101 at 8 pixels, in a 400-pixel view at offset 0, give a right edge of 808, so the
    // offset becomes 408.
    if (left < m_iHorizontalOffset) {
        horizontalScrollBar()->setValue(left);
    } else if (right > m_iHorizontalOffset + width) {
        horizontalScrollBar()->setValue(right - width);
    }
}

// Hook for subclasses after a left-button release; it does nothing here.
void LTextWnd::OnLButtonUp(const QPoint&) {}

void LTextWnd::OnSetCursor(const QPoint&)
{
    viewport()->setCursor(Qt::IBeamCursor);
}

void LTextWnd::SetMetrics(int charWidth, int lineHeight, int marginWidth)
{
    // Width and height are held to at least 1 pixel, because a zero line height would give every
    // line no height, which the layout treats as hidden.
    m_iCharWidth = std::max(charWidth, 1);
    m_iLineHeight = std::max(lineHeight, 1);
    m_iMarginWidth = marginWidth;
    // The viewport starts after the margin's width, and PlaceMargin puts the margin widget into
    // that gap.
    setViewportMargins(m_iMarginWidth, 0, 0, 0);
    PlaceMargin();
    horizontalScrollBar()->setSingleStep(m_iCharWidth);
    // Marks the layout stale so that EnsureLayout rebuilds the tops with the new height.
    m_bLayoutValid = false;
    viewport()->update();
    m_pMargin->update();
}

void LTextWnd::EnsureLayout()
{
    // A stale layout restarts from no lines. Either way, Extend then lays out only the lines added
    // since, so appending lines costs only those lines.
    if (!m_bLayoutValid) {
        m_layout.Clear();
        m_bLayoutValid = true;
    }
    if (m_layout.Count() != GetLineCount()) {
        m_layout.Extend(GetLineCount(), [this](int line) { return GetLineHeight(line); });
        // New lines change which line starts the last page, so the last page is derived again.
        UpdateLastPage();
    }
}

void LTextWnd::UpdateLastPage()
{
    // The last page is the tail of the document that fits into the viewport, and the space it
    // leaves unused is kept for the scroll scale. With 20-pixel lines, a 100-pixel viewport and a
    // 4-line tail of 80 pixels, 20 pixels are free.
    int height = viewport()->height();
    m_iLastPageTopLine = m_layout.FirstLineOfLastPage(height);
    int below = m_layout.DocumentHeight() - m_layout.Top(m_iLastPageTopLine);
    m_iFreeBelowLastPage = std::max(height - below, 0);
}

void LTextWnd::RecomputeScrollBars()
{
    // Forcing a full rebuild instead of an extension is what picks up changed line heights.
    m_bLayoutValid = false;
    EnsureLayout();
    // EnsureLayout updates the last page only when it adds lines, which an empty text never does,
    // so it is derived here in every case.
    UpdateLastPage();
    // The top line may not pass the last page's first line, so a document taller than the window
    // never shows empty space below its end.
    if (m_iTopLine > m_iLastPageTopLine) {
        m_iTopLine = m_iLastPageTopLine;
    }
    UpdateScrollBars();
    viewport()->update();
    m_pMargin->update();
}

void LTextWnd::UpdateScrollBars()
{
    int document = m_layout.DocumentHeight();
    int height = viewport()->height();
    QScrollBar* vertical = verticalScrollBar();
    // Signals are blocked so that setting the range and value does not loop back through
    // OnVerticalValue into SetTopLine.
    QSignalBlocker blockVertical(vertical);
    // A document that fits shows from its first line, and the bar has nothing to scroll.
    if (document <= height) {
        m_iTopLine = 0;
        vertical->setRange(0, 0);
    } else {
        // The thumb is the viewport's share of the document plus the free space below the last
        // page, on the 0..10000 scale. A 500-pixel viewport over 10000 pixels with 100 free gives
        // page 495 and maximum 9505.
        int page = MulDiv(height, kScrollScale, document + m_iFreeBelowLastPage);
        vertical->setRange(0, kScrollScale - page);
        vertical->setPageStep(page);
        vertical->setSingleStep(1);
        // While the user drags the thumb, its position is left to the drag.
        if (!vertical->isSliderDown()) {
            vertical->setValue(ScrollPositionOf(m_iTopLine));
        }
    }
    QScrollBar* horizontal = horizontalScrollBar();
    int width = viewport()->width();
    // The horizontal range is how far the text area (document width less the margin) reaches past
    // the viewport, and it is never negative.
    horizontal->setRange(0, std::max(m_iDocWidth - m_iMarginWidth - width, 0));
    horizontal->setPageStep(width);
}

int LTextWnd::ScrollPositionOf(int topLine) const
{
    QScrollBar* vertical = verticalScrollBar();
    // Maps a line's pixel top proportionally onto 0..maximum, with the last page's top at the
    // maximum. If that top is 9600 pixels and the maximum 9505, a line at 4800 maps to 4753
    // (4752.5 rounded).
    int scrollable = m_layout.Top(m_iLastPageTopLine);
    return MulDiv(m_layout.Top(topLine), vertical->maximum(), scrollable);
}

int LTextWnd::TopLineAtScrollPosition(int position) const
{
    // The inverse of ScrollPositionOf: the position is scaled back to pixels, and the line whose
    // band holds that pixel becomes the top. A zero maximum gives pixel 0 through MulDiv.
    int scrollable = m_layout.Top(m_iLastPageTopLine);
    return m_layout.LineAt(MulDiv(position, scrollable, verticalScrollBar()->maximum()));
}

void LTextWnd::OnVerticalAction(int action)
{
    // A page moves one line fewer than fits, so the last line of one page stays in view on the
    // next, and it moves at least one line.
    int page = std::max(VisibleLineCount() - 1, 1);
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            LineDown();
            break;
        case QAbstractSlider::SliderSingleStepSub:
            LineUp();
            break;
        case QAbstractSlider::SliderPageStepAdd:
            SetTopLine(NextShownLine(m_iTopLine, page));
            break;
        case QAbstractSlider::SliderPageStepSub:
            SetTopLine(NextShownLine(m_iTopLine, -page));
            break;
        // Slider moves and drags are left to valueChanged.
        default:
            return;
    }
    // A slider position set during actionTriggered replaces the bar's own step, so the thumb lands
    // where the new top line maps; a step of shown lines need not match the bar's step on the
    // 0..10000 scale.
    verticalScrollBar()->setSliderPosition(ScrollPositionOf(m_iTopLine));
}

void LTextWnd::OnVerticalValue(int value)
{
    // A value that already maps to the top line, like the one set after an action, is ignored, so
    // the reverse mapping cannot round a line step onto a different line.
    if (value != ScrollPositionOf(m_iTopLine)) {
        SetTopLine(TopLineAtScrollPosition(value));
    }
}

void LTextWnd::OnHorizontalValue(int value)
{
    // The offset follows the bar, and the whole viewport repaints because every line shifts; the
    // margin does not scroll sideways.
    m_iHorizontalOffset = value;
    viewport()->update();
}

void LTextWnd::SetTopLine(int line)
{
    LTraceScope trace("LTextWnd::SetTopLine");
    LTrace::WriteValue("  m_iTopLine =", m_iTopLine);
    LTrace::WriteValue("  iLine =", line);
    EnsureLayout();
    // The line is held first to the text's lines, then to the last page's first line.
    line = std::clamp(line, 0, std::max(GetLineCount() - 1, 0));
    line = std::min(line, m_iLastPageTopLine);
    if (line == m_iTopLine) {
        return;
    }
    int distance = m_layout.Top(line) - m_layout.Top(m_iTopLine);
    m_iTopLine = line;
    // A move of a viewport height or more repaints everything. A smaller move scrolls the pixels
    // already drawn, and Qt repaints only the uncovered strip: going from top 0 to a line at pixel
    // 60 in a 300-pixel viewport scrolls both widgets up by 60.
    if (std::abs(distance) >= viewport()->height()) {
        viewport()->update();
        m_pMargin->update();
    } else {
        viewport()->scroll(0, -distance);
        m_pMargin->scroll(0, -distance);
    }
    // The top line is stored before this, so the bar's value comes from the new position.
    UpdateScrollBars();
}

void LTextWnd::MoveCaret(SPosition position, bool extendSelection)
{
    LTraceScope trace("LTextWnd::MoveCaret");
    LTrace::WriteValue("  iLine=", position.iLine);
    LTrace::WriteValue("  iCol=", position.iColumn);
    // The old selection's span is taken before the caret moves, so the repaint covers both the
    // lines leaving the selection and the lines joining it.
    SPosition before = std::min(m_anchor, m_caret);
    SPosition after = std::max(m_anchor, m_caret);
    // The line is clamped to the text and the column to that line's length, so a position past the
    // end lands at the line end.
    position.iLine = std::clamp(position.iLine, 0, std::max(GetLineCount() - 1, 0));
    position.iColumn = std::clamp(position.iColumn, 0, LineLength(position.iLine));
    m_caret = position;
    // Without extension the anchor follows the caret, which empties the selection.
    if (!extendSelection) {
        m_anchor = position;
    }
    RepaintLines(std::min(before.iLine, position.iLine), std::max(after.iLine, position.iLine));
}

void LTextWnd::ClearSelection()
{
    LTraceScope trace("LTextWnd::ClearSelection");
    // Only the lines the old selection covered are redrawn.
    if (HasSelection()) {
        RepaintLines(std::min(m_anchor.iLine, m_caret.iLine), std::max(m_anchor.iLine, m_caret.iLine));
    }
    m_anchor = m_caret;
}

void LTextWnd::SelectAll()
{
    int last = std::max(GetLineCount() - 1, 0);
    m_anchor = SPosition{};
    m_caret = SPosition{last, LineLength(last)};
    // The whole viewport repaints, because any shown line may now be selected.
    viewport()->update();
}

QString LTextWnd::SelectedText() const
{
    QString selected;
    if (m_pText == nullptr || !HasSelection()) {
        return selected;
    }
    // SPosition's defaulted comparison orders by line, then column, so the anchor may lie on
    // either side of the caret.
    SPosition from = std::min(m_anchor, m_caret);
    SPosition to = std::max(m_anchor, m_caret);
    bool first = true;
    for (int line = from.iLine; line <= to.iLine; ++line) {
        if (GetLineHeight(line) == 0) {
            continue;  // a hidden line is not part of what the user sees
        }
        const char* text = m_pText->LineTextPointer(line);
        int length = LineLength(line);
        // Columns are held within the line and middle lines are taken whole. Shown lines are
        // joined by one newline each, with none after the last.
        int start = line == from.iLine ? std::min(from.iColumn, length) : 0;
        int end = line == to.iLine ? std::min(to.iColumn, length) : length;
        if (!first) {
            selected += u'\n';
        }
        first = false;
        if (text != nullptr && end > start) {
            selected +=
                Cp1252ToDisplay(std::string_view(text + start, static_cast<std::size_t>(end - start)));
        }
    }
    return selected;
}

void LTextWnd::CopySelection() const
{
    // Copying with no selection leaves the clipboard as it was.
    if (HasSelection()) {
        QApplication::clipboard()->setText(SelectedText());
    }
}

QRect LTextWnd::LineBand(int line) const
{
    // Band positions are relative to the top line's pixel, so a line above the top has a negative
    // top.
    int top = m_layout.Top(line) - m_layout.Top(m_iTopLine);
    return QRect(0, top, viewport()->width(), m_layout.Height(line));
}

void LTextWnd::InvalidateLine(int line)
{
    // Lines not yet laid out are ignored, since Top and Height would read past the stored tops.
    if (line < 0 || line >= m_layout.Count()) {
        return;
    }
    QRect band = LineBand(line);
    viewport()->update(band);
    // The margin repaints the same vertical band, so the label stays in step with its line.
    m_pMargin->update(QRect(0, band.top(), m_pMargin->width(), band.height()));
}

void LTextWnd::RepaintLines(int first, int last)
{
    EnsureLayout();
    int height = viewport()->height();
    // Starts no higher than the top line and stops at the first line whose top falls below the
    // viewport, so only lines on screen are invalidated.
    for (int line = std::max(first, m_iTopLine); line <= last && line < m_layout.Count(); ++line) {
        if (m_layout.Top(line) - m_layout.Top(m_iTopLine) >= height) {
            break;
        }
        InvalidateLine(line);
    }
}

int LTextWnd::VisibleLineCount() const
{
    int height = viewport()->height();
    int top = m_layout.Top(m_iTopLine);
    int count = 0;
    for (int line = m_iTopLine; line < m_layout.Count(); ++line) {
        // Counts shown lines whose bottom fits inside the viewport; a partly shown last line does
        // not count, and hidden lines add nothing. With 16-pixel lines and a 100-pixel viewport, 6
        // lines fit (96 pixels).
        if (m_layout.Top(line + 1) - top > height) {
            break;
        }
        count += m_layout.Height(line) > 0 ? 1 : 0;
    }
    return count;
}

LTextWnd::SPosition LTextWnd::PositionAt(const QPoint& point) const
{
    // With no lines laid out, every point maps to the start.
    if (m_layout.Count() == 0) {
        return SPosition{};
    }
    // A point above the viewport is taken as its top edge.
    int y = m_layout.Top(m_iTopLine) + std::max(point.y(), 0);
    // A point below the document maps to the end of the last line.
    if (y >= m_layout.DocumentHeight()) {
        int last = m_layout.Count() - 1;
        return SPosition{last, LineLength(last)};
    }
    int line = m_layout.LineAt(y);
    int length = LineLength(line);
    int width = GetColumnX(line, -1);
    // The x is turned into text coordinates: the scroll offset is added and the indent taken away.
    int x = point.x() + m_iHorizontalOffset - kTextIndent;
    if (x >= width) {
        return SPosition{line, length};
    }
    if (x <= 0 || width <= 0) {
        return SPosition{line, 0};
    }
    // Estimate, then move to the nearest column boundary.
    int column = static_cast<int>(static_cast<long long>(length) * x / width);
    while (column < length && x >= (GetColumnX(line, column) + GetColumnX(line, column + 1) + 1) / 2) {
        ++column;
    }
    while (column > 0 && x < (GetColumnX(line, column - 1) + GetColumnX(line, column) + 1) / 2) {
        --column;
    }
    return SPosition{line, column};
}

int LTextWnd::LineAtPoint(const QPoint& point) const
{
    // Unlike PositionAt, a point above the viewport or below the document gives -1 instead of
    // being held to an edge.
    int y = m_layout.Top(m_iTopLine) + point.y();
    return point.y() < 0 || y >= m_layout.DocumentHeight() ? -1 : m_layout.LineAt(y);
}

QPoint LTextWnd::ColumnPoint(int line, int column) const
{
    // A line above the top, not laid out, or hidden gives a null point, which PaintCaret takes as
    // no caret to draw.
    if (line < m_iTopLine || line >= m_layout.Count() || m_layout.Height(line) == 0) {
        return QPoint();
    }
    QRect band = LineBand(line);
    if (band.top() >= viewport()->height()) {
        return QPoint();
    }
    return QPoint(kTextIndent + GetColumnX(line, column) - m_iHorizontalOffset, band.center().y());
}

void LTextWnd::PlaceMargin()
{
    // The margin sits at the left of the contents area, in the gap left by setViewportMargins, and
    // matches the viewport's height.
    QRect area = contentsRect();
    m_pMargin->setGeometry(area.left(), area.top(), m_iMarginWidth, viewport()->height());
}

void LTextWnd::paintEvent(QPaintEvent* event)
{
    // The layout is checked first, since a paint may arrive before any other call has laid out new
    // lines.
    EnsureLayout();
    QPainter painter(viewport());
    PaintLines(painter, event->rect());
    // The caret shows only with focus, and the focus events repaint its line when focus changes.
    if (hasFocus()) {
        PaintCaret(painter);
    }
}

void LTextWnd::PaintLines(QPainter& painter, const QRect& area)
{
    int origin = m_layout.Top(m_iTopLine);
    // Starts at the line under the top of the dirty area; LineAt gives -1 with no lines, so the
    // loop then draws nothing.
    int line = m_layout.LineAt(origin + area.top());
    int bottom = area.bottom();
    int width = viewport()->width();
    for (; line >= 0 && line < m_layout.Count(); ++line) {
        int top = m_layout.Top(line) - origin;
        if (top > bottom) {
            break;
        }
        if (m_layout.Height(line) == 0) {
            continue;
        }
        // Each line draws clipped to its own band, with the origin at the band's top left moved
        // left by the scroll offset, so DrawLineText works in line coordinates. The selection is
        // painted after restore, over the text, in viewport coordinates.
        painter.save();
        painter.setClipRect(QRect(0, top, width, m_layout.Height(line)));
        painter.translate(-m_iHorizontalOffset, top);
        DrawLineText(painter, line);
        painter.restore();
        PaintSelection(painter, line, top);
    }
    // Space below the document inside the dirty area is filled white, since the viewport is opaque
    // and nothing else paints there.
    int end = m_layout.DocumentHeight() - origin;
    if (end <= bottom) {
        painter.fillRect(QRect(0, end, width, bottom - end + 1), Qt::white);
    }
}

void LTextWnd::PaintSelection(QPainter& painter, int line, int top)
{
    SPosition from = std::min(m_anchor, m_caret);
    SPosition to = std::max(m_anchor, m_caret);
    // Nothing is drawn for an empty selection or for a line outside it.
    if (from == to || line < from.iLine || line > to.iLine) {
        return;
    }
    int start = line == from.iLine ? from.iColumn : 0;
    // A selection that runs on past the line end shows one more column, for the line break.
    int end = line == to.iLine ? to.iColumn : LineLength(line) + 1;
    // For example, a selection running from column 2 of a 10-column line on to a later line spans
    // x 3 + 16 = 19 to 3 + 88 = 91 at 8 pixels a column, before the scroll offset.
    int left = kTextIndent + GetColumnX(line, start) - m_iHorizontalOffset;
    int right = kTextIndent + GetColumnX(line, end) - m_iHorizontalOffset;
    painter.fillRect(QRect(left, top, right - left, m_layout.Height(line)), kSelectionColour);
}

void LTextWnd::PaintCaret(QPainter& painter)
{
    // The caret is a 2-pixel bar at the column's left edge, the full height of its band, in the
    // palette's text colour.
    QPoint point = ColumnPoint(m_caret.iLine, m_caret.iColumn);
    if (point.isNull()) {
        return;
    }
    QRect band = LineBand(m_caret.iLine);
    painter.fillRect(QRect(point.x(), band.top(), 2, band.height()), palette().color(QPalette::Text));
}

void LTextWnd::PaintMargin(QPainter& painter, const QRect& area)
{
    EnsureLayout();
    // The margin ends in a one-pixel edge line along its right side.
    painter.fillRect(area, kMarginColour);
    painter.setPen(kMarginEdgeColour);
    painter.drawLine(m_iMarginWidth - 1, area.top(), m_iMarginWidth - 1, area.bottom());
    // Labels are drawn for the same lines as PaintLines, at the same vertical offsets, so they
    // stay beside their text.
    int origin = m_layout.Top(m_iTopLine);
    for (int line = m_layout.LineAt(origin + area.top()); line >= 0 && line < m_layout.Count(); ++line) {
        int top = m_layout.Top(line) - origin;
        if (top > area.bottom()) {
            break;
        }
        if (m_layout.Height(line) == 0) {
            continue;
        }
        painter.save();
        painter.translate(0, top);
        DrawLineNumber(painter, line);
        painter.restore();
    }
}

void LTextWnd::resizeEvent(QResizeEvent* event)
{
    // The old width is read before the base class resizes the viewport. When the view widens, the
    // horizontal offset drops by the growth, so more text shows on the left instead of space on
    // the right: offset 100 with 40 pixels more width gives 60.
    int oldWidth = viewport()->width();
    QAbstractScrollArea::resizeEvent(event);
    int growth = viewport()->width() - oldWidth;
    if (growth > 0) {
        m_iHorizontalOffset = std::max(m_iHorizontalOffset - growth, 0);
    }
    // The margin takes the new viewport height, and the last page is derived again because it
    // depends on that height.
    PlaceMargin();
    EnsureLayout();
    UpdateLastPage();
    // A taller window can move the last page's first line up, so the top line is held to it.
    m_iTopLine = std::min(m_iTopLine, m_iLastPageTopLine);
    UpdateScrollBars();
    // Set after UpdateScrollBars so that the bar clamps the offset to the new range.
    horizontalScrollBar()->setValue(m_iHorizontalOffset);
}

int LTextWnd::NextShownLine(int line, int step) const
{
    int count = m_layout.Count();
    int direction = step < 0 ? -1 : 1;
    int target = line;
    for (int moved = 0; moved < std::abs(step);) {
        int next = target + direction;
        while (next >= 0 && next < count && m_layout.Height(next) == 0) {
            next += direction;
        }
        if (next < 0 || next >= count) {
            break;
        }
        target = next;
        ++moved;
    }
    return target;
}

bool LTextWnd::MoveCaretByKey(int key, Qt::KeyboardModifiers modifiers)
{
    EnsureLayout();
    bool control = modifiers & Qt::ControlModifier;
    SPosition target = m_caret;
    int first = m_layout.Count() > 0 && m_layout.Height(0) == 0 ? NextShownLine(0, 1) : 0;
    int last = std::max(GetLineCount() - 1, 0);
    last = m_layout.Count() > 0 && m_layout.Height(last) == 0 ? NextShownLine(last, -1) : last;
    switch (key) {
        case Qt::Key_Left:
            // Left at column 0 goes to the end of the previous shown line, and Right at the line
            // end goes to the start of the next; at either end of the text the caret stays.
            if (target.iColumn > 0) {
                --target.iColumn;
            } else if (int previous = NextShownLine(target.iLine, -1); previous != target.iLine) {
                target = SPosition{previous, LineLength(previous)};
            }
            break;
        case Qt::Key_Right:
            if (target.iColumn < LineLength(target.iLine)) {
                ++target.iColumn;
            } else if (int next = NextShownLine(target.iLine, 1); next != target.iLine) {
                target = SPosition{next, 0};
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Reached only with Shift held, since keyPressEvent turns plain Up and Down into
            // scrolling. The caret moves one shown line, with its column held to that line's
            // length.
            target.iLine = NextShownLine(target.iLine, key == Qt::Key_Up ? -1 : 1);
            target.iColumn = std::min(target.iColumn, LineLength(target.iLine));
            break;
        case Qt::Key_Home:
            target = control ? SPosition{first, 0} : SPosition{target.iLine, 0};
            break;
        case Qt::Key_End:
            target = control ? SPosition{last, LineLength(last)}
                             : SPosition{target.iLine, LineLength(target.iLine)};
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // Page keys move both the caret and the top line by one page less a line, so the caret
            // keeps its place on screen where the text allows.
            int step = std::max(VisibleLineCount() - 1, 1) * (key == Qt::Key_PageUp ? -1 : 1);
            target.iLine = NextShownLine(target.iLine, step);
            SetTopLine(NextShownLine(m_iTopLine, step));
            break;
        }
        default:
            return false;
    }
    // Shift extends the selection from the anchor. The view then follows the caret, and subclasses
    // are told it moved.
    MoveCaret(target, modifiers & Qt::ShiftModifier);
    MakeCaretVisible();
    OnCaretMoved();
    return true;
}

void LTextWnd::MakeCaretVisible()
{
    EnsureLayout();
    // A caret above the view makes its line the top.
    if (m_caret.iLine < m_iTopLine) {
        SetTopLine(m_caret.iLine);
    } else {
        int height = viewport()->height();
        int bottom = m_layout.Top(m_caret.iLine + 1) - m_layout.Top(m_iTopLine);
        if (bottom > height) {
            SetTopLine(m_layout.LineAt(m_layout.Top(m_caret.iLine + 1) - height + m_iLineHeight - 1));
        }
    }
    // Horizontally, the caret's column and the one after it are brought into view.
    EnsureColumnsVisible(m_caret.iColumn, m_caret.iColumn + 1);
}

void LTextWnd::keyPressEvent(QKeyEvent* event)
{
    // Copy and Select All come first. Plain Up and Down scroll by a shown line without moving the
    // caret, other keys go to MoveCaretByKey, and keys it does not handle pass to the base class
    // unaccepted.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
    } else if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->key() == Qt::Key_Up && !(event->modifiers() & Qt::ShiftModifier)) {
        LineUp();
    } else if (event->key() == Qt::Key_Down && !(event->modifiers() & Qt::ShiftModifier)) {
        LineDown();
    } else if (!MoveCaretByKey(event->key(), event->modifiers())) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void LTextWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A left press takes focus and places the caret, with Shift extending from the anchor; the
    // drag then goes on in mouseMoveEvent until release.
    setFocus(Qt::MouseFocusReason);
    MoveCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    m_bSelecting = true;
    m_lastMousePoint = event->position().toPoint();
}

void LTextWnd::mouseMoveEvent(QMouseEvent* event)
{
    QPoint point = event->position().toPoint();
    m_lastMousePoint = point;
    if (!m_bSelecting) {
        OnSetCursor(point);
        return;
    }
    MoveCaret(PositionAt(point), true);
    // While the pointer is above or below the viewport the timer keeps scrolling and extending the
    // selection, and it stops once the pointer returns.
    bool outside = point.y() < 0 || point.y() >= viewport()->height();
    if (outside && !m_autoScroll.isActive()) {
        m_autoScroll.start();
    } else if (!outside) {
        m_autoScroll.stop();
    }
}

void LTextWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_autoScroll.stop();
    m_bSelecting = false;
    OnLButtonUp(event->position().toPoint());
}

void LTextWnd::AutoScroll()
{
    // Scrolls one shown line toward the pointer, then moves the caret to the point under the
    // pointer in the new view, so the selection grows line by line.
    if (m_lastMousePoint.y() < 0) {
        LineUp();
    } else if (m_lastMousePoint.y() >= viewport()->height()) {
        LineDown();
    }
    MoveCaret(PositionAt(m_lastMousePoint), true);
}

void LTextWnd::wheelEvent(QWheelEvent* event)
{
    // Wheel angle builds up until it makes whole 120-unit notches, and the remainder is kept, so
    // small deltas still scroll: three deltas of 40 make one notch.
    m_wheelTurn += event->angleDelta();
    QPoint steps(m_wheelTurn.x() / 120, m_wheelTurn.y() / 120);
    m_wheelTurn -= steps * 120;
    if (steps.y() != 0) {
        // Each notch scrolls the system's wheel line count in shown lines, and a positive angle
        // scrolls up.
        int lines = -steps.y() * QApplication::wheelScrollLines();
        SetTopLine(NextShownLine(m_iTopLine, lines));
    }
    // Each horizontal notch scrolls one character, and a positive x scrolls left.
    for (int x = steps.x(); x != 0; x += x < 0 ? 1 : -1) {
        ScrollHorizontally(x > 0 ? 0 : 1);
    }
    event->accept();
}

void LTextWnd::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret line repaints, so the caret appears or disappears with focus.
    InvalidateLine(m_caret.iLine);
}

void LTextWnd::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    InvalidateLine(m_caret.iLine);
}
