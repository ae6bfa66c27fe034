/*
 * Exercises the Word converter from start to end. One test converts a sample document and compares
 * the result with a stored text. Another checks which configuration file ends up in the
 * parameters. A third runs each way a conversion can fail. Those failure cases use small shell
 * scripts as the program and a short time limit. They check that the error starts with a known
 * reason, that the log holds exactly that one paragraph, and that no text file is left behind. The
 * last test checks the messages for errors raised when the program cannot be started.
 */
#include "formats/CWordConverter.h"
#include "formats/CollectingImportLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace {

// Builds the path of a Word sample under the test data folder.
std::string Word(const std::string& name)
{
    return kaptest::DataPath("formats/word/" + name);
}

// Writes a shell script and sets its permission bits. Mode 0644 gives a script that exists but
// cannot be run, and 0755 gives one that can.
void WriteScript(const std::string& path, const std::string& body, mode_t mode)
{
    kaptest::WriteFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), mode);
}

TEST(CWordConverter, WritesTheDocumentAsWindows1252Text)
{
    kaptest::TempDir dir;
    std::string text = dir / "deposition.doc-tmp.txt";
    CCollectingImportLog log;
    CWordConverter converter(&log, "");
    ASSERT_TRUE(converter.Convert(Word("deposition.doc"), text)) << converter.GetLastError();
    EXPECT_EQ(kaptest::ReadFile(text), kaptest::ReadFile(Word("deposition-text.txt")));
    // A successful conversion writes nothing to the log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CWordConverter, ConfigurationComesFromTheSupportDirectoryWhenItHasOne)
{
    kaptest::TempDir dir;
    // The support directory exists but has no wvText.xml yet. So the parameters name the
    // system-wide configuration, ask for code page 1252 and redirect the output into the text
    // file.
    CWordConverter withoutOwn(nullptr, dir.Path().string());
    EXPECT_EQ(withoutOwn.ParameterString("/t/dep.doc", "/t/dep.doc-tmp.txt"),
              "-x /usr/share/wv/wvText.xml -c CP1252 /t/dep.doc > /t/dep.doc-tmp.txt");
    kaptest::WriteFile(dir / "wvText.xml", "<config/>");
    // A new converter is built after the file is written, so the test does not depend on the first
    // converter noticing the file.
    CWordConverter withOwn(nullptr, dir.Path().string());
    EXPECT_EQ(withOwn.ConfigurationPath(), dir / "wvText.xml");
}

TEST(CWordConverter, FailuresAreReportedAndLeaveNoTextFile)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "not-a-document.doc", "Just some text.\n");
    WriteScript(dir / "not-executable", "exit 0", 0644);
    WriteScript(dir / "slow", "exec sleep 20", 0755);
    WriteScript(dir / "failing", "echo 'cannot read the file' >&2; exit 3", 0755);
    const std::string document = Word("deposition.doc");
    const std::string text = dir / "out.txt";
    const struct {
        const char* name;
        std::string program;
        std::string document;
        std::string text;
        std::string message;  // the start of the logged reason
    } cases[] = {
        {"missing program", dir / "absent/wvWare", document, text, "File not found (-x "},
        {"program below a file", dir / "not-executable/wvWare", document, text, "Path not found (-x "},
        {"program not executable", dir / "not-executable", document, text, "Access denied (-x "},
        {"text file in a missing folder", "wvWare", document, dir / "absent/out.txt", "File not found (-x "},
        {"unreadable document", "wvWare", dir / "not-a-document.doc", text,
         "The converter failed with exit status 255 (-x "},
        {"converter says why", dir / "failing", document, text,
         "The converter failed with exit status 3 (-x "},
        {"converter hangs", dir / "slow", document, text, "The converter did not finish in time (-x "},
    };
    for (const auto& each : cases) {
        CCollectingImportLog log;
        CWordConverter converter(&log, "");
        converter.SetProgram(each.program);
        // The short limit means the script that sleeps 20 seconds is treated as hanging after 300
        // ms, rather than holding up the test.
        converter.SetTimeLimit(std::chrono::milliseconds(300));
        EXPECT_FALSE(converter.Convert(each.document, each.text)) << each.name;
        // rfind(message, 0) == 0 tests that the error starts with the expected reason. The
        // parameter string follows that reason in parentheses.
        EXPECT_EQ(converter.GetLastError().rfind(each.message, 0), 0u)
            << each.name << ": " << converter.GetLastError();
        ASSERT_EQ(log.Lines().size(), 1u) << each.name;
        EXPECT_EQ(log.Lines()[0], converter.GetLastError()) << each.name;
        // No case may leave a text file, including the one whose folder does not exist.
        EXPECT_FALSE(std::filesystem::exists(each.text)) << each.name;
    }
    // With no log, Convert still records the error. The script's standard error output is appended
    // after the parenthesised parameters, which end with the redirection to the text file.
    CWordConverter converter(nullptr, "");
    converter.SetProgram(dir / "failing");
    converter.Convert(document, text);
    EXPECT_NE(converter.GetLastError().find("> " + text + "): cannot read the file"), std::string::npos)
        << converter.GetLastError();
}

TEST(CWordConverter, StartFailureMessages)
{
    const struct {
        int error;
        const char* message;
    } cases[] = {{ENOENT, "File not found (p)"},
                 {ENOTDIR, "Path not found (p)"},
                 {EACCES, "Access denied (p)"},
                 {ENOMEM, "Out of memory (p)"},
                 {ENOEXEC, "File is not a valid EXE (p)"},
                 {ETXTBSY, "A sharing violation has occurred (p)"},
                 {ELIBACC, "Can't find DLL (p)"},
                 {EIO, "Unknown error (p)"}};
    // Each errno value maps to a fixed message followed by the given text in parentheses. A code
    // with no message of its own, such as EIO, gives the generic one.
    for (const auto& each : cases) {
        EXPECT_EQ(ConverterStartFailure(each.error, "p"), each.message);
    }
}

}  // namespace
