#pragma once

#include <string>
#include <vector>

class CProgressDlgIntf;
class CLocateVideoDlgIntf;

// One annotation or quick mark as the importer's reading operations return it.
struct STranscriptAnnotation {
    bool bQuickmark = false;
    int iStartLine = 0;
    int iStartCol = 0;
    int iEndLine = 0;
    int iEndCol = 0;
    std::string szIssues;
    std::string szDate;
    std::string szGUID;
    std::string szUser;
    std::string szAttachment;
    std::string szVideo;
    std::string szComment;
};

// Source types as type assessment (AssessType) reports them.
enum ESourceType {
    TYPE_PTF = 0,
    TYPE_ASCII = 1,
    TYPE_WORD_TEXT = 2,
    TYPE_VERBATIX_XML = 3,
    TYPE_NSW = 4,
    TYPE_PCF = 5,
    TYPE_TRN = 6,
    TYPE_XMLLEGAL = 7,
    TYPE_SANCTION = 8,
    TYPE_TIMARO = 9,
    TYPE_ATF = 10,
    TYPE_WORD = 11,
    TYPE_PTX = 13,
    TYPE_PTX_EXE = 14,
    TYPE_PDF = 15,
    TYPE_DOCX = 16,
    TYPE_NOT_A_TRANSCRIPT = 17,  // a file whose bytes show another kind of file
};

// How the last import read the text of its source.
struct STextSource {
    const char* szEncoding = nullptr;  // "UTF-8", "UTF-16 (little-endian)", ...; null for 8-bit text
    int iCharactersOutside1252 = 0;    // held by the 8-bit copies as their nearest character or "?"
};

// Where the last import found the line numbers and timestamps in the text (-1: none found).
struct STextColumns {
    bool bHasLineNumbers = false;
    int iLineNumberColumn = -1;
    int iTimestampColumn = -1;
    int iTimestampWidth = 0;
};

// Status codes returned by the importer's fetching operations.
enum EImporterFetch {
    FETCH_NO_MORE_LINES = 3,
    FETCH_NO_MORE_VIDEOS = 4,
    FETCH_NO_MORE_EXHIBITS = 5,
    FETCH_NO_MORE_ISSUES = 6,
    FETCH_EXHIBIT = 7,
    FETCH_NO_MORE_ANNOTATIONS = 9,
    FETCH_LINE = 24,
    FETCH_PAGE_BREAK = 25,
    FETCH_ANNOTATION = 26,
    FETCH_VIDEO = 27,
    FETCH_HEADER = 28,
    FETCH_FOOTER = 29,
    FETCH_NO_MORE_PEOPLE = 57,
    FETCH_WITNESS = 58,
    FETCH_EXAMINER = 59,
    FETCH_EXHIBIT_REFERENCE = 60,
    FETCH_NO_MORE_EXHIBIT_REFERENCES = 61,
};

// The transcript importer as the rest of the system sees it: options, the import call, result codes,
// and the operations that read the transcript DOM it built. Text in and out is 8-bit Windows-1252.
// Output buffers follow one rule: at most length - 1 characters are copied and the buffer is always
// terminated; a null buffer is not written.
class ITranscriptImporter {
public:
    virtual ~ITranscriptImporter() = default;

    virtual void Release() = 0;
    virtual void ResetOptions() = 0;
    virtual int GetResultCode() const = 0;
    virtual const char* GetErrorText() const = 0;
    virtual int GetPageCount() const = 0;
    virtual int GetLineCount() const = 0;
    virtual int GetPageBreakSource() const = 0;
    virtual int GetVideoCount() const = 0;
    virtual void SetInheritLineNumbers(bool inherit) = 0;
    virtual void SetShowBlankLines(int mode) = 0;
    virtual int GetShowBlankLines() = 0;
    virtual int AssessType(const char* path) = 0;  // null path: the current type
    virtual const char* GetTypeName() const = 0;
    virtual void SetFirstPageNumber(int number) = 0;
    virtual void SetNumberPagesAutomatically() = 0;
    virtual int GetFirstPageNumberText(char* buffer, int length) = 0;
    virtual bool GetEstimatePageLength() const = 0;
    virtual void SetEstimatePageLength(bool estimate) = 0;
    virtual int GetPageLength() const = 0;
    virtual void SetPageLength(int lines) = 0;
    virtual void SetPageBreakPattern(const char* pattern, int offset) = 0;
    virtual int GetMaxHeaderLines() const = 0;
    virtual int GetMaxFooterLines() const = 0;
    virtual void LimitHeaderLines(int lines) = 0;
    virtual void LimitFooterLines(int lines) = 0;
    virtual void SetHeaderLines(int lines) = 0;
    virtual void SetFooterLines(int lines) = 0;
    virtual bool SetLookHarderForPageNumbers(bool lookHarder) = 0;
    virtual void SetCodePage(int codePage) = 0;

    virtual int Import(const char* inputPath, const char* domOutputPath, const char* logPath,
                       const char* supportDirectory, CLocateVideoDlgIntf* videoLocator,
                       CProgressDlgIntf* progress) = 0;
    virtual int WriteDom(const char* path, const char* schemaName) = 0;
    virtual int WriteBodyText(const char* path) = 0;

    virtual void BeginVideos() = 0;
    virtual int GetNextVideo(char* fileName, int fileNameLength, int* startMs, int* durationMs,
                             int* startLine, int* endLine) = 0;
    virtual void BeginExhibits() = 0;
    virtual int GetNextExhibit(char* refId, int refIdLength, char* name, int nameLength, char* fileName,
                               int fileNameLength) = 0;
    virtual int AddExhibit(const char* filePath, const std::vector<std::string>& names) = 0;
    virtual void ClearExhibits() = 0;
    virtual void BeginPeople() = 0;
    virtual void BeginExhibitReferences(const char* exhibitId) = 0;
    virtual int GetNextExhibitReference(char* description, int descriptionLength, char* pageNumber,
                                        int pageNumberLength) = 0;
    virtual int GetNextPerson(char* id, int idLength, char* name, int nameLength, char* status,
                              int statusLength) = 0;
    virtual void BeginLines() = 0;
    virtual int GetNextLine(char* text, int textLength, char* number, int numberLength, char* timeStamp,
                            int timeStampLength, bool* fakeTime = nullptr, int* ms = nullptr,
                            int* confidence = nullptr, int* absoluteNumber = nullptr) = 0;
    virtual int GetPageInfo(int page, int* lineCount, char* pageNumber, int pageNumberLength) = 0;
    virtual void BeginAnnotations() = 0;
    virtual int GetNextAnnotation(STranscriptAnnotation& annotation) = 0;
    virtual void BeginIssues() = 0;
    virtual int GetNextIssue(char* id, int idLength, char* text, int textLength, bool* active) = 0;

    virtual int TransformXmlLegal(const char* inputPath, const char* stylesheetPath,
                                  const char* outputPath) = 0;
    virtual int ParseVerbatixXml(const char* path) = 0;

    virtual std::string GetDate() = 0;
    virtual int GetDateParts(int* year, int* month, int* day, int* hour, int* minute) = 0;
    virtual void SetDate(int year, int month, int day, int hour, int minute) = 0;

    virtual void SetWrapLongLines(bool wrap) = 0;
    virtual int GetFormFeedLineCount() const = 0;
    virtual int SetMaxLineLength(int length) = 0;
    virtual int GetLineBufferLength() const = 0;
    virtual int GetFormFeedCount() const = 0;
    virtual int GetFormFeedLine(int index) const = 0;

    virtual std::string GetTranscriptName() = 0;
    virtual void SetTranscriptName(const char* name) = 0;
    virtual std::string GetCaseName() = 0;
    virtual void SetCaseName(const char* name) = 0;
    virtual std::string GetCasePath() = 0;
    virtual void SetCasePath(const char* path) = 0;
    virtual std::string GetGUID() = 0;
    virtual std::string GetFingerprint() = 0;
    virtual int GetDepoLineCount() = 0;
    virtual std::string GetRestartID() = 0;
    virtual std::string GetComment() = 0;
    virtual bool SetAcceptAnyFirstLineNumber(bool accept) = 0;

    // The text columns the line-number and timestamp profile found in the last import.
    virtual STextColumns GetTextColumns() const { return {}; }
    // How the last import read its source's text.
    virtual STextSource GetTextSource() const { return {}; }
    // The line that holds the person last fetched by GetNextPerson, or the exhibit reference last fetched
    // by GetNextExhibitReference: the absolute number that GetNextLine gives that line; -1 when unknown.
    virtual int GetLineOfLastPerson() const { return -1; }
    virtual int GetLineOfLastExhibitReference() const { return -1; }
    // The text the last import read, when the transcript file itself is not that 8-bit text (a PDF, a Word
    // 2007 document, text in another character set): writes it in Windows-1252 to path and returns 0.
    // Returns 1 when there is none, and 18 when it cannot be written.
    virtual int WriteImportedText(const char*) { return 1; }
};
