/*
 * Tests CSQLInterface, which opens an .mdb database file and answers three fixed SELECT
 * statements: transcript info, video rows and text rows, each read row by row after its query is
 * opened. Sample files under formats/sanction cover two file versions, missing tables and columns,
 * an empty table and damaged data. Failures are checked through the CCollectingImportLog passed in
 * and through GetLastError. The helpers SecondsToMs, FormatTimeStamp, JoinInfoName and
 * ParseSelectStatement are tested directly with worked values.
 */
#include "formats/CSQLInterface.h"
#include "formats/CollectingImportLog.h"
#include "formats/SelectStatement.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using IMPORTER::CSQLInterface;
using IMPORTER::STextRow;
using IMPORTER::STranscriptInfo;
using IMPORTER::SVideoRow;

namespace {

std::string Sanction(const std::string& name)
{
    return kaptest::DataPath("formats/sanction/" + name);
}

// Opens the text query and collects rows until GetNextTextRow returns false. A failed open is
// reported, but the empty list is still returned.
std::vector<STextRow> AllTextRows(CSQLInterface& database)
{
    std::vector<STextRow> rows;
    EXPECT_TRUE(database.OpenTextQuery());
    STextRow row;
    while (database.GetNextTextRow(row)) {
        rows.push_back(row);
    }
    return rows;
}

class CSQLInterfaceFormats : public testing::TestWithParam<const char*> {};

// Both file versions must give the same answers.
TEST_P(CSQLInterfaceFormats, AnswersTheThreeQueriesInOrder)
{
    CCollectingImportLog log;
    CSQLInterface database(&log, Sanction(GetParam()));
    ASSERT_TRUE(database.IsConnected());
    EXPECT_TRUE(log.Contains("CSQLInterface: Succeeded in connecting to ADO data source"));

    STranscriptInfo info;
    ASSERT_TRUE(database.GetTranscriptInfo(info));
    EXPECT_EQ(info.szDate, "3/4/2005 10:30:00");
    EXPECT_EQ(info.iStartPage, 1);
    EXPECT_EQ(info.iEndPage, 3);
    EXPECT_EQ(info.iLinesPerPage, 25);
    EXPECT_EQ(info.szName, "Smith, Jane");

    ASSERT_TRUE(database.OpenVideoQuery());
    SVideoRow video;
    // Video rows come ordered by offset, in ms: 12.5 s becomes 12500.
    ASSERT_TRUE(database.GetNextVideoRow(video));
    EXPECT_EQ(video.szPath, "C:\\Depo\\tape1.mpg");
    EXPECT_EQ(video.uStartMs, 12500u);
    EXPECT_EQ(video.iDurationMs, 60000);
    ASSERT_TRUE(database.GetNextVideoRow(video));
    EXPECT_EQ(video.szPath, "C:\\Depo\\tape2.mpg");
    EXPECT_EQ(video.uStartMs, 72500u);
    EXPECT_FALSE(database.GetNextVideoRow(video));

    std::vector<STextRow> rows = AllTextRows(database);
    ASSERT_EQ(rows.size(), 9u);
    // Row 5 is on page 0, and only row 3 has bFakeTime set. The last row's text is returned as
    // 1999 characters.
    const int pages[] = {1, 1, 1, 2, 2, 0, 2, 3, 3};
    const std::uint32_t ms[] = {1, 10000, 10001, 10002, 12500, 12600, 3725500, 3726000, 3727000};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].iPageNum, pages[i]) << "row " << i;
        EXPECT_EQ(rows[i].uMs, ms[i]) << "row " << i;
        EXPECT_EQ(rows[i].bFakeTime, i == 3) << "row " << i;
    }
    EXPECT_EQ(rows[0].szText, "Q. Good morning.");
    EXPECT_EQ(rows[0].szTimeStamp, "00:00:00:001");
    EXPECT_EQ(rows[4].szText, "\tTabbed caf\xe9 \x80 text");
    EXPECT_EQ(rows[6].szTimeStamp, "01:02:05:500");
    EXPECT_EQ(rows[8].szText.size(), 1999u);
    EXPECT_EQ(rows[8].szText.substr(0, 27), "The witness read the whole ");
}

INSTANTIATE_TEST_SUITE_P(JetVersions, CSQLInterfaceFormats,
                         testing::Values("two-videos.mdb", "two-videos-jet3.mdb"));

// A file that is not an intact database either fails to connect and logs it, or connects and
// yields no more than the intact file's nine rows.
TEST(CSQLInterface, RefusesFilesThatAreNotAccessDatabases)
{
    kaptest::TempDir dir;
    std::string twoVideos = kaptest::ReadFile(Sanction("two-videos.mdb"));
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.mdb", "Q. This is a text file.\r\nA. Yes.\r\n"},
        {"empty.mdb", ""},
        {"header-only.mdb", twoVideos.substr(0, 2048)},
        {"half.mdb", twoVideos.substr(0, twoVideos.size() / 2)},
    };
    for (const auto& each : cases) {
        kaptest::WriteFile(dir / each.name, each.bytes);
        CCollectingImportLog log;
        CSQLInterface database(&log, dir / each.name);
        std::vector<STextRow> rows;
        if (database.IsConnected()) {
            STextRow row;
            database.OpenTextQuery();
            while (database.GetNextTextRow(row)) {
                rows.push_back(row);
            }
        } else {
            EXPECT_TRUE(log.Contains("CSQLInterface: Failed to connect to ADO data source")) << each.name;
        }
        EXPECT_LE(rows.size(), 9u) << each.name;
    }
    CCollectingImportLog log;
    // A file that does not exist is refused with a log message naming the format.
    CSQLInterface missing(&log, dir / "absent.mdb");
    EXPECT_FALSE(missing.IsConnected());
    EXPECT_TRUE(log.Contains("is not a Microsoft Access database"));
}

TEST(CSQLInterface, ReadingIsBoundedByTheRowLimitAndTheLongestKeptText)
{
    CCollectingImportLog log;
    CSQLInterface all(&log, Sanction("two-videos.mdb"));
    EXPECT_EQ(AllTextRows(all).size(), 9u);
    CSQLInterface limited(&log, Sanction("two-videos.mdb"));
    // SetRowLimit stops reading after four rows.
    limited.SetRowLimit(4);
    EXPECT_EQ(AllTextRows(limited).size(), 4u) << "rows past the limit are never read";

    CMdbDatabase database;
    std::string error;
    ASSERT_TRUE(database.Open(Sanction("two-videos.mdb"), error)) << error;
    std::vector<MdbRow> rows;
    // ReadTable is called directly on the Text column of Main. The assertions show that its last
    // argument caps each text value at 100 characters.
    ASSERT_TRUE(database.ReadTable("Main", {"Text"}, rows, error, {0, 100})) << error;
    std::size_t longest = 0;
    for (const MdbRow& row : rows) {
        if (const auto* text = std::get_if<std::string>(&row[0])) {
            longest = std::max(longest, text->size());
        }
    }
    EXPECT_EQ(longest, 100u) << "the 2,600-character memo is cut while it is read";
}

TEST(CSQLInterface, DamagedFilesThatMakeTheLibraryFaultFailCleanly)
{
    CCollectingImportLog log;
    CSQLInterface damagedCatalog(&log, Sanction("damaged-catalog.mdb"));
    EXPECT_FALSE(damagedCatalog.IsConnected());
    EXPECT_TRUE(log.Contains(
        "adoConnect(): Error number: 80004005\tThe database is damaged: reading it stopped with "));

    CSQLInterface damagedTable(&log, Sanction("damaged-table.mdb"));
    ASSERT_TRUE(damagedTable.IsConnected());
    EXPECT_FALSE(damagedTable.OpenTextQuery());
    // rfind with position 0 can only match at the start, so this checks that the error begins with
    // the prefix.
    EXPECT_EQ(damagedTable.GetLastError().rfind("The database is damaged: reading it stopped with ", 0), 0u)
        << damagedTable.GetLastError();
}

// Each row as "page|timestamp|ms|fake|text".
std::vector<std::string> Described(const std::vector<STextRow>& rows)
{
    std::vector<std::string> described;
    for (const STextRow& row : rows) {
        described.push_back(std::to_string(row.iPageNum) + "|" + row.szTimeStamp + "|" +
                            std::to_string(row.uMs) + "|" + (row.bFakeTime ? "fake" : "") + "|" + row.szText);
    }
    return described;
}

// ReadInThisProcess switches CMdbDatabase from the child-process reading used for child to reading
// in this process. Both must yield the same rows and the same missing-table error.
TEST(CSQLInterface, ReadingInThisProcessAnswersAsTheChildProcessDoes)
{
    CCollectingImportLog log;
    CSQLInterface child(&log, Sanction("two-videos.mdb"));
    const std::vector<std::string> expected = Described(AllTextRows(child));
    ASSERT_EQ(expected.size(), 9u);
    CMdbDatabase::ReadInThisProcess(true);
    CSQLInterface here(&log, Sanction("two-videos.mdb"));
    std::vector<std::string> rows = Described(AllTextRows(here));
    CSQLInterface withoutMain(&log, Sanction("no-main.mdb"));
    const bool mainRead = withoutMain.OpenTextQuery();
    // The switch is turned back off before the checks, so later tests read as child did.
    CMdbDatabase::ReadInThisProcess(false);
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(mainRead);
    EXPECT_EQ(withoutMain.GetLastError(), "The database has no table 'Main'");
}

TEST(CSQLInterface, MissingTableOrColumnFailsTheQueryWithItsName)
{
    CCollectingImportLog log;
    CSQLInterface noMain(&log, Sanction("no-main.mdb"));
    ASSERT_TRUE(noMain.IsConnected());
    EXPECT_FALSE(noMain.OpenTextQuery());
    // A missing table is logged twice: once with the execute error number and once in the longer
    // error-record format.
    EXPECT_TRUE(log.Contains(
        "IMPORTER::CSQLInterface::execute(): Error number: 80004005\tThe database has no table 'Main'"));
    EXPECT_TRUE(
        log.Contains("<b>Error</b> 80004005 Unspecified error; <b>Source</b> mdbtools; "
                     "<b>Description</b> The database has no table 'Main'; "));

    CSQLInterface noTimecode(&log, Sanction("no-timecode.mdb"));
    ASSERT_TRUE(noTimecode.IsConnected());
    EXPECT_FALSE(noTimecode.OpenTextQuery());
    EXPECT_TRUE(log.Contains("The table 'Main' has no column 'Timecode'"));
    STranscriptInfo info;
    // The info query does not use the missing column, so it still succeeds.
    EXPECT_TRUE(noTimecode.GetTranscriptInfo(info));
    EXPECT_EQ(info.szName, "Doe, John");
}

TEST(CSQLInterface, EmptyMainTableAndBlankNames)
{
    CCollectingImportLog log;
    CSQLInterface database(&log, Sanction("empty-main.mdb"));
    STranscriptInfo info;
    ASSERT_TRUE(database.GetTranscriptInfo(info));
    // The date is passed on as stored text, and blank names give an empty name.
    EXPECT_EQ(info.szDate, "12-25-99");
    EXPECT_EQ(info.szName, "");
    EXPECT_EQ(info.iLinesPerPage, 0);
    EXPECT_TRUE(AllTextRows(database).empty());
    ASSERT_TRUE(database.OpenVideoQuery());
    SVideoRow video;
    EXPECT_FALSE(database.GetNextVideoRow(video));
}

TEST(CSQLInterface, ReadingPastTheEndOrOutsideTheRowIsLoggedNotFatal)
{
    CCollectingImportLog log;
    CSQLInterface database(&log, Sanction("one-line.mdb"));
    // Reading a column before any query returns 0 and logs the error instead of failing the
    // object.
    EXPECT_EQ(database.getInt(1), 0);
    EXPECT_TRUE(log.Contains("getInt(): Error number"));
    ASSERT_TRUE(database.execute(CSQLInterface::kTextStatement));
    std::string text = "unchanged";
    // A column outside the row leaves the target unchanged. Below, the size 6 includes a
    // terminator, so five characters are kept.
    database.getStr(9, text, 100);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(database.getInt(2), 0);  // text that is not a number
    database.getStr(2, text, 6);
    EXPECT_EQ(text, "Q. Go");
    // A statement outside the parsed SELECT form is refused.
    EXPECT_FALSE(database.execute("DELETE FROM Main"));
}

TEST(CSQLInterface, SecondsBecomeTruncatedMilliseconds)
{
    const struct {
        double seconds;
        std::uint32_t ms;
    } cases[] = {{0.0, 0},
                 {3725.5, 3725500},
                 {12.5, 12500},
                 {0.0019, 1},
                 {-4.0, 0},
                 {std::nan(""), 0},
                 {1e12, std::numeric_limits<std::uint32_t>::max()}};
    for (const auto& each : cases) {
        EXPECT_EQ(IMPORTER::SecondsToMs(each.seconds), each.ms) << each.seconds;
    }
    // 3725500 ms is 1 h, 2 min, 5 s and 500 ms. Hours are not wrapped, so 360000000 ms prints as
    // 100 hours.
    EXPECT_EQ(IMPORTER::FormatTimeStamp(3725500), "01:02:05:500");
    EXPECT_EQ(IMPORTER::FormatTimeStamp(1), "00:00:00:001");
    EXPECT_EQ(IMPORTER::FormatTimeStamp(360000000), "100:00:00:000");
}

TEST(CSQLInterface, InfoNameIsLastCommaFirstWithoutTrailingPunctuation)
{
    const std::string longName(300, 'x');
    const struct {
        std::string last, first, name;
    } cases[] = {
        {"Smith", "Jane", "Smith, Jane"},
        {"Smith", "", "Smith"},
        {"", "", ""},
        {"", "Jane", ", Jane"},
        {"Smith Jr.", "J. -", "Smith Jr., J"},
        {longName, "Jane", std::string(254, 'x')},
        {std::string(253, 'x'), "Jane", std::string(253, 'x')},
        {std::string(250, 'x'), "Jane", std::string(250, 'x') + ", Ja"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(IMPORTER::JoinInfoName(each.last, each.first), each.name) << each.last << "|" << each.first;
    }
}

TEST(SelectStatement, ParsesTheFormItAnswers)
{
    // The video statement parses to three columns from MPEGS ordered by Offset ascending. Keywords
    // are matched regardless of case, and DESC sets bDescending.
    SSelectStatement statement;
    ASSERT_TRUE(ParseSelectStatement(CSQLInterface::kVideoStatement, statement));
    EXPECT_EQ(statement.columns, (std::vector<std::string>{"FullPath", "Offset", "Duration"}));
    EXPECT_EQ(statement.table, "MPEGS");
    EXPECT_EQ(statement.orderBy, "Offset");
    EXPECT_FALSE(statement.bDescending);
    ASSERT_TRUE(ParseSelectStatement("select a,b from T order by c desc", statement));
    EXPECT_TRUE(statement.bDescending);
    ASSERT_TRUE(ParseSelectStatement(CSQLInterface::kInfoStatement, statement));
    EXPECT_TRUE(statement.orderBy.empty());

    // Rejected: empty text, missing columns or table, a trailing comma, a WHERE clause, ORDER BY
    // with no column or with a word other than DESC, and any statement that is not SELECT.
    for (const char* bad :
         {"", "SELECT", "SELECT FROM Main", "SELECT a FROM", "SELECT a, FROM T", "SELECT a FROM T WHERE b",
          "SELECT a FROM T ORDER BY", "SELECT a FROM T ORDER BY b UP", "UPDATE T SET a = 1"}) {
        EXPECT_FALSE(ParseSelectStatement(bad, statement)) << bad;
    }
}

}  // namespace
