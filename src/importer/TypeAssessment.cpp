/*
 * Decides what kind of file a transcript is. AssessTranscriptType tries the extension table first,
 * then the first 8192 bytes for files that are plainly not a transcript, then settles the text's
 * encoding, samples its line endings and reads its first lines for a format marker.
 * CCharacterSource sits between the open file and the line tests, turning bytes or UTF-16 units
 * into single characters and skipping a byte-order mark. It must be rewound before each pass,
 * because the encoding check and the sampling both move the shared file position. Each outcome
 * lands in one STypeAssessment, and Refuse is the path that marks a file as no transcript.
 */
#include "importer/TypeAssessment.h"

#include "importer/CDocxTextExtractor.h"
#include "importer/CImportLog.h"
#include "importer/FileSignatures.h"
#include "importer/SImportState.h"
#include "importer/SourceTypes.h"
#include "importer/TextEncoding.h"

#include <strings.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Characters, not bytes, sampled for line endings; a CR LF pair counts as two.
constexpr int kSampleLength = 2000;
// Longest line prefix kept for the marker tests; the rest of a longer line is read and dropped.
constexpr std::size_t kFirstLineLength = 2000;
// Bytes read once for the content and encoding tests.
constexpr std::size_t kHeadLength = 8192;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The characters of a text file for the tests below: its bytes, but UTF-16 read two bytes at a time (a
// character beyond Latin-1 as '?'), and without a byte-order mark.
class CCharacterSource {
public:
    // The file stays owned by the caller; Rewind must run before the first Get so a byte-order
    // mark is skipped.
    CCharacterSource(std::FILE* file, int encoding) : m_pFile(file), m_iEncoding(encoding) {}

    // Also drops any pushed-back character, since it belongs to the old position.
    void Rewind()
    {
        std::rewind(m_pFile);
        m_iPushedBack = EOF;
        // UTF-8 has a three-byte mark, UTF-16 a two-byte one, and 8-bit text none; with length 0
        // the read succeeds and the mark test fails, so the file is simply rewound.
        const int markLength = m_iEncoding == ENCODING_UTF8 ? 3 : m_iEncoding == ENCODING_8BIT ? 0 : 2;
        unsigned char mark[3];
        // A short read or bytes that are no mark are ordinary text, so reading starts again at
        // byte 0.
        if (std::fread(mark, 1, markLength, m_pFile) != static_cast<std::size_t>(markLength) ||
            !IsByteOrderMark(mark, markLength)) {
            std::rewind(m_pFile);
        }
    }

    int Get()
    {
        if (m_iPushedBack != EOF) {
            return std::exchange(m_iPushedBack, EOF);
        }
        const int first = std::getc(m_pFile);
        // Any encoding other than the two UTF-16 ones yields raw bytes, UTF-8 included.
        if (first == EOF || (m_iEncoding != ENCODING_UTF16LE && m_iEncoding != ENCODING_UTF16BE)) {
            return first;
        }
        const int second = std::getc(m_pFile);
        // An odd trailing byte is dropped as the end of the file.
        if (second == EOF) {
            return EOF;
        }
        // Little-endian bytes 0x41 0x00 give 'A'; bytes 0x14 0x20 give 0x2014, which becomes '?'.
        // A surrogate half also becomes '?'.
        const int unit = m_iEncoding == ENCODING_UTF16LE ? first | (second << 8) : (first << 8) | second;
        return unit < 256 ? unit : '?';
    }

    // One slot only: a second PutBack before Get replaces the first.
    void PutBack(int c) { m_iPushedBack = c; }

private:
    bool IsByteOrderMark(const unsigned char* mark, int length) const
    {
        switch (m_iEncoding) {
            case ENCODING_UTF8:
                return length == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF;
            case ENCODING_UTF16LE:
                return mark[0] == 0xFF && mark[1] == 0xFE;
            case ENCODING_UTF16BE:
                return mark[0] == 0xFE && mark[1] == 0xFF;
            default:
                return false;
        }
    }

    std::FILE* m_pFile;
    int m_iEncoding;
    int m_iPushedBack = EOF;
};

int SampleEolConvention(CCharacterSource& file, CImportLog& log)
{
    // Counts of CR LF, lone CR and lone LF endings, and characters consumed.
    int dos = 0, mac = 0, unix = 0, read = 0;
    while (read < kSampleLength) {
        int c = file.Get();
        if (c == EOF) {
            break;
        }
        ++read;
        if (c == '\r') {
            // Looks one character ahead to tell CR LF from a lone CR.
            int next = file.Get();
            if (next == '\n') {
                ++read;
                ++dos;
                continue;
            }
            ++mac;
            if (next != EOF) {
                // The character after a lone CR is returned to the stream so the loop still counts
                // it, for example a second CR.
                file.PutBack(next);
            }
        } else if (c == '\n') {
            ++unix;
        }
    }
    log.ParagraphF("Sampled the first %d/%d characters for EOL convention", read, kSampleLength);
    log.ParagraphF("DOS = %d, Mac = %d, Unix = %d", dos, mac, unix);
    // With no line ends in the sample the convention falls back to DOS.
    return ChooseEolConvention(dos, mac, unix, EOL_DOS);
}

// The next line up to the convention's terminator, at most kFirstLineLength characters kept. False at the
// end of the file.
bool ReadLine(CCharacterSource& file, int eol, std::string& line)
{
    // DOS and Unix text both split at LF, so under DOS each line keeps its trailing CR; the prefix
    // tests below do not look at line ends.
    const int terminator = eol == EOL_MAC ? '\r' : '\n';
    line.clear();
    int c = file.Get();
    if (c == EOF) {
        // Only an immediate end of file reports no line; a last line without a terminator is still
        // returned, and an empty line is returned as empty.
        return false;
    }
    for (; c != EOF && c != terminator; c = file.Get()) {
        if (line.size() < kFirstLineLength) {
            line.push_back(static_cast<char>(c));
        }
    }
    return true;
}

int TypeFromHeadLines(CCharacterSource& file, int eol, CImportLog& log)
{
    std::string line;
    // Every line after "begin=Head" up to the end of the file is searched, not only the head
    // block.
    while (ReadLine(file, eol, line)) {
        if (StartsWith(line, "type=pcf")) {
            log.Paragraph("I think the transcript is in PCF");
            return TYPE_PCF;
        }
        if (StartsWith(line, "type=ptf")) {
            log.Paragraph("I think the transcript is in PTF");
            return TYPE_PTF;
        }
    }
    return TYPE_ASCII;
}

int TypeFromXmlLines(CCharacterSource& file, int eol, CImportLog& log)
{
    std::string line;
    while (ReadLine(file, eol, line)) {
        if (StartsWith(line, "<TRN")) {
            log.Paragraph("I think the transcript is a TRN (exported from Summation)");
            return TYPE_TRN;
        }
        if (DeclaresXmlLegalNamespace(line)) {
            log.Paragraph("I think the transcript is in xmlLegal format");
            return TYPE_XMLLEGAL;
        }
        if (StartsWith(line, "<Transcript")) {
            log.Paragraph("I think the transcrpt is in Verbatix XML format");
            return TYPE_VERBATIX_XML;
        }
    }
    return TYPE_ASCII;
}

int TypeFromContent(CCharacterSource& file, int eol, CImportLog& log)
{
    std::string first;
    // Only the first line chooses the branch; the PCF/PTF and XML tests then read on from the
    // second line.
    if (!ReadLine(file, eol, first)) {
        return TYPE_ASCII;
    }
    if (StartsWith(first, "begin=Head")) {
        return TypeFromHeadLines(file, eol, log);
    }
    if (StartsWith(first, "<DAY ")) {
        log.Paragraph("I think the transcript is in NSW format");
        return TYPE_NSW;
    }
    if (StartsWith(first, "<?xml ")) {
        return TypeFromXmlLines(file, eol, log);
    }
    if (StartsWith(first, "<Transcript ")) {
        log.Paragraph("I think the transcrpt is in Verbatix XML format");
        return TYPE_VERBATIX_XML;
    }
    return TYPE_ASCII;
}

void Refuse(STypeAssessment& result, const std::string& reason, CImportLog& log)
{
    result.iType = TYPE_NOT_A_TRANSCRIPT;
    result.szNotATranscript = reason;
    log.ParagraphF("The file is not a transcript: %s", reason.c_str());
}

// A Word 2007 document is a ZIP archive with the document's part in it; other ZIP archives are refused.
void AssessZip(const std::string& path, STypeAssessment& result, CImportLog& log)
{
    // The ZIP is opened again by path to look inside it; the head bytes alone cannot tell its
    // kinds apart.
    switch (CDocxTextExtractor::ClassifyZip(path)) {
        case EZipContent::WordDocument:
            log.Paragraph("The transcript is a Word 2007 document");
            result.iType = TYPE_DOCX;
            return;
        case EZipContent::OtherOfficeFile:
            Refuse(
                result,
                "it looks like an Office file that is not a Word document (a spreadsheet or a presentation)",
                log);
            return;
        case EZipContent::OpenDocument:
            Refuse(result, "it looks like an OpenDocument file (save it as .docx, PDF or plain text)", log);
            return;
        case EZipContent::Unreadable:
            // The extension is compared without regard to case, so ".DOCX" counts too.
            if (strcasecmp(result.parts.szExtension.c_str(), ".docx") == 0) {
                result.iType = TYPE_DOCX;  // its reader says what is wrong with it
                return;
            }
            Refuse(result, "it looks like a damaged ZIP archive", log);
            return;
        case EZipContent::Archive:
            Refuse(result, "it looks like a ZIP archive", log);
            return;
    }
}

// Decides the types that the first bytes alone decide: an empty file, a PDF document, a ZIP archive, and
// the other kinds of file that are no transcripts. False when the file may be text.
bool AssessByContent(const std::string& path, std::string_view head, STypeAssessment& result, CImportLog& log)
{
    // Tests run in this order and the first that holds decides; a false return leaves result
    // untouched.
    if (head.empty()) {
        Refuse(result, "it is empty", log);
    } else if (LooksLikePdf(head)) {
        log.Paragraph("The transcript is a PDF document");
        result.iType = TYPE_PDF;
    } else if (LooksLikeZip(head)) {
        AssessZip(path, result, log);
    } else if (const char* kind = KnownNonTranscriptKind(head)) {
        Refuse(result, std::string("it looks like ") + kind, log);
    } else {
        return false;
    }
    return true;
}

}  // namespace

SPathParts SplitInputPath(const std::string& path)
{
    SPathParts parts;
    // Only '/' separates directories; szDrive is never filled.
    std::size_t slash = path.find_last_of('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.szDirectory = path.substr(0, nameStart);
    std::string name = path.substr(nameStart);
    std::size_t dot = name.find_last_of('.');
    // A dot at the start marks a hidden name, not an extension: ".profile" stays the whole file
    // name. "/a/b/report.final.txt" gives "/a/b/", "report.final" and ".txt".
    if (dot == std::string::npos || dot == 0) {
        parts.szFileName = name;
    } else {
        parts.szFileName = name.substr(0, dot);
        parts.szExtension = name.substr(dot);
    }
    return parts;
}

int ChooseEolConvention(int dos, int mac, int unix, int fallback)
{
    int convention = fallback;
    int largest = 0;
    // Ties go to the earlier convention because later ones must be strictly larger: 3, 3, 3 gives
    // DOS; 0, 2, 5 gives Unix; 0, 0, 0 gives the fallback.
    if (dos > 0) {
        convention = EOL_DOS;
        largest = dos;
    }
    if (mac > largest) {
        convention = EOL_MAC;
        largest = mac;
    }
    if (unix > largest) {
        convention = EOL_UNIX;
    }
    return convention;
}

bool DeclaresXmlLegalNamespace(std::string_view line)
{
    // Each occurrence of "xmlns" is tried until one declares the namespace.
    for (std::size_t at = line.find("xmlns"); at != std::string_view::npos; at = line.find("xmlns", at + 1)) {
        std::size_t pos = line.find_first_not_of(" \t", at + 5);
        // Only "xmlns" followed, after blanks, by '=' is a default declaration; "xmlns:x=" has ':'
        // there and is skipped.
        if (pos == std::string_view::npos || line[pos] != '=') {
            continue;
        }
        pos = line.find_first_not_of(" \t", pos + 1);
        if (pos == std::string_view::npos || (line[pos] != '"' && line[pos] != '\'')) {
            continue;
        }
        // The value must begin with the namespace URI right after the opening quote; anything may
        // follow it.
        if (StartsWith(line.substr(pos + 1), kXmlLegalNamespace)) {
            return true;
        }
    }
    return false;
}

STypeAssessment AssessTranscriptType(const std::string& path, CImportLog& log)
{
    STypeAssessment result;
    result.parts = SplitInputPath(path);
    // A known extension settles the type without opening the file, so such a file gets no encoding
    // or line-ending sample.
    if (const SSourceType* source = SourceTypeForExtension(result.parts.szExtension)) {
        log.Paragraph(source->szExtensionLog);
        result.iType = source->iType;
        return result;
    }
    FilePtr file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        // A file that cannot be opened keeps the defaults.
        return result;
    }
    std::string head(kHeadLength, '\0');
    // The string shrinks to what was read, so a file shorter than the head is taken whole and an
    // empty file leaves head empty.
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    if (std::ferror(file.get())) {
        return result;  // a folder, or a file that cannot be read: plain text, as one that cannot be opened
    }
    if (AssessByContent(path, head, result, log)) {
        return result;
    }
    std::optional<ETextEncoding> declared = EncodingFromStart(head);
    // The binary test runs only when the start declares no encoding, so text with a declared
    // encoding is never refused as binary.
    if (!declared && LooksLikeBinaryData(head)) {
        Refuse(result, "it looks like binary data, not text", log);
        return result;
    }
    // IsMultiByteUtf8 reads from the file and moves its position, which is why the character
    // source is rewound before use.
    result.iTextEncoding = declared ? *declared : IsMultiByteUtf8(file.get()) ? ENCODING_UTF8 : ENCODING_8BIT;
    if (result.iTextEncoding != ENCODING_8BIT) {
        log.ParagraphF("The transcript's text is %s", EncodingName(result.iTextEncoding));
    }
    CCharacterSource characters(file.get(), result.iTextEncoding);
    characters.Rewind();
    result.iEolConvention = SampleEolConvention(characters, log);
    // A .pts file keeps its sampled line endings but skips the marker tests.
    if (result.parts.szExtension == ".pts") {
        log.Paragraph("The transcript is a Timaro file");
        result.iType = TYPE_TIMARO;
        return result;
    }
    // Sampling consumed characters, so the marker tests start again from the first character.
    characters.Rewind();
    result.iType = TypeFromContent(characters, result.iEolConvention, log);
    return result;
}
