/*
 * Draws the transcript text window. Each visible line goes through a line painter with its exhibit
 * segments and any highlighted word, and gets a right-aligned page:line label in the margin.
 * Header and footer lines can be hidden by giving them zero height. Exhibit hyperlinks open on a
 * click that starts and ends on the same link, or on Enter at the caret. The keyboard and context
 * menu pass a font-size choice to the application rather than applying it; SetFontSizeChoice
 * applies one.
 */
#include "transcript/ui/CLTextWndImpl.h"

#include "control/AppLog.h"
#include "control/IEXEApp.h"
#include "exhibits/CTranscriptLineToSegmentMap.h"
#include "transcript/LTransText.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <cmath>

namespace {

// Point sizes in tenths, indexed by the font choice. The context menu offers choices 0, 1 and 2 in
// small, medium and large order.
constexpr std::array<int, 3> kFontTenths = {80, 110, 140};
// The margin is this many average character widths of the margin font.
constexpr int kMarginCharacters = 8;
// Pixels between the margin label and the text.
constexpr int kLabelGap = 3;

// "Courier New" where it is installed, else its metric twin from Debian's fonts, else any fixed-pitch face.
QFont TranscriptFont(int tenths)
{
    QFont font;
    // Qt tries the families in order before falling back on the TypeWriter style hint.
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(tenths / 10.0);
    return font;
}

}  // namespace

CLTextWndImpl::CLTextWndImpl(IEXEApp* app, CTranscriptLineToSegmentMap* segments, QWidget* parent)
    : LTextWnd(parent), m_pApp(app), m_pSegments(segments), m_painter(app)
{
    setAccessibleName(tr("Transcript text"));
    // Sets the fonts and metrics before the window is first laid out.
    SetFontSizeChoice(kMediumFont);
}

CLTextWndImpl::~CLTextWndImpl()
{
    Log("destruct CLTextWndImpl");
}

void CLTextWndImpl::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "CLTextWndImpl", format, args);
    va_end(args);
}

void CLTextWndImpl::OnInitialUpdate()
{
    // Initial updates always start at the medium size, whatever choice was set before.
    SetFontSizeChoice(kMediumFont);
    LTextWnd::OnInitialUpdate();
}

int CLTextWndImpl::GetLineHeight(int line) const
{
    // Hidden header and footer lines take no height, and DrawLineText and DrawLineNumber skip
    // lines of zero height.
    bool hidden =
        !m_bShowHeaderFooter && GetText() != nullptr && (GetText()->GetLineFlags(line) & lfHeaderFooter);
    return hidden ? 0 : LineHeightSetting();
}

int CLTextWndImpl::DrawLineText(QPainter& painter, int line)
{
    LTransText* text = GetText();
    if (text == nullptr || GetLineHeight(line) == 0) {
        return 0;
    }
    CTranscriptLinePainter::SLine toDraw;
    toDraw.iLine = line;
    const char* bytes = text->LineTextPointer(line);
    // A line without stored text is drawn as empty.
    toDraw.text = bytes != nullptr ? std::string_view(bytes, text->GetLineLength(line)) : std::string_view();
    toDraw.wFlags = text->GetLineFlags(line);
    if (m_pSegments != nullptr) {
        // The map is locked only while the line's segments are copied into toDraw.
        m_pSegments->Lock();
        m_pSegments->FindSegments(line, toDraw.segments, false);
        m_pSegments->Unlock();
    }
    // Only the highlighted line gets a highlight range; every other line passes none.
    if (line == m_iHighlightLine) {
        toDraw.iHighlightStart = m_iHighlightStart;
        toDraw.iHighlightEnd = m_iHighlightEnd;
    }
    return m_painter.Draw(painter, toDraw);
}

void CLTextWndImpl::DrawLineNumber(QPainter& painter, int line)
{
    LTransText* text = GetText();
    if (text == nullptr || GetLineHeight(line) == 0) {
        return;
    }
    QString label = QString::fromLatin1(text->LineNamePointer(line));
    char page[kTransNameLength + 1] = {};
    // The page name is prefixed only on a page's first line, giving a label such as "12:1"; later
    // lines show the line name alone.
    if (IsFirstLineOfPage(line) && text->GetLinePageName(line, page, sizeof page) >= 0 && page[0] != '\0') {
        label = QString::fromLatin1(page) + u':' + label;
    }
    painter.setFont(m_marginFont);
    painter.setPen(Qt::black);
    // Drawn in a rectangle at the painter's origin, one line high, ending kLabelGap pixels before
    // the text.
    painter.drawText(QRect(0, 0, GetMarginWidth() - kLabelGap, LineHeightSetting()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
}

bool CLTextWndImpl::IsFirstLineOfPage(int line) const
{
    LTransText* text = GetText();
    if (text == nullptr || (text->GetLineFlags(line) & lfHeaderFooter)) {
        return false;
    }
    if (line == 0 || (text->GetLineFlags(line - 1) & lfHeaderFooter)) {
        return true;
    }
    // Otherwise a line starts a page when its page number differs from the previous line's.
    return text->GetLinePage(line) != text->GetLinePage(line - 1);
}

int CLTextWndImpl::ExhibitAtPosition(const SPosition& position) const
{
    if (m_pSegments == nullptr || GetText() == nullptr) {
        return -1;
    }
    return m_pSegments->FindExhibitAt(position.iLine, position.iColumn);
}

int CLTextWndImpl::ExhibitAt(const QPoint& point) const
{
    // Points that are not over a line give -1 before PositionAt is asked.
    if (LineAtPoint(point) < 0) {
        return -1;
    }
    return ExhibitAtPosition(PositionAt(point));
}

void CLTextWndImpl::OnSetCursor(const QPoint& point)
{
    viewport()->setCursor(ExhibitAt(point) != -1 ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void CLTextWndImpl::mousePressEvent(QMouseEvent* event)
{
    // Remembers the exhibit under a left-button press; any other button clears it.
    m_iPressedExhibit = event->button() == Qt::LeftButton ? ExhibitAt(event->position().toPoint()) : -1;
    LTextWnd::mousePressEvent(event);
}

// Opens the exhibit when the button went down and came up on its hyperlink, so that a selection dragged
// onto a hyperlink does not open it.
void CLTextWndImpl::OnLButtonUp(const QPoint& point)
{
    int exhibit = ExhibitAt(point);
    if (exhibit != -1 && exhibit == m_iPressedExhibit && m_pApp != nullptr) {
        m_pApp->ViewExhibit(exhibit);
    }
    // The stored exhibit is cleared after every release, so a later release without a press on a
    // link opens nothing.
    m_iPressedExhibit = -1;
}

void CLTextWndImpl::SetShowHeaderFooter(bool show)
{
    if (show != m_bShowHeaderFooter) {
        // Scroll bars are recomputed only on an actual change, since hidden lines alter the total
        // height.
        m_bShowHeaderFooter = show;
        RecomputeScrollBars();
    }
}

void CLTextWndImpl::SetHighlightedWord(int line, int start, int end)
{
    // The old highlight line is repainted so that its highlight disappears; -1 means no line was
    // highlighted.
    if (m_iHighlightLine >= 0) {
        InvalidateLine(m_iHighlightLine);
    }
    m_iHighlightLine = line;
    m_iHighlightStart = start;
    m_iHighlightEnd = end;
}

void CLTextWndImpl::SetFontSizeChoice(int choice)
{
    // Any value other than small or large falls back to medium, which keeps the array index in
    // range.
    m_iFontChoice = choice == kSmallFont || choice == kLargeFont ? choice : kMediumFont;
    m_iFontTenths = kFontTenths[static_cast<std::size_t>(m_iFontChoice)];
    m_textFont = TranscriptFont(m_iFontTenths);
    m_marginFont = m_textFont;
    QRawFont raw = QRawFont::fromFont(m_textFont);
    QFontMetrics metrics(m_textFont);
    // The cell width is the rounded advance of '0' in the fixed-pitch font, and lines get two
    // pixels beyond the font height.
    int charWidth = static_cast<int>(std::lround(QFontMetricsF(m_textFont).horizontalAdvance(u'0')));
    int lineHeight = metrics.height() + 2;
    m_painter.SetFont(raw, charWidth, lineHeight);
    SetMetrics(charWidth, lineHeight, kMarginCharacters * QFontMetrics(m_marginFont).averageCharWidth());
    // Extent and scroll bars are reset after the new metrics are in place, since both depend on
    // character and line size.
    ResetExtent();
    RecomputeScrollBars();
}

void CLTextWndImpl::ChooseFontSize(int choice)
{
    if (m_pApp != nullptr) {
        // Only reports the choice to the application; this window's font changes when
        // SetFontSizeChoice is called.
        m_pApp->SetTranscriptFontSize(choice);
    }
}

void CLTextWndImpl::keyPressEvent(QKeyEvent* event)
{
    bool control = event->modifiers() & Qt::ControlModifier;
    int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        int exhibit = ExhibitAtPosition(GetCaret());
        if (exhibit != -1 && m_pApp != nullptr) {
            m_pApp->ViewExhibit(exhibit);
        }
    } else if (control && key == Qt::Key_Minus) {
        // Ctrl+Minus steps large to medium and anything else to small. Ctrl+Plus or Ctrl+= steps
        // small to medium and anything else to large, since = is the unshifted plus key on many
        // keyboards.
        ChooseFontSize(m_iFontChoice == kLargeFont ? kMediumFont : kSmallFont);
    } else if (control && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        ChooseFontSize(m_iFontChoice == kSmallFont ? kMediumFont : kLargeFont);
    } else if (control && key == Qt::Key_0) {
        ChooseFontSize(kMediumFont);
    } else if (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+F10 opens the context menu at the caret, giving the keyboard a route to the font
        // and copy commands.
        QPoint caret = ColumnPoint(GetCaret().iLine, GetCaret().iColumn);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, viewport()->mapToGlobal(caret));
        contextMenuEvent(&menu);
    } else {
        // Keys not handled here go to the base class, which decides whether to accept them.
        LTextWnd::keyPressEvent(event);
        return;
    }
    // Keys handled here are accepted even when Enter finds no exhibit.
    event->accept();
}

void CLTextWndImpl::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setAccessibleName(tr("Transcript menu"));
    const std::array<QString, 3> names = {tr("&Small font"), tr("&Medium font"), tr("&Large font")};
    std::array<QAction*, 3> sizes{};
    for (std::size_t choice = 0; choice < sizes.size(); ++choice) {
        sizes[choice] = menu.addAction(names[choice]);
        sizes[choice]->setCheckable(true);
        // The current size is checked, and entries are added in choice order, so a menu position
        // is also the choice.
        sizes[choice]->setChecked(static_cast<int>(choice) == m_iFontChoice);
    }
    menu.addSeparator();
    QAction* copy = menu.addAction(tr("&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    QAction* selectAll = menu.addAction(tr("Select &All"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    // exec blocks until the menu closes and returns null when the menu is dismissed; null matches
    // no action.
    QAction* chosen = menu.exec(event->globalPos());
    for (std::size_t choice = 0; choice < sizes.size(); ++choice) {
        if (chosen == sizes[choice]) {
            ChooseFontSize(static_cast<int>(choice));
        }
    }
    if (chosen == copy) {
        CopySelection();
    } else if (chosen == selectAll) {
        SelectAll();
    }
}
