/*
 * Checks the report `import` prints for the sample hearing, whose video lies beside the
 * transcript, and the failure when a copy of the transcript has no video next to it. Runs start in
 * the root folder, so the video must be found next to the transcript rather than in the working
 * folder.
 */
#include "apps/KapmakerRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using testing::HasSubstr;

namespace {

// Runs the built kapmaker's import command on a transcript, from the root folder.
class ImportReportTest : public kaptest::KapmakerTest {
protected:
    int Import(const std::string& transcript)
    {
        kaptest::SKapmakerRunSetup setup;
        setup.szDirectory = "/";
        return Run({"import", "--no-stored-options", transcript}, setup);
    }
};

TEST_F(ImportReportTest, ReportsWhatTheHeuristicsFoundAndFindsTheVideoBesideTheTranscript)
{
    ASSERT_EQ(Import(kaptest::SamplePath("Hearing of Alex Poe.pts")), 0) << err;
    EXPECT_THAT(out, HasSubstr("Pages: 12\n"));
    EXPECT_THAT(out, HasSubstr("Page numbers: 1 to 12\n"));
    EXPECT_THAT(out, HasSubstr("Line numbers: column 10\nTimestamps: column 0, 8 characters wide\n"));
    EXPECT_THAT(out, HasSubstr("Header lines per page: 2\nFooter lines per page: 2\n"));
    EXPECT_THAT(out, HasSubstr("Witnesses and examinations: 3\n  Witness   Wit1  Alex Poe, Sworn\n"));
    EXPECT_THAT(out, HasSubstr("Exhibits mentioned: 4\n  Exhibit 1: 3 mentions, pages "));
}

TEST_F(ImportReportTest, AMissingVideoGivesUp)
{
    // The copy sits in the test folder, which holds no video, so the import exits with status 1.
    const std::string copy = m_dir / "hearing.pts";
    std::filesystem::copy_file(kaptest::SamplePath("Hearing of Alex Poe.pts"), copy);
    EXPECT_EQ(Import(copy), 1);
    EXPECT_THAT(err, HasSubstr("Failed to import transcript: Exception: Failed to locate video file."));
}

}  // namespace
