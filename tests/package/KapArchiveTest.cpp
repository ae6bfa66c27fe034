/*
 * Tests CKapArchive, which packs the regular files at the top of a folder into a
 * password-encrypted zip and unpacks such archives again. Some inputs come from Create. Others are
 * written with libzip directly (WriteRawArchive, WriteManyEntries), which lets a test plant entry
 * names, symlink attributes, entry counts and sizes that Create never produces. Results are read
 * through Extract's return value, the skipped entry names, the error text and the refused or
 * cancelled flags. When the Info-ZIP unzip tool is installed, it also checks each archive Create
 * writes, as a reader independent of CKapArchive.
 */
#include "package/CKapArchive.h"
#include "package/CKapFile.h"

#include "PackageFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using kaptest::ReadFile;
using kaptest::TempDir;
using kaptest::WriteFile;
namespace fs = std::filesystem;

namespace {

// Sends the command's output to /dev/null and returns std::system's status, so 0 means the command
// ran and succeeded. The tests use it both to probe for unzip and to run it.
int RunQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// An archive written with libzip directly, entry by entry, for names and attributes our writer never makes.
void WriteRawArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                     const std::string& linkEntry = "")
{
    int error = 0;
    // ZIP_TRUNCATE discards any archive already at path, so each call starts from an empty
    // archive.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // An ASSERT in a void helper returns only from the helper, so the calling test carries on and
    // fails on its own later checks.
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        // libzip reads the buffer when the archive is closed, and the final 0 means libzip does
        // not free it. The strings in entries must therefore outlive zip_close, which they do
        // because entries is held by the caller.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
        ASSERT_GE(index, 0) << name;
        // Every entry gets traditional PKWARE encryption under the same password the tests give
        // CKapArchive, so the archive can decrypt these entries.
        zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, kKapPassword);
        // Marks only the named entry as a Unix symlink: the mode S_IFLNK|0777 goes in the upper 16
        // bits of the external attributes, and the entry's content becomes the link target.
        if (name == linkEntry)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace

// Create must archive only the two regular files directly in the folder, leaving out the subfolder
// and its file as well as the symlink. The progress handler's last report must be exactly 1.0.
TEST(KapArchive, StoresTopLevelFilesByBareNameReadableByInfoZip)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "members");
    WriteFile(dir.Path() / "members" / "transcript.txt", std::string(5000, 'x'));
    WriteFile(dir.Path() / "members" / "report0.pdf", "pdf bytes");
    fs::create_directory(dir.Path() / "members" / "sub");
    WriteFile(dir.Path() / "members" / "sub" / "hidden.txt", "not archived");
    // The link points outside the temp folder; the listing of back below shows it was not
    // archived.
    fs::create_symlink("/etc/hostname", dir.Path() / "members" / "link");

    CKapArchive archive(kKapPassword);
    double lastProgress = 0;
    archive.SetProgressHandler([&](double done) { lastProgress = done; });
    ASSERT_TRUE(archive.Create(dir / "members", dir / "out.zip")) << archive.GetErrorText();
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);

    // With unzip present, the correct password must pass the integrity test and a wrong one must
    // fail it, which shows the entries are really encrypted.
    if (RunQuietly("command -v unzip") == 0) {
        EXPECT_EQ(RunQuietly("unzip -t -P tamvoril '" + (dir / "out.zip") + "'"), 0);
        EXPECT_NE(RunQuietly("unzip -t -P wrong '" + (dir / "out.zip") + "'"), 0) << "entries are encrypted";
    }
    fs::create_directory(dir.Path() / "back");
    // Extract returns how many files it wrote, here the two top-level files.
    EXPECT_EQ(archive.Extract(dir / "out.zip", 0, dir / "back"), 2);
    EXPECT_EQ(FilesIn(dir.Path() / "back"), (std::vector<std::string>{"report0.pdf", "transcript.txt"}));
    EXPECT_EQ(ReadFile(dir.Path() / "back" / "transcript.txt"), std::string(5000, 'x'));
}

// Info-ZIP stores a member that deflate makes no smaller; the archive does the same, deciding on its first
// bytes, and writes many members at once.
TEST(KapArchive, DeflatesWhatShrinksAndStoresTheRest)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "members");
    std::string text;
    // Repetitive question-and-answer lines, grown past 300000 bytes, which deflate shrinks well.
    while (text.size() < 300000)
        text += "Q. Is this Exhibit " + std::to_string(text.size() % 89) + "?\r\nA. Yes.\r\n";
    std::string noise(300000, '\0');
    unsigned state = 7;
    // A linear congruential generator fills 300000 bytes, keeping bits 23 and up of each new
    // state. The test expects this data to be stored rather than deflated.
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 23);
    std::map<std::string, std::string> members = {{"empty.txt", ""}, {"scan.pdf", noise}};
    // Nine overlapping slices of the text, starting 0, 1000 … 8000 bytes in. With empty.txt and
    // scan.pdf that makes eleven members.
    for (int i = 0; i < 9; ++i)
        members["page" + std::to_string(i) + ".txt"] = text.substr(std::size_t(i) * 1000);
    for (const auto& [name, content] : members) WriteFile(dir.Path() / "members" / name, content);

    CKapArchive archive(kKapPassword);
    ASSERT_TRUE(archive.Create(dir / "members", dir / "out.zip")) << archive.GetErrorText();
    int error = 0;
    // The archive is reopened read-only with libzip so each entry's method is checked without
    // going through CKapArchive.
    zip_t* written = zip_open((dir / "out.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(written, nullptr);
    for (const auto& [name, content] : members) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat(written, name.c_str(), 0, &stat), 0) << name;
        // Only the empty file and the noise are stored; every page is deflated, and every entry,
        // stored or not, is encrypted.
        bool stored = name == "empty.txt" || name == "scan.pdf";
        EXPECT_EQ(stat.comp_method, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE) << name;
        EXPECT_EQ(stat.encryption_method, ZIP_EM_TRAD_PKWARE) << name;
    }
    // zip_discard closes the read-only handle without writing anything.
    zip_discard(written);
    if (RunQuietly("command -v unzip") == 0) {
        EXPECT_EQ(RunQuietly("unzip -t -P tamvoril '" + (dir / "out.zip") + "'"), 0);
    }
    fs::create_directory(dir.Path() / "back");
    // An ASSERT here, so the per-member content checks only run after all eleven members came
    // back.
    ASSERT_EQ(archive.Extract(dir / "out.zip", 0, dir / "back"), int(members.size()));
    for (const auto& [name, content] : members)
        EXPECT_EQ(ReadFile(dir.Path() / "back" / name), content) << name;
}

// Every entry that is a file lands in the target under its last path component only:
// "../escape.txt", "/tmp/absolute.txt", "folder/inner.txt" and the drive-letter path become four
// flat files. The directory entry, the bare "..", and the symlink planted by WriteRawArchive are
// skipped and reported in archive order.
TEST(KapArchive, ExtractionStaysInsideTheTargetFolder)
{
    TempDir dir;
    WriteRawArchive(dir / "hostile.zip",
                    {{"../escape.txt", "1"},
                     {"/tmp/absolute.txt", "2"},
                     {"folder/inner.txt", "3"},
                     {"C:\\Depo\\drive.txt", "4"},
                     {"folder/", ""},
                     {"..", "5"},
                     {"planted", "/etc/passwd"}},
                    "planted");
    fs::create_directory(dir.Path() / "target");
    CKapArchive archive(kKapPassword);
    EXPECT_EQ(archive.Extract(dir / "hostile.zip", 0, dir / "target"), 4);
    EXPECT_EQ(FilesIn(dir.Path() / "target"),
              (std::vector<std::string>{"absolute.txt", "drive.txt", "escape.txt", "inner.txt"}));
    // Nothing may be written next to the target folder through "../".
    EXPECT_FALSE(fs::exists(dir.Path() / "escape.txt"));
    EXPECT_EQ(archive.GetSkippedEntries(), (std::vector<std::string>{"folder/", "..", "planted"}));
}

// The target already has a symlink under the entry's name. Because outside.txt keeps "keep" while
// victim.txt reads "overwritten", extraction must have replaced the link rather than written
// through it.
TEST(KapArchive, ExtractionNeverFollowsALinkInTheTarget)
{
    TempDir dir;
    WriteFile(dir / "outside.txt", "keep");
    WriteRawArchive(dir / "a.zip", {{"victim.txt", "overwritten"}});
    fs::create_directory(dir.Path() / "target");
    fs::create_symlink(dir.Path() / "outside.txt", dir.Path() / "target" / "victim.txt");
    CKapArchive archive(kKapPassword);
    EXPECT_EQ(archive.Extract(dir / "a.zip", 0, dir / "target"), 1);
    EXPECT_EQ(ReadFile(dir.Path() / "outside.txt"), "keep");
    EXPECT_EQ(ReadFile(dir.Path() / "target" / "victim.txt"), "overwritten");
}

TEST(KapArchive, RefusesDamagedForeignAndOversizedArchives)
{
    TempDir dir;
    WriteRawArchive(dir / "good.zip", {{"a.txt", std::string(100000, 'a')}, {"b.txt", "b"}});
    std::string good = ReadFile(dir / "good.zip");
    // Keeps only the first half of the bytes, which drops the central directory at the end of the
    // zip.
    WriteFile(dir / "cut.zip", good.substr(0, good.size() / 2));
    std::string flipped = good;
    flipped[60] ^= 0x55;  // inside the first entry's data
    WriteFile(dir / "flipped.zip", flipped);
    // Text with no zip structure at all.
    WriteFile(dir / "text.zip", "no archive here");

    struct Case {
        const char* name;
        std::string path;
        std::string password;
        std::uint64_t limit;
    } cases[] = {
        {"truncated", dir / "cut.zip", kKapPassword, CKapArchive::kMaxTotalBytes},
        {"damaged data", dir / "flipped.zip", kKapPassword, CKapArchive::kMaxTotalBytes},
        {"not an archive", dir / "text.zip", kKapPassword, CKapArchive::kMaxTotalBytes},
        {"wrong password", dir / "good.zip", "other", CKapArchive::kMaxTotalBytes},
        {"declares too much", dir / "good.zip", kKapPassword, 50000},
    };
    for (const Case& c : cases) {
        TempDir target;
        CKapArchive archive(c.password);
        archive.SetMaxTotalBytes(c.limit);
        // Each case must fail with -1, leave an error text and count as a refusal rather than some
        // other failure.
        EXPECT_EQ(archive.Extract(c.path, 0, target.Path()), -1) << c.name;
        EXPECT_FALSE(archive.GetErrorText().empty()) << c.name;
        EXPECT_TRUE(archive.WasRefused()) << c.name;
    }
}

// An archive of one stored, unencrypted entry per name, written by libzip.
void WriteManyEntries(const std::string& path, int count)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (int i = 0; i < count; ++i) {
        zip_int64_t index =
            zip_file_add(archive, std::to_string(i).c_str(), zip_source_buffer(archive, "", 0, 0), 0);
        ASSERT_GE(index, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

TEST(KapArchive, RefusesWhatNoTranscriptPackageHoldsBeforeWritingAnything)
{
    TempDir dir;
    // 16 MiB of zero bytes deflates to very little. The expected error text names big.pdf, which
    // is refused on what it would unpack to.
    WriteRawArchive(dir / "bomb.zip",
                    {{"transcript.txt", "text"}, {"big.pdf", std::string(16u << 20, '\0')}});
    WriteRawArchive(dir / "fine.zip", {{"transcript.txt", std::string(5000, 'x')}});
    // One entry more than kMaxEntries allows, which gives the 100001 against 100000 in the
    // expected message.
    WriteManyEntries(dir / "many.zip", int(CKapArchive::kMaxEntries) + 1);
    struct Case {
        const char* name;
        std::string path;
        std::uint64_t freeBytes;
        std::string reason;
    } cases[] = {
        {"compression beyond any member", dir / "bomb.zip", ~std::uint64_t(0),
         "its entry 'big.pdf' would unpack "},
        {"no room in the target", dir / "fine.zip", 100, "unpacking it needs 4.9 KiB but the folder '"},
        {"too many entries", dir / "many.zip", ~std::uint64_t(0),
         "its archive has 100001 entries, more than the 100000 a package may hold"},
    };
    for (const Case& c : cases) {
        TempDir target;
        CKapArchive archive(kKapPassword);
        // The probe replaces the real free-space query with this case's number. It captures c by
        // reference, which is valid for as long as Extract runs.
        archive.SetFreeSpaceProbe([&](const std::string&) { return c.freeBytes; });
        EXPECT_EQ(archive.Extract(c.path, 0, target.Path()), -1) << c.name;
        EXPECT_TRUE(archive.WasRefused()) << c.name;
        // rfind(reason, 0) == 0 checks that the error text begins with reason, whatever follows
        // it.
        EXPECT_EQ(archive.GetErrorText().rfind(c.reason, 0), 0u) << c.name << ": " << archive.GetErrorText();
        // Each refusal must happen before any file reaches the target.
        EXPECT_TRUE(FilesIn(target.Path()).empty()) << c.name;
    }
    std::vector<SKapMember> members;
    CKapArchive lister(kKapPassword);
    // List applies the same entry-count limit and reports it with the same text.
    EXPECT_FALSE(lister.List(dir / "many.zip", 0, members));
    EXPECT_EQ(lister.GetErrorText(),
              "its archive has 100001 entries, more than the 100000 a package may hold");
}

TEST(KapArchive, CancelStopsBeforeTheNextEntry)
{
    TempDir dir;
    WriteRawArchive(dir / "a.zip", {{"one", "1"}, {"two", "2"}, {"three", "3"}});
    CKapArchive archive(kKapPassword);
    int entries = 0;
    // The entry handler counts entries as they start, and cancel turns true once two have started.
    // Extraction must therefore stop before a third entry begins and report cancellation with -1.
    archive.SetEntryHandler([&](const std::string&) { ++entries; });
    archive.SetCancelHandler([&] { return entries == 2; });
    EXPECT_EQ(archive.Extract(dir / "a.zip", 0, dir.Path().string()), -1);
    EXPECT_TRUE(archive.WasCancelled());
    EXPECT_EQ(entries, 2);

    fs::create_directory(dir.Path() / "m");
    WriteFile(dir.Path() / "m" / "x", "x");
    CKapArchive writer(kKapPassword);
    // A cancel that is true from the start makes Create fail, report cancellation and leave no
    // archive file behind.
    writer.SetCancelHandler([] { return true; });
    EXPECT_FALSE(writer.Create(dir / "m", dir / "cancelled.zip"));
    EXPECT_TRUE(writer.WasCancelled());
    EXPECT_FALSE(fs::exists(dir.Path() / "cancelled.zip"));
}
