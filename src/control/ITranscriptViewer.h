#pragma once

class LTrans;
class CExhibit;

// The transcript pane as the rest of the program sees it, handed out by IEXEApp::GetTranscriptViewer
// (null in programs without a pane). Line arguments are importer line ordinals unless stated; results
// are true for success.
class ITranscriptViewer {
public:
    virtual ~ITranscriptViewer() = default;

    virtual bool Clear() = 0;
    virtual bool AppendLine(const char* number, const char* text) = 0;
    virtual bool AppendPageBreak(const char* label, int line) = 0;
    virtual bool AppendHeaderFooter(const char* number, const char* text) = 0;
    virtual bool SetView(bool verbatixView) = 0;
    virtual bool ScrollToLine(int line) = 0;
    virtual bool SetFontSize(int size) = 0;
    virtual bool UnmarkLine() = 0;
    virtual bool MarkLine(int line, bool mark) = 0;
    virtual bool HighlightWord(int line, int startColumn, int endColumn, bool apply) = 0;
    virtual bool NoOperation(int argument) = 0;
    virtual bool HighlightExhibit(CExhibit* exhibit) = 0;
    virtual bool ResetExhibits() = 0;
    virtual int MapLine(int importerLine) = 0;
    virtual int ReverseMapLine(int paneLine) = 0;
    virtual int CountNonSpace(int paneLine, int count) = 0;
    virtual bool CreatePreview() = 0;
    virtual bool SetText(LTrans* textStore) = 0;
};
