#pragma once

#include "importer/SourceTypes.h"

#include <xercesc/dom/DOMElement.hpp>

#include <cstdarg>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CLocateVideoDlgIntf;

// End-of-line conventions found by type assessment.
enum EEolConvention { EOL_DOS = 0, EOL_MAC = 1, EOL_UNIX = 2 };

// The user's import options: their defaults are the values ResetOptions restores.
struct SImportOptions {
    int iMaxHeaderLines = 12;
    bool bHeaderLinesExact = false;
    int iMaxFooterLines = 12;
    bool bFooterLinesExact = false;
    bool bEstimatePageLength = true;
    int iPageLength = 0;  // 0: not yet known; the page-length estimate is stored here
    std::string szPageBreakPattern;
    int iPageBreakPatternOffset = 0;
    bool bManualPageNumbering = false;
    int iFirstPageNumber = 1;
    bool bLookHarderForPageNumbers = false;
    bool bInheritLineNumbers = false;
    bool bAcceptAnyFirstLineNumber = false;
    bool bWrapLongLines = false;
    int iMaxLineLength = 127;
    int iShowBlankLines = 0;
    int iCodePage = 0;  // stored only; text is always Windows-1252

    int LineBufferLength() const { return iMaxLineLength + 1; }
};

// An exhibit the importer knows of: made by AddExhibit or by the exhibit-mention stage.
struct SImportExhibit {
    std::string szId;  // "Exh%d"
    std::vector<std::string> names;
    std::string szFilename;
    std::vector<xercesc::DOMElement*> references;  // Line elements that mention it
};

// Everything one import shares between the pipeline, the readers and the stages. Options survive from one
// import to the next; everything else is reset by ResetForImport. A stage that needs more state adds
// its fields here, with their start values, so that preparation resets them too.
struct SImportState {
    static constexpr int kMaxLines = 200000;
    static constexpr int kMaxVideoNameLength = 255;

    SImportOptions options;

    // Result of the last operation
    int iResultCode = 0;
    std::string szErrorText;  // at most 1023 characters

    // The current import
    int iType = TYPE_ASCII;
    int iEolConvention = EOL_DOS;
    int iTextEncoding = 0;         // ETextEncoding of a text source
    std::string szNotATranscript;  // what a refused file looks like ("a ZIP archive")
    std::string szInputPath;
    std::string szSupportDirectory;
    std::string szDrive, szDirectory, szFileName, szExtension;  // parts of the input path
    CLocateVideoDlgIntf* pVideoLocator = nullptr;

    // Counters
    int iPageCount = 0;
    int iLineCount = 0;
    int iVideoCount = 0;
    int iPageBreakSource = 0;

    // Over-long source lines met by the plain-text reader
    int iOverLongLineCount = 0;
    int iTruncatedLineCount = 0;
    std::vector<int> overLongLines;  // source line numbers (from 1) of the first seven

    // Text decoded from another character set or extracted from a document
    int iCharactersOutside1252 = 0;
    std::string szImportedText;  // in Windows-1252, when the file itself is not that text

    // Line-number and timestamp profile
    int iTimestampColumn = -1;
    int iTimestampWidth = 0;
    int iLineNumberColumn = -1;
    int iLineNumberWidth = 0;
    bool bHasLineNumbers = false;
    // Lines whose Number only repeats the line before (the inherit-line-numbers option)
    std::unordered_set<const xercesc::DOMElement*> inheritedNumbers;
    bool bSeparatorMode = false;
    int iConfidenceColumn = -1;
    int iConfidenceWidth = 5;
    int iQuestionNumberColumn = -1;
    int iPageFieldColumn = -1;  // page-and-line numbers: the five-digit page field before the line field
    // The page number the page-and-line field of a line prints
    std::unordered_map<const xercesc::DOMElement*, int> printedPages;

    // Page numbers
    int iPageNumberMatchCount = 0;

    // Paragraphs, margins and videos
    std::vector<int> lineTimes;  // ms of every Line by AbsNum
    int iFrontMatterMargin = 999;
    int iBodyMargin = 999;
    int iLeftMarginColumn = 0;
    bool bQuestionsAndAnswers = false;
    int iBadCharacterCount = 0;

    // Exhibits and people
    std::vector<SImportExhibit> exhibits;
    int iNextPersonNumber = 1;

    void ResetForImport()
    {
        SImportState fresh;
        fresh.options = options;
        *this = std::move(fresh);
    }

    void SetResult(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The first over-long source lines: "12, 40, 41", with ", ..." when there were more.
    std::string OverLongLineNumbers() const;
    // What the pipeline and the stages know about the current source type.
    const SSourceType& Source() const { return FindSourceType(iType); }
    // Readers of whole XML documents: no heuristic stage runs on their transcripts.
    bool IsXmlType() const { return Source().bLoadsWholeDocument; }
};

// The next exhibit identifier ("Exh0", "Exh1", ...), counted once for the whole program.
std::string NextExhibitId();
