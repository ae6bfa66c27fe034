/*
 * Loads one fixed transcript DOM into a CImporter and checks the reading interface built on it:
 * the line walk with its blank-line modes and optional outputs, page info, videos, exhibits and
 * their references, people, annotations, issues, dates, names and identifiers, and adding or
 * clearing exhibits. Each get-next call advances a walk kept inside the importer and signals the
 * end with a code and an error text. The Begin calls restart the walks they belong to, so a walk
 * can be repeated.
 */
#include "importer/DomNames.h"
#include "importer/ImporterTestSupport.h"

#include <gtest/gtest.h>

namespace {

const char* const kTranscript =
    R"(<Transcript Date="2003/04/05 06:07:08" Name="Depo" Depolines="25" RestartID="R1">
<TranscriptInformation GUID="G" Fingerprint="FP" ShowBlankLines="1">
 <Videos><video Filename="tape1.mpg" startMs="1000" endMs="61000" startLineNum="0" endLineNum="2"/></Videos>
 <Exhibits><Exhibit RefID="Exh7" Filename="/x/a.pdf"><Name>Exhibit 1</Name><Name>Alt</Name></Exhibit></Exhibits>
 <CaseInfo Name="Doe v Acme" Path="/cases/doe"/>
 <Comment>line one<BR/>line two</Comment>
 <Issues><Issue ID="1" Text="Damages" Active="YES"/><Issue ID="2" Text="Other" Active="no"/></Issues>
 <Annotations>
  <Anno Position="3 4 5 6" Issues="1 " User="u" Date="d" GUID="g" Attachment="att" video="v"><Comment>note<BR/>more</Comment></Anno>
  <Anno Position="1 2 3 4" iStartLineId="10" iEndLineId="12"/>
  <Anno Position="junk"/>
  <Anno Position="8 9"/>
  <Quickmark Position="7"/>
 </Annotations>
</TranscriptInformation>
<TranscriptBody><FrontMatter/><Proceedings><Speech>
<pbreak Number="0"><header>CASE HEADER</header></pbreak>
<Line Number="1" TimeStamp="10:00:00:000" ms="36000000" AbsNum="0">Q. One<Witness ID="Wit1" Name="Jane Roe" Status="Sworn"/></Line>
<Line Number="2" Empty="" TimeStamp="10:00:00:001" ms="36000001" fakeTime="" AbsNum="1"></Line>
<Line Number="3" Conf="87" AbsNum="2">A. Two<ExhibitRef ID="Exh7" Desc="Exhibit 1 shown"/><ExhibitRef ID="Exh7" Desc="twice"/><Examiner ID="Exa2" Name="Mr Smith" Status="Direct"/></Line>
<pbreak Number="12"><footer>Page 12</footer></pbreak>
<Line Number="1" AbsNum="3">Q. Three<ExhibitRef ID="Exh8" Desc="other"/><ExhibitRef ID="Exh7" Desc="again"/></Line>
<pbreak Number="13"/>
</Speech></Proceedings></TranscriptBody></Transcript>)";

class ReadingOperationsTest : public ::testing::Test {
protected:
    // Puts the state a reader would have left that the stored DOM does not hold: two pages and
    // timestamp column 0.
    ReadingOperationsTest()
    {
        importertest::LoadDom(m_importer, kTranscript);
        m_importer.State().iPageCount = 2;
        m_importer.State().iTimestampColumn = 0;
    }

    // Every GetNextLine result as "code number|text|timestamp".
    std::vector<std::string> Lines(int mode, bool lineNumbers)
    {
        // The blank-line mode and the line-number flag are set before BeginLines, so each call
        // walks from the top under the new settings.
        m_importer.State().options.iShowBlankLines = mode;
        m_importer.State().bHasLineNumbers = lineNumbers;
        m_importer.BeginLines();
        std::vector<std::string> items;
        // The buffers are reused across calls; each item is built from them right after its call,
        // and every sample text fits the sizes passed.
        char text[64], number[8], stamp[16];
        for (int code;
             (code = m_importer.GetNextLine(text, 64, number, 8, stamp, 16)) != FETCH_NO_MORE_LINES;) {
            items.push_back(std::to_string(code) + " " + number + "|" + text + "|" + stamp);
        }
        return items;
    }

    CImporter m_importer;
};

TEST_F(ReadingOperationsTest, GetNextLineWalksPagesWithTheirFurniture)
{
    std::vector<std::string> all = {
        "28 |CASE HEADER|", "24 1|Q. One|10:00:00:000", "24 2||", "24 3|A. Two|", "25 12||",
        "29 |Page 12|",     "24 1|Q. Three|",           "25 13||"};
    EXPECT_EQ(Lines(0, true), all);
    std::vector<std::string> noBlank = all;
    noBlank.erase(noBlank.begin() + 2);
    EXPECT_EQ(Lines(1, false), all);
    EXPECT_EQ(Lines(1, true), noBlank);
    EXPECT_EQ(Lines(2, false), noBlank);
    // After a full walk, the result code and error text stay at the end-of-lines state.
    EXPECT_EQ(m_importer.GetResultCode(), FETCH_NO_MORE_LINES);
    EXPECT_STREQ(m_importer.GetErrorText(), "No more lines or pages to fetch");
}

TEST_F(ReadingOperationsTest, GetNextLineOptionalOutputs)
{
    m_importer.BeginLines();
    char text[64];
    bool fake = true;
    int ms = 0, confidence = 0, absolute = 0;
    // The first call returns the header, which is skipped; null number and stamp buffers with size
    // 0 are accepted.
    m_importer.GetNextLine(text, 64, nullptr, 0, nullptr, 0);  // the header
    ASSERT_EQ(m_importer.GetNextLine(text, 64, nullptr, 0, nullptr, 0, &fake, &ms, &confidence, &absolute),
              24);
    EXPECT_EQ(std::make_tuple(fake, ms, confidence, absolute), std::make_tuple(false, 36000000, -1, 0));
    // The stamp is primed with "x" so the test can see it cleared for the fake time.
    char stamp[16] = "x";
    ASSERT_EQ(m_importer.GetNextLine(text, 64, nullptr, 0, stamp, 16, &fake, &ms), 24);
    EXPECT_TRUE(fake);
    EXPECT_STREQ(stamp, "");  // a carried-forward time is not shown
    ASSERT_EQ(m_importer.GetNextLine(text, 4, nullptr, 0, nullptr, 0, nullptr, nullptr, &confidence), 24);
    EXPECT_STREQ(text, "A. ");
    EXPECT_EQ(confidence, 87);
}

TEST(ReadingOperationsStandaloneTest, StoredTimeStampsAreReturnedWhateverTheSourceType)
{
    CImporter importer;
    importertest::LoadDom(importer, R"(<Transcript><TranscriptInformation><Videos/><Exhibits/><CaseInfo/>
<Comment/><Issues/><Annotations/></TranscriptInformation><TranscriptBody><Proceedings><Speech><pbreak/>
<Line TimeStamp="01:02:03:004" ms="3723004">timed</Line>
<Line TimeStamp="01:02:03:005" ms="3723005" fakeTime="">carried</Line>
<Line TimeStamp="3">ordinal only</Line>
</Speech></Proceedings></TranscriptBody></Transcript>)");
    // A loaded DOM leaves the timestamp column negative, yet real stored stamps are still
    // returned.
    ASSERT_LT(importer.State().iTimestampColumn, 0);  // as after a stored DOM is imported
    std::vector<std::string> stamps;
    char text[64], number[8], stamp[16];
    importer.BeginLines();
    while (importer.GetNextLine(text, 64, number, 8, stamp, 16) == FETCH_LINE) stamps.push_back(stamp);
    // Only the line with a stamp and ms and no fakeTime returns its stamp; the fakeTime line and
    // the line with a bare "3" both give empty stamps.
    EXPECT_EQ(stamps, (std::vector<std::string>{"01:02:03:004", "", ""}));
}

TEST_F(ReadingOperationsTest, GetPageInfo)
{
    struct SCase {
        int page, code, lines;
        const char* number;
    } cases[] = {{0, 0, 3, "12"}, {1, 0, 1, "13"}, {2, 8, -1, ""}, {3, 1, -1, ""}, {-1, 1, -1, ""}};
    // Pages 0 and 1 report their line counts and numbers. Page 2 equals the page count and returns
    // 8, while 3 and -1 return 1; on failure the outputs keep their starting values.
    for (const SCase& c : cases) {
        int lines = -1;
        char number[8] = "";
        EXPECT_EQ(m_importer.GetPageInfo(c.page, &lines, number, 8), c.code) << c.page;
        EXPECT_EQ(lines, c.lines) << c.page;
        EXPECT_STREQ(number, c.number) << c.page;
    }
    // Null outputs are accepted, and these calls check only the error text left by each failure.
    m_importer.GetPageInfo(2, nullptr, nullptr, 0);
    EXPECT_STREQ(m_importer.GetErrorText(), "Internal importer error: node is NULL in GetPageInfo");
    m_importer.GetPageInfo(3, nullptr, nullptr, 0);
    EXPECT_STREQ(m_importer.GetErrorText(), "Page number out of range");
}

TEST_F(ReadingOperationsTest, VideosExhibitsReferencesAndPeople)
{
    char a[64], b[64], c[64];
    int start = 0, duration = 0, first = 0, last = 0;
    // The duration is endMs minus startMs: 61000 - 1000 = 60000.
    EXPECT_EQ(m_importer.GetNextVideo(a, 64, &start, &duration, &first, &last), FETCH_VIDEO);
    EXPECT_EQ(std::string(a) + " " + std::to_string(start) + " " + std::to_string(duration) + " " +
                  std::to_string(first) + " " + std::to_string(last),
              "tape1.mpg 1000 60000 0 2");
    // The DOM has one video, so the second call ends the walk, even with null outputs.
    EXPECT_EQ(m_importer.GetNextVideo(a, 64, nullptr, nullptr, nullptr, nullptr), FETCH_NO_MORE_VIDEOS);
    EXPECT_STREQ(m_importer.GetErrorText(), "No more videos to fetch");

    // Only the exhibit's first Name is returned; the alternate one is not.
    EXPECT_EQ(m_importer.GetNextExhibit(a, 64, b, 64, c, 64), FETCH_EXHIBIT);
    EXPECT_EQ(std::string(a) + "|" + b + "|" + c, "Exh7|Exhibit 1|/x/a.pdf");
    EXPECT_EQ(m_importer.GetNextExhibit(a, 64, b, 64, c, 64), FETCH_NO_MORE_EXHIBITS);

    // Each reference gives its description and the number of the pbreak closing its page, and
    // GetLineOfLastExhibitReference gives its line's AbsNum.
    auto references = [&](const char* exhibitId) {
        m_importer.BeginExhibitReferences(exhibitId);
        std::vector<std::string> found;
        while (m_importer.GetNextExhibitReference(a, 64, b, 64) == FETCH_EXHIBIT_REFERENCE) {
            found.push_back(std::string(a) + "@" + b + " line " +
                            std::to_string(m_importer.GetLineOfLastExhibitReference()));
        }
        return found;
    };
    // References come in text order, including two on one line. Exh8 is found although no Exhibit
    // entry names it, and an unknown id finds none.
    EXPECT_EQ(references("Exh7"),
              (std::vector<std::string>{"Exhibit 1 shown@12 line 2", "twice@12 line 2", "again@13 line 3"}));
    // Once the walk ends, the last reference line resets to -1.
    EXPECT_EQ(m_importer.GetLineOfLastExhibitReference(), -1);
    EXPECT_EQ(m_importer.GetResultCode(), FETCH_NO_MORE_EXHIBIT_REFERENCES);
    EXPECT_EQ(references("Exh8"), (std::vector<std::string>{"other@13 line 3"}));
    EXPECT_EQ(references("Exh9"), (std::vector<std::string>{}));
    // Beginning again restarts the walk, so all three references are found a second time.
    EXPECT_EQ(references("Exh7").size(), 3u);

    std::vector<std::string> people;
    // Witness and examiner elements come in text order, each with its own code and its line's
    // AbsNum.
    for (int code; (code = m_importer.GetNextPerson(a, 64, b, 64, c, 64)) != FETCH_NO_MORE_PEOPLE;) {
        people.push_back(std::to_string(code) + " " + a + "|" + b + "|" + c + " line " +
                         std::to_string(m_importer.GetLineOfLastPerson()));
    }
    EXPECT_EQ(people,
              (std::vector<std::string>{"58 Wit1|Jane Roe|Sworn line 0", "59 Exa2|Mr Smith|Direct line 2"}));
    EXPECT_STREQ(m_importer.GetErrorText(), "No more witnesses or examiners to fetch");
}

TEST_F(ReadingOperationsTest, AnnotationsAndIssues)
{
    std::vector<std::string> seen;
    STranscriptAnnotation a;
    // Position gives start line, start column, end line and end column, with missing or unparsable
    // parts as 0. iStartLineId and iEndLineId replace the lines and set the columns to 0 and 100.
    while (m_importer.GetNextAnnotation(a) == FETCH_ANNOTATION) {
        seen.push_back(std::string(a.bQuickmark ? "Q " : "A ") + std::to_string(a.iStartLine) + " " +
                       std::to_string(a.iStartCol) + " " + std::to_string(a.iEndLine) + " " +
                       std::to_string(a.iEndCol) + " [" + a.szIssues + "|" + a.szUser + "|" + a.szVideo +
                       "|" + a.szComment + "]");
    }
    // The Issues text keeps its trailing space, and the comment's BR becomes a newline.
    EXPECT_EQ(seen, (std::vector<std::string>{"A 3 4 5 6 [1 |u|v|note\nmore]", "A 10 0 12 100 [|||]",
                                              "A 0 0 0 0 [|||]", "A 8 9 0 0 [|||]", "Q 7 0 0 0 [|||]"}));
    EXPECT_EQ(m_importer.GetResultCode(), FETCH_NO_MORE_ANNOTATIONS);

    char id[8], text[32];
    bool active = false;
    std::vector<std::string> issues;
    // The loop runs while the call returns 0; Active "YES" gives true and "no" gives false.
    while (m_importer.GetNextIssue(id, 8, text, 32, &active) == 0) {
        issues.push_back(std::string(id) + text + (active ? "+" : "-"));
    }
    EXPECT_EQ(issues, (std::vector<std::string>{"1Damages+", "2Other-"}));
    EXPECT_STREQ(m_importer.GetErrorText(), "No more issues to fetch");
}

TEST_F(ReadingOperationsTest, DateNamesAndIdentifiers)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    // The parts come from the root Date attribute; the seconds are not returned.
    EXPECT_EQ(m_importer.GetDateParts(&y, &mo, &d, &h, &mi), 0);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi}), std::vector<int>({2003, 4, 5, 6, 7}));
    m_importer.SetDate(2010, 1, 2, 3, 4);
    // SetDate keeps the stored seconds (08), and a negative year leaves the whole date unchanged.
    EXPECT_EQ(m_importer.GetDate(), "2010/01/02 03:04:08");
    m_importer.SetDate(-1, 1, 1, 1, 1);
    EXPECT_EQ(m_importer.GetDate(), "2010/01/02 03:04:08");

    m_importer.Dom().SetAttribute(m_importer.Dom().Root(), DOMNAME::Date, "1800/13/40 25:61");
    // Year 1800 comes back as 0, and month, day, hour and minute are capped at 12, 31, 23 and 59.
    EXPECT_EQ(m_importer.GetDateParts(&y, &mo, &d, &h, &mi), 0);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi}), std::vector<int>({0, 12, 31, 23, 59}));
    m_importer.Dom().SetAttribute(m_importer.Dom().Root(), DOMNAME::Date, "2003/04/05");
    // A date without a time part fails with 54.
    EXPECT_EQ(m_importer.GetDateParts(&y, &mo, &d, &h, &mi), 54);

    EXPECT_EQ(m_importer.GetTranscriptName(), "Depo");
    m_importer.SetTranscriptName("Renamed");
    EXPECT_EQ(m_importer.GetTranscriptName(), "Renamed");
    EXPECT_EQ(m_importer.GetCaseName(), "Doe v Acme");
    m_importer.SetCasePath("/elsewhere");
    EXPECT_EQ(m_importer.GetCasePath(), "/elsewhere");
    EXPECT_EQ(m_importer.GetGUID(), "G");
    EXPECT_EQ(m_importer.GetFingerprint(), "FP");
    EXPECT_EQ(m_importer.GetDepoLineCount(), 25);
    EXPECT_EQ(m_importer.GetRestartID(), "R1");
    // Only "line one", the text before the BR, is returned.
    EXPECT_EQ(m_importer.GetComment(), "line one");
}

TEST_F(ReadingOperationsTest, ShowBlankLinesIsStoredInTheDom)
{
    // The value is read from ShowBlankLines in TranscriptInformation.
    EXPECT_EQ(m_importer.GetShowBlankLines(), 1);
    m_importer.State().bHasLineNumbers = true;
    // Setting it also writes HasLineNumbers from the state, here "yes".
    m_importer.SetShowBlankLines(2);
    EXPECT_EQ(m_importer.GetShowBlankLines(), 2);
    EXPECT_EQ(
        m_importer.Dom().GetAttribute(m_importer.Dom().Shortcuts().pInformation, DOMNAME::HasLineNumbers),
        "yes");
    CImporter empty;
    // An importer with no loaded DOM ignores the setting and reports -1.
    empty.SetShowBlankLines(1);
    EXPECT_EQ(empty.GetShowBlankLines(), -1);
}

// Every exhibit of the DOM as "id|first name|file".
std::vector<std::string> Exhibits(CImporter& importer)
{
    std::vector<std::string> exhibits;
    char id[16], name[32], file[32];
    // BeginExhibits restarts the walk, so every call lists all the exhibits.
    importer.BeginExhibits();
    while (importer.GetNextExhibit(id, 16, name, 32, file, 32) == FETCH_EXHIBIT) {
        exhibits.push_back(std::string(id) + "|" + name + "|" + file);
    }
    return exhibits;
}

std::vector<std::string> References(CImporter& importer, const std::string& id)
{
    std::vector<std::string> descriptions;
    char description[32], page[8];
    // Only descriptions are kept; the page buffer is filled but not used.
    importer.BeginExhibitReferences(id.c_str());
    while (importer.GetNextExhibitReference(description, 32, page, 8) == FETCH_EXHIBIT_REFERENCE) {
        descriptions.push_back(description);
    }
    return descriptions;
}

TEST_F(ReadingOperationsTest, AddAndClearExhibits)
{
    CImporter other;
    importertest::LoadDom(other, kTranscript);
    // ClearExhibits keeps Exh7 because the text refers to it, but drops its file.
    m_importer.ClearExhibits();
    // AddExhibit takes a file and one or more names and gives the new exhibit an id starting with
    // "Exh".
    ASSERT_EQ(m_importer.AddExhibit("/x/b.pdf", {"Exhibit 2", "Two"}), 0);
    ASSERT_EQ(other.AddExhibit("/x/c.pdf", {"Exhibit 3"}), 0);
    std::vector<std::string> mine = Exhibits(m_importer);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].substr(mine[0].find('|')), "|Exhibit 2|/x/b.pdf");
    EXPECT_EQ(mine[1], "Exh7|Exhibit 1|") << "the text refers to it: it stays, without its file";
    std::vector<std::string> others = Exhibits(other);
    ASSERT_EQ(others.size(), 2u);
    // The exhibits added by two importers loaded from the same DOM get different ids.
    EXPECT_NE(mine[0].substr(0, mine[0].find('|')), others[1].substr(0, others[1].find('|')));
    EXPECT_EQ(mine[0].rfind("Exh", 0), 0u);

    // An empty name list, and an importer with no Exhibits section, both fail with 8.
    EXPECT_EQ(m_importer.AddExhibit("/x/d.pdf", {}), 8);
    EXPECT_STREQ(m_importer.GetErrorText(), "No exhibit names passed specified");
    CImporter empty;
    EXPECT_EQ(empty.AddExhibit("/x/d.pdf", {"Exhibit 4"}), 8);
    EXPECT_STREQ(empty.GetErrorText(), "Failed to find Exhibits section");
}

TEST_F(ReadingOperationsTest, AnAddedExhibitTakesOverTheReferencesOfTheTextsExhibitOfItsName)
{
    const std::vector<std::string> mentions = {"Exhibit 1 shown", "twice", "again"};
    ASSERT_EQ(References(m_importer, "Exh7"), mentions);
    m_importer.ClearExhibits();
    ASSERT_EQ(m_importer.AddExhibit("/x/b.pdf", {"Exhibit 2"}), 0);
    // Names are compared after trimming, collapsing inner whitespace and ignoring case, so "
    // exhibit\t 1 " matches Exh7's "Exhibit 1" and the new exhibit takes over Exh7's references.
    ASSERT_EQ(m_importer.AddExhibit("/y/a.pdf", {"Plaintiff's A", " exhibit\t 1 "}), 0);
    std::vector<std::string> exhibits = Exhibits(m_importer);
    ASSERT_EQ(exhibits.size(), 2u);
    const std::string taker = exhibits[1].substr(0, exhibits[1].find('|'));
    // The first name passed is the one listed.
    EXPECT_EQ(exhibits[1], taker + "|Plaintiff's A|/y/a.pdf");
    EXPECT_EQ(References(m_importer, taker), mentions);
    // Exh7 no longer holds any references, and Exh8, which has no exhibit of its name, keeps its
    // reference.
    EXPECT_EQ(References(m_importer, "Exh7"), std::vector<std::string>{});
    EXPECT_EQ(References(m_importer, "Exh8"), std::vector<std::string>{"other"}) << "no exhibit: left alone";

    // Written again: the exhibit without references goes, the one with references stays without its file
    // and gives them to the next exhibit of its names.
    m_importer.ClearExhibits();
    // The unreferenced /x/b.pdf exhibit is removed, and the one with references stays without its
    // file.
    EXPECT_EQ(Exhibits(m_importer), std::vector<std::string>{taker + "|Plaintiff's A|"});
    // The upper-case name matches the kept exhibit, which hands over its references and leaves a
    // single exhibit.
    ASSERT_EQ(m_importer.AddExhibit("/z/a.pdf", {"PLAINTIFF'S A"}), 0);
    exhibits = Exhibits(m_importer);
    ASSERT_EQ(exhibits.size(), 1u);
    EXPECT_EQ(References(m_importer, exhibits[0].substr(0, exhibits[0].find('|'))), mentions);
}

}  // namespace
