/*
 * Checks parsing of "path=name|name|..." exhibit arguments and how AddExhibitArguments enters them
 * into an exhibit list. The fixture writes small files into a temporary folder. Parse expects each
 * text to parse, Add parses paths relative to that folder and returns the error text, and Names
 * walks the list to collect each exhibit's names. Because a path may itself contain "=", parsing
 * prefers the longest prefix that names an existing file.
 */
#include "exhibits/CExhibitList.h"
#include "support/TestSupport.h"
#include "workspace/ExhibitArguments.h"

#include <gtest/gtest.h>

namespace {

class ExhibitArgumentsTest : public testing::Test {
protected:
    // These files exist so parsing can recognise paths such as "a=b.pdf" and "a" and adding can
    // read them. Their content is never checked.
    ExhibitArgumentsTest()
    {
        for (const char* name : {"Exhibit 1.pdf", "Exhibit 2.pdf", "a=b.pdf", "a", "scan.tif.jpg"}) {
            kaptest::WriteFile(m_dir / name, "%PDF");
        }
    }

    SExhibitArgument Parse(const std::string& text)
    {
        SExhibitArgument argument;
        std::string error;
        // If parsing fails, the expectation reports the error and the default argument is returned
        // anyway.
        EXPECT_TRUE(ParseExhibitArgument(text, argument, error)) << error;
        return argument;
    }

    // Adds the arguments (paths relative to the test folder); the error, or "" when all were added.
    std::string Add(const std::vector<std::string>& texts, bool merge = false)
    {
        std::vector<SExhibitArgument> arguments;
        for (const std::string& text : texts) {
            arguments.push_back(Parse(m_dir / text));
        }
        std::string error;
        // merge decides whether a file given again adds its names to the first exhibit. m_notices
        // collects the notices for files that are left out.
        AddExhibitArguments(m_list, arguments, merge, m_notices, error);
        return error;
    }

    std::vector<std::vector<std::string>> Names()
    {
        std::vector<std::vector<std::string>> names;
        // Reset comes first so that GetNext starts from the first exhibit.
        m_list.Reset();
        while (CExhibit* exhibit = m_list.GetNext()) {
            names.push_back(exhibit->GetNameList());
        }
        return names;
    }

    kaptest::TempDir m_dir;
    CExhibitList m_list{nullptr};
    std::vector<std::string> m_notices;
};

// When no existing file is found, the path ends at the first "=" and the names split at "|". An
// empty first name is kept, as in "x.pdf=|Ex 1". "a=b.pdf=Ex B" takes "a=b.pdf" rather than "a"
// because the longer path exists. A text with no path before "=" is an error.
TEST_F(ExhibitArgumentsTest, SplitsPathAndNames)
{
    struct SCase {
        std::string text;
        std::string path;
        std::vector<std::string> names;
    } cases[] = {
        {"x.pdf", "x.pdf", {}},
        {"x.pdf=Exhibit 1", "x.pdf", {"Exhibit 1"}},
        {"x.pdf=Exhibit 1|Ex 1|Pl's 1", "x.pdf", {"Exhibit 1", "Ex 1", "Pl's 1"}},
        {"x.pdf=|Ex 1", "x.pdf", {"", "Ex 1"}},
        {m_dir / "a=b.pdf", m_dir / "a=b.pdf", {}},             // an existing file is taken whole
        {m_dir / "a=b.pdf=Ex B", m_dir / "a=b.pdf", {"Ex B"}},  // the longest existing path wins over "a"
        {m_dir / "a=Ex A", m_dir / "a", {"Ex A"}},
    };
    for (const SCase& c : cases) {
        SExhibitArgument argument = Parse(c.text);
        EXPECT_EQ(argument.szPath, c.path) << c.text;
        EXPECT_EQ(argument.names, c.names) << c.text;
    }
    SExhibitArgument argument;
    std::string error;
    EXPECT_FALSE(ParseExhibitArgument("=Exhibit 1", argument, error));
    EXPECT_EQ(error, "no exhibit file in '=Exhibit 1'");
}

// An empty primary name, or one of blanks only as in "scan.tif.jpg=  ", becomes the file name
// without its folder and last extension. So "scan.tif.jpg" gives "scan.tif".
TEST_F(ExhibitArgumentsTest, DefaultPrimaryNameIsTheFileNameWithoutFolderAndExtension)
{
    EXPECT_EQ(Add({"Exhibit 1.pdf", "Exhibit 2.pdf=|Ex 2", "scan.tif.jpg=  "}), "");
    EXPECT_EQ(Names(),
              (std::vector<std::vector<std::string>>{{"Exhibit 1"}, {"Exhibit 2", "Ex 2"}, {"scan.tif"}}));
    EXPECT_EQ(m_list.GetExhibits()[0].GetFullPath(), m_dir / "Exhibit 1.pdf");
}

// "EX 1" clashes with "Ex 1" even though the case differs. The second exhibit is not added, so the
// count stays 1.
TEST_F(ExhibitArgumentsTest, ATakenNameIsAnErrorNamingBothExhibits)
{
    EXPECT_EQ(Add({"Exhibit 1.pdf=Exhibit 1|Ex 1", "Exhibit 2.pdf=Exhibit 2|EX 1"}),
              "the name 'EX 1' of exhibit '" + m_dir / "Exhibit 2.pdf" + "' is already a name of exhibit '" +
                  m_dir / "Exhibit 1.pdf" + "'");
    EXPECT_EQ(m_list.GetCount(), 1);
}

// Without merge, the second mention of the same file is left out with one notice. With merge, its
// names join the first exhibit, and "Exhibit 1", already present, is not repeated.
TEST_F(ExhibitArgumentsTest, AFileGivenTwiceIsLeftOutOrLendsItsNames)
{
    EXPECT_EQ(Add({"Exhibit 1.pdf", "Exhibit 1.pdf=Ex 1"}), "");
    EXPECT_EQ(Names(), (std::vector<std::vector<std::string>>{{"Exhibit 1"}}));
    ASSERT_EQ(m_notices.size(), 1u);

    m_list.Clear();
    EXPECT_EQ(Add({"Exhibit 1.pdf", "Exhibit 1.pdf=Ex 1|Exhibit 1"}, true), "");
    EXPECT_EQ(Names(), (std::vector<std::vector<std::string>>{{"Exhibit 1", "Ex 1"}}));
}

// The error ends with the system's message for the missing file. ReadableFileProblem on a folder
// answers "it is not a file".
TEST_F(ExhibitArgumentsTest, AMissingFileIsAnError)
{
    EXPECT_EQ(Add({"missing.pdf=X"}),
              "cannot read exhibit file '" + m_dir / "missing.pdf" + "': No such file or directory");
    EXPECT_EQ(ReadableFileProblem(m_dir.Path()), "it is not a file");
}

}  // namespace
