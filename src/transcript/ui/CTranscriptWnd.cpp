/*
 * Hosts the transcript preview: a caption and a text window laid out over the pane, with the
 * pane's line maps in an LTransAppender and the exhibit segment map that the text window reads.
 * Lines reach the store either by appending here or through AttachFilledText. SetView then
 * repaints and measures them for the chosen view. Importer line ordinals from callers pass through
 * MapLine before they reach the store or the text window. CSegmentPane lets the segment code map
 * lines, read text and redraw through the pane. Every changing call first checks that it runs on
 * the pane's own thread.
 */
#include "transcript/ui/CTranscriptWnd.h"

#include "control/AppLog.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "exhibits/CExhibit.h"
#include "exhibits/ISegmentPane.h"
#include "exhibits/SegmentsFromHit.h"
#include "transcript/LTrans.h"
#include "transcript/ui/CLTextWndImpl.h"

#include <QLabel>
#include <QThread>

#include <algorithm>

namespace {

// Accepts the space and the characters tab through carriage return, the set that isspace accepts
// in the C locale.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

// The pane as the segment code sees it: an ordinal outside the map has no pane line (the viewer's own
// MapLine answers line 0 for it).
class CTranscriptWnd::CSegmentPane : public ISegmentPane {
public:
    explicit CSegmentPane(CTranscriptWnd& pane) : m_pane(pane) {}
    int MapLine(int importerLine) override { return m_pane.m_lines.MapLine(importerLine); }
    bool GetPaneLineText(int paneLine, std::string& text) override
    {
        return m_pane.ReadPaneLine(paneLine, text, LTransText::kMaxLineLength);
    }
    void RedrawPaneLine(int paneLine) override { m_pane.RedrawPaneLine(paneLine); }

private:
    CTranscriptWnd& m_pane;
};

// The segment map gets the adapter at once, so hits can map and redraw lines through the pane from
// the start.
CTranscriptWnd::CTranscriptWnd(IEXEApp* app, QWidget* parent)
    : QWidget(parent), m_segments(app), m_pSegmentPane(std::make_unique<CSegmentPane>(*this)), m_pApp(app)
{
    m_segments.SetPane(m_pSegmentPane.get());
    setAccessibleName(tr("Transcript pane"));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

CTranscriptWnd::~CTranscriptWnd()
{
    Log("destruct CTranscriptWnd starting");
    if (m_pApp != nullptr) {
        m_pApp->RegisterTranscriptViewer(nullptr);
    }
}

void CTranscriptWnd::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "CTranscriptWnd", format, args);
    va_end(args);
}

bool CTranscriptWnd::OnOwnThread(const char* operation)
{
    // QObject::thread() is the thread that owns the pane, normally the one that created it.
    if (QThread::currentThread() == thread()) {
        return true;
    }
    // The exchange makes only the first refused call log, even when several threads are refused at
    // once.
    if (!m_bWarnedThread.exchange(true)) {
        Log("Refusing %s from outside the user-interface thread", operation);
    }
    return false;
}

bool CTranscriptWnd::Clear()
{
    if (!OnOwnThread("Clear")) {
        return false;
    }
    Log("About to clear existing text from transcript window");
    // The text window is pointed at the store again and its highlighted word is forgotten, so
    // nothing refers to the cleared lines.
    m_lines.ClearLines();
    if (m_pTextWnd != nullptr) {
        m_pTextWnd->SetText(m_pText);
        m_pTextWnd->SetHighlightedWord(-1, 0, 0);
    }
    m_iMarkedLine = -1;
    m_bRefreshed = false;
    // The refreshed flag is dropped before SetView so that it repaints every line. It is dropped
    // again afterwards, so the first SetView after the new lines are appended repaints them too.
    AppendPageBreak("", 0);
    SetView(true);
    m_bRefreshed = false;
    Log("Cleared existing text from transcript window");
    return true;
}

bool CTranscriptWnd::AppendLine(const char* number, const char* text)
{
    // The thread check runs first, so an off-thread call never touches the maps; the appender's
    // negative result counts as failure.
    return OnOwnThread("AppendLine") && m_lines.AppendLine(number, text) >= 0;
}

bool CTranscriptWnd::AppendPageBreak(const char* label, int)
{
    return OnOwnThread("AppendPageBreak") && m_lines.AppendPageBreak(label) >= 0;
}

bool CTranscriptWnd::AppendHeaderFooter(const char*, const char* text)
{
    return OnOwnThread("AppendHeaderFooter") && m_lines.AppendHeaderFooter(text) >= 0;
}

bool CTranscriptWnd::SetView(bool verbatixView)
{
    if (!OnOwnThread("SetView") || m_pText == nullptr) {
        return false;
    }
    // True selects the Verbatix view, in which header and footer lines are hidden. Without a text
    // window, only the choice is kept.
    m_bImporterView = !verbatixView;
    if (m_pTextWnd == nullptr) {
        return true;
    }
    if (!m_bRefreshed) {
        m_pTextWnd->RepaintLines(0, m_lines.LastAppendedLine() + 1);
        m_pTextWnd->RecomputeScrollBars();
        m_bRefreshed = true;
    }
    m_pTextWnd->ResetExtent();
    m_pTextWnd->SetShowHeaderFooter(m_bImporterView);
    int longest = MeasureShownLines();
    if (m_bImporterView) {
        Log("In Importer view - longest line is %d", longest);
    } else {
        Log("In Verbatix view - longest line is %d", longest);
    }
    // The scroll bars are recomputed after measuring, so the horizontal range covers the longest
    // shown line.
    m_pTextWnd->RecomputeScrollBars();
    m_iLinesPerPage = m_pTextWnd->VisibleLineCount();
    return true;
}

// The longest line the view shows; the text window's document widens to hold it.
int CTranscriptWnd::MeasureShownLines()
{
    int longest = 0;
    for (int line = 0; line < m_pText->GetLineCount(); ++line) {
        // In the Verbatix view, header and footer lines are hidden and do not widen the document.
        if (m_bImporterView || !(m_pText->GetLineFlags(line) & lfHeaderFooter)) {
            longest = std::max(longest, m_pTextWnd->MeasureLine(line));
        }
    }
    return longest;
}

bool CTranscriptWnd::ScrollToLine(int line)
{
    if (!OnOwnThread("ScrollToLine") || m_pTextWnd == nullptr) {
        return false;
    }
    // Near the start the centred top would lie before the first line; the first line is the top then.
    m_pTextWnd->SetTopLine(MapLine(std::max(line - m_iLinesPerPage / 2, 0)));
    return true;
}

bool CTranscriptWnd::SetFontSize(int size)
{
    if (!OnOwnThread("SetFontSize")) {
        return false;
    }
    Log("Set the font to %d points", size);
    CRegistry* registry = m_pApp != nullptr ? m_pApp->GetRegistry() : nullptr;
    if (registry != nullptr) {
        // The choice is stored even without a text window, so CreatePreview can read it later.
        registry->WriteDword("FontSize", size);
    }
    if (m_pTextWnd != nullptr) {
        m_pTextWnd->SetFontSizeChoice(size);
        // Re-measures with the new font; this also switches the pane to the Verbatix view.
        SetView(true);
    }
    return true;
}

bool CTranscriptWnd::UnmarkLine()
{
    if (!OnOwnThread("UnmarkLine")) {
        return false;
    }
    if (m_iMarkedLine >= 0 && m_pText != nullptr) {
        // The stored mark is a pane line, so it needs no mapping here.
        m_pText->ChangeLineFlags(m_iMarkedLine, 0, lfMarked);
        RedrawPaneLine(m_iMarkedLine);
    }
    m_iMarkedLine = -1;
    return true;
}

// One line is marked at a time: marking a line takes the mark from the line marked before.
bool CTranscriptWnd::MarkLine(int line, bool mark)
{
    if (!OnOwnThread("MarkLine") || m_pText == nullptr) {
        return false;
    }
    // The pane scrolls even when mark is false; that case neither marks nor unmarks.
    ScrollToLine(line);
    if (mark) {
        UnmarkLine();
        int paneLine = MapLine(line);
        m_pText->ChangeLineFlags(paneLine, lfMarked, 0);
        RedrawPaneLine(paneLine);
        m_iMarkedLine = paneLine;
    }
    return true;
}

bool CTranscriptWnd::HighlightWord(int line, int startColumn, int endColumn, bool apply)
{
    if (!OnOwnThread("HighlightWord") || m_pTextWnd == nullptr) {
        return false;
    }
    ScrollToLine(line);
    // Also scrolls sideways to bring the word's start column and the five columns after it into
    // view. Apply false only scrolls.
    m_pTextWnd->EnsureColumnsVisible(startColumn, startColumn + 5);
    if (apply) {
        int paneLine = MapLine(line);
        Log("Apply highlight to line %d", paneLine);
        m_pTextWnd->SetHighlightedWord(paneLine, startColumn, endColumn);
        RedrawPaneLine(paneLine);
    }
    return true;
}

bool CTranscriptWnd::NoOperation(int)
{
    return false;
}

bool CTranscriptWnd::HighlightExhibit(CExhibit* exhibit)
{
    Log("Highlight exhibits");
    if (!OnOwnThread("HighlightExhibit") || m_pText == nullptr || m_pTextWnd == nullptr ||
        exhibit == nullptr) {
        return false;
    }
    // Each hit becomes segments through the adapter, which maps its line and reads its text for
    // the segment code.
    for (const CExhibitHit& hit : exhibit->GetHits()) {
        SegmentsFromHit(hit, exhibit->GetId(), *m_pSegmentPane, m_segments);
    }
    return true;
}

bool CTranscriptWnd::ResetExhibits()
{
    Log("Clear segment map");
    if (!OnOwnThread("ResetExhibits")) {
        return false;
    }
    m_segments.Clear();
    if (m_pTextWnd != nullptr) {
        // The whole viewport is repainted, since hyperlinks may have been on any line.
        m_pTextWnd->viewport()->update();
    }
    return true;
}

int CTranscriptWnd::MapLine(int importerLine)
{
    int paneLine = m_lines.MapLine(importerLine);
    if (paneLine < 0) {
        Log("Can't map line number %d", importerLine);
        return 0;
    }
    return paneLine;
}

int CTranscriptWnd::ReverseMapLine(int paneLine)
{
    int importerLine = m_lines.ReverseMapLine(paneLine);
    if (importerLine < 0) {
        Log("Can't reverse map line number %d", paneLine);
        return 0;
    }
    return importerLine;
}

int CTranscriptWnd::CountNonSpace(int paneLine, int count)
{
    std::string text;
    // Reads at most count bytes, treating a negative count as 0. With the text "  ab c" and a
    // count of 4, only "  ab" is read, giving 2.
    if (!ReadPaneLine(paneLine, text, static_cast<std::size_t>(std::max(count, 0)))) {
        return 0;
    }
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsSpace(c); }));
}

bool CTranscriptWnd::CreatePreview()
{
    if (!OnOwnThread("CreatePreview")) {
        return false;
    }
    // Any earlier text window is replaced. The caption is made only once.
    delete m_pTextWnd;
    if (m_pCaption == nullptr) {
        m_pCaption = new QLabel(tr("Transcript preview:"), this);
        QFont font = m_pCaption->font();
        font.setPixelSize(kCaptionHeight);
        font.setWeight(QFont::Normal);
        m_pCaption->setFont(font);
        m_pCaption->setAccessibleName(tr("Transcript preview"));
    }
    m_pTextWnd = new CLTextWndImpl(m_pApp, &m_segments, this);
    m_pTextWnd->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The window is initialised before it gets the store and before the saved font choice is
    // applied.
    m_pTextWnd->OnInitialUpdate();
    m_pTextWnd->SetText(m_pText);
    CRegistry* registry = m_pApp != nullptr ? m_pApp->GetRegistry() : nullptr;
    int size = -1;
    if (registry != nullptr) {
        // -1 stands for no saved choice. A saved one goes through SetFontSize, which writes it
        // back and sets the Verbatix view.
        registry->ReadDword("FontSize", size, -1);
    }
    if (size != -1) {
        SetFontSize(size);
    }
    LayOut();
    m_pCaption->show();
    m_pTextWnd->show();
    return true;
}

bool CTranscriptWnd::SetText(LTrans* textStore)
{
    if (!OnOwnThread("SetText")) {
        return false;
    }
    // Null detaches the store. The maps and the text window follow the same store, and the marked
    // line is forgotten.
    m_pText = textStore != nullptr ? &textStore->GetText() : nullptr;
    m_lines.SetText(m_pText);
    m_iMarkedLine = -1;
    if (m_pTextWnd != nullptr) {
        m_pTextWnd->SetText(m_pText);
        m_pTextWnd->SetHighlightedWord(-1, 0, 0);
    }
    return true;
}

bool CTranscriptWnd::AttachFilledText(LTrans* trans, LTransAppender filled)
{
    // The appender must have filled this very transcript's store. Otherwise the maps would
    // describe other lines.
    if (!OnOwnThread("AttachFilledText") || trans == nullptr || filled.GetText() != &trans->GetText()) {
        return false;
    }
    SetText(trans);
    // Assigned after SetText, so the maps built on the worker thread replace the ones SetText
    // reset. The next SetView then repaints every line.
    m_lines = std::move(filled);
    m_bRefreshed = false;
    return true;
}

bool CTranscriptWnd::GetMappedLineText(int line, std::string& text)
{
    if (m_pText == nullptr) {
        return false;
    }
    // Returns true whenever a store is attached; an unreadable line just leaves the text empty.
    ReadPaneLine(MapLine(line), text, kLineTextLimit);
    return true;
}

bool CTranscriptWnd::ReadPaneLine(int paneLine, std::string& text, std::size_t limit) const
{
    // Clearing first means a failed read leaves an empty string. At most limit bytes are copied,
    // and no terminator is needed.
    text.clear();
    const char* bytes = m_pText != nullptr ? m_pText->LineTextPointer(paneLine) : nullptr;
    if (bytes == nullptr) {
        return false;
    }
    text.assign(bytes, std::min(static_cast<std::size_t>(m_pText->GetLineLength(paneLine)), limit));
    return true;
}

void CTranscriptWnd::RedrawPaneLine(int paneLine)
{
    if (m_pTextWnd != nullptr) {
        // Only marks the line for repainting; drawing happens on the next paint.
        m_pTextWnd->InvalidateLine(paneLine);
    }
}

std::size_t CTranscriptWnd::AllocatedBytes() const
{
    return m_lines.AllocatedBytes() + (m_pTextWnd != nullptr ? m_pTextWnd->LayoutBytes() : 0);
}

void CTranscriptWnd::LayOut()
{
    if (m_pCaption != nullptr) {
        // In a 400 by 300 pane, the caption takes (4, 4, 392, 15) and the text window takes (0,
        // 23, 400, 277). The text window's height stays at 0 when the pane is shorter than 23.
        m_pCaption->setGeometry(kCaptionInset, kCaptionInset, width() - 2 * kCaptionInset, kCaptionHeight);
    }
    if (m_pTextWnd != nullptr) {
        m_pTextWnd->setGeometry(0, kTextTop, width(), std::max(height() - kTextTop, 0));
        // Lines per page follow the window's height, so later scrolls stay centred.
        m_iLinesPerPage = m_pTextWnd->VisibleLineCount();
    }
}

void CTranscriptWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}
