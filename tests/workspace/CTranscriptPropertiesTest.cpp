/*
 * Tests CTranscriptProperties, which reads a transcript's name and date from an importer and
 * writes edited ones back to it. A fake importer keeps the name it is given and records every date
 * set. Writing trims the name. It writes the date only when both the date and the time are valid,
 * and it reports the refused field with its warning.
 */
#include "workspace/CTranscriptProperties.h"

#include "control/ServicesFixture.h"
#include "exhibits/ExhibitText.h"
#include "formats/FakeTranscriptImporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

// An importer that keeps the name and the date it is given.
class NamingImporter : public kaptest::FakeTranscriptImporter {
public:
    std::vector<std::string> dates;  // every SetDate as "y/m/d h:m"
    // The name lands in the fake's m_name, which the tests both set and read.
    void SetTranscriptName(const char* name) override { m_name = name; }
    void SetDate(int year, int month, int day, int hour, int minute) override
    {
        dates.push_back(std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day) + " " +
                        std::to_string(hour) + ":" + std::to_string(minute));
    }
};

const CRegionalDateFormat kUnitedStates = CRegionalDateFormat::FromPatterns("M/d/yy", "h:mm AP");

class TranscriptPropertiesTest : public kaptest::ServicesTest {
protected:
    void SetUp() override { StartApp(); }
    // Each call builds new properties over the fixture's single importer, so every write shows up
    // on `importer`.
    CTranscriptProperties Properties() { return CTranscriptProperties(importer, m_app->GetLogger()); }
    NamingImporter importer;
};

TEST_F(TranscriptPropertiesTest, ReadsTheTranscriptsNameAndDateOrUntitledAndNow)
{
    CTranscriptProperties read = Properties();
    // An empty name reads as "Untitled". The name is fetched from the importer on each call, so
    // the second read sees the change.
    EXPECT_EQ(read.ReadName(), "Untitled");
    importer.m_name = "Deposition of Jane Roe";
    EXPECT_EQ(read.ReadName(), "Deposition of Jane Roe");

    // The fake's own date 2003-4-5 6:07 is used as long as the importer reports success, and this
    // source is logged.
    EXPECT_EQ(read.ReadDate(0), (STranscriptDate{2003, 4, 5, 6, 7}));
    EXPECT_TRUE(Logged("Read creation time from importer"));

    // A nonzero result makes ReadDate use the given time_t instead, converted back to local time.
    // tm_mon 6 is July and comes back as month 7. tm_isdst -1 lets mktime decide daylight saving,
    // so 12:34 returns unchanged.
    importer.m_dateResult = 54;  // the transcript has no date
    std::tm noon = {};
    noon.tm_year = 2011 - 1900;
    noon.tm_mon = 6;
    noon.tm_mday = 14;
    noon.tm_hour = 12;
    noon.tm_min = 34;
    noon.tm_isdst = -1;
    EXPECT_EQ(read.ReadDate(std::mktime(&noon)), (STranscriptDate{2011, 7, 14, 12, 34}));
}

// "12:15" without pm is written as 0:15 and with pm as 12:15. A refused date or time writes no
// date, but the trimmed name is still written. A blank name is reported as the refused field, yet
// it is written as "" and the valid date is written too.
TEST_F(TranscriptPropertiesTest, WritesTheNameFirstAndTheDateOnlyWhenItExists)
{
    const struct {
        const char* name;
        const char* date;
        const char* time;
        bool pm;
        CTranscriptProperties::EField refused;
        const char* warning;
        const char* written;  // the date written, or ""
    } cases[] = {
        {"Roe", "3/5/2005", "12:15", false, CTranscriptProperties::NONE, "", "2005/3/5 0:15"},
        {"  Roe  ", "3/5/2005", "12:15", true, CTranscriptProperties::NONE, "", "2005/3/5 12:15"},
        {"Roe", "2/30/2005", "1:00", false, CTranscriptProperties::DATE,
         "The date '2/30/2005' does not exist: month 2 of 2005 has only 28 days", ""},
        {"Roe", "3/5/05", "1:00", false, CTranscriptProperties::DATE,
         "The year must be a 4-digit number between 1900 and 2100", ""},
        {"Roe", "3/5/2005", "13:00", false, CTranscriptProperties::TIME,
         "Did not expect an hour value of '13'", ""},
        {"", "3/5/2005", "1:00", true, CTranscriptProperties::NAME, "Please enter a name for the transcript",
         "2005/3/5 13:0"},
        {"   ", "3/5/2005", "1:00", true, CTranscriptProperties::NAME,
         "Please enter a name for the transcript", "2005/3/5 13:0"},
    };
    CTranscriptProperties properties = Properties();
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.name) + " " + each.date + " " + each.time);
        // The name and the recorded dates are reset per case so that each case sees only its own
        // writes.
        importer.m_name = "before";
        importer.dates.clear();
        CTranscriptProperties::SOutcome outcome =
            properties.Write(each.name, each.date, each.time, each.pm, kUnitedStates);
        EXPECT_EQ(outcome.eField, each.refused);
        EXPECT_EQ(outcome.szWarning, each.warning);
        EXPECT_EQ(importer.m_name, exhibit_text::Trim(each.name));
        EXPECT_EQ(importer.dates, std::string(each.written).empty() ? std::vector<std::string>()
                                                                    : std::vector<std::string>{each.written});
    }
}

// Only text that cannot be read as a date or time is logged, under the dialog's category, with the
// field's text in brackets.
TEST_F(TranscriptPropertiesTest, LogsTextThatIsNoDateOrTime)
{
    CTranscriptProperties properties = Properties();
    properties.Write("Roe", "3.5.2005", "1:00", false, kUnitedStates);
    properties.Write("Roe", "3/5/2005", "1.00", false, kUnitedStates);
    EXPECT_THAT(LogMessages("CTranscriptPropertiesDlg"),
                ElementsAre("Failed to extract date from field (3.5.2005)",
                            "Failed to extract time from field (1.00)"));
}

TEST_F(TranscriptPropertiesTest, LeavingNamesAnUnnamedTranscriptUntitled)
{
    CTranscriptProperties properties = Properties();
    // The name is set to "Untitled" only when empty; an existing name is left alone.
    properties.NameUntitledIfEmpty();
    EXPECT_EQ(importer.m_name, "Untitled");
    importer.m_name = "Roe";
    properties.NameUntitledIfEmpty();
    EXPECT_EQ(importer.m_name, "Roe");
}

}  // namespace
