/*
 * Tests ExhibitMentions, which turns a transcript line, together with the lines after and before
 * it, into the exhibit names it cites, in order of mention. The table covers spelling and case
 * variants, which all come out as "Exhibit n". It covers plural lists and ranges, each expanded to
 * one name per number, and trial prefixes such as PX and DTX. It also covers party-qualified
 * exhibits, numbers or joiners carried onto the next line, and a party carried from the line
 * before. Finally, it covers words that look like exhibits but name none.
 */
#include "importer/heuristics/ExhibitMentions.h"

#include <gtest/gtest.h>

using namespace IMPORTER;

namespace {

// Every case gives szNextLine, while szPreviousLine defaults to empty, so only the party-before
// case sets it.
struct SMentionCase {
    const char* szName;
    const char* szText;
    const char* szNextLine;
    std::vector<std::string> names;
    const char* szPreviousLine = "";
};

class ExhibitMentionForms : public testing::TestWithParam<SMentionCase> {};

TEST_P(ExhibitMentionForms, Names)
{
    EXPECT_EQ(ExhibitMentions(GetParam().szText, GetParam().szNextLine, GetParam().szPreviousLine),
              GetParam().names);
}

// Names are normalised: "No.", "Nos.", "#", "Number" and capitals drop away, "DX-12" becomes "DX
// 12" and "Plaintiffs'" becomes "Plaintiff's". "PX103" with no space is not matched. A bare
// "Exhibit" followed by an answer line such as "A. Yes." takes no number from it. Case names
// become test names.
INSTANTIATE_TEST_SUITE_P(
    Table, ExhibitMentionForms,
    testing::Values(
        SMentionCase{"Parenthetical", "(Exhibit 5 was marked for identification.)", "", {"Exhibit 5"}},
        SMentionCase{"UpperCase", "MR. SMITH: I show you EXHIBIT 5.", "", {"Exhibit 5"}},
        SMentionCase{"NoInCapitals", "(DEPOSITION EXHIBIT NO. 5 WAS MARKED.)", "", {"Exhibit 5"}},
        SMentionCase{"NumberWord", "Exhibit Number 5, please", "", {"Exhibit 5"}},
        SMentionCase{"Hash", "Exhibit #14", "", {"Exhibit 14"}},
        SMentionCase{"Semicolon", "Turn to Exhibit 644; the second page.", "", {"Exhibit 644"}},
        SMentionCase{"LowerCase", "Q. And exhibit 6 is the letter?", "", {"Exhibit 6"}},
        SMentionCase{"TwoOnOneLine", "Exhibit 1 and Exhibit 10", "", {"Exhibit 1", "Exhibit 10"}},
        SMentionCase{"PluralPair", "Exhibits 8 and 9 were marked.", "", {"Exhibit 8", "Exhibit 9"}},
        SMentionCase{"PluralList", "EXHIBITS 8, 9, AND 10", "", {"Exhibit 8", "Exhibit 9", "Exhibit 10"}},
        SMentionCase{"PluralRange", "Exhibits 7 through 9", "", {"Exhibit 7", "Exhibit 8", "Exhibit 9"}},
        SMentionCase{"NumbersWord", "Exhibit Nos. 3 and 4", "", {"Exhibit 3", "Exhibit 4"}},
        SMentionCase{"NoAndLetter", "Exhibit No. 12-A. Do you see it?", "", {"Exhibit 12-A"}},
        SMentionCase{
            "PointAndDigitContinue", "Exhibit 2.1 and Exhibit 45.8.", "", {"Exhibit 2.1", "Exhibit 45.8"}},
        SMentionCase{"TrailingColon", "EXHIBIT 9: Letter", "", {"Exhibit 9"}},
        SMentionCase{"LettersThenNumber", "Exhibit A 2 of the bundle", "", {"Exhibit A 2"}},
        SMentionCase{"Letters", "Exhibit B, the drawing", "", {"Exhibit B"}},
        SMentionCase{"NoNumber", "mark it as an Exhibit.", "", {}},
        SMentionCase{"WordAfterIt", "Q. Is that the Exhibit that you saw?", "", {}},
        SMentionCase{"PronounAfterIt", "the exhibit I showed you", "", {}},
        SMentionCase{"Heading", "                E X H I B I T S        EXHIBITS", "", {}},
        SMentionCase{"Exhibited", "She exhibited 3 drawings.", "", {}},
        SMentionCase{"TrialForms",
                     "PX 103, DX-12, PTX-644, DTX-957. JX 7 and PX103",
                     "",
                     {"PX 103", "DX 12", "PTX 644", "DTX 957", "JX 7"}},
        SMentionCase{"TrialFormNeedsANumber", "the DX was wrong; PTX", "", {}},
        SMentionCase{"Plaintiffs", "Plaintiff's Exhibit No. 5", "", {"Plaintiff's Exhibit 5"}},
        SMentionCase{"PlaintiffsInCapitals", "PLAINTIFF'S EXHIBIT 12", "", {"Plaintiff's Exhibit 12"}},
        SMentionCase{"PartiesKeptApart",
                     "Plaintiffs' Exhibit 5 and Defendant's Exhibit 5 and Joint Exhibit No. 5",
                     "",
                     {"Plaintiff's Exhibit 5", "Defendant's Exhibit 5", "Joint Exhibit 5"}},
        SMentionCase{
            "GovernmentExhibit", "Government Exhibit 101 in evidence", "", {"Government Exhibit 101"}},
        SMentionCase{"NumberOnTheNextLine",
                     "Q. I'm handing you what has been marked as Exhibit",
                     "           10. Do you recognize it?",
                     {"Exhibit 10"}},
        SMentionCase{"ListOnTheNextLine",
                     "marked as Exhibits",
                     "14 through 16. Do you recognize them?",
                     {"Exhibit 14", "Exhibit 15", "Exhibit 16"}},
        SMentionCase{"NoAndNumberOnTheNextLine",
                     "We move to admit Joint Exhibit No.",
                     "  112, Your Honor.",
                     {"Joint Exhibit 112"}},
        SMentionCase{"PartyOnTheLineBefore",
                     "  Exhibit No. 61. Do you recognize it?",
                     "",
                     {"Joint Exhibit 61"},
                     "   marked as Joint"},
        SMentionCase{
            "TrialFormNumberOnTheNextLine", "We move to admit PTX", "    73, Your Honor.", {"PTX 73"}},
        SMentionCase{"RangeEndOnTheNextLine",
                     "We move to admit Exhibits 72 through",
                     "74, Your Honor.",
                     {"Exhibit 72", "Exhibit 73", "Exhibit 74"}},
        SMentionCase{"JoinerOnTheNextLine",
                     "We move to admit Exhibits 121",
                     "through 123, Your Honor.",
                     {"Exhibit 121", "Exhibit 122", "Exhibit 123"}},
        SMentionCase{"NoListOnTheNextLine",
                     "We move to admit Exhibits 12",
                     "and the witness may step down.",
                     {"Exhibit 12"}},
        SMentionCase{"AnswerOnTheNextLine", "that's the Exhibit", "     A.   Yes.", {}},
        SMentionCase{"None", "Q. What is that document?", "", {}}),
    [](const auto& info) { return info.param.szName; });

// ExhibitMentions also accepts the line alone. A token of 80 digits yields no exhibit while one of
// 48 digits still yields one, so the length limit lies between them.
TEST(ExhibitMentionForms, LongTokensAreNoExhibits)
{
    EXPECT_TRUE(ExhibitMentions("Exhibit " + std::string(80, '7')).empty());
    EXPECT_EQ(ExhibitMentions("Exhibit " + std::string(48, '7')).size(), 1u);
}

}  // namespace
