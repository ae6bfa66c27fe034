#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

using testing::HasSubstr;

namespace {

// Runs the built kapmaker's import command on a transcript; the exit status, or -1.
class ImportReportTest : public testing::Test {
protected:
    int Import(const std::string& transcript)
    {
        std::string command = "cd / && KAPMAKER_REGISTRY_DIR='" + (m_dir / "hives") + "' '" + KAPMAKER_EXE +
                              "' -q import --no-stored-options '" + transcript + "' >'" +
                              (m_dir / "out.txt") + "' 2>'" + (m_dir / "err.txt") + "'";
        int status = std::system(command.c_str());
        out = kaptest::ReadFile(m_dir / "out.txt");
        err = kaptest::ReadFile(m_dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    kaptest::TempDir m_dir;
    std::string out, err;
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
    const std::string copy = m_dir / "hearing.pts";
    std::filesystem::copy_file(kaptest::SamplePath("Hearing of Alex Poe.pts"), copy);
    EXPECT_EQ(Import(copy), 1);
    EXPECT_THAT(err, HasSubstr("Failed to import transcript: Exception: Failed to locate video file."));
}

}  // namespace
