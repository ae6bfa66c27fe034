/*
 * Tests the `import` command on the sample deposition, a Word document and small files written on
 * the spot. It checks the printed report, the DOM, body text, HTML log and PTF the command writes,
 * its answers to bad input and its help. Count and ReportLine pull numbers and single report lines
 * out of these outputs. Several tests compare two runs of one input to show that an output option
 * leaves the result unchanged.
 */
#include "apps/KapmakerRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using kaptest::ReadFile;
using kaptest::WriteFile;
using testing::HasSubstr;

namespace {

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    // Restarts one character after each hit, so overlapping occurrences are all counted; an empty
    // `what` counts size()+1.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

class ImportCommandTest : public kaptest::KapmakerTest {};

// The whole line of the report that starts with "<key>: ".
std::string ReportLine(const std::string& report, const std::string& key)
{
    // Searching for a leading newline matches the key only at the start of a line, never on the
    // report's first line. The slice runs to the next newline, or to the end when there is none:
    // npos minus the start wraps to a huge count, which substr clips.
    std::size_t at = report.find("\n" + key + ": ");
    return at == std::string::npos ? std::string()
                                   : report.substr(at + 1, report.find('\n', at + 1) - at - 1);
}

TEST_F(ImportCommandTest, SampleGivesDomBodyTextAndLog)
{
    ASSERT_EQ(Run({"import", kaptest::SamplePath("Deposition of Jane Roe.txt"), "--dom", Path("dom.xml"),
                   "--log", Path("log.html"), "--body-text", Path("body.txt"), "--no-stored-options"}),
              0)
        << err;
    EXPECT_THAT(out, HasSubstr("Type: ASCII\nPages: "));
    std::string lines = ReportLine(out, "Lines");
    // Importing the written DOM again must report the same line count as the text it came from.
    ASSERT_EQ(Run({"import", Path("dom.xml"), "--no-stored-options"}), 0) << err;
    EXPECT_EQ(ReportLine(out, "Lines"), lines) << "the stored DOM reports the transcript's lines";

    std::string dom = ReadFile(Path("dom.xml"));
    std::string body = ReadFile(Path("body.txt"));
    EXPECT_EQ(dom.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Transcript ", 0), 0u);
    EXPECT_GT(Count(dom, "<Line"), 1000u);
    // Each DOM line element pairs with one CRLF-ended line of the body text, and the report's
    // count is that same number.
    EXPECT_EQ(Count(dom, "<Line"), Count(body, "\r\n"));
    EXPECT_EQ(lines, "Lines: " + std::to_string(Count(body, "\r\n")));

    std::string log = ReadFile(Path("log.html"));
    EXPECT_EQ(log.rfind("<p><html><head><title>Log file for Parser 2.1</title>", 0), 0u);
    EXPECT_GE(Count(log, "<font color='blue'>"), 15u);
    EXPECT_THAT(log, HasSubstr("<h4>Performance summary</h4>"));
    EXPECT_THAT(log, HasSubstr("Finished processing transcript</font><br>\n</body>\n</html>\n"));
}

TEST_F(ImportCommandTest, TheLinesCountedDoNotDependOnTheOutputsWritten)
{
    // the Word document has blank lines, which --blank-lines 0 keeps and a PTF leaves out
    const std::string document = kaptest::DataPath("formats/word/deposition.doc");
    ASSERT_EQ(Run({"import", document, "--no-stored-options", "--blank-lines", "0"}), 0) << err;
    const std::string lines = ReportLine(out, "Lines");
    // The same input with --ptf and --vid added must report the same line count, even though a PTF
    // leaves blank lines out.
    ASSERT_EQ(Run({"import", document, "--no-stored-options", "--blank-lines", "0", "--ptf", Path("t.ptf"),
                   "--vid", Path("t.vid")}),
              0)
        << err;
    EXPECT_EQ(ReportLine(out, "Lines"), lines);
    EXPECT_EQ(lines, "Lines: 30");
}

TEST_F(ImportCommandTest, OptionsReachTheImporter)
{
    // One line of 157 characters, so wrapping at 60 must split it into at least three.
    WriteFile(Path("t.txt"), "Q. " + std::string(150, 'w') + " end\n");
    // Passes nearly every import option at once. The run must succeed, and of the output only the
    // wrapping is checked.
    ASSERT_EQ(Run({"import",
                   Path("t.txt"),
                   "--wrap",
                   "--max-line-length",
                   "60",
                   "--first-page",
                   "7",
                   "--page-length",
                   "25",
                   "--blank-lines",
                   "2",
                   "--header-lines",
                   "0",
                   "--footer-lines",
                   "0",
                   "--look-harder",
                   "--inherit-line-numbers",
                   "--any-first-line-number",
                   "--page-break-pattern",
                   "PAGE",
                   "--page-break-offset",
                   "-1",
                   "--body-text",
                   Path("body.txt")}),
              0)
        << err;
    std::string body = ReadFile(Path("body.txt"));
    EXPECT_GE(Count(body, "\r\n"), 3u);  // wrapped at 60 characters
    EXPECT_THAT(body, HasSubstr("end"));
}

TEST_F(ImportCommandTest, BadInputGetsAClearAnswer)
{
    std::filesystem::create_directory(Path("folder"));
    WriteFile(Path("empty.txt"), "");
    // Bytes with no text structure, an empty file and two 100000-character lines probe the
    // importer's limits.
    WriteFile(Path("binary.bin"),
              std::string("\0\x01\xff\xfe<DAY \0\0\x1a\x80\x9f", 13) + std::string(5000, '\0'));
    WriteFile(Path("wide.txt"), std::string(100000, 'x') + "\n" + std::string(100000, ' ') + "\n");

    // A missing path and a folder are each refused with status 1 and a message that names the
    // path.
    EXPECT_EQ(Run({"import", Path("missing.txt")}), 1);
    EXPECT_THAT(err, HasSubstr("cannot read '" + Path("missing.txt") + "': No such file"));
    EXPECT_EQ(Run({"import", Path("folder")}), 1);
    EXPECT_THAT(err, HasSubstr("cannot read '" + Path("folder") + "': it is not a file"));
    for (const char* name : {"empty.txt", "binary.bin", "wide.txt"}) {
        int status = Run({"import", Path(name), "--dom", Path("d.xml")});
        // For the three odd files either outcome passes: a successful import, or status 1 with the
        // importer's failure message. Anything else, such as -1 from a crash, fails.
        EXPECT_TRUE(status == 0 ||
                    (status == 1 && err.find("Failed to import transcript: ") != std::string::npos))
            << name << ": " << status << " " << err;
    }
}

TEST_F(ImportCommandTest, HelpDocumentsEveryOption)
{
    ASSERT_EQ(Run({"import", "--help"}), 0);
    for (const char* option :
         {"--dom", "--log", "--body-text", "--blank-lines", "--max-line-length", "--wrap", "--first-page",
          "--page-length", "--page-break-pattern", "--page-break-offset", "--max-header-lines",
          "--max-footer-lines", "--header-lines", "--footer-lines", "--look-harder", "--inherit-line-numbers",
          "--any-first-line-number"}) {
        EXPECT_THAT(out, HasSubstr(option));
    }
    for (const char* type : {"UTF-8", "PDF with a text layer", "Word 2007 documents (.docx)", "Sanction"}) {
        EXPECT_THAT(out, HasSubstr(type));
    }
    EXPECT_EQ(Run({"import"}), 2);  // a required argument is missing
}

TEST_F(ImportCommandTest, ReportSaysHowTheTextWasRead)
{
    // A line of UTF-8 with one character outside Windows-1252 and more than 130 characters in all,
    // so the report must note the encoding, the unmappable character and the cut line.
    WriteFile(Path("t.txt"), "Q. Caf\xC3\xA9 \xE2\x86\x92 " + std::string(140, 'x') + "\nA. Yes.\n");
    ASSERT_EQ(Run({"import", "--no-stored-options", Path("t.txt")}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Text encoding: UTF-8\n"));
    EXPECT_THAT(out, HasSubstr("Characters outside Windows-1252: 1 ("));
    EXPECT_THAT(out,
                HasSubstr("Cut lines: 1 longer than 130 characters (source lines 1); import with --wrap"));
}

TEST_F(ImportCommandTest, PtfWrittenAndReadBack)
{
    ASSERT_EQ(Run({"import", kaptest::SamplePath("Deposition of Jane Roe.txt"), "--ptf", Path("first.ptf")}),
              0)
        << err;
    std::string ptf = ReadFile(Path("first.ptf"));
    // The PTF starts with a fixed head block and ends with the text block's closing line, every
    // line ending in CRLF.
    EXPECT_EQ(ptf.rfind("begin=Head\r\ntype=ptf\r\nversion=1.4\r\nend=Head\r\n", 0), 0u);
    EXPECT_EQ(ptf.substr(ptf.size() - 10), "end=Text\r\n");

    ASSERT_EQ(Run({"import", Path("first.ptf"), "--ptf", Path("second.ptf")}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Type: PTF (Verbatix's Portable Transcript Format\n"));
    // Reading the PTF back and writing it again keeps the same number of fmt=pb lines.
    EXPECT_EQ(Count(ReadFile(Path("second.ptf")), "\r\nfmt=pb\r\n"), Count(ptf, "\r\nfmt=pb\r\n"));

    // A PTF target inside a missing folder gives status 1.
    EXPECT_EQ(Run({"import", Path("first.ptf"), "--ptf", Path("no/such/folder/x.ptf")}), 1);
    EXPECT_THAT(err, HasSubstr("cannot write the PTF file"));
}

}  // namespace
