/*
 * Drives the plain-text reader through table-driven cases, each written to a temp file with its
 * type, end-of-line convention, line limit and wrap setting, then compares the speech items that
 * follow the skeleton's leading break. Further tests cover the record of over-long lines and how
 * CImporter reports it through its form-feed getters, the 200000-line cap with its code and
 * message, and the bracketed video-tag parser with its 255-character name limit.
 */
#include "importer/CException.h"
#include "importer/ImporterTestSupport.h"
#include "importer/readers/PlainTextReader.h"
#include "importer/readers/Readers.h"

#include <gtest/gtest.h>

namespace {

using importertest::SDomFixture;
using Items = std::vector<std::string>;

// Defaults are type 1, end-of-line convention 0 and a 127-character limit without wrapping;
// aggregate initialisation sets fields in declaration order, so a case must also spell out every
// field before the last one it changes.
struct SReadCase {
    const char* name;
    std::string content;
    Items expected;
    int type = 1;
    int eol = 0;
    int maxLineLength = 127;
    bool wrap = false;
};

// Every call writes to the same file name in dir, so each read replaces the previous input; a
// non-zero return fails the test, but the items are still returned.
Items Read(SDomFixture& f, const SReadCase& c, kaptest::TempDir& dir)
{
    kaptest::WriteFile(dir / "t.txt", c.content);
    f.state.szInputPath = dir / "t.txt";
    f.state.iType = c.type;
    f.state.iEolConvention = c.eol;
    f.state.options.iMaxLineLength = c.maxLineLength;
    f.state.options.bWrapLongLines = c.wrap;
    EXPECT_EQ(ReadPlainText(f.dom, f.state, f.log), 0);
    Items items = importertest::SpeechItems(f.dom);
    items.erase(items.begin());  // the skeleton's leading pbreak
    return items;
}

// 200 characters whose only space sits at index 150, past the 127 limit, so wrapping gives 127 x's
// and then the remaining 73 characters.
const std::string k200 = std::string(150, 'x') + " " + std::string(49, 'y');

// Tabs pad to the next multiple of six columns, so column 4 gets 2 spaces. A form feed ends its
// line and stays on it, and repeats of it are dropped. With wrapping at limit 20, a split falls on
// a space only within the last twelve characters: the space at index 10 qualifies and is dropped,
// while the one at index 4 does not, so that line is cut after 20 characters.
const SReadCase kCases[] = {
    {"UnixLines", "a\nb", {"L:a", "L:b"}},
    {"FinalTerminatorGivesAnEmptyLine", "a\r\nb\r\n", {"L:a", "L:b", "L:"}},
    {"EmptyFile", "", {"L:"}},
    {"MacLines", "a\rb\r", {"L:a", "L:b", "L:"}, 1, 1},
    {"LineFeedInMacFileIsASpace", "a\nb\r", {"L:a b", "L:"}, 1, 1},
    {"StrayCarriageReturnIsDropped", "a\rb\n", {"L:ab", "L:"}},
    {"TabAtColumnZeroGivesSixSpaces", "\tx\n", {"L:      x", "L:"}},
    {"TabAtColumnFourGivesTwoSpaces", "abcd\tx", {"L:abcd  x"}},
    {"ControlCharactersAndNulBecomeSpaces", std::string("a\x01\x1b\0b", 5), {"L:a   b"}},
    {"HighBytesAreKept", "caf\xe9 \x80", {"L:caf\xe9 \x80"}},
    {"FormFeedLine", "text1\n\f\ntext2", {"L:text1", "L:\f", "L:text2"}},
    {"FormFeedRunCountsOnce", "a\f\f\fb\n", {"L:a\f", "L:b", "L:"}},
    {"FormFeedEndsTheLineMidway", "abc\fdef", {"L:abc\f", "L:def"}},
    {"LongLineIsCut", k200, {"L:" + k200.substr(0, 127)}},
    {"LongLineWrapsAtASpace",
     k200,
     {"L:" + std::string(150, 'x').substr(0, 127), "L:" + std::string(23, 'x') + " " + std::string(49, 'y')},
     1,
     0,
     127,
     true},
    {"WrapSplitsAtTheLastSpace",
     "aaaaaaaaaa bbbbbbbbbbbbbbb",
     {"L:aaaaaaaaaa", "L:bbbbbbbbbbbbbbb"},
     1,
     0,
     20,
     true},
    {"WrapLooksBackOnlyTwelveCharacters",
     "aaaa bbbbbbbbbbbbbbbbbbbbb",
     {"L:aaaa bbbbbbbbbbbbbbb", "L:bbbbbb"},
     1,
     0,
     20,
     true},
    {"WrapWithoutSpaceSplitsTheBuffer",
     std::string(25, 'z'),
     {"L:" + std::string(20, 'z'), "L:zzzzz"},
     1,
     0,
     20,
     true},
    {"LineOfExactlyTheBufferDoesNotWrap",
     std::string(20, 'z') + "\nq",
     {"L:" + std::string(20, 'z'), "L:q"},
     1,
     0,
     20,
     true},
    {"TimaroVideoTag",
     "[C:\\Depo\\tape1.MPG] extra\nQ. Where?\n",
     {"L:Q. Where?", "V:C:\\Depo\\tape1.MPG", "L:"},
     9},
    {"TimaroTagNeedsAKnownExtension", "[notes.txt]\n", {"L:[notes.txt]", "L:"}, 9},
    {"TagsOnlyInTimaroFiles", "[tape.wav]\n", {"L:[tape.wav]", "L:"}},
    {"AtfHeaderIsSkipped", "FAST-TALK HEADER\nversion 2.0\n\nQ. First\n", {"L:Q. First", "L:"}, 10},
    {"AtfHeaderEndsAtAShortLine", "HEADER LINE\nab\nQ. First", {"L:Q. First"}, 10},
};

class PlainTextReaderTest : public ::testing::TestWithParam<SReadCase> {};

TEST_P(PlainTextReaderTest, ReadsLines)
{
    kaptest::TempDir dir;
    SDomFixture f;
    EXPECT_EQ(Read(f, GetParam(), dir), GetParam().expected);
    // Every case, the empty file included, counts one page.
    EXPECT_EQ(f.state.iPageCount, 1);
}

// The case name becomes the test name, so each name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlainTextReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlainTextReader, RecordsOverLongLines)
{
    kaptest::TempDir dir;
    std::string text;
    for (int i = 1; i <= 10; ++i) {
        text += (i % 2 == 0 ? std::string(130, 'x') : std::string("short")) + "\r\n";
    }
    text += std::string(127, 'e') + "\r\n";  // exactly full: not over-long
    SDomFixture f;
    Read(f, {"", text, {}}, dir);
    EXPECT_EQ(f.state.iOverLongLineCount, 5);
    EXPECT_EQ(f.state.iTruncatedLineCount, 5);
    EXPECT_EQ(f.state.overLongLines, (std::vector<int>{2, 4, 6, 8, 10}));
    // Eleven text lines plus the empty line after the final terminator give 12.
    EXPECT_EQ(f.state.iLineCount, 12);

    SDomFixture wrapped;
    // With wrapping on, the over-long lines are still recorded, but none counts as truncated.
    Read(wrapped, {"", text, {}, 1, 0, 127, true}, dir);
    EXPECT_EQ(wrapped.state.iOverLongLineCount, 5);
    EXPECT_EQ(wrapped.state.iTruncatedLineCount, 0);
}

TEST(PlainTextReader, ImporterReportsTheOverLongLineRecord)
{
    kaptest::TempDir dir;
    std::string text;
    // All nine 200-character lines are over-long, and the importer reports them through the
    // form-feed getters: lookups 1 and 7 return their own numbers, while 0 and 8 return -1.
    for (int i = 0; i < 9; ++i) {
        text += std::string(200, 'x') + "\n";
    }
    kaptest::WriteFile(dir / "t.txt", text);
    CImporter importer;
    importer.Import((dir / "t.txt").c_str(), "", "", "", nullptr, nullptr);
    EXPECT_EQ(importer.GetFormFeedCount(), 9);
    EXPECT_EQ(importer.GetFormFeedLineCount(), 9);
    EXPECT_EQ(importer.GetFormFeedLine(1), 1);
    EXPECT_EQ(importer.GetFormFeedLine(7), 7);
    EXPECT_EQ(importer.GetFormFeedLine(8), -1);
    EXPECT_EQ(importer.GetFormFeedLine(0), -1);
}

TEST(PlainTextReader, RejectsMoreThan200000Lines)
{
    kaptest::TempDir dir;
    SDomFixture exact;
    Read(exact, {"", std::string(199999, '\n'), {}}, dir);
    EXPECT_EQ(exact.state.iLineCount, 200000);

    SDomFixture over;
    try {
        Read(over, {"", std::string(200000, '\n'), {}}, dir);
        FAIL() << "line 200001 must be refused";
    } catch (const IMPORTER::CException& error) {
        // The cap is reported by throwing, with code 35 and the configured limit in the message.
        EXPECT_EQ(error.Code(), 35);
        EXPECT_STREQ(error.Message(),
                     "The importer is configured to reject transcripts longer than 200000 lines");
    }
}

TEST(PlainTextReader, TimaroVideoTags)
{
    struct SCase {
        const char* line;
        const char* file;
    } cases[] = {{"[a.mpg]", "a.mpg"}, {"[dir/a.b.AsF]Q.", "dir/a.b.AsF"},
                 {"[.wav]", ".wav"},   {"[]", nullptr},
                 {"[a.mpg", nullptr},  {" [a.mpg]", nullptr},
                 {"[a.mp4]", nullptr}, {"[a]", nullptr}};
    // A tag must open the line with '[', close with ']' and end its name in a known extension,
    // compared without case: AsF passes and mp4 does not. The name may be just the extension, and
    // text after ']' is ignored.
    for (const SCase& c : cases) {
        std::optional<std::string> file = TimaroVideoFileName(c.line);
        EXPECT_EQ(file.has_value(), c.file != nullptr) << c.line;
        if (file && c.file) {
            EXPECT_EQ(*file, c.file);
        }
    }
    // 251 n's plus ".mpg" make a 255-character name, the longest accepted; one more character
    // gives 256 and code 36.
    EXPECT_NO_THROW(TimaroVideoFileName("[" + std::string(251, 'n') + ".mpg]"));
    try {
        TimaroVideoFileName("[" + std::string(252, 'n') + ".mpg]");
        FAIL() << "a name of 256 characters must be refused";
    } catch (const IMPORTER::CException& error) {
        EXPECT_EQ(error.Code(), 36);
        EXPECT_STREQ(error.Message(),
                     "The importer is configured to reject video file names longer than 255 characters");
    }
}

}  // namespace
