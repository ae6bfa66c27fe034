#include "importer/TypeAssessment.h"

#include "importer/CImportLog.h"
#include "importer/SImportState.h"
#include "importer/SourceTypes.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kSampleLength = 2000;
constexpr std::size_t kFirstLineLength = 2000;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

int SampleEolConvention(std::FILE* file, CImportLog& log)
{
    int dos = 0, mac = 0, unix = 0, read = 0;
    while (read < kSampleLength) {
        int c = std::getc(file);
        if (c == EOF) {
            break;
        }
        ++read;
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n') {
                ++read;
                ++dos;
                continue;
            }
            ++mac;
            if (next != EOF) {
                std::ungetc(next, file);
            }
        } else if (c == '\n') {
            ++unix;
        }
    }
    log.ParagraphF("Sampled the first %d/%d characters for EOL convention", read, kSampleLength);
    log.ParagraphF("DOS = %d, Mac = %d, Unix = %d", dos, mac, unix);
    return ChooseEolConvention(dos, mac, unix, EOL_DOS);
}

// The next line up to the convention's terminator, at most kFirstLineLength characters kept. False at the
// end of the file.
bool ReadLine(std::FILE* file, int eol, std::string& line)
{
    const int terminator = eol == EOL_MAC ? '\r' : '\n';
    line.clear();
    int c = std::getc(file);
    if (c == EOF) {
        return false;
    }
    for (; c != EOF && c != terminator; c = std::getc(file)) {
        if (line.size() < kFirstLineLength) {
            line.push_back(static_cast<char>(c));
        }
    }
    return true;
}

int TypeFromHeadLines(std::FILE* file, int eol, CImportLog& log)
{
    std::string line;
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

int TypeFromXmlLines(std::FILE* file, int eol, CImportLog& log)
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

int TypeFromContent(std::FILE* file, int eol, CImportLog& log)
{
    std::string first;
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

}  // namespace

SPathParts SplitInputPath(const std::string& path)
{
    SPathParts parts;
    std::size_t slash = path.find_last_of('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.szDirectory = path.substr(0, nameStart);
    std::string name = path.substr(nameStart);
    std::size_t dot = name.find_last_of('.');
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
    for (std::size_t at = line.find("xmlns"); at != std::string_view::npos; at = line.find("xmlns", at + 1)) {
        std::size_t pos = line.find_first_not_of(" \t", at + 5);
        if (pos == std::string_view::npos || line[pos] != '=') {
            continue;
        }
        pos = line.find_first_not_of(" \t", pos + 1);
        if (pos == std::string_view::npos || (line[pos] != '"' && line[pos] != '\'')) {
            continue;
        }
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
    if (const SSourceType* source = SourceTypeForExtension(result.parts.szExtension)) {
        log.Paragraph(source->szExtensionLog);
        result.iType = source->iType;
        return result;
    }
    FilePtr file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        return result;
    }
    result.iEolConvention = SampleEolConvention(file.get(), log);
    if (result.parts.szExtension == ".pts") {
        log.Paragraph("The transcript is a Timaro file");
        result.iType = TYPE_TIMARO;
        return result;
    }
    std::rewind(file.get());
    result.iType = TypeFromContent(file.get(), result.iEolConvention, log);
    return result;
}
