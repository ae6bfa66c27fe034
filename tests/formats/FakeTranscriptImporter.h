/*
 * Fakes the transcript importer so that code which only reads a transcript can be fed lines,
 * issues, annotations and header values straight from public fields. Each Begin method resets its
 * own cursor. The matching GetNext method then copies the next entry into the caller's buffers and
 * returns its kind, until it returns the matching FETCH_NO_MORE code; the three cursors move
 * independently. AddPage fills m_items one page at a time. Members outside the reading path return
 * fixed values and change nothing.
 */
#pragma once

#include "control/ITranscriptImporter.h"

#include <cstring>
#include <string>
#include <vector>

namespace kaptest {

// An importer whose reading operations answer from plain lists, for testing code that reads a transcript
// only through ITranscriptImporter. Lines marked bEmpty are skipped in blank-line mode 1 (the fake
// transcript has line numbers) and 2, as the real importer skips them.
class FakeTranscriptImporter : public ITranscriptImporter {
public:
    // One entry of the line walk. For a page break, szNumber holds the page number.
    struct SItem {
        int iKind = FETCH_LINE;  // FETCH_LINE, FETCH_PAGE_BREAK, FETCH_HEADER or FETCH_FOOTER
        std::string szText;
        std::string szNumber;
        std::string szTimeStamp;
        bool bEmpty = false;
    };
    struct SIssue {
        std::string szId;
        std::string szText;
        bool bActive = true;
    };

    // The walk's first node, which GetNextLine never returns, is not in m_items.
    std::vector<SItem> m_items;
    std::vector<SIssue> m_issues;
    std::vector<STranscriptAnnotation> m_annotations;
    // Returned by GetDateParts in the order year, month, day, hour, minute.
    int m_dateParts[5] = {2003, 4, 5, 6, 7};
    // The return value of GetDateParts; the outputs are filled whatever it is.
    int m_dateResult = 0;
    std::string m_date;  // what GetDate returns
    std::string m_name, m_caseName, m_casePath, m_guid, m_fingerprint, m_restartId, m_comment;
    int m_depoLines = 0;
    int m_pageLength = 0;
    // Any non-zero mode makes GetNextLine skip items marked bEmpty. Mode 0 returns them.
    int m_showBlankLines = 0;

    // Line numbers count every item already in m_items, page breaks included, modulo 25. For
    // example, a first page of 3 lines is numbered 1 to 3, its break takes slot 4, and the next
    // page starts at 5.
    void AddPage(const std::vector<std::string>& lines, const std::string& pageNumber)
    {
        for (const std::string& text : lines) {
            m_items.push_back({FETCH_LINE, text, std::to_string(m_items.size() % 25 + 1), "", false});
        }
        m_items.push_back({FETCH_PAGE_BREAK, "", pageNumber, "", false});
    }

    void SetShowBlankLines(int mode) override { m_showBlankLines = mode; }
    int GetShowBlankLines() override { return m_showBlankLines; }
    void BeginLines() override { m_lineCursor = 0; }
    // The last four pointer parameters are ignored and left unchanged.
    int GetNextLine(char* text, int textLength, char* number, int numberLength, char* timeStamp,
                    int timeStampLength, bool*, int*, int*, int*) override
    {
        // Skips marked-empty items only while a blank-line mode is set. Empty items at the end
        // make the call return FETCH_NO_MORE_LINES.
        while (m_lineCursor < m_items.size() && m_items[m_lineCursor].bEmpty && m_showBlankLines != 0) {
            ++m_lineCursor;
        }
        if (m_lineCursor >= m_items.size()) {
            return FETCH_NO_MORE_LINES;
        }
        const SItem& item = m_items[m_lineCursor++];
        // A page break gives empty text and its page number. Only a plain line passes on its time
        // stamp; headers and footers give an empty one.
        Copy(text, textLength, item.iKind == FETCH_PAGE_BREAK ? "" : item.szText);
        Copy(number, numberLength, item.szNumber);
        Copy(timeStamp, timeStampLength, item.iKind == FETCH_LINE ? item.szTimeStamp : "");
        return item.iKind;
    }
    void BeginIssues() override { m_issueCursor = 0; }
    // Returns 0 for each issue found. The active pointer is written without a check, so it must
    // not be null.
    int GetNextIssue(char* id, int idLength, char* text, int textLength, bool* active) override
    {
        if (m_issueCursor >= m_issues.size()) {
            return FETCH_NO_MORE_ISSUES;
        }
        const SIssue& issue = m_issues[m_issueCursor++];
        Copy(id, idLength, issue.szId);
        Copy(text, textLength, issue.szText);
        *active = issue.bActive;
        return 0;
    }
    void BeginAnnotations() override { m_annotationCursor = 0; }
    int GetNextAnnotation(STranscriptAnnotation& annotation) override
    {
        if (m_annotationCursor >= m_annotations.size()) {
            return FETCH_NO_MORE_ANNOTATIONS;
        }
        // The annotation is copied whole into the caller's structure.
        annotation = m_annotations[m_annotationCursor++];
        return FETCH_ANNOTATION;
    }
    // All five outputs are written even when m_dateResult reports a failure.
    int GetDateParts(int* year, int* month, int* day, int* hour, int* minute) override
    {
        *year = m_dateParts[0];
        *month = m_dateParts[1];
        *day = m_dateParts[2];
        *hour = m_dateParts[3];
        *minute = m_dateParts[4];
        return m_dateResult;
    }
    int GetPageLength() const override { return m_pageLength; }
    std::string GetTranscriptName() override { return m_name; }
    std::string GetCaseName() override { return m_caseName; }
    std::string GetCasePath() override { return m_casePath; }
    std::string GetGUID() override { return m_guid; }
    std::string GetFingerprint() override { return m_fingerprint; }
    int GetDepoLineCount() override { return m_depoLines; }
    std::string GetRestartID() override { return m_restartId; }
    std::string GetComment() override { return m_comment; }

    // Not used by the code under test.
    void Release() override {}
    void ResetOptions() override {}
    int GetResultCode() const override { return 0; }
    const char* GetErrorText() const override { return ""; }
    int GetPageCount() const override { return 0; }
    int GetLineCount() const override { return 0; }
    int GetPageBreakSource() const override { return 0; }
    int GetVideoCount() const override { return 0; }
    void SetInheritLineNumbers(bool) override {}
    int AssessType(const char*) override { return 0; }
    const char* GetTypeName() const override { return ""; }
    void SetFirstPageNumber(int) override {}
    void SetNumberPagesAutomatically() override {}
    int GetFirstPageNumberText(char*, int) override { return 3; }
    bool GetEstimatePageLength() const override { return true; }
    void SetEstimatePageLength(bool) override {}
    void SetPageLength(int) override {}
    void SetPageBreakPattern(const char*, int) override {}
    int GetMaxHeaderLines() const override { return 0; }
    int GetMaxFooterLines() const override { return 0; }
    void LimitHeaderLines(int) override {}
    void LimitFooterLines(int) override {}
    void SetHeaderLines(int) override {}
    void SetFooterLines(int) override {}
    bool SetLookHarderForPageNumbers(bool) override { return false; }
    void SetCodePage(int) override {}
    int Import(const char*, const char*, const char*, const char*, CLocateVideoDlgIntf*,
               CProgressDlgIntf*) override
    {
        return 0;
    }
    int WriteDom(const char*, const char*) override { return 0; }
    int WriteBodyText(const char*) override { return 0; }
    void BeginVideos() override {}
    int GetNextVideo(char*, int, int*, int*, int*, int*) override { return FETCH_NO_MORE_VIDEOS; }
    void BeginExhibits() override {}
    int GetNextExhibit(char*, int, char*, int, char*, int) override { return FETCH_NO_MORE_EXHIBITS; }
    int AddExhibit(const char*, const std::vector<std::string>&) override { return 0; }
    void ClearExhibits() override {}
    void BeginPeople() override {}
    void BeginExhibitReferences(const char*) override {}
    int GetNextExhibitReference(char*, int, char*, int) override { return FETCH_NO_MORE_EXHIBIT_REFERENCES; }
    int GetNextPerson(char*, int, char*, int, char*, int) override { return FETCH_NO_MORE_PEOPLE; }
    int GetPageInfo(int, int*, char*, int) override { return 1; }
    int TransformXmlLegal(const char*, const char*, const char*) override { return 45; }
    int ParseVerbatixXml(const char*) override { return 13; }
    std::string GetDate() override { return m_date; }
    void SetDate(int, int, int, int, int) override {}
    void SetWrapLongLines(bool) override {}
    int GetFormFeedLineCount() const override { return 0; }
    // Accepts any length and echoes it back.
    int SetMaxLineLength(int length) override { return length; }
    int GetLineBufferLength() const override { return 128; }
    int GetFormFeedCount() const override { return 0; }
    int GetFormFeedLine(int) const override { return -1; }
    void SetTranscriptName(const char*) override {}
    void SetCaseName(const char*) override {}
    void SetCasePath(const char*) override {}
    bool SetAcceptAnyFirstLineNumber(bool) override { return false; }

private:
    // Copies at most length - 1 bytes and always adds the terminator. For example, length 4 and
    // "Hello" give "Hel". A null buffer or a non-positive length writes nothing.
    static void Copy(char* buffer, int length, const std::string& value)
    {
        if (!buffer || length <= 0) {
            return;
        }
        size_t count = std::min(value.size(), static_cast<size_t>(length - 1));
        std::memcpy(buffer, value.data(), count);
        buffer[count] = '\0';
    }

    // One cursor per walk, reset only by the matching Begin method.
    size_t m_lineCursor = 0;
    size_t m_issueCursor = 0;
    size_t m_annotationCursor = 0;
};

}  // namespace kaptest
