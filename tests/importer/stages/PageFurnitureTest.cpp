/*
 * Checks the helpers behind repeating page headers and footers. A line signature reduces a line to
 * a pattern, a prefix match compares a stored signature with a line, roman numerals get their
 * values, and number-like tokens are collected from a line. Each parameterised row gives the
 * expected header and footer signatures for one line.
 */
#include "importer/heuristics/PageFurniture.h"

#include <gtest/gtest.h>

using namespace IMPORTER;

struct SSignatureCase {
    const char* szName;
    const char* szText;
    const char* szHeader;
    const char* szFooter;
};

class Signature : public testing::TestWithParam<SSignatureCase> {};

TEST_P(Signature, BothForms)
{
    EXPECT_EQ(LineSignature(GetParam().szText, ESignatureForm::Header), GetParam().szHeader);
    EXPECT_EQ(LineSignature(GetParam().szText, ESignatureForm::Footer), GetParam().szFooter);
}

// A capital becomes X and each digit run becomes 2, so Page 12 gives Xage 2. Punctuation goes. The
// footer form cuts trailing capitals to leave eight characters, so Xage 2 XXXXX XXXXXXX becomes
// Xage 2 X, while the 8-character XXXX XXX stays whole.
INSTANTIATE_TEST_SUITE_P(
    Table, Signature,
    testing::Values(SSignatureCase{"PageNumber", "Page 12", "Xage 2", "Xage 2"},
                    SSignatureCase{"RomanRunsAndDigitRuns", "  vii  -- 2024/03/12", " 3 222", " 3 222"},
                    SSignatureCase{"PunctuationDropped", "(555) 123-4567.", "2 2 2", "2 2 2"},
                    SSignatureCase{"FooterDropsTrailingCapitalsDownToEight", "Page 7 MARCH TWELFTH",
                                   "Xage 2 XXXXX XXXXXXX", "Xage 2 X"},
                    SSignatureCase{"FooterKeepsShortSignatures", "ACME INC", "XXXX XXX", "XXXX XXX"},
                    SSignatureCase{"Blank", "    ", "", ""},
                    SSignatureCase{"EightBitDropped", "caf\xe9 2", "caf 2", "caf 2"}),
    [](const auto& info) { return info.param.szName; });

// The comparison covers up to the first 16 characters, so 16 X's match a longer line of capitals.
// The page 12 footer matches page 13 because both numbers reduce to 2. An empty signature matches
// only blank text. The header form of a right-placed 12 matches iii in the same place.
TEST(Signature, StoredSignatureMatchesByPrefixOfSixteen)
{
    const std::string footer = LineSignature("Page 12 ACME COURT REPORTING", ESignatureForm::Footer);
    EXPECT_TRUE(SignatureMatches(footer, "Page 13 ACME COURT REPORTING"));
    EXPECT_TRUE(SignatureMatches("XXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX and more"));
    EXPECT_FALSE(SignatureMatches(footer, "Q. Where were you?"));
    EXPECT_TRUE(SignatureMatches("", ""));
    EXPECT_TRUE(SignatureMatches("", "   "));
    EXPECT_FALSE(SignatureMatches("", "Q. Text that happens to follow"));
    EXPECT_TRUE(SignatureMatches(LineSignature("      12", ESignatureForm::Header), "      iii"));
    EXPECT_FALSE(SignatureMatches("XXXX 2", "XXX"));
}

// Only lowercase numerals from 1 to 20 in their usual spelling have a value. xxi, iiii, vv,
// capitals and the empty string give 0.
TEST(RomanNumerals, TableValuesOnly)
{
    const std::pair<const char*, int> cases[] = {
        {"i", 1},    {"ii", 2},   {"iii", 3},   {"iv", 4},     {"v", 5},    {"vi", 6},    {"vii", 7},
        {"viii", 8}, {"ix", 9},   {"x", 10},    {"xi", 11},    {"xii", 12}, {"xiii", 13}, {"xiv", 14},
        {"xv", 15},  {"xvi", 16}, {"xvii", 17}, {"xviii", 18}, {"xix", 19}, {"xx", 20},   {"xxi", 0},
        {"iiii", 0}, {"vv", 0},   {"", 0},      {"I", 0},
    };
    for (const auto& [token, value] : cases) {
        EXPECT_EQ(RomanNumeralValue(token), value) << token;
    }
}

// Runs of digits, or of the letters i, v and x, count even inside words: exhibit yields x, i and
// i. xxi has no value and is left out, so iv is the fifth entry. 0012 reads as 12.
TEST(NumberCandidates, TokensOfDigitsAndRomanLetters)
{
    std::vector<SNumberCandidate> list;
    AppendNumberCandidates("Page 0012 of exhibit xxi, iv", list);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].szText, "0012");
    EXPECT_TRUE(list[0].bDigits);
    EXPECT_EQ(list[0].iValue, 12);
    EXPECT_EQ(list[1].szText, "x");  // from "exhibit"
    EXPECT_EQ(list[2].iValue, 1);
    EXPECT_EQ(list[3].iValue, 1);
    EXPECT_EQ(list[4].szText, "iv");
    EXPECT_FALSE(list[4].bDigits);
    EXPECT_EQ(list[4].iValue, 4);
}

// 12x, where digits touch a letter, and 000 are both skipped. The 60-digit run is cut to
// kCandidateTokenLimit characters and still gives a value above a billion.
TEST(NumberCandidates, MixedTokensZeroAndOverlongDigitsAreSafe)
{
    std::vector<SNumberCandidate> list;
    AppendNumberCandidates("12x 000 " + std::string(60, '9'), list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].szText.size(), kCandidateTokenLimit);
    EXPECT_GT(list[0].iValue, 1'000'000'000);
}
