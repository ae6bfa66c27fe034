/*
 * Paints one transcript line into its band of the text window. Draw picks the background from the
 * line's flags and converts the bytes to display characters. It splits the columns into plain and
 * hyperlink runs by the line's segments, draws each run on the fixed column grid and underlines
 * the links. The highlighted word is painted last, over everything else. SetFont supplies the raw
 * font and cell size; until it gives a valid font, no characters are drawn, though backgrounds and
 * underlines still are.
 */
#include "transcript/ui/CTranscriptLinePainter.h"

#include "control/AppLog.h"
#include "transcript/LTransText.h"
#include "transcript/ui/Cp1252Text.h"
#include "transcript/ui/LTextWnd.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <string>

const QColor CTranscriptLinePainter::kLinkColour(0, 0, 255);
const QColor CTranscriptLinePainter::kMarkedBackground(221, 221, 221);
const QColor CTranscriptLinePainter::kHeaderFooterBackground(221, 221, 187);

void CTranscriptLinePainter::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "CLTextWndImpl", format, args);
    va_end(args);
}

void CTranscriptLinePainter::SetFont(const QRawFont& font, int charWidth, int lineHeight)
{
    m_font = font;
    m_iCharWidth = charWidth;
    m_iLineHeight = lineHeight;
}

// Segments must come in column order without overlap. One starting before the current column is
// skipped, and one with a column outside 0..256 ends the scan, leaving the rest plain. With 20
// columns and segments [5,9) and [12,15), the runs are 0-5 plain, 5-9 link, 9-12 plain, 12-15 link
// and 15-20 plain.
std::vector<CTranscriptLinePainter::SRun> CTranscriptLinePainter::SplitIntoRuns(
    int line, int length, const std::vector<CTranscriptLineSegment>& segments) const
{
    std::vector<SRun> runs;
    int column = 0;
    for (const CTranscriptLineSegment& segment : segments) {
        int start = segment.GetStart();
        int end = segment.GetEnd();
        if (start < 0 || start > kSegmentColumnLimit || end < 0 || end > kSegmentColumnLimit) {
            Log("Warning: DrawLineText (%d) can't cope with start position %d (0x%x) or end position %d (0x%x)",
                line, start, start, end, end);
            break;
        }
        if (start < column) {
            Log("Warning: Can't draw hyperlink starting at column %d because I am already at column %d",
                start, column);
            continue;
        }
        Log("DrawLineText(line %d) draw normal text from col %d to col %d", line, column, start);
        runs.push_back({column, start, false});
        Log("DrawLineText(line %d) draw underlined text from col %d to col %d", line, start, end);
        runs.push_back({start, end, true});
        column = end;
    }
    // The max stops the tail running backwards when a segment ends past the text; the clamp below
    // then cuts a segment [8,14) on a 10-column line to a link over 8-10.
    runs.push_back({column, std::max(length, column), false});
    // Nothing is drawn past the end of the text.
    for (SRun& run : runs) {
        run.iStart = std::min(run.iStart, length);
        run.iEnd = std::min(run.iEnd, length);
    }
    // Empty plain runs, such as 0-0 before a segment at column 0, are dropped; empty link runs
    // stay, and Draw skips their underline.
    std::erase_if(runs, [](const SRun& run) { return run.iEnd <= run.iStart && !run.bLink; });
    return runs;
}

int CTranscriptLinePainter::Draw(QPainter& painter, const SLine& line) const
{
    QColor background = Qt::white;
    if (line.wFlags & lfMarked) {
        background = kMarkedBackground;
    } else if (line.wFlags & lfHeaderFooter) {
        background = kHeaderFooterBackground;
    }
    // A marked line keeps its mark colour even when it is also a header or footer.
    painter.fillRect(painter.clipBoundingRect(), background);

    QString text = Cp1252ToDisplay(line.text);
    int length = static_cast<int>(text.size());
    for (const SRun& run : SplitIntoRuns(line.iLine, length, line.segments)) {
        painter.setPen(run.bLink ? kLinkColour : QColor(Qt::black));
        DrawColumns(painter, text, run.iStart, run.iEnd);
        if (run.bLink && run.iEnd > run.iStart) {
            // The underline lies on the band's bottom pixel row and stops one pixel short of the
            // next column.
            int y = m_iLineHeight - 1;
            painter.drawLine(LTextWnd::kTextIndent + run.iStart * m_iCharWidth, y,
                             LTextWnd::kTextIndent + run.iEnd * m_iCharWidth - 1, y);
        }
    }
    DrawHighlight(painter, line, text);
    return length * m_iCharWidth;
}

void CTranscriptLinePainter::DrawColumns(QPainter& painter, const QString& text, int start, int end) const
{
    if (end <= start || !m_font.isValid()) {
        return;
    }
    QList<quint32> glyphs = m_font.glyphIndexesForString(text.mid(start, end - start));
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Each glyph is placed at a whole multiple of the column width, whatever its own advance,
        // so column n starts at kTextIndent + n * charWidth.
        positions.append(QPointF(static_cast<qreal>(i * m_iCharWidth), 0));
    }
    QGlyphRun run;
    run.setRawFont(m_font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // Centres ascent plus descent in the band: a 16-pixel band with ascent 11 and descent 3 puts
    // the baseline at 1 + 11 = 12.
    qreal baseline = (m_iLineHeight - m_font.ascent() - m_font.descent()) / 2 + m_font.ascent();
    painter.drawGlyphRun(QPointF(LTextWnd::kTextIndent + start * m_iCharWidth, baseline), run);
}

void CTranscriptLinePainter::DrawHighlight(QPainter& painter, const SLine& line, const QString& text) const
{
    // A word from column 3 to 50 on a 10-column line is highlighted over columns 3 to 9; a
    // negative start means no word.
    int start = std::clamp(line.iHighlightStart, 0, static_cast<int>(text.size()));
    int end = std::clamp(line.iHighlightEnd, start, static_cast<int>(text.size()));
    if (line.iHighlightStart < 0 || end <= start) {
        return;
    }
    Log("I am highlighting word '%s' in line '%s'", std::string(line.text.substr(start, end - start)).c_str(),
        std::string(line.text).c_str());
    painter.fillRect(
        QRect(LTextWnd::kTextIndent + start * m_iCharWidth, 0, (end - start) * m_iCharWidth, m_iLineHeight),
        Qt::black);
    painter.setPen(Qt::white);
    DrawColumns(painter, text, start, end);
}
