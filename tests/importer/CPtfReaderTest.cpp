/*
 * Tests CPtfReader, which parses a PTF file into the transcript DOM skeleton that ReaderFixture
 * provides. A PTF file is a series of key=value lines grouped into begin=/end= sections, which
 * must come in a fixed order: Head, CaseInfo, TranscriptInfo, ActiveIssues, DeletedIssues,
 * Annotations, then Text. A missing or broken section ends the read. Read returns that section's
 * code, which is also stored in the import state with an error text, and the log receives detail
 * paragraphs. The TranscriptInfo page and line name lists decide the Number attributes of the
 * lines and page breaks that the Text section adds under Speech. The free helpers for splitting
 * lines and lists and for reading dates and quickmarks are tested separately.
 */
#include "importer/readers/CPtfReader.h"

#include "ReaderFixture.h"
#include "importer/CException.h"
#include "importer/CImporter.h"
#include "importer/CrLfLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace xercesc;

namespace {

// Minimal valid sections, each line ending in CR-LF. Joined in this order they read with result 0,
// and the failure cases cut them short at each point.
const std::string kHead = CrLf({"begin=Head", "type=ptf", "version=1.4", "end=Head"});
const std::string kCaseInfo = CrLf({"begin=CaseInfo", "path=C:\\Cases", "name=Roe", "end=CaseInfo"});
// The trailing comma in pagenames yields three entries: "7", "8" and an empty one.
const std::string kInfo =
    CrLf({"begin=TranscriptInfo", "pagenames=7,8,", "linenames=1,2,3", "firstpage=7", "end=TranscriptInfo"});
const std::string kIssues =
    CrLf({"begin=ActiveIssues", "end=ActiveIssues", "begin=DeletedIssues", "end=DeletedIssues"});
const std::string kAnnotations = CrLf({"begin=Annotations", "end=Annotations"});
// "fmt=pb" puts a page break between the second and third lines rather than making a line.
const std::string kText = CrLf({"begin=Text", "0=one", "1=two", "fmt=pb", "2=three", "end=Text"});

// The PTF reader over the skeleton DOM of ReaderFixture.
class PtfReaderTest : public ReaderFixture {
protected:
    int Read(const std::string& bytes)
    {
        // Each call overwrites the same input file, so a test can read several files in turn.
        kaptest::WriteFile(m_dir / "in.ptf", bytes);
        m_state.szInputPath = m_dir / "in.ptf";
        // Reads into the Speech element and returns the result code, 0 on success.
        return CPtfReader(m_dom, m_state, m_log).Read(m_dom.Speech());
    }

    // The Speech element's children: "L<number>:<text>" for a line ("L-" without a Number), "P<number>" for a
    // page break.
    std::vector<std::string> NumberedBody()
    {
        std::vector<std::string> items;
        for (DOMElement* e = m_dom.Speech()->getFirstElementChild(); e; e = e->getNextElementSibling()) {
            // The leading page break that BuildSkeleton creates has no Number, so it shows as
            // "P-".
            bool numbered = CTranscriptDom::HasAttribute(e, DOMNAME::Number);
            std::string number = numbered ? m_dom.GetAttribute(e, DOMNAME::Number) : "-";
            bool isLine = std::u16string_view(e->getTagName()) == DOMNAME::Line;
            items.push_back(isLine ? "L" + number + ":" + m_dom.GetText(e) : "P" + number);
        }
        return items;
    }
};

TEST_F(PtfReaderTest, EverySectionFailsWithItsCodeAndText)
{
    struct Case {
        std::string file;
        int code;
        const char* text;
    };
    const std::string upToInfo = kHead + kCaseInfo;
    const std::string upToIssues = upToInfo + kInfo;
    const std::string upToAnnotations = upToIssues + kIssues;
    const std::string upToText = upToAnnotations + kAnnotations;
    // Codes follow the failing section: 47 Head, 48 CaseInfo, 49 TranscriptInfo, 50 both issue
    // sections, 51 Annotations, 52 Text. "Cannot find X section" means the input ended before the
    // section began. "Start of" means another begin= line appeared in its place. "End of" means
    // the input ran out or a line without '=' appeared inside it. A sub-section left open, such as
    // comments or note, also counts as a missing end of the enclosing section.
    const Case cases[] = {
        {"", 47, "Cannot find Head section in PTF"},
        {"begin=Header\r\n", 47, "Cannot find start of Head section in PTF"},
        {"begin=Head\r\n", 47, "Cannot find type in Head section in PTF"},
        {CrLf({"begin=Head", "type=pcf", "version=1.4", "end=Head"}), 47,
         "Cannot find correct type in Head section in PTF"},
        {CrLf({"begin=Head", "type=ptf"}), 47, "Cannot find version in Head section in PTF"},
        {CrLf({"begin=Head", "type=ptf", "release=1.4", "end=Head"}), 47,
         "Cannot find version in Head section in PTF"},
        {CrLf({"begin=Head", "type=ptf", "version=1.4", "x=y"}), 47,
         "Cannot find end of Head section in PTF"},
        {kHead, 48, "Cannot find CaseInfo section in PTF"},
        {kHead + "begin=TranscriptInfo\r\n", 48, "Cannot find start of CaseInfo section in PTF"},
        {kHead + "begin=CaseInfo\r\npath=p\r\n", 48, "Cannot find end of CaseInfo section in PTF"},
        {upToInfo, 49, "Cannot find TranscriptInfo section in PTF"},
        {upToInfo + "begin=ActiveIssues\r\n", 49, "Cannot find start of TranscriptInfo section in PTF"},
        {upToInfo + "begin=TranscriptInfo\r\nname=x\r\n\r\nend=TranscriptInfo\r\n", 49,
         "Cannot find end of TranscriptInfo section in PTF"},
        {upToInfo + "begin=TranscriptInfo\r\nbegin=comments\r\n0=a\r\n", 49,
         "Cannot find end of TranscriptInfo section in PTF"},
        {upToIssues, 50, "Cannot find Active Issues section in PTF"},
        {upToIssues + "begin=DeletedIssues\r\n", 50, "Cannot find start of Active Issues section in PTF"},
        {upToIssues + "begin=ActiveIssues\r\n1=x\r\n", 50, "Cannot find end of Active Issues section in PTF"},
        {upToIssues + "begin=ActiveIssues\r\nend=ActiveIssues\r\n", 50,
         "Cannot find Deleted Issues section in PTF"},
        {upToIssues + "begin=ActiveIssues\r\nend=ActiveIssues\r\nbegin=Annotations\r\n", 50,
         "Cannot find start of Deleted Issues section in PTF"},
        {upToIssues + "begin=ActiveIssues\r\nend=ActiveIssues\r\nbegin=DeletedIssues\r\n", 50,
         "Cannot find end of Deleted Issues section in PTF"},
        {upToAnnotations, 51, "Cannot find Annotations section in PTF"},
        {upToAnnotations + "begin=Text\r\n", 51, "Cannot find start of Annotations section in PTF"},
        {upToAnnotations + "begin=Annotations\r\nbegin=anno\r\npos=1 2 3 4\r\nend=Annotations\r\n", 51,
         "Cannot find end of Annotations section in PTF"},
        {upToAnnotations + "begin=Annotations\r\nbegin=anno\r\nbegin=note\r\n0=a\r\n", 51,
         "Cannot find end of Annotations section in PTF"},
        {upToText, 52, "Cannot find Text section in PTF"},
        {upToText + "begin=Texts\r\n", 52, "Cannot find start of Text section in PTF"},
        {upToText + "begin=Text\r\n0=a\r\n", 52, "Malformed line in Text section in PTF"},
        {upToText + "begin=Text\r\n0=a\r\n\r\nend=Text\r\n", 52, "Malformed line in Text section in PTF"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh document and skeleton, so elements added by the previous
        // case don't carry over.
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
        EXPECT_EQ(Read(c.file), c.code) << c.text;
        EXPECT_EQ(m_state.iResultCode, c.code) << c.text;
        EXPECT_EQ(m_state.szErrorText, c.text);
    }
    // The log is never reset between cases, so one search over it checks that each section's
    // failure was logged.
    std::string log = Log();
    EXPECT_NE(log.find("<p>Malformed line - no equals character (length 0): </p>"), std::string::npos);
    EXPECT_NE(log.find("<p>Failed while parsing TranscriptInfo section</p>"), std::string::npos);
    EXPECT_NE(log.find("<p>Failed while parsing ConvertIssues section</p>"), std::string::npos);
    EXPECT_NE(log.find("<p>Failed while parsing Annos section</p>"), std::string::npos);
    EXPECT_NE(log.find("<p>Failed while parsing the Text section</p>"), std::string::npos);
}

TEST_F(PtfReaderTest, CaseInfoIsKeptWhenItsEndIsMissing)
{
    // Values set before the missing end stay in the DOM even though the read fails with 48. The
    // name's leading blanks are trimmed, and an empty path sets no attribute at all.
    EXPECT_EQ(Read(kHead + "begin=CaseInfo\r\nname=  Roe v. Doe\r\npath=\r\n"), 48);
    EXPECT_EQ(Attribute(m_dom.Shortcuts().pCaseInfo, DOMNAME::Name), "Roe v. Doe");
    EXPECT_FALSE(CTranscriptDom::HasAttribute(m_dom.Shortcuts().pCaseInfo, DOMNAME::Path));
}

TEST_F(PtfReaderTest, ReadsInformationIssuesAndAnnotations)
{
    // One file that uses every known TranscriptInfo key plus an unknown one, issues with
    // out-of-order IDs and a value containing '=', one full annotation with a note, one quickmark,
    // and an unknown Annotations key.
    std::string file = kHead + kCaseInfo +
                       CrLf({"begin=TranscriptInfo",
                             "datetime=2003 4 5 6 7 0",
                             "NAME =  Deposition of Roe  ",
                             "guid={G}",
                             "fp=ABC",
                             "depolines=25",
                             "restartid=R1",
                             "begin=comments",
                             "0=  first",
                             "1=",
                             "2=second",
                             "end=comments",
                             "pagelen=25",
                             "signature=xyz",
                             "colour=blue",
                             "firstpage=3",
                             "end=TranscriptInfo",
                             "begin=ActiveIssues",
                             "0=Damages",
                             "2 = Liability = costs",
                             "end=ActiveIssues",
                             "begin=DeletedIssues",
                             "1=Old",
                             "end=DeletedIssues",
                             "begin=Annotations",
                             "begin=anno",
                             "guid={A}",
                             "user=jr",
                             "datetime=2003/04/05 06:07:00",
                             "pos=1 2 3 100",
                             "issues=0",
                             "begin=note",
                             "0=check this",
                             "1=  and this",
                             "end=note",
                             "attach=memo.pdf",
                             "video=tape1.mpg",
                             "extra=ignored",
                             "end=anno",
                             "quick=  12 i=0 d=2003/04/05 06:07:00 g={Q} u=jr x=1",
                             "shape=circle",
                             "end=Annotations"}) +
                       CrLf({"begin=Text", "end=Text"});
    ASSERT_EQ(Read(file), 0);
    const SDomShortcuts& dom = m_dom.Shortcuts();
    EXPECT_EQ(Attribute(dom.pCaseInfo, DOMNAME::Path), "C:\\Cases");
    // The space-separated datetime fields become a zero-padded DOM date, e.g. "2003 4 5 6 7 0" →
    // "2003/04/05 06:07:00".
    EXPECT_EQ(Attribute(dom.pRoot, DOMNAME::Date), "2003/04/05 06:07:00");
    // The key "NAME " still matches, so keys are compared regardless of case and trailing blanks.
    // The value loses its blanks on both sides.
    EXPECT_EQ(Attribute(dom.pRoot, DOMNAME::Name), "Deposition of Roe");
    EXPECT_EQ(Attribute(dom.pInformation, DOMNAME::GUID), "{G}");
    EXPECT_EQ(Attribute(dom.pInformation, DOMNAME::Fingerprint), "ABC");
    EXPECT_EQ(Attribute(dom.pRoot, DOMNAME::Depolines), "25");
    EXPECT_EQ(Attribute(dom.pRoot, DOMNAME::RestartID), "R1");
    // Comment lines are joined with a newline after each. Leading blanks are kept, and the empty
    // entry "1=" yields an empty line.
    EXPECT_EQ(m_dom.GetText(dom.pComment), "  first\n\nsecond\n");
    EXPECT_EQ(m_state.options.iFirstPageNumber, 3);
    // After this file page-length estimation is off, even though the log says the pagelen value
    // itself was ignored.
    EXPECT_FALSE(m_state.options.bEstimatePageLength);

    std::vector<std::string> issues;
    for (DOMElement* e = dom.pIssues->getFirstElementChild(); e; e = e->getNextElementSibling()) {
        issues.push_back(Attribute(e, DOMNAME::ID) + "|" + Attribute(e, DOMNAME::Text) + "|" +
                         Attribute(e, DOMNAME::Active));
    }
    // Issues keep file order within each section, active ones before deleted ones. "2 = Liability
    // = costs" splits at the first '=' and trims both sides, so the issue text keeps its inner
    // '='.
    EXPECT_EQ(issues, (std::vector<std::string>{"0|Damages|yes", "2|Liability = costs|yes", "1|Old|no"}));

    DOMElement* anno = dom.pAnnotations->getFirstElementChild();
    ASSERT_NE(anno, nullptr);
    EXPECT_EQ(Attribute(anno, DOMNAME::Position), "1 2 3 100");
    EXPECT_TRUE(CTranscriptDom::HasAttribute(anno, DOMNAME::IssuesAttr));
    // issues=0 leaves the IssuesAttr attribute present but empty.
    EXPECT_EQ(Attribute(anno, DOMNAME::IssuesAttr), "");
    EXPECT_EQ(Attribute(anno, DOMNAME::Attachment), "memo.pdf");
    EXPECT_EQ(Attribute(anno, DOMNAME::VideoAttr), "tape1.mpg");
    EXPECT_EQ(Attribute(anno, DOMNAME::GUID), "{A}");
    EXPECT_EQ(Attribute(anno, DOMNAME::User), "jr");
    EXPECT_EQ(Attribute(anno, DOMNAME::Date), "2003/04/05 06:07:00");
    DOMElement* comment = CTranscriptDom::FirstChildElement(anno, DOMNAME::Comment);
    ASSERT_NE(comment, nullptr);
    // The note's lines become the Comment element's text separated by BR elements, with leading
    // blanks trimmed. A text node right after the Comment holds the same lines joined with
    // newlines.
    EXPECT_EQ(std::u16string(comment->getTextContent()), u"check thisand this");
    EXPECT_NE(CTranscriptDom::FirstChildElement(comment, DOMNAME::BR), nullptr);
    EXPECT_EQ(std::u16string(comment->getNextSibling()->getNodeValue()), u"check this\nand this\n");

    DOMElement* quick = anno->getNextElementSibling();
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(std::u16string_view(quick->getTagName()), DOMNAME::Quickmark);
    // From "  12 i=0 d=2003/04/05 06:07:00 g={Q} u=jr x=1", the position is the first token. The
    // date keeps only the part before the space, and the unknown x=1 is dropped.
    EXPECT_EQ(Attribute(quick, DOMNAME::Position), "12");
    EXPECT_EQ(Attribute(quick, DOMNAME::IssuesAttr), "");
    EXPECT_EQ(Attribute(quick, DOMNAME::Date), "2003/04/05");
    EXPECT_EQ(Attribute(quick, DOMNAME::GUID), "{Q}");
    EXPECT_EQ(Attribute(quick, DOMNAME::User), "jr");

    std::string log = Log();
    // The version 1.4 is logged as major 1 and minor 4. Ignored and unknown keys are logged with
    // their values.
    for (const char* line : {"PTF file version is 1 (major) 4 (minor)",
                             "PTF file specified a page length of 25 - but I am ignoring this setting",
                             "PTF file contained a signature - but I don't know what to do with it",
                             "Not sure what to do with key 'colour' in TranscriptInfo section (value = blue)",
                             "I didn't extect to find this in the Annotations section: shape=circle"}) {
        EXPECT_NE(log.find(std::string("<p>") + line + "</p>"), std::string::npos) << line;
    }
}

TEST_F(PtfReaderTest, TextSectionMakesLinesAndPageBreaks)
{
    struct Case {
        const char* name;
        std::string info;
        std::vector<std::string> text;
        std::vector<std::string> body;
        int firstPage;
    };
    // Every body begins with the skeleton's unnumbered "P-". Lines take linenames entries in turn
    // and get no Number ("L-") once the list runs out. Each fmt=pb takes the next pagenames entry,
    // and an empty entry or one past the list gives an empty Number ("P"). Without pagenames,
    // breaks count up from firstpage, or from 1 if it is absent. A closing break is added when
    // text follows the last fmt=pb. For "i,ii,5," the first numeric name, 5, is third in the list,
    // so the first page becomes 5 − 2 = 3.
    const Case cases[] = {
        {"names from the lists",
         "pagenames=7,8,\r\nlinenames=1,2,3\r\nfirstpage=7\r\n",
         {"0=one", "1=two", "fmt=pb", "2=three", "fmt=pb"},
         {"P-", "L1:one", "L2:two", "P7", "L3:three", "P8"},
         7},
        {"closing break added after trailing lines",
         "pagenames=7,8,\r\n",
         {"0=one", "FMT=PB", "1=two"},
         {"P-", "L-:one", "P7", "L-:two", "P8"},
         7},
        {"more breaks than names, more lines than names",
         "pagenames=4,\r\nlinenames=9\r\n",
         {"0=a", "fmt=pb", "1=b", "fmt=pb", "2=c"},
         {"P-", "L9:a", "P4", "L-:b", "P", "L-:c", "P"},
         4},
        {"numbers from the first page without names",
         "firstpage=12\r\n",
         {"0=a", "fmt=pb", "1=b"},
         {"P-", "L-:a", "P12", "L-:b", "P13"},
         12},
        {"first page settled by the first numeric name",
         "pagenames=i,ii,5,\r\n",
         {"0=a", "fmt=pb", "1=b", "fmt=pb", "2=c", "fmt=pb"},
         {"P-", "L-:a", "Pi", "L-:b", "Pii", "L-:c", "P5"},
         3},
        {"values keep equals signs and leading blanks",
         "",
         {"0=a=b", "1=", "2=   indented", "key without value=", "fmt=pb"},
         {"P-", "L-:a=b", "L-:", "L-:   indented", "L-:", "P1"},
         1},
        {"empty line names still count",
         "linenames=,,\r\n",
         {"0=a", "1=b", "2=c", "3=d"},
         {"P-", "L:a", "L:b", "L:c", "L-:d", "P1"},
         1},
    };
    for (const Case& c : cases) {
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
        // State is reset too, so page and line counts and options from the previous case don't
        // carry over.
        m_state = SImportState{};
        std::vector<std::string> text = c.text;
        text.insert(text.begin(), "begin=Text");
        // The closing line is "End=TEXT", so the end marker is matched regardless of case.
        text.push_back("End=TEXT");
        std::string file = kHead + kCaseInfo + "begin=TranscriptInfo\r\n" + c.info +
                           "end=TranscriptInfo\r\n" + kIssues + kAnnotations + CrLf(text);
        ASSERT_EQ(Read(file), 0) << c.name;
        EXPECT_EQ(NumberedBody(), c.body) << c.name;
        EXPECT_EQ(m_state.options.iFirstPageNumber, c.firstPage) << c.name;
        // The page count excludes the skeleton's leading break, hence the count starts at begin()
        // + 1.
        auto pageBreaks = std::count_if(c.body.begin() + 1, c.body.end(),
                                        [](const std::string& item) { return item[0] == 'P'; });
        EXPECT_EQ(m_state.iPageCount, static_cast<int>(pageBreaks)) << c.name;
        // Line numbers are flagged exactly when a linenames key is present, even if all its
        // entries are empty.
        EXPECT_EQ(m_state.bHasLineNumbers, c.info.find("linenames") != std::string::npos) << c.name;
    }
}

TEST_F(PtfReaderTest, MacFilesEndLinesAtCarriageReturns)
{
    std::string file = kHead + kCaseInfo + kInfo + kIssues + kAnnotations + kText;
    std::string mac;
    for (size_t i = 0; i < file.size(); ++i) {
        // Turns each CR-LF into a lone CR. The ++i skips the LF just consumed.
        if (file.compare(i, 2, "\r\n") == 0) {
            mac += '\r';
            ++i;
        } else {
            mac += file[i];
        }
    }
    // Inserts a bare LF right after "one" (offset 5 past "0=one"). With EOL_MAC only CR ends a
    // line, so the LF stays inside the first line's text.
    mac.insert(mac.find("0=one") + 5, "\nfeed");
    m_state.iEolConvention = EOL_MAC;
    ASSERT_EQ(Read(mac), 0);
    EXPECT_EQ(NumberedBody(),
              (std::vector<std::string>{"P-", "L1:one\nfeed", "L2:two", "P7", "L3:three", "P8"}));
}

TEST_F(PtfReaderTest, LinesUpToAMegabyteAreRead)
{
    std::string prefix = kHead + kCaseInfo + kInfo + kIssues + kAnnotations + "begin=Text\r\n";
    // "0=" plus kLargestLineBuffer − 3 characters makes a line of kLargestLineBuffer − 1
    // characters, the longest that reads. The next case adds one character and fails with 52.
    std::string longest = "0=" + std::string(CPtfReader::kLargestLineBuffer - 3, 'x');
    EXPECT_EQ(Read(prefix + longest + "\r\nend=Text\r\n"), 0);
    EXPECT_EQ(m_state.iLineCount, 1);

    m_dom.NewDocument();
    m_dom.BuildSkeleton(0);
    EXPECT_EQ(Read(prefix + longest + "x\r\nend=Text\r\n"), 52);
    EXPECT_NE(Log().find("<p>Likely internal error - allocating too much memory</p>"), std::string::npos);
}

TEST_F(PtfReaderTest, TextOfMoreThan200000LinesIsRejected)
{
    std::string prefix = kHead + kCaseInfo + CrLf({"begin=TranscriptInfo", "end=TranscriptInfo"}) + kIssues +
                         kAnnotations + "begin=Text\r\n";
    std::string lines;
    // Exactly SImportState::kMaxLines Text lines are accepted. One more line throws CException
    // code 35 instead of returning a result code.
    for (int i = 0; i < SImportState::kMaxLines; ++i) {
        lines += "0=x\r\n";
    }
    EXPECT_EQ(Read(prefix + lines + "end=Text\r\n"), 0);
    EXPECT_EQ(m_state.iLineCount, SImportState::kMaxLines);

    m_dom.NewDocument();
    m_dom.BuildSkeleton(0);
    try {
        Read(prefix + lines + "0=one too many\r\nend=Text\r\n");
        FAIL() << "no exception";
    } catch (const IMPORTER::CException& error) {
        EXPECT_EQ(error.Code(), 35);
        EXPECT_STREQ(error.Message(),
                     "The importer is configured to reject transcripts longer than 200000 lines");
    }
}

TEST(PtfImportTest, PcfFilesAreNotReadYet)
{
    kaptest::TempDir dir;
    // A Head with type=pcf fails the PTF type check with 47. The log also notes that PCF import
    // reads only the first transcript.
    kaptest::WriteFile(dir / "case.pcf", CrLf({"begin=Head", "type=pcf", "version=1.0", "end=Head"}));
    CImporter importer;
    EXPECT_EQ(
        importer.Import((dir / "case.pcf").c_str(), "", (dir / "log.html").c_str(), "", nullptr, nullptr),
        47);
    EXPECT_EQ(importer.AssessType(nullptr), 5);
    EXPECT_STREQ(importer.GetErrorText(), "Cannot find correct type in Head section in PTF");
    EXPECT_NE(
        kaptest::ReadFile(dir / "log.html")
            .find(
                "<p>Import of PCF files not fully supported yet... only first transcript will be imported</p>"),
        std::string::npos);
}

TEST(PtfReaderHelpersTest, SplitsLinesAndLists)
{
    std::string key, value;
    // The split is at the first '='. The key loses trailing blanks and tabs but keeps leading
    // ones. With the flag true, the value loses its leading blanks; with false it keeps them.
    // Trailing blanks stay either way, and a line without '=' returns false.
    EXPECT_TRUE(SplitPtfLine("  Key \t=  a = b ", true, key, value));
    EXPECT_EQ(key, "  Key");
    EXPECT_EQ(value, "a = b ");
    EXPECT_TRUE(SplitPtfLine("0=  x", false, key, value));
    EXPECT_EQ(value, "  x");
    EXPECT_FALSE(SplitPtfLine("no equals", true, key, value));

    auto entries = [](const std::string& list) {
        std::vector<std::string> all;
        size_t pos = 0;
        for (std::string entry; NextPtfListEntry(list, pos, entry);) {
            all.push_back(entry);
        }
        return all;
    };
    // An empty list yields no entries. A trailing comma yields a final empty entry, and
    // consecutive commas yield an empty entry between them.
    EXPECT_EQ(entries(""), std::vector<std::string>{});
    EXPECT_EQ(entries("7,8,"), (std::vector<std::string>{"7", "8", ""}));
    EXPECT_EQ(entries("1,,3"), (std::vector<std::string>{"1", "", "3"}));
}

TEST(PtfReaderHelpersTest, ReadsDateTimesAndQuickMarks)
{
    EXPECT_EQ(PtfDateTimeToDomDate("2003 4 5 6 7 0"), "2003/04/05 06:07:00");
    // Missing fields become zeros and empty input gives an all-zero date. A negative field makes
    // the result empty.
    EXPECT_EQ(PtfDateTimeToDomDate("20030405"), "2003/04/05 00:00:00");
    EXPECT_EQ(PtfDateTimeToDomDate(""), "0000/00/00 00:00:00");
    EXPECT_EQ(PtfDateTimeToDomDate("-1 2 3"), "");

    // Position is the first token. i= takes only its first token, so the "2" is dropped, and an
    // empty g= gives an empty GUID.
    SPtfQuickmark quick = ParsePtfQuickmark("7 i=1 2 d=2003/04/05 g= u=jr");
    EXPECT_EQ(quick.szPosition, "7");
    EXPECT_EQ(quick.szIssues, "1");
    EXPECT_EQ(quick.szDate, "2003/04/05");
    EXPECT_EQ(quick.szGUID, "");
    EXPECT_EQ(quick.szUser, "jr");
    // With a non-numeric first token, both position and issues come back empty.
    EXPECT_EQ(ParsePtfQuickmark("x I=3").szPosition, "");
    EXPECT_EQ(ParsePtfQuickmark("x I=3").szIssues, "");
}

}  // namespace
