/*
 * Case-sensitive text rules that classify single transcript lines: front matter, proceedings and
 * closing pages, speech and parenthetical lines, witness oaths, examination headings, examiner
 * names, and the New South Wales exhibit and person lines. Each function searches one line for
 * fixed substrings and keeps no state. Where several patterns can hit the same line, their order
 * of testing decides the result, so longer phrases are tested before the shorter ones they
 * contain. Names come back as raw text; MatchWitness only checks them through CleanPersonName.
 */
#include "importer/heuristics/PeopleRules.h"

#include "importer/heuristics/NameCleaning.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace IMPORTER {

namespace {

// A plain substring test: "INDEX" also matches inside "REINDEXED".
bool Has(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

bool HasAny(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return Has(text, word); });
}

// When word is missing, find gives npos and the whole text comes back.
std::string Before(std::string_view text, std::string_view word)
{
    return std::string(text.substr(0, text.find(word)));
}

// The earliest position of any of words in text, with the length to skip to reach the name.
struct SFound {
    std::size_t iAt = std::string_view::npos;
    std::size_t iSkip = 0;
};

// Only a strictly earlier position replaces the best so far, so on a tie the word tried first
// keeps it.
void TakeEarliest(SFound& found, std::string_view text, std::string_view word, std::size_t skip)
{
    const std::size_t at = text.find(word);
    if (at < found.iAt) {
        found = {at, skip};
    }
}

}  // namespace

bool HasFrontMatterIndicator(std::string_view text)
{
    return HasAny(text, {"EXHIBITS", "APPEARANCES", "A P P E A R ", "I N D E X", "E X H I B I T S",
                         "E  X  H  I  B  I  T  S", "S T I P U L A T I O N", "INDEX"});
}

bool HasBodyIndicator(std::string_view text)
{
    return HasAny(text, {"THE COURT:", "THE COURT REPORTER:", "P R O C E E D I N G S", "OPERATOR:",
                         "GRAPHER:", "testified as follows", "testifies as follows", "called as a witness"});
}

bool EndsPeopleScan(std::string_view text)
{
    // Besides closing-page headings, "PLAINTIFF" and a run of underscores also end the scan.
    return HasAny(text, {"I N D E X", "INDEX", "E X H I B I T S", "EXHIBITS", "DECLARATION",
                         "C E R T I F I C A T E", "CERTIFICATE", "COURT REPORTER CERTIFICATION",
                         "ACKNOWLEDGEMENT", "PLAINTIFF", "SUBSCRIBED AND SWORN TO BEFORE ME", "_______"});
}

namespace {

std::string_view TrimmedStart(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

bool IsSpeechLine(std::string_view text)
{
    const std::string_view line = TrimmedStart(text);
    // Once Q or A is followed by "." or a space, the answer is settled here: "Q." and "A  Yes"
    // pass, "Q text" fails without trying the label rule.
    if (line.size() >= 2 && (line[0] == 'Q' || line[0] == 'A') && (line[1] == '.' || line[1] == ' ')) {
        return line[1] == '.' || line.substr(1, 2) == "  ";
    }
    constexpr std::size_t kLongestLabel = 40;
    const std::size_t colon = line.find(':');
    // The label before the colon allows only capitals, spaces, "." , "'" and "-": "BY MS. JONES:"
    // passes, "Mr. Smith:" fails.
    if (colon == std::string_view::npos || colon == 0 || colon > kLongestLabel) {
        return false;
    }
    return std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return (c >= 'A' && c <= 'Z') || c == ' ' || c == '.' || c == '\'' || c == '-';
    });
}

bool IsParenthetical(std::string_view text)
{
    const std::string_view line = TrimmedStart(text);
    return !line.empty() && line.front() == '(';
}

bool LooksLikeAName(std::string_view text)
{
    const std::string_view line = TrimmedStart(text);
    // "A." and "Q." lines are speech, so they never pass as names.
    return !line.empty() && line.front() >= 'A' && line.front() <= 'Z' && !IsSpeechLine(line) &&
           !HasAny(line, {"sworn", "SWORN", "Sworn", "affirmed", "AFFIRMED"});
}

std::string NameBeforeCalledAsWitness(std::string_view text)
{
    std::size_t end = text.find("called as");  // "called as a witness", perhaps wrapped after "as"
    if (end == std::string_view::npos) {
        end = text.find("a witness herein");
    }
    if (end == std::string_view::npos) {
        return {};
    }
    const std::size_t comma = text.find(',');
    // The name ends at the earlier of the phrase and the first comma: "JOHN DOE, a witness herein"
    // gives "JOHN DOE".
    return std::string(text.substr(0, std::min(end, comma)));
}

std::optional<SWitnessMatch> MatchWitness(std::string_view text)
{
    SWitnessMatch match;
    // These lower-case oath phrases take precedence over the capital rules below.
    if (HasAny(text, {"duly sworn", "previously sworn", "having been sworn"})) {
        match.szStatus = "Sworn";
        if (const std::size_t said = text.find("The said"); said != std::string_view::npos) {
            // +8 skips "The said"; "The said JANE ROE, being duly sworn" leaves " JANE ROE, being
            // " as raw name.
            const std::string_view rest = text.substr(said + 8);
            match.szName = Before(rest, "duly sworn");
        } else if (Has(text, "a witness herein")) {
            match.szName = Before(text, "a witness");
        }
        match.bHasName = !CleanPersonName(match.szName).empty();
        // Only in this branch does a missing name ask the caller to look back.
        match.bLookBack = !match.bHasName;
        return match;
    }
    struct SRule {
        std::string_view szTrigger;
        std::string_view szStatus;
        std::string_view szNameEnd;
    };
    static constexpr std::array kRules{
        SRule{"affirmed.)", "Affirmed", "affirmed"},
        SRule{"recalled.)", "Recalled", "recalled"},
        SRule{"RECALLED", "Recalled", "RECALLED"},
        SRule{"ON FORMER OATH", "On former oath", "ON FORMER OATH"},
    };
    // "JOHN DOE, SWORN" gives raw name "JOHN DOE, "; a line also holding EXHIBIT goes on to the
    // rule table instead.
    if (Has(text, "SWORN") && !Has(text, "EXHIBIT")) {
        match.szStatus = "Sworn";
        match.szName = Before(text, "SWORN");
        // "PLAINTIFF'S WITNESS, SWORN" wrapped below the name gives a role: the name stands above.
        if (Has(std::string_view(match.szName).substr(0, match.szName.find(',')), "WITNESS")) {
            match.szName.clear();
            match.bLookBack = true;
        }
    } else {
        // Rules are tried in order and the first trigger found wins; "affirmed.)" needs the
        // lower-case word and ".)".
        const auto* rule = std::find_if(kRules.begin(), kRules.end(), [&](const SRule& candidate) {
            return Has(text, candidate.szTrigger);
        });
        if (rule == kRules.end()) {
            return std::nullopt;
        }
        match.szStatus = rule->szStatus;
        match.szName = Before(text, rule->szNameEnd);
    }
    match.bHasName = !CleanPersonName(match.szName).empty();
    return match;
}

bool IsExaminerLine(std::string_view text)
{
    return HasAny(text, {"EXAMIN", "E X A M I N"});
}

SExaminerStatus ExaminerStatus(std::string_view text)
{
    // REDIRECT is tested first because "DIRECT" occurs inside it.
    if (Has(text, "REDIRECT")) {
        return {"Redirect examination"};
    }
    if (Has(text, "DIRECT")) {
        return {Has(text, "CONT") ? "Direct examination continued" : "Direct examination"};
    }
    struct SRule {
        std::string_view szWord;
        std::string_view szOtherWord;
        std::string_view szStatus;
    };
    // RECROSS precedes CROSS, which occurs inside it; CONT comes first, so "CROSS-EXAMINATION
    // CONTINUED" gives "Examination continued".
    static constexpr std::array kRules{
        SRule{"CONT", "Cont", "Examination continued"},
        SRule{"FURTHER", "F U R T H E R", "Further examination"},
        SRule{"RECROSS", "", "Recross examination"},
        SRule{"CROSS", "", "Cross examination"},
        SRule{"EXAMINES", "", "Examination"},
        SRule{"EXAMINATION BY", "", "Examination"},
        SRule{"RE-EXAMINATION", "", "Re-examination"},
        SRule{"CONCLUDED", "", "Examination concluded"},
        SRule{"ADJOURN", "", "Examination adjourned"},
    };
    for (const SRule& rule : kRules) {
        // The empty check matters: find of an empty string always succeeds, so every rule would
        // match without it.
        if (Has(text, rule.szWord) || (!rule.szOtherWord.empty() && Has(text, rule.szOtherWord))) {
            return {std::string(rule.szStatus)};
        }
    }
    if (Has(text, "VOIR") && Has(text, "DIRE")) {
        return {"Voir dire examination"};
    }
    return {"Examination", true};
}

std::optional<std::string> ExaminerNameIn(std::string_view text, bool firstLine)
{
    SFound found;
    for (std::string_view by : {"BY M", "By M", "by M", "BY THE COURT"}) {
        // A skip of 3 drops "BY ": "BY MR. SMITH:" gives "MR. SMITH:", and "BY THE COURT" gives
        // "THE COURT".
        TakeEarliest(found, text, by, 3);
    }
    if (!firstLine) {
        // A skip of 0 keeps the title; the earliest hit of any pattern wins, so "BY M" at 0 still
        // beats "MR" at 3.
        TakeEarliest(found, text, "MR", 0);
        TakeEarliest(found, text, "MS", 0);
    }
    if (found.iAt == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(text.substr(std::min(found.iAt + found.iSkip, text.size())));
}

std::optional<SNswExhibitToken> FindNswExhibitToken(std::string_view text)
{
    std::size_t at = text.find("EXHIBIT #");
    if (at == std::string_view::npos) {
        at = text.find("MFI #");
    }
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // Both patterns hold '#', so hash is always found. "EXHIBIT #A12, tendered" gives token
    // "EXHIBIT #A12" and iEnd at the comma.
    const std::size_t hash = text.find('#', at);
    std::size_t end = hash + 1;
    while (end < text.size() && text[end] != ' ' && text[end] != '.' && text[end] != ',' &&
           text[end] != ')') {
        ++end;
    }
    SNswExhibitToken token;
    // The token is cut to 48 characters, but iEnd still points past the whole token.
    token.szToken = std::string(text.substr(at, std::min(end - at, kExhibitNameLimit)));
    token.iEnd = end;
    return token;
}

std::optional<SNswPersonRule> MatchNswPerson(std::string_view text)
{
    SNswPersonRule rule;
    auto examiner = [&](std::string_view status, bool named) {
        rule.bExaminer = true;
        rule.szExaminerStatus = status;
        rule.bExaminerNamed = named;
    };
    auto witness = [&](std::string_view status, bool named) {
        rule.bWitness = true;
        rule.szWitnessStatus = status;
        rule.bWitnessNamed = named;
    };
    // Longer phrases are tested first: "FURTHER CROSS-EXAMINATION" and "NO CROSS-EXAMINATION"
    // before "CROSS-EXAMINATION", and "WITNESS RETIRED AND EXCUSED" before "WITNESS RETIRED".
    if (Has(text, "SWORN AND EXAMINED")) {
        witness("Sworn", true);
        examiner("Examined", true);
    } else if (Has(text, "ON FORMER OATH")) {
        // An ON FORMER OATH line gives a named witness and a named examiner; the examiner status
        // stays empty when no kind word follows.
        witness("On former oath", true);
        if (Has(text, "CROSS")) {
            examiner("Cross-examined", true);
        } else if (Has(text, "FURTHER") && Has(text, "CHIEF")) {
            examiner("Further examination-in-chief", true);
        } else if (Has(text, "FURTHER")) {
            examiner("Further examination", true);
        } else if (Has(text, "EXAMINATION-IN-CHIEF")) {
            examiner("Examination-in-chief", true);
        } else if (Has(text, "RE-EXAMINATION CONT")) {
            examiner("Re-examination continued", true);
        } else {
            examiner("", true);
        }
    } else if (Has(text, "FURTHER CROSS-EXAMINATION")) {
        examiner("Further cross-examined", true);
    } else if (Has(text, "NO CROSS-EXAMINATION")) {
        examiner("No cross-examination", false);
    } else if (Has(text, "CROSS-EXAMINATION")) {
        examiner("Cross-examined", true);
    } else if (Has(text, "FURTHER") && Has(text, "CHIEF")) {
        examiner("Further examination-in-chief", true);
    } else if (Has(text, "NO FURTHER RE-EXAMINATION")) {
        examiner("No further re-examination", false);
    } else if (Has(text, "RE-EXAMINATION") && Has(text, "NO RE-")) {
        examiner("No re-examination", false);
    } else if (Has(text, "RE-EXAMINATION")) {
        examiner("Re-examined", true);
    } else if (Has(text, "WITNESS RETIRED AND EXCUSED")) {
        witness("Witness retired and excused", false);
    } else if (Has(text, "WITNESS RETIRED")) {
        witness("Witness retired", false);
    } else {
        return std::nullopt;
    }
    return rule;
}

}  // namespace IMPORTER
