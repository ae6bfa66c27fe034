/*
 * Describes every source type in one table and looks rows up by type number or by file extension.
 * Each row names its reader and sets only the SSourceType fields that differ from the plain-text
 * defaults; fields left out keep their default initialisers. Lookups return references into static
 * storage, so callers may keep them.
 */
#include "importer/SourceTypes.h"

#include <strings.h>
#include <cstring>

namespace {

// Several rows share a reader: the two ReadPtx rows differ only in type, name and extension, and
// the ReadPlainText rows differ by eDialect or only by type and name.
const SSourceType kSourceTypes[] = {
    {.iType = TYPE_PTF,
     .szName = "PTF (Verbatix's Portable Transcript Format",
     .pRead = ReadPtf,
     .ePageBreaks = SOURCE_PTF,
     .bNumbersOwnLines = true,
     .bKeepsOwnFurniture = true,
     .bNumbersOwnPages = true,
     .eReferences = EReferenceFixup::PtfPositions},
    {.iType = TYPE_ASCII, .szName = "ASCII", .pRead = ReadPlainText},
    {.iType = TYPE_WORD_TEXT, .szName = "Microsoft Word", .pRead = ReadPlainText},
    {.iType = TYPE_VERBATIX_XML,
     .szName = "VXXML (Verbatix's XML Format)",
     .pRead = ReadVerbatixXml,
     .bLoadsWholeDocument = true},
    {.iType = TYPE_NSW,
     .szName = "ASCII + NSW tags",
     .pRead = ReadNsw,
     .ePageBreaks = SOURCE_NSW,
     .bNswRules = true},
    {.iType = TYPE_PCF, .szName = "PCF (Verbatix's Portable Case Format)", .pRead = ReadPcf},
    {.iType = TYPE_TRN,
     .szName = "TRN (Summation's TRN Format)",
     .pRead = ReadTrn,
     .ePageBreaks = SOURCE_TRN,
     .eReferences = EReferenceFixup::TrnPages},
    {.iType = TYPE_XMLLEGAL,
     .szName = "xmlLegal (XML format)",
     .pRead = ReadXmlLegal,
     .bLoadsWholeDocument = true},
    {.iType = TYPE_SANCTION,
     .szName = "Sanction MDB format",
     .pRead = ReadSanction,
     .szExtension = ".mdb",
     .szExtensionLog = "The transcript is an MDB file (Microsoft Access)",
     .ePageBreaks = SOURCE_SANCTION,
     .bStampsLineTimes = false,
     .eVideos = EVideoStage::Sanction},
    {.iType = TYPE_TIMARO,
     .szName = "Timaro .pts format",
     .pRead = ReadPlainText,
     .eDialect = ETextDialect::Timaro,
     .eVideos = EVideoStage::Timaro},
    {.iType = TYPE_ATF,
     .szName = "Fast-Talk ATF",
     .pRead = ReadPlainText,
     .szExtension = ".atf",
     .szExtensionLog = "The transcript is an Fast-Talk ATF file",
     .eDialect = ETextDialect::FastTalk},
    {.iType = TYPE_WORD,
     .szName = "Microsoft Word format",
     .pRead = ReadWord,
     .szExtension = ".doc",
     .szExtensionLog = "The transcript is a Microsoft Word file"},
    {.iType = TYPE_PTX,
     .szName = "RealLegal E-Transcript .ptx format",
     .pRead = ReadPtx,
     .szExtension = ".ptx",
     .szExtensionLog = "The transcript is a RealLegal PTX file",
     .ePageBreaks = SOURCE_REALLEGAL,
     .bKeepsNumberedBlankLines = true,
     .bKeepsOwnFurniture = true},
    {.iType = TYPE_PTX_EXE,
     .szName = "RealLegal E-Transcript .exe format",
     .pRead = ReadPtx,
     .szExtension = ".exe",
     .szExtensionLog = "The transcript is a RealLegal EXE file",
     .ePageBreaks = SOURCE_REALLEGAL,
     .bKeepsNumberedBlankLines = true,
     .bKeepsOwnFurniture = true},
    {.iType = TYPE_PDF, .szName = "PDF (text layer)", .pRead = ReadPdf},
    {.iType = TYPE_DOCX, .szName = "Microsoft Word 2007 document (.docx)", .pRead = ReadDocx},
    {.iType = TYPE_NOT_A_TRANSCRIPT, .szName = "Not a transcript", .pRead = ReadNotATranscript},
};

// Returned for any type number without a row: it reads as plain text with every default.
const SSourceType kOtherType = {.iType = -1, .szName = "ASCII (of some variety)", .pRead = ReadPlainText};

}  // namespace

const SSourceType& FindSourceType(int type)
{
    // A linear scan; an unknown number never fails but yields kOtherType, so callers need no null
    // check.
    for (const SSourceType& row : kSourceTypes) {
        if (row.iType == type) {
            return row;
        }
    }
    return kOtherType;
}

const char* SourceTypeName(int type)
{
    return FindSourceType(type).szName;
}

const SSourceType* SourceTypeForExtension(std::string_view extension)
{
    for (const SSourceType& row : kSourceTypes) {
        // The length test makes the comparison whole-string: ".MDB" matches ".mdb", but ".md" or
        // ".mdbx" does not, and rows without an extension are skipped.
        if (row.szExtension && extension.size() == std::strlen(row.szExtension) &&
            strncasecmp(extension.data(), row.szExtension, extension.size()) == 0) {
            return &row;
        }
    }
    // nullptr rather than kOtherType, so the caller can tell that no extension decided the type.
    return nullptr;
}
