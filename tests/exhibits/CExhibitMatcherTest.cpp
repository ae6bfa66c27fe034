/*
 * Checks CExhibitMatcher, which loads transcript text from a reader into one lower-cased buffer
 * with per-line data, then records each exhibit's name mentions as hits on that exhibit.
 * LoadTranscriptText must run before MatchExhibits. The tests feed a CFakeReader, attach the hits
 * to a CExhibitList and read them back through HitsOf. A table covers the boundary rules around a
 * name. Other tests cover headers, footers and page labels, the log of each step, readers that
 * change between passes, a capped buffer, and a randomized comparison with a plain longest-first
 * walk.
 */
#include "exhibits/CExhibitList.h"
#include "exhibits/CExhibitMatcher.h"
#include "exhibits/ExhibitTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using exhibit_test::CFakeReader;
using exhibit_test::CRecordingLogger;
using exhibit_test::SItem;

namespace {

// Every hit of every exhibit as "exhibit@line:off+len pattern", exhibits in list order.
std::vector<std::string> HitsOf(const CExhibitList& list)
{
    std::vector<std::string> hits;
    // index counts exhibits in list order, so the leading number of each string is the exhibit's
    // position, not its identifier.
    int index = 0;
    for (const CExhibit& exhibit : list.GetExhibits()) {
        for (const CExhibitHit& hit : exhibit.GetHits()) {
            hits.push_back(std::to_string(index) + "@" + std::to_string(hit.line) + ":" +
                           std::to_string(hit.off) + "+" + std::to_string(hit.len) + " " + hit.pat);
        }
        ++index;
    }
    return hits;
}

void AddExhibits(CExhibitList& list, const std::vector<std::vector<std::string>>& names)
{
    int n = 0;
    for (const auto& exhibitNames : names) {
        // File names e0.pdf, e1.pdf and so on follow the order of names, so exhibit index n in
        // HitsOf is the n-th entry of names.
        list.AddExhibit("/d", "e" + std::to_string(n++) + ".pdf", exhibitNames, "", false);
    }
}

std::vector<std::string> Match(const std::vector<std::vector<std::string>>& names, CFakeReader reader)
{
    CExhibitList list(nullptr);
    AddExhibits(list, names);
    CExhibitMatcher matcher(nullptr);
    // The second argument is handed to the reader as its mode; the header test checks that
    // reader.m_iMode receives it.
    matcher.LoadTranscriptText(reader, 1);
    matcher.MatchExhibits(list);
    return HitsOf(list);
}

struct SMatchCase {
    const char* name;
    std::vector<std::vector<std::string>> exhibits;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
};

class CExhibitMatcherCases : public testing::TestWithParam<SMatchCase> {};

TEST_P(CExhibitMatcherCases, FindsTheMentions)
{
    const SMatchCase& c = GetParam();
    EXPECT_EQ(Match(c.exhibits, CFakeReader::FromLines(c.lines)), c.expected);
}

// "Exhibit 1" is a prefix of "Exhibit 12", so most rows check that the longer name wins and that a
// following digit blocks the shorter one.
const std::vector<std::vector<std::string>> kOneAndTwelve = {{"Exhibit 1"}, {"Exhibit 12"}};

INSTANTIATE_TEST_SUITE_P(
    Table, CExhibitMatcherCases,
    testing::Values(
        SMatchCase{"LongestNameWinsAndFullStopAtEndIsABoundary",
                   kOneAndTwelve,
                   {"see exhibit 12 and exhibit 1."},
                   {"0@0:15+8 exhibit 1", "1@0:3+9 exhibit 12"}},
        SMatchCase{"DashThenLetterIsNoMentionDashThenDigitIs",
                   kOneAndTwelve,
                   {"exhibit 1-a", "exhibit 1-2"},
                   {"0@1:0+8 exhibit 1"}},
        SMatchCase{"LetterAfterPunctuationIsNoMention",
                   kOneAndTwelve,
                   {"exhibit 1.b exhibit 1(a) exhibit 1:a exhibit 1a xexhibit 1 exhibit 123"},
                   {}},
        SMatchCase{"PunctuationBeforeADigitOrSpaceIsABoundary",
                   kOneAndTwelve,
                   {"(exhibit 1) exhibit 1: exhibit 1-"},
                   {"0@0:1+8 exhibit 1", "0@0:10+8 exhibit 1", "0@0:19+8 exhibit 1"}},
        SMatchCase{"PointBeforeADigitContinuesTheName",
                   {{"Exhibit 2"}, {"Exhibit 45"}},
                   {"exhibit 2.1 and exhibit 45.8 differ from exhibit 2. Exhibit 45.", "Exhibit 2.5b"},
                   {"0@0:34+8 exhibit 2", "1@0:43+9 exhibit 45"}},
        SMatchCase{"MentionWrapsOverALineEnd",
                   kOneAndTwelve,
                   {"the witness saw Exhibit", "   12 today."},
                   {"1@0:13+9 exhibit 12"}},
        SMatchCase{"CaseAndSpacingOfTheTranscriptDoNotMatter",
                   {{"Exhibit 12"}, {"Ex  12"}},
                   {"EXHIBIT\t  12, ex  12"},
                   {"0@0:0+9 exhibit 12"}},
        SMatchCase{"SharedAlternateNameGoesToTheEarlierExhibit",
                   {{"Exhibit A", "Ex A"}, {"Exhibit B", "Ex A"}},
                   {"ex a and exhibit b and Ex A"},
                   {"0@0:0+3 ex a", "0@0:17+3 ex a", "1@0:6+8 exhibit b"}},
        SMatchCase{"OneCharacterNameSkipsTwo", {{"A"}}, {"a a,a"}, {"0@0:0+1 a", "0@0:1+1 a", "0@0:3+1 a"}},
        SMatchCase{"NoBodyLinesNoHits", kOneAndTwelve, {}, {}}),
    [](const testing::TestParamInfo<SMatchCase>& info) { return info.param.name; });

TEST(CExhibitMatcher, AnExhibitWithoutPrimaryNameContributesNoNames)
{
    CExhibitList list(nullptr);
    CExhibit* exhibit = list.AddExhibit("/d", "a.pdf", {"Exhibit 1", "Ex 1"}, "", false);
    // Renaming the primary name to empty leaves the matcher with no search names at all, even
    // though "Ex 1" is still stored as an alternate.
    exhibit->RenameName("Exhibit 1", "");
    CExhibitMatcher matcher(nullptr);
    CFakeReader reader = CFakeReader::FromLines({"ex 1 and exhibit 1"});
    matcher.LoadTranscriptText(reader, 0);
    matcher.MatchExhibits(list);
    EXPECT_EQ(list.GetExhibits()[0].GetHitCount(), 0);
    EXPECT_TRUE(matcher.GetSearchNames().empty());
}

TEST(CExhibitMatcher, HeadersAndFootersAreNotSearchedAndHitsCarryPageAndLineNames)
{
    CFakeReader reader({{ITEM_HEADER, "EXHIBIT 1 header", ""},
                        {ITEM_LINE, "  Q.  Exhibit 1? ", "1"},
                        {ITEM_FOOTER, "exhibit 1 footer", "9"},
                        {ITEM_PAGE_BREAK, "", "12"},
                        {ITEM_LINE, "no", "1"},
                        {ITEM_LINE, "and exhibit 1", "2"},
                        {ITEM_PAGE_BREAK, "", "13"},
                        {ITEM_LINE, "exhibit 1", "1"}});
    CExhibitList list(nullptr);
    AddExhibits(list, {{"Exhibit 1"}});
    CExhibitMatcher matcher(nullptr);
    matcher.LoadTranscriptText(reader, 2);
    EXPECT_EQ(reader.m_iMode, 2);
    // Header and footer text is left out, letters are lower-cased, each line is preceded by one
    // space and runs of spaces collapse, which is why the buffer begins " q.".
    EXPECT_EQ(matcher.GetText(), " q. exhibit 1? no and exhibit 1 exhibit 1");
    EXPECT_EQ(matcher.GetPageLabels(), (std::vector<std::string>{"12", "13"}));
    matcher.MatchExhibits(list);

    const std::vector<CExhibitHit>& hits = list.GetExhibits()[0].GetHits();
    ASSERT_EQ(hits.size(), 3u);
    // A page break closes the page before it and carries that page's label: the line before the
    // "12" break is page 0 named 12, and lines after the last break get an empty page name.
    const std::pair<const char*, const char*> places[] = {{"12", "1"}, {"13", "2"}, {"", "1"}};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_STREQ(hits[i].pageName, places[i].first);
        EXPECT_STREQ(hits[i].lineName, places[i].second);
        EXPECT_EQ(hits[i].page, static_cast<int>(i));
        EXPECT_EQ(hits[i].end - hits[i].start, 9);
    }
    // start indexes the whole buffer, where " q. " takes four bytes. line counts body lines across
    // pages: "Q.", "no", then "and exhibit 1" at 2.
    EXPECT_EQ(hits[0].start, 4);
    EXPECT_EQ(hits[0].off, 2);
    EXPECT_EQ(hits[1].line, 2);
}

TEST(CExhibitMatcher, LoadingAndMatchingLogTheirSteps)
{
    CRecordingLogger log;
    CExhibitList list(nullptr);
    AddExhibits(list, {{"Ex 1"}, {"Exhibit 1", "Ex. 1"}});
    {
        // The matcher lives in its own block so that its destructor line is logged before the
        // comparison.
        CExhibitMatcher matcher(&log);
        CFakeReader reader = CFakeReader::FromLines({"ab", "Ex 1"});
        matcher.LoadTranscriptText(reader, 1);
        // The second load logs the release of the first load's buffer and line array before
        // allocating again.
        matcher.LoadTranscriptText(reader, 1);
        matcher.MatchExhibits(list);
        EXPECT_EQ(matcher.GetStartingCharacters(), "e");
    }
    // Names are kept longest first, so each longer name is inserted before "ex 1"; every name here
    // begins with 'e', the only starting character.
    const std::vector<std::string> expected = {
        "First pass of transcript text suggest there are 2 lines and that we'll need a buffer of no more "
        "than "
        "78 bytes",
        "Allocated a new buffer of 78 bytes",
        "Allocated a new array of 2 SLineInfo elements",
        "Converting transcript text in buffer to lower case",
        "Read 8 bytes into our buffer",
        "Here are the first 300 characters of the buffer:  ab ex 1",
        "First pass of transcript text suggest there are 2 lines and that we'll need a buffer of no more "
        "than "
        "78 bytes",
        "Releasing the buffer space we have been holding",
        "Allocated a new buffer of 78 bytes",
        "Releasing array of SLineInfo elements that we have been holding",
        "Allocated a new array of 2 SLineInfo elements",
        "Converting transcript text in buffer to lower case",
        "Read 8 bytes into our buffer",
        "Here are the first 300 characters of the buffer:  ab ex 1",
        "Add exhibit name (ex 1) of exhibit Ex 1 to end of list",
        "Insert exhibit name (exhibit 1) of exhibit Exhibit 1 before ex 1 in list",
        "Insert exhibit name (ex. 1) of exhibit Exhibit 1 before ex 1 in list",
        "Finding matches for exhibits, longest names first",
        "The starting characters are 'e'",
        "Searched 8 bytes, found 1 match(es)",
        "destruct CExhibitMatcher starting",
    };
    std::vector<std::string> withSource;
    for (const std::string& line : expected) {
        withSource.push_back("CExhibitMatcher: " + line);
    }
    EXPECT_EQ(log.m_lines, withSource);
}

// A reader whose first pass sees fewer lines than its second, as a transcript changed in between would.
class CGrowingReader : public CFakeReader {
public:
    using CFakeReader::CFakeReader;
    // Passes a line through only while m_iNext is 0; the warnings below show that the matcher then
    // meets more lines than it counted and fills its buffer.
    bool ReadNextLine(std::string& text) override { return m_iNext == 0 && CFakeReader::ReadNextLine(text); }
};

TEST(CExhibitMatcher, SurplusLinesShareTheLastSlotAndAFullBufferStopsReading)
{
    CRecordingLogger log;
    std::vector<SItem> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back({ITEM_LINE, "exhibit 1", std::to_string(i + 1)});
    }
    CGrowingReader reader(items);
    CExhibitMatcher matcher(&log);
    EXPECT_TRUE(matcher.LoadTranscriptText(reader, 1));
    EXPECT_TRUE(
        log.Has("CExhibitMatcher: Warning: line number read from transcript (1) is greater than the "
                "number of lines we counted (1)"));
    EXPECT_TRUE(log.Has("CExhibitMatcher: Warning: we have reach the end of the text buffer"));
    EXPECT_EQ(matcher.GetText().size(), 74u);  // the 75-byte buffer keeps its terminator

    CExhibitList list(nullptr);
    AddExhibits(list, {{"Exhibit 1"}});
    matcher.MatchExhibits(list);
    // Lines past the counted ones share the last slot, here slot 0. Each line adds " exhibit 1",
    // ten bytes, so 74 bytes hold seven whole mentions plus " exh", giving seven hits.
    for (const CExhibitHit& hit : list.GetExhibits()[0].GetHits()) {
        EXPECT_EQ(hit.line, 0);
    }
    EXPECT_EQ(list.GetExhibits()[0].GetHitCount(), 7);
}

TEST(CExhibitMatcher, TextThatCannotBeHeldLeavesNoTextAndNoHits)
{
    CRecordingLogger log;
    CExhibitList list(nullptr);
    AddExhibits(list, {{"Exhibit 1"}});
    // With 100 as the second argument, the 146-byte buffer the larger transcript asks for cannot
    // be had, while the one-line transcript loads.
    CExhibitMatcher matcher(&log, 100);
    CFakeReader small = CFakeReader::FromLines({"exhibit 1"});
    ASSERT_TRUE(matcher.LoadTranscriptText(small, 1));

    CFakeReader large = CFakeReader::FromLines({std::string(60, 'x'), "exhibit 1"});
    // The failed load also discards the text and lines of the earlier successful load, so matching
    // afterwards searches zero bytes.
    EXPECT_FALSE(matcher.LoadTranscriptText(large, 1));
    EXPECT_TRUE(log.Has("CExhibitMatcher: Failed to allocate a new buffer of 146 bytes"));
    EXPECT_EQ(matcher.GetText(), "");
    EXPECT_TRUE(matcher.GetLines().empty());
    matcher.MatchExhibits(list);
    EXPECT_EQ(list.GetExhibits()[0].GetHitCount(), 0);
    EXPECT_TRUE(log.Has("CExhibitMatcher: Searched 0 bytes, found 0 match(es)"));
}

// The matcher's answer must be the one a walk over the longest-first list of names gives at every position.
std::vector<std::pair<int, std::string>> ReferenceMatches(const std::string& text,
                                                          const std::vector<SearchName>& names)
{
    std::vector<std::pair<int, std::string>> found;
    const char* buffer = text.c_str();
    std::size_t p = 0;
    while (p < text.size()) {
        const SearchName* winner = nullptr;
        // A match never starts on a space.
        if (buffer[p] != ' ') {
            // The names come from GetSearchNames, longest first, so the first one that fits with
            // boundaries on both sides is the longest match.
            for (const SearchName& name : names) {
                if (text.compare(p, name.name.size(), name.name) == 0 && IsLeftBoundary(buffer, p) &&
                    IsRightBoundary(buffer, p + name.name.size())) {
                    winner = &name;
                    break;
                }
            }
        }
        if (!winner) {
            ++p;
            continue;
        }
        found.emplace_back(static_cast<int>(p), winner->name + "/" + winner->exhibit->GetFileName());
        // The walk jumps past the hit, and at least two bytes, so the byte right after a one-byte
        // match is never tried; the table's one-character row relies on this.
        p += std::max<std::size_t>(winner->name.size(), 2);
    }
    return found;
}

TEST(CExhibitMatcher, AgreesWithTheLongestFirstWalkOnRandomText)
{
    const char* words[] = {"ex", "1", "12", "a", "-", ".", "(", "ex 1", "ex1", "b:", "1-a", "12b"};
    // One-byte names make every position a candidate; with longer ones the scan skips text.
    const std::vector<std::string> shortNames = {"ex 1", "ex 12",   "ex",  "1", "ex 1-a",
                                                 "a",    "ex 1 ex", "12b", "B:"};
    const std::vector<std::string> longNames = {"ex 1",  "ex 12", "ex 1-a", "ex 1 ex",
                                                "12b a", "a. 12", "B: Ex"};
    // A fixed seed keeps the 200 rounds the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> lines;
        for (int l = 0; l < 4; ++l) {
            std::string line;
            for (int w = 0; w < 8; ++w) {
                line += words[random() % std::size(words)];
                line += (random() % 3 == 0) ? "" : " ";
            }
            lines.push_back(line);
        }
        // Odd rounds use only names of several bytes, even rounds include one-byte names.
        const std::vector<std::string>& names = round % 2 ? longNames : shortNames;
        CExhibitList list(nullptr);
        for (int e = 0; e < 4; ++e) {
            list.AddExhibit("/d", "e" + std::to_string(e) + ".pdf",
                            {names[random() % names.size()], names[random() % names.size()]}, "", false);
        }
        CExhibitMatcher matcher(nullptr);
        CFakeReader reader = CFakeReader::FromLines(lines);
        matcher.LoadTranscriptText(reader, 1);
        matcher.MatchExhibits(list);

        std::vector<std::pair<int, std::string>> actual;
        for (const CExhibit& exhibit : list.GetExhibits()) {
            for (const CExhibitHit& hit : exhibit.GetHits()) {
                actual.emplace_back(hit.start, std::string(hit.pat) + "/" + exhibit.GetFileName());
            }
        }
        // Hits come grouped per exhibit, so sorting by start puts them in the walk's text order
        // before comparing.
        std::sort(actual.begin(), actual.end());
        ASSERT_EQ(actual, ReferenceMatches(matcher.GetText(), matcher.GetSearchNames())) << matcher.GetText();
    }
}

struct SBoundaryCase {
    const char* text;
    std::size_t q;
    bool expected;
};

TEST(CExhibitMatcher, RightBoundary)
{
    // A digit or letter continues a name, as does punctuation followed by a letter. A space, the
    // end, ',', '/', a byte at 128 or above, or punctuation followed by a digit or space ends it,
    // except that '.' followed by a digit continues, as in "1.5".
    const SBoundaryCase cases[] = {
        {"1", 1, true},    {"1 ", 1, true},  {"1,x", 1, true},   {"1-2", 1, true},  {"1.", 1, true},
        {"1a", 1, false},  {"12", 1, false}, {"1-a", 1, false},  {"1(b", 1, false}, {"1:z", 1, false},
        {"1.B", 1, false}, {"1/a", 1, true}, {"1\xe9", 1, true}, {"1.5", 1, false}, {"1. 5", 1, true},
    };
    for (const SBoundaryCase& c : cases) {
        EXPECT_EQ(IsRightBoundary(c.text, c.q), c.expected) << c.text;
    }
    // On the left, the start of the text or a punctuation mark counts as a boundary, and a digit
    // does not.
    EXPECT_TRUE(IsLeftBoundary("x", 0));
    EXPECT_TRUE(IsLeftBoundary("(x", 1));
    EXPECT_FALSE(IsLeftBoundary("9x", 1));
}

}  // namespace
