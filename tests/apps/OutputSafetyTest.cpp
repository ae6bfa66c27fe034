/*
 * Checks how commands treat their output files. A failed write is an error that names the file,
 * and an output that is also an input is refused with the inputs left intact. Devices and links
 * are written in place, a write cut short leaves the old file as it was, and a report that cannot
 * be printed fails the run. The fixture copies the sample transcript and an exhibit into the test
 * folder so they can be compared afterwards.
 */
#include "apps/KapmakerRun.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

using kaptest::ReadFile;
using kaptest::SamplePath;
using kaptest::WriteFile;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const std::string kTranscript = "Deposition of Jane Roe.txt";

bool IsCharacterDevice(const std::string& path)
{
    struct stat info {};
    // lstat does not follow a symbolic link, so only a device node itself counts.
    return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Every file in a folder, for checking that nothing was left behind.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, because directory order is not fixed.
    std::sort(names.begin(), names.end());
    return names;
}

class OutputSafetyTest : public kaptest::KapmakerTest {
protected:
    OutputSafetyTest()
    {
        fs::create_directories(m_dir.Path() / "out");
        fs::copy_file(SamplePath(kTranscript), Path("t.txt"));
        fs::copy_file(SamplePath("Exhibits/Exhibit 1.pdf"), Path("e.pdf"));
    }
    std::vector<std::string> Import(const std::string& option, const std::string& target)
    {
        return {"import", Path("t.txt"), option, target};
    }
};

const char* const kImportOutputs[] = {"--dom", "--log", "--body-text", "--words", "--ptf"};

}  // namespace

TEST_F(OutputSafetyTest, AFailedWriteIsAnErrorNamingTheFile)
{
    for (const char* option : kImportOutputs) {
        // Two ways to fail: a folder that does not exist, where opening fails, and /dev/full,
        // which opens but refuses writes.
        for (const std::string& target : {Path("no/such/folder/x"), std::string("/dev/full")}) {
            SCOPED_TRACE(std::string(option) + " " + target);
            EXPECT_EQ(Run(Import(option, target)), 1);
            EXPECT_THAT(err, HasSubstr("'" + target + "'"));
            // No file may be left at the target; /dev/full exists throughout only because it is a
            // character device.
            EXPECT_FALSE(fs::exists(target) && !IsCharacterDevice(target));
        }
    }
    for (const std::string& target : {Path("no/such/folder/x.vid"), std::string("/dev/full")}) {
        SCOPED_TRACE("--vid " + target);
        EXPECT_EQ(Run({"import", SamplePath("Hearing of Alex Poe.pts"), "--vid", target}), 1);
        EXPECT_THAT(err, HasSubstr("'" + target + "'"));
    }
    EXPECT_EQ(Run({"create", Path("t.txt"), "-o", "/dev/full"}), 1);
    EXPECT_THAT(err, HasSubstr("'/dev/full'"));
    EXPECT_TRUE(IsCharacterDevice("/dev/full")) << "the device is written in place, never replaced";
}

TEST_F(OutputSafetyTest, AnOutputThatIsAnInputIsRefused)
{
    const std::string transcript = ReadFile(Path("t.txt"));
    const std::string exhibit = ReadFile(Path("e.pdf"));
    const std::vector<std::string> create = {"create", Path("t.txt"), "--exhibit", Path("e.pdf"), "-o"};
    auto into = [&](const std::string& output) {
        std::vector<std::string> arguments = create;
        arguments.push_back(output);
        return arguments;
    };
    EXPECT_EQ(Run(into(Path("t.txt"))), 2);
    EXPECT_THAT(err, HasSubstr(Path("t.txt")));
    // The path reaches e.pdf only once '..' is resolved, and it is refused all the same.
    EXPECT_EQ(Run(into(Path("out/../e.pdf"))), 2);
    EXPECT_EQ(Run(into(Path("out"))), 2);
    EXPECT_THAT(err, HasSubstr("'" + Path("out") + "' is a folder"));
    // An import's --dom may not overwrite its own transcript either; afterwards both inputs must
    // still hold their first bytes.
    EXPECT_EQ(Run(Import("--dom", Path("t.txt"))), 2);
    EXPECT_EQ(ReadFile(Path("t.txt")), transcript);
    EXPECT_EQ(ReadFile(Path("e.pdf")), exhibit);
}

TEST_F(OutputSafetyTest, OutputsThatAreNotRegularFilesAreWrittenInPlace)
{
    fs::create_symlink("/dev/null", Path("out/null-link"));
    // The output is a link to a device, so the run must write through it, and the link must stay a
    // link.
    ASSERT_EQ(Run({"create", Path("t.txt"), "-o", Path("out/null-link")}), 0) << err;
    EXPECT_TRUE(fs::is_symlink(Path("out/null-link")));
    // /dev/stdout is the run's captured output file, so the DOM lands at the start of `out`, ahead
    // of the report.
    ASSERT_EQ(Run(Import("--dom", "/dev/stdout")), 0) << err;
    EXPECT_EQ(out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Transcript ", 0), 0u);
    EXPECT_THAT(out, HasSubstr("\nPages: "));
}

// A write that fails half way (the file-size limit stands in for a full disk) leaves no partial file, and
// the file that was there before stays whole.
TEST_F(OutputSafetyTest, AFailedWriteLeavesNothingBehind)
{
    WriteFile(Path("out/dom.xml"), "the earlier DOM");
    for (const char* option : {"--dom", "--body-text", "--words", "--ptf"}) {
        SCOPED_TRACE(option);
        // Only --dom targets the file that already exists; the other options target a new name.
        const std::string target = std::string(option) == "--dom" ? "out/dom.xml" : "out/x";
        kaptest::SKapmakerRunSetup setup;
        // 40 KiB; the runner ignores SIGXFSZ, so writing past the limit fails with an error
        // instead of killing the process.
        setup.iFileSizeLimit = 40 * 1024;
        EXPECT_EQ(Run(Import(option, Path(target)), setup), 1);
        EXPECT_THAT(err, HasSubstr(Path(target)));
        // After each option the folder holds only the earlier dom.xml, so no partial or temporary
        // file remains.
        EXPECT_EQ(Names(Path("out")), std::vector<std::string>{"dom.xml"});
    }
    EXPECT_EQ(ReadFile(Path("out/dom.xml")), "the earlier DOM");
}

// What a command prints is its output too: a report that cannot be written is an error, not a success.
TEST_F(OutputSafetyTest, AReportThatCannotBeWrittenIsAnError)
{
    kaptest::SKapmakerRunSetup setup;
    // The runner sends standard output to the device instead of a file, so every print fails.
    setup.szOutput = "/dev/full";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"import", Path("t.txt")},
          std::vector<std::string>{"match", Path("t.txt"), "--exhibit", Path("e.pdf"), "--json"},
          std::vector<std::string>{"options"}}) {
        SCOPED_TRACE(command[0]);
        EXPECT_EQ(Run(command, setup), 1);
        EXPECT_THAT(err, HasSubstr("cannot write the standard output: No space left on device"));
    }
}
