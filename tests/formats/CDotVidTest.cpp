/*
 * Checks the binary video-sync file that CDotVid writes from line times, per-page line counts and
 * a video collection. Write takes these values directly, while WriteFromImporter reads them from
 * an importer. VidBytes builds the expected bytes from the layout, so whole files can be compared.
 * The tests also check logged lines, the time-code rules through VideoTimeCodes, and that a failed
 * write leaves no file behind.
 */
#include "formats/CDotVid.h"

#include "formats/CImporterTextReader.h"
#include "formats/CImporterTextReaderFake.h"
#include "importer/CImporter.h"
#include "package/RecordingLogger.h"
#include "support/TestSupport.h"
#include "transcript/CVideoCollection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Expected file bytes, put together from the layout: 11-byte magic, version, page count, a byte per page,
// video count, then per video an 80-byte label, a 200-byte path, start line, line count, time codes and the
// end time code, every integer 32-bit little-endian.
class VidBytes {
public:
    VidBytes& Magic()
    {
        // Ten characters plus a terminating zero give the 11-byte magic.
        m_bytes.append("VIDEOSYNC1", 10).push_back('\0');
        return *this;
    }
    // Low byte first: 5000 (hex 1388) is written as 88 13 00 00.
    VidBytes& Int(std::int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            m_bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
        }
        return *this;
    }
    VidBytes& Byte(int value)
    {
        m_bytes.push_back(static_cast<char>(value));
        return *this;
    }
    // Pads with zero bytes up to width. Callers keep text shorter than width, as the truncation to
    // 79 and 199 characters elsewhere shows.
    VidBytes& Field(const std::string& text, std::size_t width)
    {
        m_bytes += text;
        m_bytes.append(width - text.size(), '\0');
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Line names are "1", "2" and so on in order, with times in ms.
std::vector<SLineStat> LinesAt(const std::vector<int>& times)
{
    std::vector<SLineStat> lines;
    for (int ms : times) {
        lines.push_back({ms, std::to_string(lines.size() + 1)});
    }
    return lines;
}

TEST(CDotVid, WritesTheLayoutByteForByte)
{
    kaptest::TempDir dir;
    RecordingLogger log;
    std::vector<SLineStat> lines = LinesAt({9000, 10000, 15000, 15000, 17000});
    std::vector<SPageStat> pages = {{3, "1"}, {2, "2"}};
    CVideoCollection videos(nullptr);
    // Covers lines 1..3; its first line is stamped at its start time, the next two 5000 ms in, alike.
    videos.SetVideoStats("C:\\Depo\\tape1.mpg", 10000, 70000, 1, 3, true);

    ASSERT_TRUE(CDotVid(&log).Write(dir / "t.vid", lines, pages, videos, 0));
    std::string expected = VidBytes()
                               .Magic()
                               .Int(1)
                               .Int(2)
                               .Byte(3)
                               .Byte(2)
                               .Int(1)
                               .Field("tape1.mpg", 80)
                               .Field("Depo\\tape1.mpg", 200)
                               .Int(1)
                               .Int(3)
                               .Int(1)
                               .Int(5000)
                               .Int(5001)
                               .Int(60000)
                               .Bytes();
    // 11 magic + 4 version + 4 page count + 2 page bytes + 4 video count + 80 + 200 + 4 start + 4
    // count + 12 codes + 4 end = 329.
    EXPECT_EQ(expected.size(), 329u);
    EXPECT_EQ(kaptest::ReadFile(dir / "t.vid"), expected);
    for (const char* line :
         {"Write()", "There are 1 video files", "Wrote label 'tape1.mpg' and path 'Depo\\tape1.mpg'",
          "Start-line=1, no. lines=3", "video start offset is 10000",
          "Wrote first batch of timecode (12 bytes)", "Wrote the end timecode 60000", "Closed .vid file"}) {
        EXPECT_TRUE(log.HasLine(std::string("CDotVid: ") + line)) << line;
    }
}

// Videos are written in start-line order (a, b, empty) even though b was added first. The offset
// 50 is added to each video's start before line times are subtracted, but the end code is end
// minus start alone. For b, 300 - (250 + 50) = 0 is raised to 1, 400 - 300 = 100, and 900 - 250 =
// 650.
TEST(CDotVid, SeveralVideosInStartOrderWithOffsetAndWidePages)
{
    kaptest::TempDir dir;
    std::vector<SLineStat> lines = LinesAt({100, 200, 300, 400});
    std::vector<SPageStat> pages = {{300, "1"}};
    CVideoCollection videos(nullptr);
    videos.SetVideoStats("b.mpg", 250, 900, 2, 2, true);
    videos.SetVideoStats("a.mpg", 0, 250, 0, 2, true);
    videos.SetVideoStats("empty.mpg", 500, 800, 4, 0, true);

    ASSERT_TRUE(CDotVid(nullptr).Write(dir / "t.vid", lines, pages, videos, 50));
    std::string expected = VidBytes()
                               .Magic()
                               .Int(1)
                               .Int(1)
                               .Byte(44)  // 300 lines, modulo 256
                               .Int(3)
                               .Field("a.mpg", 80)
                               .Field("a.mpg", 200)
                               .Int(0)
                               .Int(2)
                               .Int(50)
                               .Int(150)
                               .Int(250)
                               .Field("b.mpg", 80)
                               .Field("b.mpg", 200)
                               .Int(2)
                               .Int(2)
                               .Int(1)  // 300 - 300 is raised to 1
                               .Int(100)
                               .Int(650)
                               .Field("empty.mpg", 80)
                               .Field("empty.mpg", 200)
                               .Int(4)
                               .Int(0)
                               .Int(300)
                               .Bytes();
    EXPECT_EQ(kaptest::ReadFile(dir / "t.vid"), expected);
}

// A code is the line time minus the base, at least 1, and one above the previous code when it
// would not otherwise rise. In "falling times", 5000 then 3000 gives 5000 then 5001. When the
// difference passes 32 bits it is held at INT32_MAX, and the next code stays there.
TEST(CDotVid, TimeCodesRiseInTheFirstBatchOnly)
{
    struct SCase {
        const char* name;
        std::vector<int> times;
        long long baseMs;
        std::vector<std::int32_t> codes;
    };
    const SCase cases[] = {
        {"at or before the start", {900, 1000, 1000}, 1000, {1, 2, 3}},
        {"equal times", {6000, 6000, 7000}, 1000, {5000, 5001, 6000}},
        {"falling times", {5000, 3000}, 0, {5000, 5001}},
        {"held to 32 bits", {INT32_MAX, INT32_MAX}, INT32_MIN, {INT32_MAX, INT32_MAX}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoTimeCodes(LinesAt(c.times), 0, static_cast<int>(c.times.size()), c.baseMs), c.codes);
    }

    // With every time 100 and a base of 60, codes rise from 40 to 8039 at index 7999. Index 8000
    // begins past the first batch and is plain 40 again. 8001, at 50 - 60 = -10, is still raised
    // to 1.
    std::vector<int> times(8003, 100);
    times[8001] = 50;
    std::vector<std::int32_t> codes = VideoTimeCodes(LinesAt(times), 0, 8003, 60);
    EXPECT_EQ(codes[0], 40);
    EXPECT_EQ(codes[7999], 8039);
    EXPECT_EQ(codes[8000], 40);
    EXPECT_EQ(codes[8001], 1);
    EXPECT_EQ(codes[8002], 40);
}

TEST(CDotVid, GuardsFieldWidthsAndTheLineRange)
{
    kaptest::TempDir dir;
    RecordingLogger log;
    std::vector<SLineStat> lines = LinesAt({100, 200});
    CVideoCollection videos(nullptr);
    std::string longName = std::string(100, 'n') + ".mpg";
    std::string longPath = "C:\\" + std::string(250, 'p') + "\\" + longName;
    videos.SetVideoStats(longPath.c_str(), 0, 1000, 1, 5, true);

    ASSERT_TRUE(CDotVid(&log).Write(dir / "t.vid", lines, {}, videos, 0));
    std::string expected = VidBytes()
                               .Magic()
                               .Int(1)
                               .Int(0)
                               .Int(1)
                               .Field(longName.substr(0, 79), 80)
                               .Field(longPath.substr(3, 199), 200)
                               .Int(1)
                               .Int(1)
                               .Int(200)
                               .Int(1000)
                               .Bytes();
    EXPECT_EQ(kaptest::ReadFile(dir / "t.vid"), expected);
    EXPECT_TRUE(
        log.HasLine("CDotVid: Video " + longName +
                    " covers lines 1 to 5 beyond the 2 lines of the transcript; writing lines 1 to 1"));

    videos.SetVideoStats(longPath.c_str(), 0, 1000, -4, 9, true);
    ASSERT_TRUE(CDotVid(nullptr).Write(dir / "u.vid", lines, {}, videos, 0));
    EXPECT_EQ(kaptest::ReadFile(dir / "u.vid").substr(23 + 280, 16),
              VidBytes().Int(0).Int(2).Int(100).Int(200).Bytes());
}

// With no videos, Write returns false and creates no file. A missing folder fails at open. A link
// to /dev/full fails when the data is flushed; the link itself is removed, and the close is never
// logged.
TEST(CDotVid, FailuresWriteNoFile)
{
    kaptest::TempDir dir;
    RecordingLogger log;
    std::vector<SLineStat> lines = LinesAt({100});
    CVideoCollection none(nullptr);
    EXPECT_FALSE(CDotVid(&log).Write(dir / "none.vid", lines, {}, none, 0));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.vid"));
    EXPECT_TRUE(log.HasLine("CDotVid: No videos to write"));

    CVideoCollection videos(nullptr);
    videos.SetVideoStats("a.mpg", 0, 100, 0, 1, true);
    EXPECT_FALSE(CDotVid(&log).Write(dir / "missing/t.vid", lines, {}, videos, 0));
    EXPECT_TRUE(log.HasLine("CDotVid: Can't open output file"));

    // A full device: the writes fail when the stream is flushed, and the incomplete file is not left behind.
    std::filesystem::create_symlink("/dev/full", dir / "full.vid");
    EXPECT_FALSE(CDotVid(&log).Write(dir / "full.vid", lines, {}, videos, 0));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "full.vid"));
    EXPECT_FALSE(log.HasLine("CDotVid: Closed .vid file"));
}

TEST(CDotVid, WriteFromImporterReadsTheTranscriptItself)
{
    kaptest::TempDir dir;
    kaptest::TimedTranscriptImporter importer;
    importer.Line("1", "Q. Ready?", 1000);
    importer.Line("2", "", 1500, true);
    importer.Line("3", "A. Yes.", 2500);
    importer.PageBreak("1");
    // With no videos, WriteFromImporter still returns true but writes no file.
    EXPECT_TRUE(CDotVid(nullptr).WriteFromImporter(dir / "none.vid", importer));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.vid"));

    importer.m_videos = {{"C:\\Depo\\tape1.mpg", 500, 60000, 0, 1}};
    // The blank line has no entry, so the page byte is 2 and the codes are 1000 - 500 and 2500 -
    // 500.
    ASSERT_TRUE(CDotVid(nullptr).WriteFromImporter(dir / "t.vid", importer));
    std::string expected = VidBytes()
                               .Magic()
                               .Int(1)
                               .Int(1)
                               .Byte(2)
                               .Int(1)
                               .Field("tape1.mpg", 80)
                               .Field("Depo\\tape1.mpg", 200)
                               .Int(0)
                               .Int(2)
                               .Int(500)
                               .Int(2000)
                               .Int(60000)
                               .Bytes();
    EXPECT_EQ(kaptest::ReadFile(dir / "t.vid"), expected);
    EXPECT_FALSE(CDotVid(nullptr).WriteFromImporter(dir / "missing/t.vid", importer));
}

// The Timaro sample names its video in a tag before the first line: one video from line 0 to the end, whose
// end time code is the length of the video file (58.64 s).
TEST(CDotVid, TimaroSampleWithItsVideo)
{
    kaptest::TempDir dir;
    CImporter importer;
    kaptest::SampleVideoLocator locator;
    ASSERT_EQ(importer.Import(kaptest::SamplePath("Hearing of Alex Poe.pts").c_str(), "", "", "", &locator,
                              nullptr),
              0)
        << importer.GetErrorText();
    ASSERT_TRUE(CDotVid(nullptr).WriteFromImporter(dir / "t.vid", importer));

    CImporterTextReader reader(&importer, nullptr);
    // Reads the same statistics in blank-line mode 2, so the test knows which line times and page
    // sizes the file should hold.
    reader.Restart(2);
    std::vector<int> times;
    std::vector<SLineStat> lines;
    std::vector<SPageStat> pages;
    CVideoCollection videos(nullptr);
    reader.ReadVideoStatistics(pages, lines, videos);
    for (const SLineStat& line : lines) {
        times.push_back(line.iMs);
    }
    const int pageCount = importer.GetPageCount();
    const int lineCount = static_cast<int>(lines.size());
    ASSERT_EQ(static_cast<int>(pages.size()), pageCount);

    const std::string file = kaptest::ReadFile(dir / "t.vid");
    // 23 header bytes, one byte per page, 288 for label, path, start and count, 4 per line code,
    // then the end code.
    ASSERT_EQ(file.size(), static_cast<std::size_t>(23 + pageCount + 288 + 4 * lineCount + 4));
    VidBytes header;
    header.Magic().Int(1).Int(pageCount);
    for (const SPageStat& page : pages) {
        header.Byte(page.iLines);
    }
    // The tag names the file without a folder, so label and path are alike.
    header.Int(1).Field("Hearing video.mpg", 80).Field("Hearing video.mpg", 200).Int(0).Int(lineCount);
    EXPECT_EQ(file.substr(0, header.Bytes().size()), header.Bytes());

    // Rebuilds a little-endian 32-bit code from the four bytes after the header, starting with the
    // most significant byte.
    auto codeAt = [&file, &header](int index) {
        std::uint32_t value = 0;
        for (int byte = 3; byte >= 0; --byte) {
            value = value << 8 | static_cast<unsigned char>(file[header.Bytes().size() + 4 * index + byte]);
        }
        return static_cast<std::int32_t>(value);
    };
    EXPECT_EQ(codeAt(0), 1);  // the first line is stamped at the video's start
    for (int i = 1; i < lineCount; ++i) {
        ASSERT_GT(codeAt(i), codeAt(i - 1));
        // A code may be raised above the line's time but never lowered, so it is at least the
        // line's time minus the first line's time.
        ASSERT_GE(codeAt(i), times[i] - times[0]);
    }
    EXPECT_EQ(codeAt(lineCount), 58640);
}

}  // namespace
