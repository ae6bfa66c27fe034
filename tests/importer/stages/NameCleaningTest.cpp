/*
 * Checks the two person-name cleaners on the same inputs, plus the 99-character cap and the word
 * counter. Each table row gives the result of the general rule and of the NSW rule. The two rules
 * differ on leading brackets, commas, trailing dashes and capitals after punctuation.
 */
#include "importer/heuristics/NameCleaning.h"

#include <gtest/gtest.h>

using namespace IMPORTER;

struct SNameCase {
    const char* szName;
    const char* szText;
    const char* szClean;
    const char* szNswClean;
};

class NameCleaning : public testing::TestWithParam<SNameCase> {};

TEST_P(NameCleaning, BothRules)
{
    EXPECT_EQ(CleanPersonName(GetParam().szText), GetParam().szClean);
    EXPECT_EQ(CleanNswPersonName(GetParam().szText), GetParam().szNswClean);
}

// The general rule cuts at the first comma and the NSW rule at the last, so DOE, JOHN, called
// gives Doe against Doe, John. After *, ( or a digit, the general rule capitalises the next letter
// and the NSW rule lowers it. After an apostrophe the general rule gives O'Brien but keeps 's, 'll
// and 't lower.
INSTANTIATE_TEST_SUITE_P(
    Table, NameCleaning,
    testing::Values(SNameCase{"CapitalsWithComma", "JANE ROE,", "Jane Roe", "Jane Roe"},
                    SNameCase{"LeadingNumbering", " 12  *(JOHN SMITH)", "John Smith", "John Smith)"},
                    SNameCase{"ExaminerColon", "MR. SMITH:", "Mr. Smith", "Mr. Smith"},
                    SNameCase{"FirstVersusLastComma", "DOE, JOHN, called", "Doe", "Doe, John"},
                    SNameCase{"LetterSpaced", "J A N E  R O E", "Jane Roe", "Jane Roe"},
                    SNameCase{"TrailingDashes", "MARY MAJOR - -", "Mary Major", "Mary Major - -"},
                    SNameCase{"HyphenatedAndApostrophe", "ANNE SMITH-JONES O'BRIEN",
                              "Anne Smith-Jones O'Brien", "Anne Smith-Jones O'brien"},
                    SNameCase{"OnlyCapitalsAfterLettersInGeneralRule", "A*BC (PX 5TH", "A*Bc (Px 5Th",
                              "A*bc (px 5th"},
                    SNameCase{"ContractionsAndPossessives", "PLAINTIFF'S WE'LL DON'T",
                              "Plaintiff's We'll Don't", "Plaintiff's We'll Don't"},
                    SNameCase{"Empty", "  12 ", "", ""}),
    [](const auto& info) { return info.param.szName; });

// A run of 150 letters is cut to 99 characters.
TEST(NameCleaning, KeepsAtMostNinetyNineCharacters)
{
    EXPECT_EQ(CleanPersonName(std::string(150, 'a')).size(), 99u);
}

// Single letters spaced by one blank close up, so J A N E  R O E counts as two words. An all-space
// string counts as zero.
TEST(WordCount, RunsOfVisibleCharactersLetterSpacingClosedUp)
{
    EXPECT_EQ(WordCount("   JANE ROE,"), 2);
    EXPECT_EQ(WordCount("J A N E  R O E"), 2);
    EXPECT_EQ(WordCount("having been first duly sworn, testified as follows:"), 8);
    EXPECT_EQ(WordCount("   "), 0);
}
