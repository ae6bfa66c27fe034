/*
 * Checks AssessTranscriptType, which looks at a file's name and leading bytes and reports a type
 * number, a text encoding, an end-of-line convention and, for some rejected files, a reason. The
 * parameterised corpus writes each sample into a fresh temporary directory and checks its type and
 * encoding. Other tests build ZIP archives with libzip, read document fixtures, and probe
 * end-of-line counting, path splitting and CImporter::AssessType.
 */
#include "importer/CImportLog.h"
#include "importer/ImporterTestSupport.h"
#include "importer/TextEncoding.h"
#include "importer/TypeAssessment.h"

#include <zip.h>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// One corpus entry. The encoding defaults to ENCODING_8BIT so most cases can leave it out, and
// name becomes the test name suffix.
struct SDetectCase {
    const char* name;
    const char* fileName;
    std::string content;
    int type;
    int encoding = ENCODING_8BIT;
};

// Writes each UTF-16 code unit as two bytes in the chosen order, optionally led by a byte-order
// mark. For example, u"a" little-endian with a mark gives FF FE 61 00.
std::string Utf16(std::u16string_view text, bool littleEndian, bool mark)
{
    std::string bytes = mark ? (littleEndian ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// A small corpus: each format's signature, and files that must not be taken for one.
const SDetectCase kCorpus[] = {
    {"AtfInCapitals", "t.ATF", "<?xml anything", 10},
    {"Ptx", "t.ptx", "", 13},
    {"Exe", "t.Exe", "", 14},
    {"Mdb", "t.mdb", "", 8},
    {"Doc", "t.DOC", "", 11},
    {"Timaro", "t.pts", "<DAY 1\n", 9},
    {"TimaroOnlyInLowerCase", "t.PTS", "1 Q. Hello\n", 1},
    {"Ptf", "t.txt", "begin=Head\r\nversion=1\r\ntype=ptf\r\n", 0},
    {"Pcf", "t.txt", "begin=Head\ntype=pcf\n", 5},
    {"HeadWithoutType", "t.txt", "begin=Head\ntype=other\n", 1},
    {"Nsw", "t.txt", "<DAY 1>\n", 4},
    {"NswNeedsTheSpace", "t.txt", "<DAY>\n", 1},
    {"Trn", "t.xml", "<?xml version='1.0'?>\n<TRN>\n", 6},
    {"XmlLegal", "t.xml", "<?xml version='1.0'?>\n<Doc xmlns=\"http://www.xmllegal.org/Schema/T/\">\n", 7},
    {"OtherNamespaceIsNotXmlLegal", "t.xml", "<?xml version='1.0'?>\n<Doc xmlns=\"http://example.org/\">\n",
     1},
    {"VerbatixAfterDeclaration", "t.xml", "<?xml version='1.0'?>\n<Transcript ID='T1'>\n", 3},
    {"VerbatixFirstLine", "t.xml", "<Transcript ID='T1'>\n", 3},
    {"BareTranscriptTagIsText", "t.xml", "<Transcript>\n", 1},
    {"DeclarationWithNothingKnown", "t.xml", "<?xml version='1.0'?>\n<html>\n</html>\n", 1},
    {"DeclarationNeedsTheSpace", "t.xml", "<?xml?>\n<TRN>\n", 1},
    {"MacLineEnds", "t.txt", "<?xml version='1.0'?>\r<TRN>\r", 6},
    {"PlainText", "t.txt", "  1   Q. Good morning.\n", 1},
    // Character sets
    {"Windows1252HighBytes", "t.txt", "caf\xe9 \x93quoted\x94\n", 1},
    {"Utf8WithoutMark", "t.txt", "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D\n", 1, ENCODING_UTF8},
    {"Utf8MarkOnAsciiText", "t.txt", "\xEF\xBB\xBF  1 Q. Hello\n", 1, ENCODING_UTF8},
    {"InvalidUtf8Is8Bit", "t.txt", "caf\xC3\xA9 and caf\xE9\n", 1},
    {"Utf16LittleEndian", "t.txt", Utf16(u"  1 Q. Hello\r\n  2 A. Hi\r\n", true, true), 1, ENCODING_UTF16LE},
    {"Utf16BigEndian", "t.txt", Utf16(u"  1 Q. Hello\r\n", false, true), 1, ENCODING_UTF16BE},
    {"Utf16WithoutMark", "t.txt", Utf16(u"  1 Q. Hello\r\n  2 A. Hi\r\n", true, false), 1, ENCODING_UTF16LE},
    {"Utf16Ptf", "t.txt", Utf16(u"begin=Head\r\ntype=ptf\r\n", true, true), 0, ENCODING_UTF16LE},
    {"Utf8MarkBeforeXml", "t.xml", "\xEF\xBB\xBF<?xml version='1.0'?>\n<TRN>\n", 6, ENCODING_UTF8},
    {"PrinterCodesStayText", "t.txt",
     "\x1B(s12H  1 Q. Hello\r\n  2 A. Yes.\r\n\x1B"
     "E",
     1},
    // Documents
    {"Pdf", "t.txt", "%PDF-1.4\n%\xE2\xE3\n1 0 obj\n", 15},
    {"PdfAfterLeadingJunk", "t.bin", "junk before the header\n%PDF-1.7\n", 15},
    // No transcripts
    {"Empty", "t.txt", "", 17},
    {"Binary", "t.bin", "\0\x01\xff<DAY \x80"s, 17},
    {"ControlCharacters", "t.txt", "\x01\x02\x03\x04 a b c d e", 17},
    {"Elf", "ls",
     "\x7F"
     "ELF\x02\x01\x01\0\0\0"s,
     17},
    {"WindowsProgramByContent", "setup.bin", "MZ\x90\0\x03\0\0\0"s, 17},
    {"TextBeginningWithMZ", "t.txt", "MZ  1 Q. Hello\n", 1},
    {"Png", "x.txt", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, 17},
    {"Jpeg", "x.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, 17},
    {"Gzip", "x.gz", "\x1F\x8B\x08\0\0\0\0\0"s, 17},
    {"OfficeBeforeWord2007", "x.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"s, 17},
    {"Rtf", "x.rtf", "{\\rtf1\\ansi Q. Hello}", 17},
    {"Wave", "x.wav", "RIFF\x24\0\0\0WAVEfmt "s, 17},
    {"EmptyZipArchive", "x.zip", "PK\x05\x06" + std::string(18, '\0'), 17},
    {"DamagedDocx", "x.docx", "PK\x03\x04 this archive was cut off", 16},
};

class TypeAssessmentTest : public ::testing::TestWithParam<SDetectCase> {};

TEST_P(TypeAssessmentTest, DetectsTheType)
{
    const SDetectCase& c = GetParam();
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / c.fileName, c.content);
    CImportLog log;
    // The extension's case matters: t.pts gives 9 but t.PTS gives 1.
    STypeAssessment assessment = AssessTranscriptType(dir / c.fileName, log);
    EXPECT_EQ(assessment.iType, c.type);
    EXPECT_EQ(assessment.iTextEncoding, c.encoding);
}

// Uses each case's name field as the test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Corpus, TypeAssessmentTest, ::testing::ValuesIn(kCorpus),
                         [](const auto& info) { return std::string(info.param.name); });

// Creates the archive or truncates an existing one. zip_source_buffer with a freep of 0 does not
// take ownership of the data, and libzip writes the archive in zip_close, so the entries must stay
// alive until then.
void WriteZip(const std::string& path, const std::vector<std::pair<const char*, std::string>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

TEST(TypeAssessment, ZipArchivesAreWordDocumentsOnlyWithTheDocumentPart)
{
    kaptest::TempDir dir;
    struct SCase {
        const char* file;
        std::vector<std::pair<const char*, std::string>> entries;
        int type;
        // An archive gets 16 only when it holds word/document.xml, whatever its extension. Other
        // archives get 17, with a reason that depends on entries such as xl/ or mimetype.
        const char* looksLike;
    } cases[] = {
        {"renamed.zip", {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}}, 16, ""},
        {"book.xlsx",
         {{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<w/>"}},
         17,
         "it looks like an Office file that is not a Word document (a spreadsheet or a presentation)"},
        {"notes.odt",
         {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<c/>"}},
         17,
         "it looks like an OpenDocument file (save it as .docx, PDF or plain text)"},
        {"x.docx", {{"notes.txt", "hello"}}, 17, "it looks like a ZIP archive"},
    };
    for (const SCase& c : cases) {
        WriteZip(dir / c.file, c.entries);
        CImportLog log;
        STypeAssessment assessment = AssessTranscriptType(dir / c.file, log);
        EXPECT_EQ(assessment.iType, c.type) << c.file;
        EXPECT_EQ(assessment.szNotATranscript, c.looksLike) << c.file;
    }
}

TEST(TypeAssessment, DocumentFixtures)
{
    // Scanned, encrypted and damaged PDFs all still get type 15.
    const std::pair<const char*, int> cases[] = {
        {"jane-roe.pdf", 15}, {"scanned.pdf", 15},   {"encrypted.pdf", 15},
        {"damaged.pdf", 15},  {"jane-roe.docx", 16},
    };
    for (const auto& [file, type] : cases) {
        CImportLog log;
        EXPECT_EQ(AssessTranscriptType(kaptest::DataPath("importer/documents/") + file, log).iType, type)
            << file;
    }
}

TEST(TypeAssessment, Utf16EndOfLinesAreSampledAsCharacters)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "t.txt", Utf16(u"a\nb\nc\n", true, true));
    CImportLog log;
    // Line ends are counted after decoding, so the UTF-16 newline units count as Unix endings,
    // which is convention 2.
    EXPECT_EQ(AssessTranscriptType(dir / "t.txt", log).iEolConvention, 2);
}

TEST(TypeAssessment, EndOfLineConventionFromSampleCounts)
{
    struct SCase {
        int dos, mac, unix, fallback, expected;
    } cases[] = {{3, 0, 0, 2, 0}, {1, 2, 0, 0, 1}, {1, 2, 3, 0, 2}, {2, 2, 2, 1, 0},
                 {0, 0, 0, 1, 1}, {0, 0, 1, 0, 2}, {0, 3, 3, 0, 1}};
    for (const SCase& c : cases) {
        EXPECT_EQ(ChooseEolConvention(c.dos, c.mac, c.unix, c.fallback), c.expected)
            << c.dos << " " << c.mac << " " << c.unix;
    }
}

TEST(TypeAssessment, SamplesTheFirst2000CharactersAndLogsTheCounts)
{
    kaptest::TempDir dir;
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "abcdef\r\n";  // 8 characters a line: 250 endings in the sample
    }
    // Only 2000 characters are sampled, so the 100 bare newlines that follow the 2400 characters
    // of text are never counted.
    kaptest::WriteFile(dir / "t.txt", text + std::string(100, '\n'));
    CImportLog log;
    // The log goes to a file only after Open, and Close is called before the file is read back.
    ASSERT_TRUE(log.Open(dir / "log.html"));
    STypeAssessment result = AssessTranscriptType(dir / "t.txt", log);
    log.Close();
    EXPECT_EQ(result.iEolConvention, 0);
    std::string html = kaptest::ReadFile(dir / "log.html");
    EXPECT_NE(html.find("<p>Sampled the first 2000/2000 characters for EOL convention</p>"),
              std::string::npos);
    EXPECT_NE(html.find("<p>DOS = 250, Mac = 0, Unix = 0</p>"), std::string::npos);
}

TEST(TypeAssessment, UnreadableFileIsPlainTextAndAssessTypeLeavesTheImporterAlone)
{
    kaptest::TempDir dir;
    CImportLog log;
    // Both a missing file and a directory fall back to type 1.
    EXPECT_EQ(AssessTranscriptType(dir / "missing.txt", log).iType, 1);
    EXPECT_EQ(AssessTranscriptType(dir.Path().string(), log).iType, 1);

    kaptest::WriteFile(dir / "nsw.txt", "<DAY 1>\n");
    CImporter importer;
    EXPECT_EQ(importer.AssessType((dir / "nsw.txt").c_str()), 4);
    // A null path is accepted and gives type 1.
    EXPECT_EQ(importer.AssessType(nullptr), 1);
}

TEST(TypeAssessment, SplitsThePath)
{
    // Only the last dot starts the extension, and the directory keeps its trailing slash. A
    // leading dot, as in .profile, gives no extension.
    SPathParts parts = SplitInputPath("/data/case.one/Depo.final.TXT");
    EXPECT_EQ(parts.szDirectory, "/data/case.one/");
    EXPECT_EQ(parts.szFileName, "Depo.final");
    EXPECT_EQ(parts.szExtension, ".TXT");
    EXPECT_EQ(SplitInputPath(".profile").szExtension, "");
    EXPECT_EQ(SplitInputPath("noext").szFileName, "noext");
}

}  // namespace
