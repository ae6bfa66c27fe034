#pragma once

#include "control/ITranscriptViewer.h"
#include "exhibits/CTranscriptLineToSegmentMap.h"
#include "formats/ITranscriptReader.h"
#include "transcript/LTransAppender.h"

#include <QWidget>

#include <atomic>
#include <memory>

class CLTextWndImpl;
class IEXEApp;
class LTransText;
class QLabel;

// The right-hand pane of the workspace: the caption "Transcript preview:" above the text window. It keeps the
// maps between importer line ordinals and its own lines, turns exhibit hits into hyperlinks, and switches
// between the Verbatix view (header and footer lines hidden) and the Importer view (all lines).
//
// Every operation runs on the user-interface thread; one that changes the pane refuses (false) any other
// thread, logging it once. A transcript is loaded either by appending to the pane
// line by line, or by filling a store with an LTransAppender on a worker thread and handing both to
// AttachFilledText on the user-interface thread. The pane reads the attached store whenever it paints, so a
// transcript object is deleted only after another store (or none) has been attached.
class CTranscriptWnd : public QWidget, public ITranscriptViewer, public ITranscriptReader {
    Q_OBJECT
public:
    static constexpr int kLineTextLimit = 511;
    static constexpr int kCaptionHeight = 15;
    static constexpr int kCaptionInset = 4;
    static constexpr int kTextTop = 23;

    explicit CTranscriptWnd(IEXEApp* app, QWidget* parent = nullptr);
    ~CTranscriptWnd() override;

    // ITranscriptViewer
    bool Clear() override;
    bool AppendLine(const char* number, const char* text) override;
    bool AppendPageBreak(const char* label, int line) override;
    bool AppendHeaderFooter(const char* number, const char* text) override;
    bool SetView(bool verbatixView) override;
    bool ScrollToLine(int line) override;
    bool SetFontSize(int size) override;
    bool UnmarkLine() override;
    bool MarkLine(int line, bool mark) override;
    bool HighlightWord(int line, int startColumn, int endColumn, bool apply) override;
    bool NoOperation(int argument) override;
    bool HighlightExhibit(CExhibit* exhibit) override;
    bool ResetExhibits() override;
    int MapLine(int importerLine) override;
    int ReverseMapLine(int paneLine) override;
    int CountNonSpace(int paneLine, int count) override;
    bool CreatePreview() override;
    bool SetText(LTrans* textStore) override;

    // ITranscriptReader: only the line-text query is answered.
    int GetTranscriptLineCount() override { return -1; }
    bool Restart(int) override { return true; }
    bool ReadNextLine(std::string&) override { return false; }
    bool ReadNextItem(int&, std::string&, std::string&, int&) override { return false; }
    bool GetMappedLineText(int line, std::string& text) override;
    bool ReadVideoStatistics(std::vector<SPageStat>&, std::vector<SLineStat>&, CVideoCollection&) override
    {
        return false;
    }

    // Attaches a transcript whose store `filled` has filled (on any thread), with its line maps, as if its
    // lines had been appended here. False when the appender did not fill this transcript's store.
    bool AttachFilledText(LTrans* trans, LTransAppender filled);

    CLTextWndImpl* GetTextWindow() const { return m_pTextWnd; }
    LTransText* GetTextStore() const { return m_pText; }
    CTranscriptLineToSegmentMap& GetSegmentMap() { return m_segments; }
    bool IsImporterView() const { return m_bImporterView; }
    int GetMarkedLine() const { return m_iMarkedLine; }
    int GetLinesPerPage() const { return m_iLinesPerPage; }
    // The text window's and the maps' memory, without the store.
    std::size_t AllocatedBytes() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class CSegmentPane;

    bool OnOwnThread(const char* operation);
    int MeasureShownLines();
    bool ReadPaneLine(int paneLine, std::string& text, std::size_t limit) const;
    void RedrawPaneLine(int paneLine);
    void LayOut();
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    LTransAppender m_lines;
    CTranscriptLineToSegmentMap m_segments;
    std::unique_ptr<CSegmentPane> m_pSegmentPane;
    QLabel* m_pCaption = nullptr;
    CLTextWndImpl* m_pTextWnd = nullptr;
    LTransText* m_pText = nullptr;
    bool m_bRefreshed = false;
    int m_iLinesPerPage = 0;
    int m_iMarkedLine = -1;
    bool m_bImporterView = false;
    std::atomic<bool> m_bWarnedThread{false};
    IEXEApp* m_pApp;
};
