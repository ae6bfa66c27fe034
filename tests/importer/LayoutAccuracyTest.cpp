/*
 * Scores the importer's layout handling against pairs of a transcript and its .expected file.
 * FixtureNames lists the pairs when the suite is instantiated. The first test to ask for a fixture
 * imports and scores it through ScoreFixture, which caches the result in a static map, so the
 * second test and the summary printed by TearDownTestSuite reuse it. Scoring walks the expected
 * lines in order against the imported lines and their closing page breaks, then compares the
 * exhibit and witness names found in the DOM with the expected ones.
 */
#include "importer/DomNames.h"
#include "importer/ImporterTestSupport.h"
#include "importer/stages/StageSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

// Transcripts printed the way court reporters print them (tools/make_layout_fixtures.py writes them with the
// page and line numbers printed on every page), imported from start to finish and scored: the share of pages
// whose every line lands on a page carrying the printed number, the share of numbered lines that get their
// printed number on that page, the filing stamps and time columns left in the text, and the exhibits and
// witnesses found. KAP_LAYOUT_FIXTURES names another folder of such pairs to score in their place (a variant
// written by the generator, or real transcripts with their expected pages and lines).

namespace {

using xercesc::DOMElement;

struct SExpectedLine {
    std::size_t iPage;  // index into the pages
    int iNumber;        // 0 when printed without a number
    std::string szText;
};

struct SExpected {
    std::string szLayout;
    std::vector<std::string> pages;  // the printed page numbers
    std::vector<SExpectedLine> lines;
    std::vector<std::string> exhibits;
    std::vector<std::string> witnesses;
    std::set<std::string> furniture;  // stamps, headers, footers and page numbers as printed
};

struct SImportedLine {
    std::string szText;
    std::string szNumber;
    std::string szPage;  // the Number of the page break that closes the line's page
};

// Splits on whitespace and rejoins with single spaces, so "  Q.   Yes. " becomes "Q. Yes."; blank
// text gives an empty string.
std::string Closed(const std::string& text)
{
    std::istringstream words(text);
    std::string word, closed;
    while (words >> word) {
        closed += (closed.empty() ? "" : " ") + word;
    }
    return closed;
}

SExpected ReadExpected(const std::string& path)
{
    // Rows are told apart by their prefix: "# layout: ", "P " for a page, "L <number><tab>" for a
    // numbered line, "U<tab>" for an unnumbered one, "E " for an exhibit, "W " for a witness and
    // "F<tab>" for furniture. Other rows are skipped, and a file that cannot be opened gives an
    // empty result.
    SExpected expected;
    std::ifstream in(path);
    std::string row;
    while (std::getline(in, row)) {
        if (row.rfind("# layout: ", 0) == 0) {
            expected.szLayout = row.substr(10);
        } else if (row.rfind("P ", 0) == 0) {
            expected.pages.push_back(row.substr(2));
        } else if (row.rfind("L ", 0) == 0 || row.rfind("U\t", 0) == 0) {
            const std::size_t tab = row.find('\t');
            // For "L 12<tab>text" the number is the text between the prefix and the tab, 12; each
            // line belongs to the last page row read before it.
            const int number = row[0] == 'L' ? std::stoi(row.substr(2, tab - 2)) : 0;
            expected.lines.push_back({expected.pages.size() - 1, number, row.substr(tab + 1)});
        } else if (row.rfind("E ", 0) == 0) {
            expected.exhibits.push_back(row.substr(2));
        } else if (row.rfind("F\t", 0) == 0) {
            expected.furniture.insert(row.substr(2));
        } else if (row.rfind("W ", 0) == 0) {
            expected.witnesses.push_back(row.substr(2));
        }
    }
    return expected;
}

std::vector<SImportedLine> ImportedLines(CTranscriptDom& dom)
{
    std::vector<SImportedLine> lines;
    // Lines are gathered until the next break, whose Number is then given to all of them; lines
    // after the last break keep an empty page.
    std::size_t pageStart = 0;
    for (DOMElement* element : CollectElements(dom.Root(), EDomFilter::LinesAndBreaks)) {
        if (IsPageBreak(element)) {
            const std::string page = dom.GetAttribute(element, DOMNAME::Number);
            for (std::size_t k = pageStart; k < lines.size(); ++k) {
                lines[k].szPage = page;
            }
            pageStart = lines.size();
            continue;
        }
        lines.push_back({Closed(dom.GetText(element)), dom.GetAttribute(element, DOMNAME::Number), ""});
    }
    return lines;
}

// The text of an imported line with what a failed stage may have left around it: line numbers or times
// at its start, a time at its end.
std::vector<std::string> MatchForms(const std::string& text)
{
    // One or more leading runs of digits, optionally with colon parts, each followed by
    // whitespace: "12  10:31  Q. Yes" strips to "Q. Yes".
    static const std::regex leading("^([0-9]+(:[0-9]+)*\\s+)+");
    // A final time of hours and minutes, with optional seconds, after whitespace.
    static const std::regex trailing("\\s+[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?$");
    const std::string stripped = std::regex_replace(text, leading, "");
    // The four forms are the raw text, the text without the leading run, the text without the
    // trailing time, and the text without both.
    return {text, stripped, std::regex_replace(text, trailing, ""),
            std::regex_replace(stripped, trailing, "")};
}

bool Matches(const SImportedLine& line, const std::string& expected)
{
    const std::vector<std::string> forms = MatchForms(line.szText);
    // The expected text must equal one of the forms exactly; the imported text has already had its
    // whitespace closed up.
    return std::find(forms.begin(), forms.end(), expected) != forms.end();
}

bool HasStamp(const std::string& text)
{
    // Matches the pieces of a filing stamp anywhere in the line.
    static const std::regex stamp("Case [0-9]+:[0-9]+-|Document [0-9]+ +Filed|PageID");
    return std::regex_search(text, stamp);
}

bool HasTimeColumn(const std::string& text)
{
    // A time at the start followed by a space, or a time at the end after whitespace.
    static const std::regex time("^[0-9]{1,2}:[0-9]{2}(:[0-9]{2})? |\\s[0-9]{1,2}:[0-9]{2}$");
    return std::regex_search(text, time);
}

struct SScore {
    int iPages = 0, iPagesRight = 0;
    int iLines = 0, iLinesRight = 0;
    int iFurnitureLines = 0, iTimedLines = 0;
    int iExhibits = 0, iExhibitsFound = 0, iExtraExhibits = 0;
    int iWitnesses = 0, iWitnessesFound = 0, iExtraWitnesses = 0;
    std::string szFoundNames;         // the exhibits and witnesses found, for the report of a miss
    std::vector<std::string> misses;  // a few examples, for the report

    // With nothing to count the share is 100, so an empty fixture does not divide by zero.
    double PagePercent() const { return iPages ? 100.0 * iPagesRight / iPages : 100.0; }
    double LinePercent() const { return iLines ? 100.0 * iLinesRight / iLines : 100.0; }
};

// kSearchAhead bounds how far past the last match an expected line is looked for; kMissExamples
// caps the examples kept in misses.
constexpr std::size_t kSearchAhead = 80;
constexpr std::size_t kMissExamples = 6;

void ScoreLines(const SExpected& expected, const std::vector<SImportedLine>& imported, SScore& score)
{
    // Every page starts as right and is marked wrong by any of its lines that is unmatched or
    // lands on another page, so a page with no expected lines stays right.
    std::vector<bool> pageRight(expected.pages.size(), true);
    std::size_t next = 0;
    for (const SExpectedLine& line : expected.lines) {
        const std::string& page = expected.pages[line.iPage];
        std::size_t found = next;
        while (found < imported.size() && found < next + kSearchAhead &&
               !Matches(imported[found], line.szText)) {
            ++found;
        }
        const bool matched = found < imported.size() && found < next + kSearchAhead;
        const bool onPage = matched && imported[found].szPage == page;
        pageRight[line.iPage] = pageRight[line.iPage] && onPage;
        if (line.iNumber > 0) {
            ++score.iLines;
            // A numbered line is right only if it landed on the right page and carries the printed
            // number as its Number attribute.
            const bool right = onPage && imported[found].szNumber == std::to_string(line.iNumber);
            score.iLinesRight += right;
            if (!right && score.misses.size() < kMissExamples) {
                score.misses.push_back(
                    "p" + page + " l" + std::to_string(line.iNumber) + " [" + line.szText + "] got " +
                    (matched ? "p" + imported[found].szPage + " l" + imported[found].szNumber + " [" +
                                   imported[found].szText + "]"
                             : std::string("nothing")));
            }
            // Only numbered lines are checked for a leftover time column, and only when the
            // expected text has none of its own.
            if (matched && HasTimeColumn(imported[found].szText) && !HasTimeColumn(line.szText)) {
                ++score.iTimedLines;
            }
        }
        // Only a match moves the start on. A missed line leaves the window where it was for the
        // next expected line, and each imported line is matched at most once, in order.
        if (matched) {
            next = found + 1;
        }
    }
    score.iPages = static_cast<int>(pageRight.size());
    score.iPagesRight = static_cast<int>(std::count(pageRight.begin(), pageRight.end(), true));
    // Every imported line is checked for furniture, matched or not, against the stamp patterns or
    // an exact entry in the expected furniture.
    for (const SImportedLine& line : imported) {
        const bool furniture = HasStamp(line.szText) || expected.furniture.count(line.szText) > 0;
        score.iFurnitureLines += furniture;
        // Line misses and furniture share the one cap of examples, so early line misses can crowd
        // out furniture examples.
        if (furniture && score.misses.size() < kMissExamples) {
            score.misses.push_back("furniture left on p" + line.szPage + ": [" + line.szText + "]");
        }
    }
}

void ScorePeopleAndExhibits(CTranscriptDom& dom, const SExpected& expected, SScore& score)
{
    std::set<std::string> exhibits, witnesses;
    // Exhibit names are the texts of the child elements of each element the Exhibits filter
    // yields; the sets drop repeats.
    for (DOMElement* exhibit : CollectElements(dom.Root(), EDomFilter::Exhibits)) {
        for (DOMElement* name = exhibit->getFirstElementChild(); name; name = name->getNextElementSibling()) {
            exhibits.insert(dom.GetText(name));
        }
    }
    for (DOMElement* person : CollectElements(dom.Root(), EDomFilter::People)) {
        if (IsElementNamed(person, DOMNAME::Witness)) {
            witnesses.insert(dom.GetAttribute(person, DOMNAME::Name));
        }
    }
    score.iExhibits = static_cast<int>(expected.exhibits.size());
    for (const std::string& name : expected.exhibits) {
        score.iExhibitsFound += exhibits.count(name) > 0;
    }
    // Extras are distinct names found beyond those expected: 5 exhibits found, 3 of them expected,
    // gives 2.
    score.iExtraExhibits = static_cast<int>(exhibits.size()) - score.iExhibitsFound;
    score.iWitnesses = static_cast<int>(expected.witnesses.size());
    for (const std::string& name : expected.witnesses) {
        score.iWitnessesFound += witnesses.count(name) > 0;
    }
    score.iExtraWitnesses = static_cast<int>(witnesses.size()) - score.iWitnessesFound;
    // Witnesses come first, then exhibits, each in brackets, for the failure messages.
    for (const std::set<std::string>* names : {&witnesses, &exhibits}) {
        for (const std::string& name : *names) {
            score.szFoundNames += "[" + name + "] ";
        }
    }
}

struct SScoredFixture {
    std::string szLayout;
    SScore score;
};

// Each fixture imported and scored once, for every test and for the report at the end.
std::map<std::string, SScoredFixture>& ScoredFixtures()
{
    // A function-local static, built on first use and shared by both tests and the suite teardown.
    static std::map<std::string, SScoredFixture> scored;
    return scored;
}

std::string FixtureFolder()
{
    const char* folder = std::getenv("KAP_LAYOUT_FIXTURES");
    // An unset or empty variable falls back to the fixtures in the test data.
    return folder && *folder ? folder : kaptest::DataPath("importer/layouts");
}

// The names of the transcripts in the fixture folder that have their expected results beside them.
std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    std::error_code error;
    // The form taking an error code does not throw, so a missing folder gives no fixtures instead
    // of failing at start-up.
    for (const auto& entry : std::filesystem::directory_iterator(FixtureFolder(), error)) {
        const std::filesystem::path& path = entry.path();
        // A .expected file counts only when its .txt transcript sits beside it.
        if (path.extension() == ".expected" &&
            std::filesystem::exists(std::filesystem::path(path).replace_extension(".txt"))) {
            names.push_back(path.stem().string());
        }
    }
    // Sorting fixes the order of the generated tests, since directory order is not specified.
    std::sort(names.begin(), names.end());
    return names;
}

const SScore& ScoreFixture(const std::string& name)
{
    auto found = ScoredFixtures().find(name);
    // A cached fixture is not imported again.
    if (found != ScoredFixtures().end()) {
        return found->second.score;
    }
    const std::string stem = FixtureFolder() + "/" + name;
    const SExpected expected = ReadExpected(stem + ".expected");
    CImporter importer;
    const std::string input = stem + ".txt";
    // EXPECT rather than ASSERT, because this function returns a value; a failed import is still
    // scored.
    EXPECT_EQ(importer.Import(input.c_str(), "", "", "", nullptr, nullptr), 0) << importer.GetErrorText();
    SScore score;
    ScoreLines(expected, ImportedLines(importer.Dom()), score);
    ScorePeopleAndExhibits(importer.Dom(), expected, score);
    // The returned reference points into the map, whose elements stay in place as other fixtures
    // are added.
    SScoredFixture& scored = ScoredFixtures()[name];
    scored = {expected.szLayout, score};
    return scored.score;
}

class LayoutAccuracyTest : public ::testing::TestWithParam<std::string> {
protected:
    static void TearDownTestSuite()
    {
        std::printf("\n%-30s %-20s %7s %7s %6s %6s %9s %6s %9s\n", "fixture", "layout", "pages%", "lines%",
                    "furn.", "timed", "exhibits", "extra", "witnesses");
        std::map<std::string, SScore> families;
        for (const auto& [name, row] : ScoredFixtures()) {
            const SScore& score = row.score;
            std::printf("%-30s %-20s %7.1f %7.1f %6d %6d %5d/%-3d %6d %5d/%-3d\n", name.c_str(),
                        row.szLayout.c_str(), score.PagePercent(), score.LinePercent(), score.iFurnitureLines,
                        score.iTimedLines, score.iExhibitsFound, score.iExhibits, score.iExtraExhibits,
                        score.iWitnessesFound, score.iWitnesses);
            // Families add up only the page and line counts, and their percentages come from the
            // sums, so bigger fixtures weigh more: 10 of 10 pages plus 5 of 10 gives 75%, not the
            // mean of 100 and 50.
            SScore& family = families[row.szLayout];
            family.iPages += score.iPages;
            family.iPagesRight += score.iPagesRight;
            family.iLines += score.iLines;
            family.iLinesRight += score.iLinesRight;
        }
        std::printf("\n%-20s %7s %7s\n", "layout family", "pages%", "lines%");
        for (const auto& [layout, score] : families) {
            std::printf("%-20s %7.1f %7.1f\n", layout.c_str(), score.PagePercent(), score.LinePercent());
        }
    }
};

TEST_P(LayoutAccuracyTest, PrintedPageAndLineNumbersWithoutFurnitureOrTimes)
{
    // Whichever of the two tests runs first for a fixture imports it; the other reads the cached
    // score.
    const SScore& score = ScoreFixture(GetParam());
    std::string misses;
    for (const std::string& miss : score.misses) {
        misses += "\n  " + miss;
    }
    // The collected misses go with every failure, so the report shows examples.
    EXPECT_EQ(score.iPagesRight, score.iPages) << misses;
    EXPECT_EQ(score.iLinesRight, score.iLines) << misses;
    EXPECT_EQ(score.iFurnitureLines, 0) << misses;
    EXPECT_EQ(score.iTimedLines, 0) << misses;
}

TEST_P(LayoutAccuracyTest, ExhibitsAndWitnessesFound)
{
    const SScore& score = ScoreFixture(GetParam());
    EXPECT_EQ(score.iExhibitsFound, score.iExhibits) << score.szFoundNames;
    EXPECT_EQ(score.iExtraExhibits, 0) << score.szFoundNames;
    EXPECT_EQ(score.iWitnessesFound, score.iWitnesses) << score.szFoundNames;
    EXPECT_EQ(score.iExtraWitnesses, 0) << score.szFoundNames;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutAccuracyTest, testing::ValuesIn(FixtureNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes "_": "nsw-day.1" gives "nsw_day_1". The
                             // cast keeps isalnum's argument in range.
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace
