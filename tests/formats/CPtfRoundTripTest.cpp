/*
 * Round-trip tests for the PTF writer. Every .txt and .pts sample is imported and written as PTF,
 * and that PTF is imported and written twice more; the outputs are then compared. Two hand-made
 * XML transcripts check that issue identifiers with '=' and '%', annotation positions, a one-line
 * first page and per-line times survive a trip through PTF. ImportAndWritePtf is the shared step,
 * while WithoutDerivedLines and Count let the outputs be compared.
 */
#include "formats/CPtf.h"

#include "control/CLocateVideoDlgIntf.h"
#include "importer/CImporter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Finds a sample's video files in the sample folder.
class CSampleVideoLocator : public CLocateVideoDlgIntf {
public:
    // Maps a video name to its sample-folder path and always reports success.
    bool LocateVideo(std::string& path) override
    {
        path = kaptest::SamplePath(path);
        return true;
    }
};

// Returns the written file's contents, or an empty string after recording a test failure if the
// import fails. The importer's page count goes to pages when a pointer is given.
std::string ImportAndWritePtf(const std::string& input, const std::string& output, int* pages = nullptr)
{
    CSampleVideoLocator locator;
    CImporter importer;
    if (importer.Import(input.c_str(), "", "", "", &locator, nullptr) != 0) {
        ADD_FAILURE() << input << ": " << importer.GetErrorText();
        return "";
    }
    std::FILE* file = std::fopen(output.c_str(), "wb");
    EXPECT_TRUE(CPtf(importer).Write(file));
    std::fclose(file);
    if (pages) {
        *pages = importer.GetPageCount();
    }
    return kaptest::ReadFile(output);
}

// The file without the lines the writer derives from the importer's state rather than from the transcript:
// the page length (not kept for a PTF source) and the time stamps (a PTF source has no time-stamp column).
std::string WithoutDerivedLines(const std::string& ptf)
{
    std::string kept;
    // Each piece keeps its newline, so the kept lines join back byte for byte; a last line without
    // a newline is kept too. rfind(prefix, 0) only matches the prefix at the start of a line.
    for (size_t start = 0; start < ptf.size();) {
        size_t end = ptf.find('\n', start);
        std::string line = ptf.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        if (line.rfind("pagelen=", 0) != 0 && line.rfind("linetimestamps=", 0) != 0) {
            kept += line;
        }
        start = end == std::string::npos ? ptf.size() : end + 1;
    }
    return kept;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search restarts one past each match, so overlapping matches count: "aa" occurs twice in
    // "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(CPtfRoundTripTest, EverySampleSurvivesPtfRoundTrips)
{
    kaptest::TempDir dir;
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kaptest::SamplePath(""))) {
        std::string extension = entry.path().extension().string();
        if (extension != ".txt" && extension != ".pts") {
            continue;
        }
        ++samples;
        SCOPED_TRACE(entry.path().filename().string());
        int pages[3] = {};
        std::string first = ImportAndWritePtf(entry.path(), dir / "1.ptf", &pages[0]);
        std::string second = ImportAndWritePtf(dir / "1.ptf", dir / "2.ptf", &pages[1]);
        std::string third = ImportAndWritePtf(dir / "2.ptf", dir / "3.ptf", &pages[2]);
        // Reading a PTF and writing it again must be byte-stable. The first output differs only in
        // the derived lines, since a text source has a page length and a time-stamp column that a
        // PTF source lacks.
        EXPECT_EQ(second, third);
        EXPECT_EQ(WithoutDerivedLines(first), WithoutDerivedLines(second));
        EXPECT_GT(Count(first, "\r\nfmt=pb\r\n"), 0u);
        EXPECT_EQ(pages[1], pages[0]);
        EXPECT_EQ(pages[2], pages[0]);
        // Every newline in the output must belong to a CRLF pair.
        EXPECT_EQ(Count(first, "\n"), Count(first, "\r\n"));
    }
    EXPECT_GT(samples, 0);
}

// Every item of the importer's walk: "L:text" for a line, "P<number>" for a page break.
std::vector<std::string> Walk(CImporter& importer)
{
    std::vector<std::string> items;
    char text[256], number[32], stamp[32];
    importer.BeginLines();
    // Reads items until FETCH_NO_MORE_LINES; any other status is treated as a line unless it is a
    // page break.
    for (int status; (status = importer.GetNextLine(text, sizeof text, number, sizeof number, stamp,
                                                    sizeof stamp)) != FETCH_NO_MORE_LINES;) {
        items.push_back(status == FETCH_PAGE_BREAK ? std::string("P") + number : std::string("L:") + text);
    }
    return items;
}

TEST(CPtfRoundTripTest, OneLinePageIssueWithEqualsSignAndPartPositionSurvive)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "in.xml", R"(<?xml version="1.0"?>
<Transcript><TranscriptInformation><Videos/><Exhibits/><CaseInfo/>
<Comment/><Issues><Issue ID="a=b%c" Text="x=y" Active="yes"/><Issue ID="50%" Text="half" Active="yes"/></Issues>
<Annotations><Anno Position="1 6" Issues="a=b%c "><Comment>n</Comment></Anno></Annotations>
</TranscriptInformation><TranscriptBody><Proceedings><Speech><pbreak/><Line>only</Line><pbreak Number="1"/>
<Line>next</Line><Line>last</Line><pbreak Number="2"/></Speech></Proceedings></TranscriptBody></Transcript>)");
    CImporter dom;
    ASSERT_EQ(dom.Import((dir / "in.xml").c_str(), "", "", "", nullptr, nullptr), 0) << dom.GetErrorText();
    std::FILE* file = std::fopen((dir / "out.ptf").c_str(), "wb");
    ASSERT_TRUE(CPtf(dom).Write(file));
    std::fclose(file);
    EXPECT_NE(kaptest::ReadFile(dir / "out.ptf").find("\r\n50%=half\r\n"), std::string::npos)
        << "an identifier without '=' is written as it is";

    CImporter ptf;
    ASSERT_EQ(ptf.Import((dir / "out.ptf").c_str(), "", "", "", nullptr, nullptr), 0) << ptf.GetErrorText();
    // The unnumbered leading pbreak adds no item, so "only" forms a one-line page closed by break
    // 1.
    EXPECT_EQ(Walk(ptf), (std::vector<std::string>{"L:only", "P1", "L:next", "L:last", "P2"}));
    std::vector<std::string> issues;
    char id[64], text[64];
    bool active = false;
    // GetNextIssue returns 0 while issues remain; both identifiers come back intact, with '=' and
    // '%' included.
    while (ptf.GetNextIssue(id, sizeof id, text, sizeof text, &active) == 0) {
        issues.push_back(std::string(id) + "|" + text);
    }
    EXPECT_EQ(issues, (std::vector<std::string>{"a=b%c|x=y", "50%|half"}));
    STranscriptAnnotation annotation;
    ASSERT_EQ(ptf.GetNextAnnotation(annotation), FETCH_ANNOTATION);
    EXPECT_EQ(std::vector<int>(
                  {annotation.iStartLine, annotation.iStartCol, annotation.iEndLine, annotation.iEndCol}),
              std::vector<int>({1, 6, 0, 0}));
    // The trailing space of the Issues attribute is kept.
    EXPECT_EQ(annotation.szIssues, "a=b%c ");
}

TEST(CPtfRoundTripTest, LineTimesComeBackFromThePtf)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "in.xml", R"(<?xml version="1.0"?>
<Transcript><TranscriptInformation><Videos/><Exhibits/><CaseInfo/><Comment/><Issues/><Annotations/>
</TranscriptInformation><TranscriptBody><Proceedings><Speech><pbreak Number="0"/>
<Line Number="1" TimeStamp="10:00:01:000" ms="36001000">Q. One.</Line>
<Line Number="2" TimeStamp="10:00:01:001" ms="36001001" fakeTime="">A. Carried.</Line>
<Line Number="3" TimeStamp="10:00:03:250" ms="36003250">Q. Three.</Line><pbreak Number="1"/>
</Speech></Proceedings></TranscriptBody></Transcript>)");
    CImporter dom;
    ASSERT_EQ(dom.Import((dir / "in.xml").c_str(), "", "", "", nullptr, nullptr), 0) << dom.GetErrorText();
    std::FILE* file = std::fopen((dir / "out.ptf").c_str(), "wb");
    ASSERT_TRUE(CPtf(dom).Write(file));
    std::fclose(file);

    CImporter ptf;
    ASSERT_EQ(ptf.Import((dir / "out.ptf").c_str(), "", "", "", nullptr, nullptr), 0) << ptf.GetErrorText();
    std::vector<std::string> times;
    char text[64], number[16], stamp[16];
    bool fake = false;
    int ms = 0;
    ptf.BeginLines();
    while (ptf.GetNextLine(text, 64, number, 16, stamp, 16, &fake, &ms) != FETCH_NO_MORE_LINES) {
        // Entries with empty text are skipped, so only the three timed lines are collected.
        if (*text) {
            times.push_back(std::string(stamp) + (fake ? " carried " : " ") + std::to_string(ms));
        }
    }
    // 10:00:01 is 36,001 s, or 36,001,000 ms. The line marked fakeTime comes back as carried with
    // an empty stamp but keeps its 36001001 ms.
    EXPECT_EQ(times, (std::vector<std::string>{"10:00:01:000 36001000", " carried 36001001",
                                               "10:00:03:250 36003250"}));
}

}  // namespace
