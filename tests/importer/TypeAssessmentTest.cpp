#include "importer/CImportLog.h"
#include "importer/ImporterTestSupport.h"
#include "importer/TypeAssessment.h"

#include <gtest/gtest.h>

namespace {

struct SDetectCase {
    const char* name;
    const char* fileName;
    std::string content;
    int type;
};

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
    {"Empty", "t.txt", "", 1},
    {"Binary", "t.bin", std::string("\0\x01\xff<DAY \x80", 9), 1},
};

class TypeAssessmentTest : public ::testing::TestWithParam<SDetectCase> {};

TEST_P(TypeAssessmentTest, DetectsTheType)
{
    const SDetectCase& c = GetParam();
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / c.fileName, c.content);
    CImportLog log;
    EXPECT_EQ(AssessTranscriptType(dir / c.fileName, log).iType, c.type);
}

INSTANTIATE_TEST_SUITE_P(Corpus, TypeAssessmentTest, ::testing::ValuesIn(kCorpus),
                         [](const auto& info) { return std::string(info.param.name); });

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
    kaptest::WriteFile(dir / "t.txt", text + std::string(100, '\n'));
    CImportLog log;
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
    EXPECT_EQ(AssessTranscriptType(dir / "missing.txt", log).iType, 1);
    EXPECT_EQ(AssessTranscriptType(dir.Path().string(), log).iType, 1);

    kaptest::WriteFile(dir / "nsw.txt", "<DAY 1>\n");
    CImporter importer;
    EXPECT_EQ(importer.AssessType((dir / "nsw.txt").c_str()), 4);
    EXPECT_EQ(importer.AssessType(nullptr), 1);
}

TEST(TypeAssessment, SplitsThePath)
{
    SPathParts parts = SplitInputPath("/data/case.one/Depo.final.TXT");
    EXPECT_EQ(parts.szDirectory, "/data/case.one/");
    EXPECT_EQ(parts.szFileName, "Depo.final");
    EXPECT_EQ(parts.szExtension, ".TXT");
    EXPECT_EQ(SplitInputPath(".profile").szExtension, "");
    EXPECT_EQ(SplitInputPath("noext").szFileName, "noext");
}

}  // namespace
