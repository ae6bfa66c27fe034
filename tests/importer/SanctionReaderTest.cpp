/*
 * Tests the reader that builds a transcript DOM from .mdb databases. A fixture feeds a path
 * through ReadSanction and turns the resulting video elements and thrown exceptions into strings.
 * Free tests cover the date parsing helpers, name and line cleaning, and a full import through
 * CImporter. The parameterised suite runs the same expectations against two database files, so
 * both must yield identical lines, pages, videos and log entries.
 */
#include "importer/readers/SanctionReader.h"

#include "importer/CException.h"
#include "importer/CImporter.h"
#include "importer/ReaderFixture.h"
#include "importer/readers/Readers.h"

#include <clocale>

using namespace xercesc;

namespace {

// Resolves a fixture name under the formats/sanction data directory, for example "short-date.mdb".
std::string Sanction(const std::string& name)
{
    return kaptest::DataPath("formats/sanction/" + name);
}

// Builds on ReaderFixture, whose m_dom, m_state and m_log are the reader's inputs and outputs;
// Body, Log and RootAttribute read them back after Read.
class SanctionReaderTest : public ReaderFixture {
protected:
    // Returns the reader's result code, which the tests expect to be 0 on success. The path is
    // passed in through m_state, not as an argument.
    int Read(const std::string& path)
    {
        m_state.szInputPath = path;
        return ReadSanction(m_dom, m_state, m_log);
    }

    // "<Filename> <startMs>-<endMs>" for every video element.
    std::vector<std::string> Videos()
    {
        std::vector<std::string> videos;
        // Walks the children of the videos shortcut element in document order, so the vector keeps
        // the order in which the reader inserted them.
        for (DOMElement* e = m_dom.Shortcuts().pVideos->getFirstElementChild(); e;
             e = e->getNextElementSibling()) {
            videos.push_back(Attribute(e, DOMNAME::Filename) + " " + Attribute(e, DOMNAME::StartMs) + "-" +
                             Attribute(e, DOMNAME::EndMs));
        }
        return videos;
    }

    // The code and message of the exception the reader throws, or "none".
    std::string Failure(const std::string& path)
    {
        // Only IMPORTER::CException is caught, so any other exception escapes and fails the test.
        // A read that returns an error code without throwing still gives "none".
        try {
            Read(path);
        } catch (const IMPORTER::CException& error) {
            return std::to_string(error.Code()) + " " + error.Message();
        }
        return "none";
    }
};

// The parameter is the fixture file name, so one body of expectations runs once for each database
// file.
class SanctionReaderFormats : public SanctionReaderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SanctionReaderFormats, BuildsLinesPagesTimesAndVideos)
{
    ASSERT_EQ(Read(Sanction(GetParam())), 0);
    std::vector<std::string> body = Body();
    // Twelve entries: the page markers P-, P1 and P2 plus nine lines, which matches iLineCount 9
    // and iPageCount 2 below.
    ASSERT_EQ(body.size(), 12u);
    // The last line is checked separately because it is long: a 21-character prefix
    // "01:02:07:000|3727000 " (12 + 1 + 7 + 1) followed by 1999 characters of text.
    EXPECT_EQ(body[11].substr(0, 40), "01:02:07:000|3727000 The witness read th");
    EXPECT_EQ(body[11].size(), 21u + 1999u);
    body.pop_back();
    // Each entry is a timecode, the milliseconds, an optional "|fake" marker and then the text.
    // Page breaks appear as P followed by their name, and P- leads the body.
    EXPECT_EQ(body, (std::vector<std::string>{
                        "P-",
                        "00:00:00:001|1 Q. Good morning.",
                        "00:00:10:000|10000 A. Good morning.",
                        "00:00:10:001|10001 Q. State your name.",
                        "P1",
                        "00:00:10:002|10002|fake A. Jane Smith.",
                        "00:00:12:500|12500  Tabbed caf    text",
                        "00:00:12:600|12600 A dodgy page number.",
                        "01:02:05:500|3725500 Q. Go on.",
                        "P2",
                        "01:02:06:000|3726000 A. Yes.",
                    }));
    // Both tapes last 60000 ms, and the first ends exactly where the second starts.
    EXPECT_EQ(Videos(), (std::vector<std::string>{"C:\\Depo\\tape1.mpg 12500-72500",
                                                  "C:\\Depo\\tape2.mpg 72500-132500"}));
    EXPECT_EQ(RootAttribute(DOMNAME::Name), "Smith, Jane");
    EXPECT_EQ(RootAttribute(DOMNAME::Date), "2005/03/04 00:00:00");
    // The page length option is set to 25 from the database, while the page-break messages in the
    // log report "page len = 4 lines".
    EXPECT_EQ(m_state.options.iPageLength, 25);
    EXPECT_EQ(m_state.iLineCount, 9);
    EXPECT_EQ(m_state.iPageCount, 2);
    EXPECT_EQ(m_state.iVideoCount, 2);

    std::string log = Log();
    // Each fragment is searched for anywhere in the HTML log, so the order between fragments is
    // not checked.
    for (const char* line : {
             "<p>Building the transcript from a Sanction .mdb document (",
             "<p>CSQLInterface: Succeeded in connecting to ADO data source</p>",
             "<p>Next video is C:\\Depo\\tape1.mpg at 12500ms</p>",
             "<p>Created page break (name/number='1') after 4 lines (page len = 4 lines)</p>",
             "<p>Insert video 'C:\\Depo\\tape1.mpg' at line with timecode 00:00:12:600 (12600 ms) - video "
             "start "
             "time is 12500 ms</p>",
             "<p>Next video is 'C:\\Depo\\tape2.mpg' at 72500 ms</p>",
             "<p>Created page break (name/number='2') after 8 lines (page len = 4 lines)</p>",
             "<p>Warning: MDB contained 1 dodgy page number(s), i.e. pages numbered zero</p>",
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

// Runs the suite against a default .mdb and a jet3 variant with the same content.
INSTANTIATE_TEST_SUITE_P(JetVersions, SanctionReaderFormats,
                         ::testing::Values("two-videos.mdb", "two-videos-jet3.mdb"));

TEST_F(SanctionReaderTest, LeadingPagesNumberedZeroAndAShortDate)
{
    // Captured before the read so the test can show that an unparseable database date leaves the
    // existing root date untouched.
    std::string today = RootAttribute(DOMNAME::Date);
    ASSERT_EQ(Read(Sanction("short-date.mdb")), 0);
    // Lines on pages numbered zero before the first real page stay under P-, and the first break
    // is named 0. The check at the end shows that no dodgy-page warning is logged for these pages.
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          "P-", "00:00:01:000|1000 Cover page.", "00:00:02:000|2000 Appearances.", "P0",
                          "00:00:03:000|3000 Q. Good morning.", "00:00:04:000|4000 A. Morning."}));
    EXPECT_TRUE(Videos().empty());  // it starts after the last line
    EXPECT_EQ(RootAttribute(DOMNAME::Name), "Doe");
    EXPECT_EQ(RootAttribute(DOMNAME::Date), today);
    // In this database the page length comes out as 30.
    EXPECT_EQ(m_state.options.iPageLength, 30);
    std::string log = Log();
    EXPECT_NE(log.find("<p>Transcript does not contain a date</p>"), std::string::npos);
    EXPECT_EQ(log.find("dodgy"), std::string::npos);
}

TEST_F(SanctionReaderTest, EmptyMainTableGivesAnEmptyTranscript)
{
    ASSERT_EQ(Read(Sanction("empty-main.mdb")), 0);
    // With no rows, only the leading page marker remains. The date is still read, no name
    // attribute is written, and the page length stays 0.
    EXPECT_EQ(Body(), std::vector<std::string>{"P-"});
    EXPECT_EQ(RootAttribute(DOMNAME::Date), "1999/12/25 00:00:00");
    EXPECT_FALSE(CTranscriptDom::HasAttribute(m_dom.Root(), DOMNAME::Name));
    EXPECT_EQ(m_state.options.iPageLength, 0);
    EXPECT_EQ(m_state.iLineCount, 0);
}

TEST_F(SanctionReaderTest, DatabasesThatCannotBeReadFailWithCode46)
{
    // A text file renamed to .mdb and a missing file both fail when connecting. Databases without
    // the table Main, or without its Timecode column, fail later, with the cause added in
    // parentheses.
    kaptest::WriteFile(m_dir / "text.mdb", "1  Q. Good morning.\r\n");
    EXPECT_EQ(Failure(m_dir / "text.mdb"), "46 Cannot connect to .mdb database");
    EXPECT_EQ(Failure(m_dir / "absent.mdb"), "46 Cannot connect to .mdb database");
    EXPECT_EQ(
        Failure(Sanction("no-main.mdb")),
        "46 Cannot read the transcript lines from the .mdb database (The database has no table 'Main')");
    EXPECT_EQ(Failure(Sanction("no-timecode.mdb")),
              "46 Cannot read the transcript lines from the .mdb database (The table 'Main' has no column "
              "'Timecode')");
    // The failed connection is also written to the log.
    EXPECT_NE(Log().find("<p>CSQLInterface: Failed to connect to ADO data source</p>"), std::string::npos);
}

TEST(SanctionDate, ReadsThreeNumbersInTheShortDateOrder)
{
    CImportLog log;
    // Switches LC_TIME to a day-first locale when one is installed. The expected order below is
    // still month, day, year.
    const char* previous = std::setlocale(LC_TIME, "en_GB.UTF-8");  // a day-first locale, where there is one
    SDateOrder monthDayYear = ShortDateOrder(log);
    std::setlocale(LC_TIME, previous ? "C" : nullptr);
    EXPECT_EQ(monthDayYear.iMonth, 0);
    EXPECT_EQ(monthDayYear.iDay, 1);
    EXPECT_EQ(monthDayYear.iYear, 2);
    const struct {
        const char* text;
        int year, month, day;
    } cases[] = {{"3/4/2005 10:30:00", 2005, 3, 4}, {"12-25-99", 1999, 12, 25}, {"1/2/05", 2005, 1, 2},
                 {"7\\8:69", 2069, 7, 8},           {"7/8/70", 1970, 7, 8},     {"7/8/100", 100, 7, 8}};
    for (const auto& each : cases) {
        int year = 0, month = 0, day = 0;
        ASSERT_TRUE(ParseMdbDate(each.text, monthDayYear, year, month, day, log)) << each.text;
        // Compares the date as a single YYYYMMDD number so that a failure prints the whole date at
        // once.
        EXPECT_EQ(year * 10000 + month * 100 + day, each.year * 10000 + each.month * 100 + each.day)
            << each.text;
    }
}

TEST(SanctionDate, SaysWhichPartIsMissing)
{
    const struct {
        const char* text;
        const char* failure;
    } cases[] = {{" 3/4/2005", "Failed to extract first number from date ' 3/4/2005'"},
                 {"2005", "Failed to extract separator after first number from date '2005'"},
                 {"3/", "Failed to extract second number from date '3/'"},
                 {"3/4 2005", "Failed to extract separator after second number from date '3/4 2005'"},
                 {"3/4/", "Failed to extract third number from date '3/4/'"}};
    for (const auto& each : cases) {
        std::array<int, 3> numbers{};
        std::string failure;
        EXPECT_FALSE(ReadDateNumbers(each.text, numbers, failure));
        EXPECT_EQ(failure, each.failure);
    }
}

TEST(SanctionDate, OrderFromTheReferenceDate)
{
    const struct {
        std::array<int, 3> reference;
        int day, month, year;
    } cases[] = {
        {{1, 2, 99}, 1, 0, 2}, {{2, 1, 1999}, 0, 1, 2}, {{1999, 1, 2}, 2, 1, 0}, {{99, 2, 1}, 1, 2, 0}};
    for (const auto& each : cases) {
        SDateOrder order = DateOrderFromReference(each.reference);
        EXPECT_EQ(order.iDay, each.day);
        EXPECT_EQ(order.iMonth, each.month);
        EXPECT_EQ(order.iYear, each.year);
    }
}

TEST(SanctionText, NamesAndLines)
{
    // Leading control characters and the surrounding blanks are stripped, so a name made only of
    // these becomes empty. High bytes such as 0xc9 are kept.
    EXPECT_EQ(SanctionTranscriptName("\x01\x02  Doe, John "), "Doe, John");
    EXPECT_EQ(SanctionTranscriptName("\x01 \t"), "");
    EXPECT_EQ(SanctionTranscriptName("\xc9lise"), "\xc9lise");
    // Tabs, other control bytes and every byte from 0x80 up become spaces, while 0x7f is kept.
    EXPECT_EQ(SanctionLineText("a\tb\x1f"
                               "c\x7f\x80\xff"),
              "a b c\x7f  ");
}

}  // namespace

namespace {

TEST(SanctionImport, TwoVideosThroughTheWholePipeline)
{
    CImporter importer;
    // Imports the same fixture through CImporter, so detection, reading and fetching run together.
    ASSERT_EQ(importer.Import(Sanction("two-videos.mdb").c_str(), "", "", "", nullptr, nullptr), 0)
        << importer.GetErrorText();
    EXPECT_STREQ(importer.GetTypeName(), "Sanction MDB format");
    EXPECT_EQ(importer.GetTranscriptName(), "Smith, Jane");

    char name[260];
    int startMs = 0, durationMs = 0, startLine = 0, endLine = 0;
    std::vector<std::string> videos;
    // Loops until GetNextVideo stops returning FETCH_VIDEO. Each duration is end minus start:
    // 72500 - 12500 = 60000.
    while (importer.GetNextVideo(name, sizeof name, &startMs, &durationMs, &startLine, &endLine) ==
           FETCH_VIDEO) {
        videos.push_back(std::string(name) + " " + std::to_string(startMs) + "+" +
                         std::to_string(durationMs));
    }
    EXPECT_EQ(videos, (std::vector<std::string>{"C:\\Depo\\tape1.mpg 12500+60000",
                                                "C:\\Depo\\tape2.mpg 72500+60000"}));

    // Time stamps are handed out as milliseconds (their text goes only with a timestamp column of a text
    // transcript); page-length filler lines have no time.
    char text[2048], number[16], stamp[16];
    bool fake = false;
    int ms = 0;
    std::vector<std::string> times;
    importer.BeginLines();
    // The guard stops the loop after 1000 calls, so a fetch that never returns FETCH_NO_MORE_LINES
    // cannot hang the test.
    for (int fetched = 0, guard = 0; fetched != FETCH_NO_MORE_LINES && guard < 1000; ++guard) {
        fetched =
            importer.GetNextLine(text, sizeof text, number, sizeof number, stamp, sizeof stamp, &fake, &ms);
        // Keeps only FETCH_LINE results that carry a time, so the list matches the nine timed
        // lines of the DOM, with the fake flag carried over.
        if (fetched == FETCH_LINE && ms > 0) {
            times.push_back(std::to_string(ms) + (fake ? " fake" : ""));
        }
    }
    EXPECT_EQ(times, (std::vector<std::string>{"1", "10000", "10001", "10002 fake", "12500", "12600",
                                               "3725500", "3726000", "3727000"}));
}

}  // namespace
