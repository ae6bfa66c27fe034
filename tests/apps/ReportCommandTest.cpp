/*
 * Runs kapmaker's report, match, import, show, info and options commands through the fixture's Run
 * and checks what each prints or writes. The report is tested as text, CSV, HTML and JSON, with
 * citations by page and line or, for an unnumbered line, by its place on the page. Further tests
 * cover import options and their ranges, stored options, page-jump warnings, exit statuses and
 * message prefixes shared by all commands, XML error positions, exhibit aliases and file names in
 * their bytes. The last test checks that the man page lists every option the --help output shows.
 * Pages builds small synthetic transcripts, and Count tallies lines or rows in the outputs.
 */
#include "apps/KapmakerRun.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using kaptest::ReadFile;
using kaptest::SamplePath;
using kaptest::WriteFile;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// The sample deposition that most tests read through SamplePath.
const std::string kDeposition = "Deposition of Jane Roe.txt";

// Counts occurrences of what in text by searching again one character past each hit, so
// overlapping ones count: "aaa" holds "aa" twice.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// A transcript of numbered pages with form feeds; `numbers` are the printed page numbers.
std::string Pages(const std::vector<std::string>& numbers, int lines = 25)
{
    // Each page is its page number indented by 60 spaces, a blank line and lines numbered 1 to
    // lines, the numbers below 10 padded by a space, each mentioning Exhibit 4, followed by a form
    // feed; Pages({"1", "2"}) thus gives two 25-line pages.
    std::string text;
    for (const std::string& number : numbers) {
        text += std::string(60, ' ') + number + "\r\n\r\n";
        // The padding keeps the line numbers right-aligned in two columns, as a printed transcript
        // would have them.
        for (int line = 1; line <= lines; ++line)
            text += (line < 10 ? " " : "") + std::to_string(line) +
                    "   Q.  Did you see Exhibit 4 on that day?\r\n";
        text += "\f";
    }
    return text;
}

class ReportCommandTest : public kaptest::KapmakerTest {};

TEST_F(ReportCommandTest, ListsEveryMentionByPageAndLineAsTextCsvHtmlAndJson)
{
    // the folder adds its six files in natural order, each named by its file name
    ASSERT_EQ(Run({"report", SamplePath(kDeposition), "--exhibit", SamplePath("Exhibits"), "--csv",
                   Path("c.csv"), "--html", Path("r.html")}),
              0)
        << err;
    // Each exhibit block gives its label, file and mention count, then one line per mention cited
    // as page:line.
    EXPECT_THAT(out, HasSubstr("Exhibit 1  (" + SamplePath("Exhibits/Exhibit 1.pdf") +
                               ")  10 mentions\n"
                               "  3:8  Exhibit 1  Document                  5\n"
                               "  4:20  (Exhibit 1 was marked for identification.)\n"));
    // Exhibit 5 must come before Exhibit 6.
    EXPECT_LT(out.find("Exhibit 5  ("), out.find("Exhibit 6  ("));
    // Labels mentioned in the transcript without a file are listed separately, with their own
    // citations.
    EXPECT_THAT(
        out,
        HasSubstr(
            "Mentioned without a file: 2\n  Exhibit 7-A  5 mentions\n    11:12  (Exhibit 7-A was marked for "
            "identification.)\n"));
    EXPECT_THAT(out, HasSubstr("Attached without a mention: 0\n"));
    EXPECT_THAT(out, HasSubstr("Witnesses and examinations: "));

    const std::string csv = ReadFile(Path("c.csv"));
    // Three bytes precede the quoted header; every cell is quoted and rows end in CRLF.
    EXPECT_THAT(csv, StartsWith("\xEF\xBB\xBF\"Exhibit\",\"Name matched\",\"Page\",\"Line\",\"Text\"\r\n"));
    EXPECT_THAT(
        csv, HasSubstr("\r\n\"Exhibit 1\",\"exhibit 1\",\"4\",\"21\",\"Q.   I am handing you what has been "
                       "marked as Exhibit 1. Do\"\r\n"));
    // Reads the total number of mentions from the number after "attached, " in the text summary;
    // stoul stops at the first non-digit.
    const std::size_t total = std::stoul(out.substr(out.find("attached, ") + 10));
    // One header row plus one row per mention, each ending in CRLF, gives total + 1 line ends.
    EXPECT_EQ(Count(csv, "\r\n"), total + 1);

    const std::string html = ReadFile(Path("r.html"));
    EXPECT_THAT(html, HasSubstr("@page { margin: 15mm; }"));
    EXPECT_THAT(html, HasSubstr("<td class=\"at\">4:21</td>"));
    EXPECT_EQ(Count(html, "<tr><td"), total + 9);  // and those of Exhibits 7-A and 8, which have no file

    // For a single exhibit, --json prints the report to standard output.
    ASSERT_EQ(
        Run({"report", SamplePath(kDeposition), "--exhibit", SamplePath("Exhibits/Exhibit 2.pdf"), "--json"}),
        0)
        << err;
    EXPECT_THAT(out, StartsWith("{\"transcript\": {\"file\": \""));
    // Each mention carries the printed page and line as strings, their ordinal page and position
    // as numbers, and the joined citation.
    EXPECT_THAT(out,
                HasSubstr("{\"name\": \"exhibit 2\", \"page\": \"6\", \"line\": \"12\", \"page_ordinal\": 6, "
                          "\"position\": 12, \"citation\": \"6:12\", \"text\": \"(Exhibit 2 was marked for "
                          "identification.)\"}"));
    // No field may be an empty string.
    EXPECT_THAT(out, Not(HasSubstr("\"\"")));
}

TEST_F(ReportCommandTest, ACsvCellThatASpreadsheetWouldRunAsAFormulaIsKeptAsText)
{
    std::string text;
    // Four lines start with a character a spreadsheet reads as a formula start; the Q. line is the
    // control.
    for (const char* start : {"=1+2", "+1", "-2+3", "@SUM(1)", "Q."})
        text += std::string(start) + " Exhibit 4\r\n";
    WriteFile(Path("t.txt"), text);
    // --no-stored-options keeps any stored settings from changing how the transcript is imported.
    ASSERT_EQ(Run({"report", "--no-stored-options", Path("t.txt"), "--exhibit",
                   SamplePath("Exhibits/Exhibit 4.pdf"), "--csv", Path("c.csv")}),
              0)
        << err;
    const std::string csv = ReadFile(Path("c.csv"));
    // A leading apostrophe keeps each formula-like cell as text, while the Q. cell is left alone.
    for (const char* cell : {"\"'=1+2 Exhibit 4\"", "\"'+1 Exhibit 4\"", "\"'-2+3 Exhibit 4\"",
                             "\"'@SUM(1) Exhibit 4\"", "\"Q. Exhibit 4\""})
        EXPECT_THAT(csv, HasSubstr(cell));
}

TEST_F(ReportCommandTest, ALineWithoutANumberIsCitedByItsPlaceOnThePage)
{
    std::string text = Pages({"1", "2"});
    const std::string unnumbered = "            (Exhibit 3 was marked for identification.)\r\n";
    text.insert(text.rfind(" 6   Q."), unnumbered);
    WriteFile(Path("t.txt"), text);
    ASSERT_EQ(Run({"report", "--no-stored-options", Path("t.txt"), "--exhibit",
                   SamplePath("Exhibits/Exhibit 3.pdf"), "--json"}),
              0)
        << err;
    // The unnumbered line has a null line and is cited by its page and place on it, here the 8th
    // line.
    EXPECT_THAT(out, HasSubstr("\"page\": \"2\", \"line\": null, \"page_ordinal\": 2, \"position\": 8, "
                               "\"citation\": \"2, 8th line\""));
    // The citation has no '#' form.
    EXPECT_THAT(out, Not(HasSubstr("#")));
}

TEST_F(ReportCommandTest, PageNumbersThatJumpAreWarnedByEveryImportingCommand)
{
    // Pages 96 to 98 are followed by 16610, which the importer must flag as a jump at the 4th
    // page.
    WriteFile(Path("jump.txt"), Pages({"96", "97", "98", "16610", "16611"}));
    const std::string exhibit = SamplePath("Exhibits/Exhibit 4.pdf");
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"import", Path("jump.txt")},
             {"match", Path("jump.txt"), "--exhibit", exhibit},
             {"create", Path("jump.txt"), "--exhibit", exhibit, "-o", Path("j.kap")},
             {"report", Path("jump.txt"), "--exhibit", exhibit}}) {
        SCOPED_TRACE(command[0]);
        ASSERT_EQ(Run(command), 0) << err;
        // Each command prints the same warning with its own name in the prefix and still exits
        // with 0.
        EXPECT_THAT(err, HasSubstr("kapmaker " + command[0] + ": warning: '" + Path("jump.txt") +
                                   "': page numbers jump: from 98 to 16610 at the 4th page"));
    }
    // In JSON the warning becomes an entry of kind "jump".
    ASSERT_EQ(Run({"match", Path("jump.txt"), "--json"}), 0) << err;
    EXPECT_THAT(
        out,
        HasSubstr("\"warnings\": [{\"kind\": \"jump\", \"text\": \"page numbers jump: from 98 to 16610"));
}

TEST_F(ReportCommandTest, EveryImportingCommandTakesTheImportOptionsInTheirRanges)
{
    WriteFile(Path("t.txt"), Pages({"1", "2"}));
    for (const char* command : {"import", "match", "create", "report", "show"}) {
        SCOPED_TRACE(command);
        // Every importing command's --help must list all the import options.
        ASSERT_EQ(Run({command, "--help"}), 0);
        for (const char* option :
             {"--page-length", "--first-page", "--max-line-length", "--wrap", "--header-lines",
              "--page-break-pattern", "--inherit-line-numbers", "--no-stored-options"})
            EXPECT_THAT(out, HasSubstr(option));
        // A --max-line-length of 5 is out of range and must give exit status 2 and a message
        // naming the option; show also needs --page to get that far.
        std::vector<std::string> outOfRange = {command, Path("t.txt"), "--max-line-length", "5"};
        if (std::string(command) == "show")
            outOfRange.insert(outOfRange.end(), {"--page", "1"});
        EXPECT_EQ(Run(outOfRange), 2);
        EXPECT_THAT(err, StartsWith(std::string("kapmaker ") + command + ": --max-line-length: "));
    }
    // Stores two import settings, which later runs print against their defaults unless told to
    // ignore them.
    ASSERT_EQ(Run({"options", "--set", "NumberPagesFrom=5", "--set", "NumberPagesAutomatically=0"}), 0)
        << err;
    ASSERT_EQ(Run({"match", Path("t.txt")}), 0) << err;
    EXPECT_THAT(out,
                StartsWith("Stored import options: NumberPagesAutomatically=0 (default 1), NumberPagesFrom=5 "
                           "(default 1)\n"));
    ASSERT_EQ(Run({"report", Path("t.txt"), "--no-stored-options"}), 0) << err;
    EXPECT_THAT(out, StartsWith("Stored import options: ignored\n"));
    // --first-page 5 numbers the first page 5, so page 5 exists, starts at 5:1, and show prints
    // that page alone.
    ASSERT_EQ(Run({"show", Path("t.txt"), "--page", "5", "--first-page", "5"}), 0) << err;
    EXPECT_THAT(out, StartsWith("Page 5\n"));
    EXPECT_THAT(out, HasSubstr("\n5:1 "));
    EXPECT_THAT(out, Not(HasSubstr("\n6:1 ")));
}

TEST_F(ReportCommandTest, ExitStatusesAndMessagesAreTheSameInEveryCommand)
{
    // An unknown option is a usage error with the command's prefix, while an unknown command has
    // only the program's prefix.
    EXPECT_EQ(Run({"match", SamplePath(kDeposition), "--no-such-option"}), 2);
    EXPECT_THAT(err, StartsWith("kapmaker match: "));
    EXPECT_EQ(Run({"frobnicate"}), 2);
    EXPECT_THAT(err, StartsWith("kapmaker: "));
    for (const char* command : {"import", "match", "report", "show"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments = {command, Path("missing.txt")};
        if (std::string(command) == "show")
            arguments.insert(arguments.end(), {"--page", "1"});
        // A missing input exits with 1, names the file and does not expose the internal
        // application name.
        EXPECT_EQ(Run(arguments), 1);
        EXPECT_THAT(err, StartsWith(std::string("kapmaker ") + command + ": "));
        EXPECT_THAT(err, HasSubstr(Path("missing.txt")));
        EXPECT_THAT(err, Not(HasSubstr("ActiveKAPMaker")));
    }
    // the global options also after the command
    kaptest::SKapmakerRunSetup loud;
    // With bQuiet false the fixture passes no quiet flag itself; --quiet after the command's
    // arguments must still be accepted.
    loud.bQuiet = false;
    EXPECT_EQ(Run({"info", Path("missing.kap"), "--quiet"}, loud), 1);
}

TEST_F(ReportCommandTest, AnXmlErrorGivesTheFileLineAndColumn)
{
    // The first 2000 bytes must still hold the closing tag; the ASSERT stops the test otherwise.
    std::string xml = ReadFile(kaptest::DataPath("importer/nsw.txt.dom.xml")).substr(0, 2000);
    const std::size_t end = xml.find("</TranscriptInformation>");
    ASSERT_NE(end, std::string::npos);
    // 24 is the length of "</TranscriptInformation>"; the mismatched end tag makes the file not
    // well-formed.
    WriteFile(Path("bad.xml"), xml.replace(end, 24, "</Broken>"));
    EXPECT_EQ(Run({"import", Path("bad.xml")}), 1);
    EXPECT_THAT(err, HasSubstr("kapmaker import: '" + Path("bad.xml") +
                               "' is not well-formed XML: Fatal Error at (file "));
    // The parser's message must give the line and column of the error.
    EXPECT_THAT(err, testing::ContainsRegex("line [0-9]+, col [0-9]+\\): "));
}

TEST_F(ReportCommandTest, FileNamesArePrintedAsTheFileSystemHoldsThem)
{
    // A file name with non-ASCII bytes, copied from a sample exhibit.
    const std::string name = Path("\xE8\xA8\xBC\xE6\x8B\xA0 7.pdf");
    fs::copy_file(SamplePath("Exhibits/Exhibit 4.pdf"), name);
    ASSERT_EQ(Run({"match", SamplePath(kDeposition), "--exhibit", name + "=Exhibit 4", "--json"}), 0) << err;
    // Both the JSON and the text output must print the name byte for byte as the file system holds
    // it.
    EXPECT_THAT(out, HasSubstr("\"file\": \"" + name + "\""));
    ASSERT_EQ(Run({"match", SamplePath(kDeposition), "--exhibit", name + "=Exhibit 4"}), 0) << err;
    EXPECT_THAT(out, HasSubstr("(" + name + ")"));
}

TEST_F(ReportCommandTest, StandardAliasesFindTheUsualWrittenForms)
{
    // The lines write the exhibits as "Exhibit No. 4", "PX-12" and "Plaintiff's Exhibit 12".
    WriteFile(Path("t.txt"),
              "  1  Q.  Turn to Exhibit No. 4 and PX-12.\n  2  A.  And Plaintiff's Exhibit 12.\n");
    fs::copy_file(SamplePath("Exhibits/Exhibit 4.pdf"), Path("PX 12.pdf"));
    ASSERT_EQ(Run({"match", "--no-stored-options", Path("t.txt"), "--standard-aliases", "--exhibit",
                   SamplePath("Exhibits/Exhibit 4.pdf"), "--exhibit", Path("PX 12.pdf")}),
              0)
        << err;
    // --standard-aliases adds the usual written forms to each exhibit's names, and the output
    // lists those added for Exhibit 4.
    EXPECT_THAT(out, HasSubstr("Exhibit 4  (" + SamplePath("Exhibits/Exhibit 4.pdf") +
                               ")  [1 match]\n"
                               "  also named: Exhibit No. 4, Exhibit Number 4, Ex. 4\n"));
    EXPECT_THAT(out, HasSubstr("PX 12  (" + Path("PX 12.pdf") + ")  [2 matches]\n"));
}

TEST_F(ReportCommandTest, ShowPrintsPagesWithTheirCitations)
{
    // --to makes show print pages 4 to 5; each line starts with its page:line citation.
    ASSERT_EQ(Run({"show", SamplePath(kDeposition), "--page", "4", "--to", "5"}), 0) << err;
    EXPECT_THAT(out, StartsWith("Page 4\n4:1 "));
    const std::size_t line = out.find("\n4:21 ");
    ASSERT_NE(line, std::string::npos);
    EXPECT_THAT(out.substr(line, out.find('\n', line + 1) - line),
                HasSubstr("Q.   I am handing you what has been marked as Exhibit 1. Do"));
    // Pages are separated by a blank line and a "Page n" heading, and nothing past page 5 is
    // printed.
    EXPECT_THAT(out, HasSubstr("\n\nPage 5\n5:1 "));
    EXPECT_THAT(out, Not(HasSubstr("\n6:1 ")));
    // A page the transcript lacks exits with 1, and the message gives the range of page numbers it
    // has.
    EXPECT_EQ(Run({"show", SamplePath(kDeposition), "--page", "99"}), 1);
    EXPECT_THAT(err, HasSubstr("kapmaker show: '" + SamplePath(kDeposition) +
                               "' has no page numbered 99 (its pages "
                               "are numbered 1 to "));
}

TEST_F(ReportCommandTest, InfoShowsTheTranscriptAndExhibitsOfAPackage)
{
    ASSERT_EQ(Run({"create", SamplePath(kDeposition), "--exhibit", SamplePath("Exhibits/Exhibit 2.pdf"), "-o",
                   Path("a.kap"), "--name", "Jane Roe"}),
              0)
        << err;
    ASSERT_EQ(Run({"info", Path("a.kap")}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Transcript: Jane Roe\n"));
    EXPECT_THAT(out, HasSubstr("Exhibits: 1\n  Exhibit 2  5 mentions\n"));
    EXPECT_THAT(out, HasSubstr("Verification: OK\n"));
    ASSERT_EQ(Run({"info", Path("a.kap"), "--json"}), 0) << err;
    EXPECT_THAT(out, HasSubstr("\"exhibits\": [{\"names\": [\"Exhibit 2\"], \"mentions\": 5}]"));
    EXPECT_THAT(out, EndsWith("\"verified\": true}\n"));
    // An equal begin and end iterator means Tmp() is empty: info reads the package without
    // unpacking it there.
    EXPECT_EQ(fs::directory_iterator(Tmp()), fs::directory_iterator())
        << "nothing unpacked where the user sees it";

    // report also accepts a package as its input.
    ASSERT_EQ(Run({"report", Path("a.kap")}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Exhibit 2  ("));
    EXPECT_THAT(out, HasSubstr("5 mentions\n"));
}

TEST_F(ReportCommandTest, ATimaroTranscriptFindsItsVideoBesideIt)
{
    // In the samples folder the transcript's video lies beside it, so match succeeds.
    ASSERT_EQ(Run({"match", SamplePath("Hearing of Alex Poe.pts")}), 0) << err;
    fs::copy_file(SamplePath("Hearing of Alex Poe.pts"), Path("hearing.pts"));
    // The copy has no video beside it, so report exits with 1 and names the video it looked for.
    EXPECT_EQ(Run({"report", Path("hearing.pts")}), 1);
    EXPECT_THAT(err, HasSubstr("Hearing video.mpg"));
}

TEST_F(ReportCommandTest, TheManPageListsEveryCommandOptionAndExitStatus)
{
    const std::string man = ReadFile(SamplePath("../man/kapmaker.1"));
    ASSERT_FALSE(man.empty());
    // The man page must document exit statuses 0, 1, 2 and 130.
    for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n", ".B 130\n"}) EXPECT_THAT(man, HasSubstr(status));
    for (const std::string command :
         {"", "create", "import", "info", "match", "open", "options", "report", "show"}) {
        SCOPED_TRACE(command);
        // The empty command stands for the program's own --help, which has no command entry in the
        // man page to check.
        ASSERT_EQ(Run(command.empty() ? std::vector<std::string>{"--help"}
                                      : std::vector<std::string>{command, "--help"}),
                  0);
        if (!command.empty()) {
            EXPECT_THAT(man, HasSubstr(".B " + command + " "));
        }
        // Matches two hyphens, a lowercase letter and at least one more letter or hyphen, which
        // covers every long option, --help included.
        const std::regex option("--[a-z][a-z-]+");
        for (auto found = std::sregex_iterator(out.begin(), out.end(), option);
             found != std::sregex_iterator(); ++found) {
            // The man page writes each hyphen as \-, so the option is escaped before searching.
            const std::string escaped = std::regex_replace(found->str(), std::regex("-"), "\\-");
            EXPECT_THAT(man, HasSubstr(escaped)) << found->str();
        }
    }
}

}  // namespace
