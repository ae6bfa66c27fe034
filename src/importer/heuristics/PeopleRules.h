#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace IMPORTER {

// Text that marks the front matter (appearances, index, exhibit list, stipulations).
bool HasFrontMatterIndicator(std::string_view text);

// Text that marks the start of the proceedings proper.
bool HasBodyIndicator(std::string_view text);

// Text of the index, certificate or signature pages that follow the testimony.
bool EndsPeopleScan(std::string_view text);

// A line somebody speaks: a question or answer ("Q.", "A."), or a speaker's label in capitals ending in ":"
// ("MR. SMITH:", "THE COURT:", "BY MS. JONES:").
bool IsSpeechLine(std::string_view text);

// A line that opens a parenthetical of the reporter: "(Exhibit 5 was marked.)".
bool IsParenthetical(std::string_view text);

// A short line that may be a witness's name standing alone: it starts with a capital, nobody speaks it, it
// opens no parenthetical, and it is no part of an oath ("first duly sworn,").
bool LooksLikeAName(std::string_view text);

// The name a witness line gives before "called as a witness" or "a witness herein" ("MARY ROE, called as a
// witness, having been" gives "MARY ROE"); empty when the line says neither.
std::string NameBeforeCalledAsWitness(std::string_view text);

// A witness found in one line: the status and the raw name text (before cleaning). bLookBack asks the
// caller to take the name from a short line nearby, because this line does not hold it.
struct SWitnessMatch {
    std::string szStatus;
    std::string szName;
    bool bHasName = false;
    bool bLookBack = false;
};

std::optional<SWitnessMatch> MatchWitness(std::string_view text);

bool IsExaminerLine(std::string_view text);  // holds "EXAMIN" or "E X A M I N"

// The kind of examination an examiner line announces; bGuessed is set when no kind word was found and
// the status fell back to "Examination".
struct SExaminerStatus {
    std::string szStatus;
    bool bGuessed = false;
};

SExaminerStatus ExaminerStatus(std::string_view text);

// The examiner's name as it starts in a line ("BY MR. SMITH:" gives "MR. SMITH:"). The lines after the
// examiner line (firstLine false) may also name the examiner by a bare "MR" or "MS".
std::optional<std::string> ExaminerNameIn(std::string_view text, bool firstLine);

// The longest exhibit name or token the mention rules take.
constexpr std::size_t kExhibitNameLimit = 48;

// New South Wales exhibit tokens: "EXHIBIT #..." or "MFI #..." up to a space, ".", "," or ")".
struct SNswExhibitToken {
    std::string szToken;
    std::size_t iEnd = 0;  // where the text after the token starts
};

std::optional<SNswExhibitToken> FindNswExhibitToken(std::string_view text);

// What a New South Wales line says about witnesses and examiners. A named witness takes its name from the
// line before; a named examiner from the line two below.
struct SNswPersonRule {
    bool bWitness = false;
    std::string szWitnessStatus;
    bool bWitnessNamed = false;
    bool bExaminer = false;
    std::string szExaminerStatus;  // may be empty: an examiner without a status
    bool bExaminerNamed = false;
};

std::optional<SNswPersonRule> MatchNswPerson(std::string_view text);

}  // namespace IMPORTER
