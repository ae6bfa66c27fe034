/*
 * Declares the transcript importer behind ITranscriptImporter. Import resets the state, reads the
 * input file into the transcript DOM and runs the import stages, keeping results in m_state and
 * progress in m_log. Afterwards the writers, the date, name and identifier accessors, and the
 * Begin/GetNext pairs read from that DOM. Each reading cursor is a CDomCursor owned here;
 * DestroyCursors drops them together with the page and reference indexes before Import or
 * ParseVerbatixXml rebuild the DOM, because they hold element pointers into it. Exhibits that are
 * cleared while the text still refers to them are kept as unclaimed until an added exhibit takes
 * over their references.
 */
#pragma once

#include "control/ITranscriptImporter.h"
#include "importer/CDomCursor.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/CXercesSession.h"
#include "importer/SImportState.h"

#include <memory>
#include <unordered_map>

// The transcript importer ("Parser 2.1"): reads a transcript file of any supported type into the
// transcript DOM, rebuilds its structure stage by stage, and answers the reading operations over it.
class CImporter : public ITranscriptImporter {
public:
    CImporter();
    ~CImporter() override;
    CImporter(const CImporter&) = delete;
    CImporter& operator=(const CImporter&) = delete;

    // Options and results
    void Release() override;
    void ResetOptions() override;
    int GetResultCode() const override { return m_state.iResultCode; }
    const char* GetErrorText() const override { return m_state.szErrorText.c_str(); }
    int GetPageCount() const override { return m_state.iPageCount; }
    int GetLineCount() const override { return m_state.iLineCount; }
    int GetPageBreakSource() const override { return m_state.iPageBreakSource; }
    int GetVideoCount() const override { return m_state.iVideoCount; }
    void SetInheritLineNumbers(bool inherit) override { m_state.options.bInheritLineNumbers = inherit; }
    void SetShowBlankLines(int mode) override;
    int GetShowBlankLines() override;
    int AssessType(const char* path) override;
    const char* GetTypeName() const override;
    void SetFirstPageNumber(int number) override;
    void SetNumberPagesAutomatically() override;
    int GetFirstPageNumberText(char* buffer, int length) override;
    bool GetEstimatePageLength() const override { return m_state.options.bEstimatePageLength; }
    void SetEstimatePageLength(bool estimate) override { m_state.options.bEstimatePageLength = estimate; }
    int GetPageLength() const override;
    void SetPageLength(int lines) override { m_state.options.iPageLength = lines; }
    void SetPageBreakPattern(const char* pattern, int offset) override;
    int GetMaxHeaderLines() const override { return m_state.options.iMaxHeaderLines; }
    int GetMaxFooterLines() const override { return m_state.options.iMaxFooterLines; }
    void LimitHeaderLines(int lines) override;
    void LimitFooterLines(int lines) override;
    void SetHeaderLines(int lines) override;
    void SetFooterLines(int lines) override;
    bool SetLookHarderForPageNumbers(bool lookHarder) override;
    void SetCodePage(int codePage) override { m_state.options.iCodePage = codePage; }
    void SetWrapLongLines(bool wrap) override { m_state.options.bWrapLongLines = wrap; }
    int GetFormFeedLineCount() const override { return m_state.iTruncatedLineCount; }
    int SetMaxLineLength(int length) override;
    int GetLineBufferLength() const override { return m_state.options.LineBufferLength(); }
    int GetFormFeedCount() const override { return m_state.iOverLongLineCount; }
    int GetFormFeedLine(int index) const override;
    bool SetAcceptAnyFirstLineNumber(bool accept) override;
    // These are the line-number and timestamp columns found by the last import.
    STextColumns GetTextColumns() const override
    {
        return {m_state.bHasLineNumbers, m_state.iLineNumberColumn, m_state.iTimestampColumn,
                m_state.iTimestampWidth};
    }
    STextSource GetTextSource() const override;

    // The import
    int Import(const char* inputPath, const char* domOutputPath, const char* logPath,
               const char* supportDirectory, CLocateVideoDlgIntf* videoLocator,
               CProgressDlgIntf* progress) override;
    // The writers return 0 on success; on failure they store a result code and error text and
    // return that code.
    int WriteDom(const char* path, const char* schemaName) override;
    int WriteBodyText(const char* path) override;
    int WriteImportedText(const char* path) override;

    // Reading operations
    void BeginVideos() override;
    int GetNextVideo(char* fileName, int fileNameLength, int* startMs, int* durationMs, int* startLine,
                     int* endLine) override;
    void BeginExhibits() override;
    int GetNextExhibit(char* refId, int refIdLength, char* name, int nameLength, char* fileName,
                       int fileNameLength) override;
    int AddExhibit(const char* filePath, const std::vector<std::string>& names) override;
    void ClearExhibits() override;
    void BeginPeople() override;
    void BeginExhibitReferences(const char* exhibitId) override;
    int GetNextExhibitReference(char* description, int descriptionLength, char* pageNumber,
                                int pageNumberLength) override;
    int GetNextPerson(char* id, int idLength, char* name, int nameLength, char* status,
                      int statusLength) override;
    int GetLineOfLastPerson() const override { return m_iLastPersonLine; }
    int GetLineOfLastExhibitReference() const override { return m_iLastReferenceLine; }
    void BeginLines() override;
    int GetNextLine(char* text, int textLength, char* number, int numberLength, char* timeStamp,
                    int timeStampLength, bool* fakeTime = nullptr, int* ms = nullptr,
                    int* confidence = nullptr, int* absoluteNumber = nullptr) override;
    int GetPageInfo(int page, int* lineCount, char* pageNumber, int pageNumberLength) override;
    void BeginAnnotations() override;
    int GetNextAnnotation(STranscriptAnnotation& annotation) override;
    void BeginIssues() override;
    int GetNextIssue(char* id, int idLength, char* text, int textLength, bool* active) override;

    int TransformXmlLegal(const char* inputPath, const char* stylesheetPath, const char* outputPath) override;
    int ParseVerbatixXml(const char* path) override;

    std::string GetDate() override;
    int GetDateParts(int* year, int* month, int* day, int* hour, int* minute) override;
    void SetDate(int year, int month, int day, int hour, int minute) override;

    std::string GetTranscriptName() override;
    void SetTranscriptName(const char* name) override;
    std::string GetCaseName() override;
    void SetCaseName(const char* name) override;
    std::string GetCasePath() override;
    void SetCasePath(const char* path) override;
    std::string GetGUID() override;
    std::string GetFingerprint() override;
    int GetDepoLineCount() override;
    std::string GetRestartID() override;
    std::string GetComment() override;

    // For the stages' tests and for tools: the state, the DOM and the log of the last import.
    SImportState& State() { return m_state; }
    CTranscriptDom& Dom() { return m_dom; }

private:
    // Date fields as GetDateParts reads them. Seconds are kept so that SetDate, which takes no
    // seconds, can write them back.
    struct SDateParts {
        int iYear = 0, iMonth = 0, iDay = 0, iHour = 0, iMinute = 0, iSecond = 0;
    };

    // Pipeline (CImporterPipeline.cpp)
    void RunPipeline(const std::string& domOutputPath, const std::string& logPath);
    // Announces the start, drops cursors and indexes, resets the state and creates an empty
    // document. A cancel or failure here ends Import before any log file is opened.
    void Prepare();
    // Moves the progress dialog, logs a timed stage line, and then throws a cancelled result if
    // the user asked to cancel.
    void Announce(int percent, const char* text);
    // Returns the source reader's result; a nonzero result is also stored as the result code when
    // none is set yet.
    int BuildDocument();
    void RunStructureStages();
    void RunPageNumbering();
    void RunLaterStages();
    void NumberPagesManually();
    void LogSummary();
    void DestroyCursors();
    void BeginResult();  // result code 0, error text empty
    int SetFetchResult(int code, const char* text);
    // Starts the cursor with begin when it has not been started, clears the result, and advances it.
    xercesc::DOMElement* FetchNext(std::unique_ptr<CDomCursor>& cursor, void (CImporter::*begin)());

    // Reading helpers (CImporterReading.cpp)
    struct SPageEntry {
        xercesc::DOMElement* pBreak;
        int iLinesAfter;
    };
    struct SReferenceEntry {
        xercesc::DOMElement* pReference;
        xercesc::DOMElement* pNextBreak;  // the first pbreak after it, which numbers its page
    };
    xercesc::DOMElement* NextLineNode();
    void BuildPageIndex();
    void BuildReferenceIndex();
    // Called after exhibits are kept or removed, and whenever the cursors are destroyed.
    void ForgetReferenceIndex();

    // Exhibits (CImporterDocument.cpp)
    bool KeepReferredExhibit(xercesc::DOMNode* node);
    void TakeOverReferences(const std::string& id, const std::vector<std::string>& names);
    void ReadAnnotationPosition(xercesc::DOMElement* element, STranscriptAnnotation& annotation);
    std::string CommentText(const xercesc::DOMElement* element);

    CXercesSession m_xerces;  // first: the XML library must outlive every member below
    SImportState m_state;
    CImportLog m_log;
    CTranscriptDom m_dom;
    // Set only while Import runs; Announce skips the dialog when it is null.
    CProgressDlgIntf* m_pProgress = nullptr;
    // The last date read or set; only its seconds carry over into SetDate.
    SDateParts m_date;

    // Cursors for the Begin/GetNext pairs. Each holds element pointers into the current DOM, so
    // all of them are reset whenever that DOM is replaced.
    std::unique_ptr<CDomCursor> m_pLines;
    std::unique_ptr<CDomCursor> m_pVideos;
    std::unique_ptr<CDomCursor> m_pExhibits;
    std::unique_ptr<CDomCursor> m_pPeople;
    // Line of the last person or exhibit reference read, -1 before any has been read.
    int m_iLastPersonLine = -1;
    int m_iLastReferenceLine = -1;
    std::unique_ptr<CDomCursor> m_pAnnotations;
    std::unique_ptr<CDomCursor> m_pIssues;
    std::vector<SPageEntry> m_pageIndex;  // every pbreak with the number of Line elements after it
    // Built on first need and dropped with the cursors by DestroyCursors.
    bool m_bPageIndexBuilt = false;
    // Every ExhibitRef by its ID, in document order, built once per DOM like the page index.
    std::unordered_map<std::u16string, std::vector<SReferenceEntry>> m_referenceIndex;
    bool m_bReferenceIndexBuilt = false;
    // Points at a vector inside m_referenceIndex and becomes invalid once that map is cleared.
    const std::vector<SReferenceEntry>* m_pReferences = nullptr;  // of the exhibit being read
    // Position within *m_pReferences of the next reference to return.
    std::size_t m_iNextReference = 0;
    // An exhibit the text refers to, kept without a file by ClearExhibits until an added exhibit of one of
    // its names (as the matcher compares them) takes over its references.
    struct SUnclaimedExhibit {
        // The kept Exhibit element, with its file name emptied.
        xercesc::DOMElement* pElement;
        // Keys formed by ExhibitNameKey, compared with the keys of an added exhibit's names.
        std::vector<std::string> nameKeys;
        // ExhibitRef elements whose ID is rewritten to the new exhibit's id when it takes them
        // over.
        std::vector<xercesc::DOMElement*> references;
    };
    // Kept in document order. AddExhibit inserts new exhibits before the first entry, so added
    // exhibits stay ahead of unclaimed ones.
    std::vector<SUnclaimedExhibit> m_unclaimedExhibits;
};
