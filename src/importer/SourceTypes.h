#pragma once

#include "control/ITranscriptImporter.h"
#include "importer/readers/Readers.h"

#include <string_view>

// Where the page breaks of a transcript came from, as GetPageBreakSource reports it.
enum EPageBreakSource {
    SOURCE_NONE = 0,  // not found yet (in the table: the page finder looks for them)
    SOURCE_PTF = 1,
    SOURCE_NSW = 2,
    SOURCE_TRN = 3,
    SOURCE_SANCTION = 4,
    SOURCE_REALLEGAL = 5,
    SOURCE_PATTERN = 6,
    SOURCE_FORM_FEEDS = 7,
    SOURCE_TRN_RIGHT_ALIGNED = 8,
    SOURCE_EVERY_N = 9,
    SOURCE_LINE_ONE = 10,
    SOURCE_BLANK_RUNS = 12,
    SOURCE_FILING_STAMPS = 13,    // a court's filing stamp at the top of every page
    SOURCE_PRINTED_NUMBERS = 14,  // lines holding only a page number, going up by one
};

// Breaks that only guess where the printed pages end (from runs of blank lines or a fixed length), as
// opposed to breaks the transcript marks itself: only guessed pages may be split to the page length.
inline bool PageBreaksAreGuessed(int source)
{
    return source == SOURCE_NONE || source == SOURCE_EVERY_N || source == SOURCE_BLANK_RUNS;
}

// The plain-text variants: Timaro files carry video tags among their lines, Fast-Talk files a file header
// and a timestamp with a confidence field on every line.
enum class ETextDialect { Plain, Timaro, FastTalk };

// The stage that ties videos to the lines they cover.
enum class EVideoStage { None, Timaro, Sanction };

// How annotation positions are turned into absolute line references after the import.
enum class EReferenceFixup { None, PtfPositions, TrnPages };

// One source type and everything the pipeline and its stages ask about it. A new type is one row: the
// defaults describe a plain-text-like source whose structure the heuristic stages rebuild in full.
struct SSourceType {
    int iType;
    const char* szName;  // what GetTypeName returns
    ReaderFunction pRead;
    // An extension (with its dot, any case) that decides the type by itself, and the log line for it.
    const char* szExtension = nullptr;
    const char* szExtensionLog = nullptr;
    // The reader loads a whole XML document in place of the skeleton; no heuristic stage runs on it.
    bool bLoadsWholeDocument = false;
    // The reader places every page break itself; SOURCE_NONE lets the page finder look for them.
    EPageBreakSource ePageBreaks = SOURCE_NONE;
    // Lines come numbered by the source: no column profile, no line-number reading, no blank-line marks.
    bool bNumbersOwnLines = false;
    // A blank line that the source numbered is a line of the page, not an empty one.
    bool bKeepsNumberedBlankLines = false;
    // Headers and footers arrive separated by the source; no furniture is extracted from the lines.
    bool bKeepsOwnFurniture = false;
    // Pages come numbered by the source: the page numberer does not run, the first page number stays.
    bool bNumbersOwnPages = false;
    // Every line gets a TimeStamp (read or counted); false keeps the source's own times alone.
    bool bStampsLineTimes = true;
    ETextDialect eDialect = ETextDialect::Plain;
    // New South Wales rules for the page furniture and the people and exhibit tokens.
    bool bNswRules = false;
    EReferenceFixup eReferences = EReferenceFixup::None;
    EVideoStage eVideos = EVideoStage::None;
};

// The row for a type; types without a row of their own read as plain text named "ASCII (of some variety)".
const SSourceType& FindSourceType(int type);
const char* SourceTypeName(int type);

// The type whose row claims this extension (any case), or nullptr.
const SSourceType* SourceTypeForExtension(std::string_view extension);
