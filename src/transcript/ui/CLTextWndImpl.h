#pragma once

#include "transcript/ui/CTranscriptLinePainter.h"
#include "transcript/ui/LTextWnd.h"

#include <QFont>

class CTranscriptLineToSegmentMap;
class IEXEApp;

// The transcript's text window: the fixed-pitch fonts in three sizes, header and footer lines hidden or shown
// on their own background, exhibit hyperlinks from the pane's segment map with the hand cursor over them and
// a click that opens the exhibit, the highlighted word, and the font-size context menu.
class CLTextWndImpl : public LTextWnd {
    Q_OBJECT
public:
    static constexpr int kSmallFont = 0;
    static constexpr int kMediumFont = 1;
    static constexpr int kLargeFont = 2;

    // Neither is owned; the segment map belongs to the pane and outlives the window.
    CLTextWndImpl(IEXEApp* app, CTranscriptLineToSegmentMap* segments, QWidget* parent = nullptr);
    ~CLTextWndImpl() override;

    void OnInitialUpdate() override;
    int GetLineHeight(int line) const override;
    int DrawLineText(QPainter& painter, int line) override;
    void DrawLineNumber(QPainter& painter, int line) override;
    bool IsFirstLineOfPage(int line) const override;
    void OnLButtonUp(const QPoint& point) override;
    void OnSetCursor(const QPoint& point) override;

    void SetShowHeaderFooter(bool show);
    bool IsShowingHeaderFooter() const { return m_bShowHeaderFooter; }
    // Draws columns start..end-1 of the line in inverse colours; line -1 forgets the word.
    void SetHighlightedWord(int line, int start, int end);
    int GetHighlightedLine() const { return m_iHighlightLine; }
    // 0 small (8 points), 2 large (14 points), anything else medium (11 points).
    void SetFontSizeChoice(int choice);
    int GetFontSizeChoice() const { return m_iFontChoice; }
    int GetFontTenths() const { return m_iFontTenths; }
    const QFont& GetTextFont() const { return m_textFont; }
    // The exhibit whose hyperlink lies under a point of the viewport, or -1.
    int ExhibitAt(const QPoint& point) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int ExhibitAtPosition(const SPosition& position) const;
    void ChooseFontSize(int choice);
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    IEXEApp* m_pApp;
    CTranscriptLineToSegmentMap* m_pSegments;
    CTranscriptLinePainter m_painter;
    bool m_bShowHeaderFooter = false;
    int m_iHighlightLine = -1;
    int m_iHighlightStart = 0;
    int m_iHighlightEnd = 0;
    int m_iFontChoice = kMediumFont;
    int m_iFontTenths = 110;
    QFont m_textFont;
    QFont m_marginFont;
    int m_iPressedExhibit = -1;
};
