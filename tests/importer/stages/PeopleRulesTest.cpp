/*
 * Checks the rules that pick people out of transcript lines. They cover markers that separate
 * front matter from the body or end the people scan, and witness lines with their oath status and
 * raw name. They also cover examination headings with a normalised status, the examining lawyer's
 * name, and the exhibit and person headings of the Nsw rules. Most checks are parameterised tables
 * whose rows name their own tests through the lambda given to INSTANTIATE_TEST_SUITE_P.
 */
#include "importer/heuristics/PeopleRules.h"

#include <gtest/gtest.h>

using namespace IMPORTER;

TEST(FrontMatterSplit, Indicators)
{
    // Letter-spaced capitals count as a front-matter heading, but the same word in mixed case does
    // not.
    EXPECT_TRUE(HasFrontMatterIndicator("      A P P E A R A N C E S"));
    EXPECT_TRUE(HasFrontMatterIndicator("   E  X  H  I  B  I  T  S"));
    EXPECT_TRUE(HasFrontMatterIndicator("INDEX"));
    EXPECT_FALSE(HasFrontMatterIndicator("Appearances"));
    // A speaker label with its colon, or the sworn-and-testified phrase, marks the body; a bare
    // speaker name without a colon does not.
    EXPECT_TRUE(HasBodyIndicator("   THE VIDEOGRAPHER: We are on the record."));
    EXPECT_TRUE(HasBodyIndicator("having been duly sworn, testified as follows:"));
    EXPECT_FALSE(HasBodyIndicator("THE COURT"));
    // A letter-spaced heading or a line of underscores ends the scan, while a spoken line that
    // mentions a certificate does not.
    EXPECT_TRUE(EndsPeopleScan("              C E R T I F I C A T E"));
    EXPECT_TRUE(EndsPeopleScan("_______________________"));
    EXPECT_FALSE(EndsPeopleScan("MR. SMITH: Certificate of service?"));
}

// One witness row: test name, line, expected status, expected raw name and expected bLookBack
// flag.
struct SWitnessCase {
    const char* szName;
    const char* szText;
    const char* szStatus;  // "" for no witness
    const char* szRawName;
    bool bLookBack;
};

class WitnessRule : public testing::TestWithParam<SWitnessCase> {};

TEST_P(WitnessRule, Matches)
{
    const SWitnessCase& c = GetParam();
    auto match = MatchWitness(c.szText);
    // An empty expected status means the line must not match at all.
    if (*c.szStatus == '\0') {
        EXPECT_FALSE(match.has_value());
        return;
    }
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->szStatus, c.szStatus);
    EXPECT_EQ(match->bLookBack, c.bLookBack);
    // In the look-back rows the line carries no name, so the raw name is not compared.
    if (!c.bLookBack) {
        EXPECT_EQ(match->szName, c.szRawName);
    }
}

// Raw names are not trimmed: they keep leading spaces and whatever follows up to the status
// wording, as in " JANE ROE, having been " or "MARY MAJOR (". A SWORN inside an exhibit title or a
// question does not match.
INSTANTIATE_TEST_SUITE_P(
    Table, WitnessRule,
    testing::Values(SWitnessCase{"DulySwornNoName",
                                 "having been first duly sworn, testified as follows:", "Sworn", "", true},
                    SWitnessCase{"TheSaid", "The said JANE ROE, having been duly sworn", "Sworn",
                                 " JANE ROE, having been ", false},
                    SWitnessCase{"TheSaidLater", "  Whereupon, The said MARY MAJOR duly sworn", "Sworn",
                                 " MARY MAJOR ", false},
                    SWitnessCase{"WitnessHerein", "JOHN ROE, a witness herein, having been sworn", "Sworn",
                                 "JOHN ROE, ", false},
                    SWitnessCase{"CapitalSworn", "   ALEX POE, SWORN", "Sworn", "   ALEX POE, ", false},
                    SWitnessCase{"RoleWrappedBelowTheName", "      WITNESS, SWORN", "Sworn", "", true},
                    SWitnessCase{"NameAndRole", "ALEX POE, PLAINTIFF'S WITNESS, SWORN", "Sworn",
                                 "ALEX POE, PLAINTIFF'S WITNESS, ", false},
                    SWitnessCase{"SwornExhibitIsNot", "EXHIBIT 4 SWORN STATEMENT", "", "", false},
                    SWitnessCase{"Affirmed", "MARY MAJOR (affirmed.)", "Affirmed", "MARY MAJOR (", false},
                    SWitnessCase{"RecalledLower", "JOHN ROE (recalled.)", "Recalled", "JOHN ROE (", false},
                    SWitnessCase{"RecalledUpper", "JOHN ROE, RECALLED", "Recalled", "JOHN ROE, ", false},
                    SWitnessCase{"FormerOath", "JANE ROE ON FORMER OATH", "On former oath", "JANE ROE ",
                                 false},
                    SWitnessCase{"Nothing", "Q. Were you sworn in?", "", "", false}),
    [](const auto& info) { return info.param.szName; });

// One examination row: test name, heading line, expected normalised status and whether that status
// is a guess.
struct SExaminerCase {
    const char* szName;
    const char* szText;
    const char* szStatus;
    bool bGuessed;
};

class ExaminerRule : public testing::TestWithParam<SExaminerCase> {};

TEST_P(ExaminerRule, Status)
{
    // Every row must first be recognised as an examination line.
    EXPECT_TRUE(IsExaminerLine(GetParam().szText));
    SExaminerStatus status = ExaminerStatus(GetParam().szText);
    EXPECT_EQ(status.szStatus, GetParam().szStatus);
    EXPECT_EQ(status.bGuessed, GetParam().bGuessed);
}

// Hyphenated, letter-spaced and continued forms all normalise to readable wording. Only the bare,
// indented EXAMINATION is reported as guessed, while EXAMINATION BY gives the plain Examination
// unguessed.
INSTANTIATE_TEST_SUITE_P(
    Table, ExaminerRule,
    testing::Values(SExaminerCase{"Redirect", "REDIRECT EXAMINATION", "Redirect examination", false},
                    SExaminerCase{"DirectContinued", "DIRECT EXAMINATION (CONT'D)",
                                  "Direct examination continued", false},
                    SExaminerCase{"Direct", "DIRECT EXAMINATION", "Direct examination", false},
                    SExaminerCase{"Continued", "EXAMINATION (Continued)", "Examination continued", false},
                    SExaminerCase{"Further", "F U R T H E R  E X A M I N A T I O N", "Further examination",
                                  false},
                    SExaminerCase{"Recross", "RECROSS-EXAMINATION", "Recross examination", false},
                    SExaminerCase{"Cross", "CROSS-EXAMINATION", "Cross examination", false},
                    SExaminerCase{"ExaminationBy", "EXAMINATION BY MR. SMITH", "Examination", false},
                    SExaminerCase{"ReExamination", "RE-EXAMINATION", "Re-examination", false},
                    SExaminerCase{"Concluded", "EXAMINATION CONCLUDED", "Examination concluded", false},
                    SExaminerCase{"Adjourned", "EXAMINATION ADJOURNED", "Examination adjourned", false},
                    SExaminerCase{"VoirDire", "VOIR DIRE EXAMINATION", "Voir dire examination", false},
                    SExaminerCase{"Unknown", "   EXAMINATION", "Examination", true}),
    [](const auto& info) { return info.param.szName; });

TEST(ExaminerRule, NameStartsAfterByOrAtMrInLaterLines)
{
    // With the flag true the name starts after BY in either case and keeps a trailing colon, and a
    // line without BY yields nothing. With it false the name is taken from MR. onwards.
    EXPECT_EQ(ExaminerNameIn("BY MR. SMITH:", true), "MR. SMITH:");
    EXPECT_EQ(ExaminerNameIn("  By Ms. Jones", true), "Ms. Jones");
    EXPECT_EQ(ExaminerNameIn("EXAMINATION BY THE COURT", true), "THE COURT");
    EXPECT_FALSE(ExaminerNameIn("EXAMINATION OF MR. SMITH", true).has_value());
    EXPECT_EQ(ExaminerNameIn("EXAMINATION OF MR. SMITH", false), "MR. SMITH");
    EXPECT_FALSE(IsExaminerLine("Q. Did you examine it?"));
}

TEST(NswRules, ExhibitToken)
{
    auto token = FindNswExhibitToken("  EXHIBIT #A2, STATEMENT OF WITNESS");
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(token->szToken, "EXHIBIT #A2");
    // iEnd is the index just past the token: two leading spaces plus the 11 characters of EXHIBIT
    // #A2 give 13; without the # there is no token.
    EXPECT_EQ(token->iEnd, 13u);
    EXPECT_EQ(FindNswExhibitToken("MFI #3 TENDERED")->szToken, "MFI #3");
    EXPECT_FALSE(FindNswExhibitToken("EXHIBIT 3").has_value());
}

// One Nsw heading row; "-" marks a side the rule leaves unset.
struct SNswCase {
    const char* szName;
    const char* szText;
    const char* szWitness;  // "-" for none
    bool bWitnessNamed;
    const char* szExaminer;  // "-" for none
    bool bExaminerNamed;
};

class NswPersonRule : public testing::TestWithParam<SNswCase> {};

TEST_P(NswPersonRule, Matches)
{
    const SNswCase& c = GetParam();
    auto rule = MatchNswPerson(c.szText);
    ASSERT_TRUE(rule.has_value());
    // An unset side is mapped to "-", so one string checks both whether the side is set and its
    // status.
    EXPECT_EQ(rule->bWitness ? rule->szWitnessStatus : "-", c.szWitness);
    EXPECT_EQ(rule->bWitnessNamed, c.bWitnessNamed);
    EXPECT_EQ(rule->bExaminer ? rule->szExaminerStatus : "-", c.szExaminer);
    EXPECT_EQ(rule->bExaminerNamed, c.bExaminerNamed);
}

// ON FORMER OATH sets the witness side and may name an examination after it; alone, it still sets
// the examiner side with an empty status. The NO headings and the retired markers set a status
// without being named.
INSTANTIATE_TEST_SUITE_P(
    Table, NswPersonRule,
    testing::Values(
        SNswCase{"SwornAndExamined", "<WITNESS> SWORN AND EXAMINED", "Sworn", true, "Examined", true},
        SNswCase{"FormerOathCross", "ON FORMER OATH CROSS-EXAMINATION", "On former oath", true,
                 "Cross-examined", true},
        SNswCase{"FormerOathFurtherChief", "ON FORMER OATH FURTHER EXAMINATION-IN-CHIEF", "On former oath",
                 true, "Further examination-in-chief", true},
        SNswCase{"FormerOathFurther", "ON FORMER OATH FURTHER", "On former oath", true, "Further examination",
                 true},
        SNswCase{"FormerOathChief", "ON FORMER OATH EXAMINATION-IN-CHIEF", "On former oath", true,
                 "Examination-in-chief", true},
        SNswCase{"FormerOathReContinued", "ON FORMER OATH RE-EXAMINATION CONTINUING", "On former oath", true,
                 "Re-examination continued", true},
        SNswCase{"FormerOathBare", "ON FORMER OATH", "On former oath", true, "", true},
        SNswCase{"FurtherCross", "FURTHER CROSS-EXAMINATION", "-", false, "Further cross-examined", true},
        SNswCase{"NoCross", "NO CROSS-EXAMINATION", "-", false, "No cross-examination", false},
        SNswCase{"Cross", "CROSS-EXAMINATION", "-", false, "Cross-examined", true},
        SNswCase{"FurtherChief", "FURTHER EXAMINATION-IN-CHIEF", "-", false, "Further examination-in-chief",
                 true},
        SNswCase{"NoFurtherRe", "NO FURTHER RE-EXAMINATION", "-", false, "No further re-examination", false},
        SNswCase{"NoRe", "NO RE-EXAMINATION", "-", false, "No re-examination", false},
        SNswCase{"Re", "RE-EXAMINATION", "-", false, "Re-examined", true},
        SNswCase{"RetiredExcused", "<WITNESS RETIRED AND EXCUSED>", "Witness retired and excused", false, "-",
                 false},
        SNswCase{"Retired", "<WITNESS RETIRED>", "Witness retired", false, "-", false}),
    [](const auto& info) { return info.param.szName; });

TEST(NswRules, OrdinaryLineMatchesNothing)
{
    EXPECT_FALSE(MatchNswPerson("HIS HONOUR: Yes, Mr Watts.").has_value());
}
