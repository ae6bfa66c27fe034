#pragma once

#include "exhibits/CTranscriptLineSegment.h"

#include <QColor>
#include <QRawFont>

#include <cstdint>
#include <string_view>
#include <vector>

class IEXEApp;
class QPainter;

// Draws one line of the transcript text window: its background, the text in black, exhibit hyperlinks in
// blue and underlined, and the highlighted word in white on black. Every character sits on a grid of
// whole-pixel columns, so that columns of the store, hyperlinks and hit tests always line up.
class CTranscriptLinePainter {
public:
    static constexpr int kSegmentColumnLimit = 256;
    static const QColor kLinkColour;
    static const QColor kMarkedBackground;
    static const QColor kHeaderFooterBackground;

    // A stretch of columns [start, end) drawn as plain text or as a hyperlink.
    struct SRun {
        int iStart = 0;
        int iEnd = 0;
        bool bLink = false;
        bool operator==(const SRun&) const = default;
    };

    struct SLine {
        int iLine = 0;
        std::string_view text;
        std::uint16_t wFlags = 0;
        std::vector<CTranscriptLineSegment> segments;
        int iHighlightStart = -1;  // -1: no highlighted word on this line
        int iHighlightEnd = -1;
    };

    explicit CTranscriptLinePainter(IEXEApp* app) : m_pApp(app) {}

    void SetFont(const QRawFont& font, int charWidth, int lineHeight);
    // Draws with the origin at the start of the line's band; returns the width of the line's text.
    int Draw(QPainter& painter, const SLine& line) const;
    // The runs of a line of `length` columns with these segments, logging what cannot be drawn.
    std::vector<SRun> SplitIntoRuns(int line, int length,
                                    const std::vector<CTranscriptLineSegment>& segments) const;

private:
    void DrawColumns(QPainter& painter, const QString& text, int start, int end) const;
    void DrawHighlight(QPainter& painter, const SLine& line, const QString& text) const;
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    IEXEApp* m_pApp;
    QRawFont m_font;
    int m_iCharWidth = 8;
    int m_iLineHeight = 16;
};
