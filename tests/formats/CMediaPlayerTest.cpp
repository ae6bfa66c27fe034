/*
 * Checks CMediaPlayer's loading of media files. MP4, MPEG and WAV files must report their length,
 * and the length must be 0 after Unload or a failed load. Files that cannot be rendered must be
 * refused with a logged message, and the player must still load a good file afterwards. Media maps
 * a file name to the test data's formats/media folder.
 */
#include "formats/CMediaPlayer.h"
#include "formats/CollectingImportLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string Media(const std::string& name)
{
    return kaptest::DataPath("formats/media/" + name);
}

// MPEG program streams carry a time stamp per pack, so their measured length falls short of the nominal
// one by up to a few frames.
constexpr std::int64_t kMpegToleranceMs = 80;

TEST(CMediaPlayer, ReportsTheLengthOfVideosAndRecordings)
{
    // A tolerance of 0 demands the exact nominal length; only the MPEG clip gets the pack
    // time-stamp allowance.
    const struct {
        const char* name;
        std::int64_t ms;
        std::int64_t tolerance;
    } cases[] = {
        {"clip-90.5s.mp4", 90500, 0},
        {"clip-10.5s.mpg", 10500, kMpegToleranceMs},
        {"tone-0.75s.wav", 750, 0},
    };
    CCollectingImportLog log;
    CMediaPlayer player(&log);
    for (const auto& each : cases) {
        ASSERT_EQ(player.Load(Media(each.name)), CMediaPlayer::kLoaded) << each.name;
        EXPECT_NEAR(player.GetDuration(), each.ms, each.tolerance) << each.name;
    }
    player.Unload();
    // Unload resets the length to 0, and loads that succeed write nothing to the log.
    EXPECT_EQ(player.GetDuration(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CMediaPlayer, RefusesFilesThatAreNotVideos)
{
    kaptest::TempDir dir;
    // A fixed seed of 7 makes the noise bytes the same on every run.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random());
    }
    kaptest::WriteFile(dir / "transcript.mpg", "1  Q. Good morning.\r\n2  A. Good morning.\r\n");
    kaptest::WriteFile(dir / "noise.mp3", noise);
    kaptest::WriteFile(dir / "empty.avi", "");
    std::string mp4 = kaptest::ReadFile(Media("clip-90.5s.mp4"));
    // The first 200 bytes of a valid MP4 serve as a truncated file.
    kaptest::WriteFile(dir / "cut.mp4", mp4.substr(0, 200));

    CCollectingImportLog log;
    CMediaPlayer player(&log);
    ASSERT_EQ(player.Load(Media("clip-90.5s.mp4")), CMediaPlayer::kLoaded);
    // Covers plain text with a video extension, random bytes, an empty file, a cut MP4, a missing
    // path and an MP3 sample. Each one must be refused, must leave the length at 0 even though a
    // clip was loaded before, and must log the failure with its path.
    for (const std::string& path : {dir / "transcript.mpg", dir / "noise.mp3", dir / "empty.avi",
                                    dir / "cut.mp4", dir / "absent.mpg", Media("tone-0.5s.mp3")}) {
        EXPECT_EQ(player.Load(path), CMediaPlayer::kCannotRender) << path;
        EXPECT_EQ(player.GetDuration(), 0) << path;
        EXPECT_TRUE(log.Contains("CMediaPlayer: Failed to construct a Filter Graph for video file '" + path +
                                 "'.  Maybe it's not a media file?"))
            << path;
    }
    // A failed load leaves the player ready for the next file.
    ASSERT_EQ(player.Load(Media("clip-90.5s.mp4")), CMediaPlayer::kLoaded);
    EXPECT_EQ(player.GetDuration(), 90500);
}

}  // namespace
