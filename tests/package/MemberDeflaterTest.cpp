/*
 * Tests CMemberDeflater in three ways. Its static sample check decides for each file whether
 * deflating pays. Members are deflated by workers, taken by index in order and then released. A
 * file that cannot be read is reported when its member is taken. The helpers build compressible
 * text, pseudo-random bytes, a raw-deflate inflater and a CRC-32, so each member can be checked
 * against the file it came from.
 */
#include "package/CMemberDeflater.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

using kaptest::TempDir;
using kaptest::WriteFile;

namespace {

std::string RandomBytes(std::size_t count, unsigned seed)
{
    // A fixed seed makes the bytes repeat run to run. Each char keeps the low byte of a 32-bit
    // draw, so the data barely compresses.
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

std::string Text(std::size_t count)
{
    std::string text;
    // Repeats one question line with an exhibit number from 0 to 96, so the text is highly
    // repetitive and deflates well; it is then cut to exactly count bytes.
    for (int line = 0; text.size() < count; ++line)
        text += "Q. Did you see Exhibit " + std::to_string(line % 97) + " before the meeting?\r\n";
    return text.substr(0, count);
}

std::string Inflate(const std::vector<unsigned char>& deflated, std::size_t size)
{
    std::string out(size, '\0');
    z_stream stream{};
    // A windowBits of -15 selects raw deflate with no zlib header or trailer, so member data is
    // expected to be a bare deflate stream.
    inflateInit2(&stream, -15);
    stream.next_in = const_cast<unsigned char*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<unsigned char*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // A single Z_FINISH call must both end the stream and fill the buffer exactly. Short output,
    // long output or an error all give "(damaged)", which never equals real contents.
    return result == Z_STREAM_END && stream.avail_out == 0 ? out : "(damaged)";
}

std::uint32_t Crc(const std::string& bytes)
{
    // crc32 started from 0 gives the standard CRC-32 of the whole string.
    return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

}  // namespace

TEST(MemberDeflater, SampleDecidesBetweenDeflatingAndStoring)
{
    TempDir dir;
    WriteFile(dir / "text.txt", Text(100000));
    WriteFile(dir / "random.pdf", RandomBytes(100000, 1));
    // The sample is the first kSampleBytes, so this file is judged only by its leading text and is
    // expected to shrink.
    WriteFile(dir / "text-then-random.pdf", Text(CMemberDeflater::kSampleBytes) + RandomBytes(100000, 2));
    WriteFile(dir / "random-then-text.pdf", RandomBytes(CMemberDeflater::kSampleBytes, 3) + Text(100000));
    WriteFile(dir / "empty.txt", "");
    std::vector<std::string> paths;
    for (const char* name : {"text.txt", "random.pdf", "text-then-random.pdf", "random-then-text.pdf",
                             "empty.txt", "missing.txt"})
        paths.push_back(dir / name);
    // Expected results: text shrinks and random does not; the mixed files follow their first
    // bytes; the empty file has nothing to shrink; the missing file answers true, so it is passed
    // on to be deflated and fail there.
    EXPECT_EQ(CMemberDeflater::SamplesShrink(paths, 2),
              (std::vector<bool>{true, false, true, false, false, true}))
        << "only the first bytes count; an unreadable file is left to the writer to report";
}

// Members taken in order whatever the number of workers, none included: then the taker deflates each one.
TEST(MemberDeflater, EveryMemberInflatesToItsFileWithItsCrc)
{
    TempDir dir;
    std::vector<std::string> paths, contents;
    for (int i = 0; i < 12; ++i) {
        // Sizes around the 256 KiB reads, so that streams of one and of several reads are both made.
        contents.push_back(i % 3 == 0 ? Text(std::size_t(100000) * i + 1) : RandomBytes(262144 + i - 6, i));
        paths.push_back(dir / ("m" + std::to_string(i)));
        WriteFile(paths.back(), contents.back());
    }
    for (unsigned threads : {0u, 1u, 3u}) {
        CMemberDeflater deflater(paths, threads);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const SDeflatedMember& member = deflater.Take(i);
            ASSERT_EQ(member.szError, "") << i;
            EXPECT_EQ(member.iSize, contents[i].size());
            EXPECT_EQ(member.iCompressedSize, member.data.size());
            EXPECT_EQ(member.iCrc, Crc(contents[i])) << i;
            EXPECT_EQ(Inflate(member.data, contents[i].size()), contents[i])
                << "member " << i << ", " << threads << " threads";
            // The reference still names the stored member, so after Release its data is seen
            // empty.
            deflater.Release(i);
            EXPECT_TRUE(member.data.empty());
        }
    }
}

TEST(MemberDeflater, AFileThatCannotBeReadIsReportedWhenTaken)
{
    TempDir dir;
    WriteFile(dir / "there.txt", Text(1000));
    CMemberDeflater deflater({dir / "gone.txt", dir / "there.txt"}, 2);
    // gone.txt was never written, so its member carries an error while the next member is
    // unaffected.
    EXPECT_NE(deflater.Take(0).szError, "");
    EXPECT_EQ(deflater.Take(1).szError, "");
}
