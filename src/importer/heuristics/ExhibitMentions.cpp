#include "importer/heuristics/ExhibitMentions.h"

#include "importer/heuristics/PeopleRules.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace IMPORTER {

namespace {

constexpr std::string_view kKeyword = "exhibit";
constexpr int kLongestRange = 50;

// The trial forms, longest first so that PTX is not read as PX.
constexpr std::string_view kTrialForms[] = {"PTX", "DTX", "JTX", "PDX", "DDX", "PX", "DX", "JX", "GX"};

struct SParty {
    std::string_view szStem;  // lower case, without a possessive ending
    std::string_view szName;
};

constexpr SParty kParties[] = {
    SParty{"plaintiff", "Plaintiff's"},
    SParty{"defendant", "Defendant's"},
    SParty{"joint", "Joint"},
    SParty{"government", "Government"},
    SParty{"court", "Court's"},
    SParty{"respondent", "Respondent's"},
    SParty{"petitioner", "Petitioner's"},
    SParty{"claimant", "Claimant's"},
};

// Capitals that follow "Exhibit" in running text without being an exhibit's letters.
constexpr std::string_view kNotExhibitLetters[] = {"I",  "NO", "IN", "TO", "OF", "ON", "AS", "AT",
                                                   "BY", "IS", "IT", "OR", "AN", "ID", "IF", "BE",
                                                   "DO", "SO", "UP", "WE", "HE", "MY"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsLetter(char c)
{
    return IsUpper(c) || (c >= 'a' && c <= 'z');
}

bool IsAlnum(char c)
{
    return IsDigit(c) || IsLetter(c);
}

char Lower(char c)
{
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// A whole word at `at`, in any case: neither a letter nor a digit around it.
bool WordAt(std::string_view text, std::size_t at, std::string_view word)
{
    const std::size_t end = at + word.size();
    return StartsWithIgnoringCase(text, at, word) && (at == 0 || !IsAlnum(text[at - 1])) &&
           (end >= text.size() || !IsLetter(text[end]));
}

std::size_t SkipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= 32) {
        ++at;
    }
    return at;
}

// Where an exhibit's own number or letters end: at a space or punctuation, but a point followed by a
// digit continues it ("2.1").
std::size_t TokenEnd(std::string_view text, std::size_t at)
{
    constexpr std::string_view kEnders = ",;:()?!\"";
    while (at < text.size() && static_cast<unsigned char>(text[at]) > 32 &&
           kEnders.find(text[at]) == std::string_view::npos &&
           !(text[at] == '.' && !(at + 1 < text.size() && IsDigit(text[at + 1])))) {
        ++at;
    }
    return at;
}

std::string_view TokenAt(std::string_view text, std::size_t at)
{
    std::string_view token =
        text.substr(std::min(at, text.size()), TokenEnd(text, at) - std::min(at, text.size()));
    while (!token.empty() && (token.back() == '-' || token.back() == '\'')) {
        token.remove_suffix(1);
    }
    return token;
}

// An exhibit's number ("5", "12-A", "2.1") or its capital letters ("A", "AA", "B-2").
bool IsExhibitToken(std::string_view token)
{
    if (token.empty() || token.size() > kExhibitNameLimit) {
        return false;
    }
    if (IsDigit(token.front())) {
        return true;
    }
    std::size_t letters = 0;
    while (letters < token.size() && IsUpper(token[letters])) {
        ++letters;
    }
    if (letters == 0 || letters > 2) {
        return false;
    }
    if (letters == token.size()) {
        return std::find(std::begin(kNotExhibitLetters), std::end(kNotExhibitLetters), token) ==
               std::end(kNotExhibitLetters);
    }
    return token[letters] == '-' || IsDigit(token[letters]);
}

// Most characters of a line start no mention at all: one look at the first letter rules them out.
bool StartsTrialForm(char c)
{
    return std::any_of(std::begin(kTrialForms), std::end(kTrialForms),
                       [c](std::string_view form) { return form.front() == c; });
}

bool IsLettersOnly(std::string_view token)
{
    return std::all_of(token.begin(), token.end(), IsUpper);
}

std::optional<int> SmallNumber(std::string_view token)
{
    if (token.empty() || token.size() > 6 || !std::all_of(token.begin(), token.end(), IsDigit)) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : token) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// The party named just before the keyword, as the exhibit's name carries it; empty for none.
std::string_view PartyBefore(std::string_view text, std::size_t keyword)
{
    std::size_t end = keyword;
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    if (end == keyword && keyword != text.size()) {
        return {};
    }
    std::size_t start = end;
    while (start > 0 && (IsLetter(text[start - 1]) || text[start - 1] == '\'')) {
        --start;
    }
    std::string word;
    for (char c : text.substr(start, end - start)) {
        word.push_back(Lower(c));
    }
    for (std::string_view ending : {"'s", "s'", "'", "s"}) {
        if (word.size() > ending.size() &&
            word.compare(word.size() - ending.size(), ending.size(), ending) == 0) {
            word.resize(word.size() - ending.size());
            break;
        }
    }
    for (const SParty& party : kParties) {
        if (word == party.szStem) {
            return party.szName;
        }
    }
    return {};
}

// Where the exhibit's number starts after "No.", "Nos.", "Number", "Numbers" or "#", and whether the word
// announced several.
struct SNumberStart {
    std::size_t iAt;
    bool bPlural = false;
};

SNumberStart SkipNumberWord(std::string_view text, std::size_t at)
{
    for (std::string_view word : {"numbers", "number", "nos.", "nos", "no.", "no"}) {
        if (WordAt(text, at, word)) {
            const std::size_t after = SkipBlanks(text, at + word.size());
            if (after == text.size() || IsDigit(text[after])) {  // the number may be on the next line
                return {after, word.rfind("nos", 0) == 0 || word == "numbers"};
            }
        }
    }
    if (at < text.size() && text[at] == '#') {
        return {SkipBlanks(text, at + 1)};
    }
    return {at};
}

class CMentionReader {
public:
    CMentionReader(std::string_view text, std::string_view nextLine, std::string_view previousLine)
        : m_text(text), m_next(nextLine), m_previous(previousLine)
    {
    }

    std::vector<std::string> Read()
    {
        std::size_t at = 0;
        while (at < m_text.size()) {
            at = ReadMentionAt(at);
        }
        return std::move(m_names);
    }

private:
    void Add(std::string name)
    {
        if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) {
            m_names.push_back(std::move(name));
        }
    }

    // A trial form at `at` and where its number starts: in this line, or (when the form ends the line) in
    // the next.
    struct STrialForm {
        std::string_view szForm;
        std::string_view szText;  // the line that holds the number
        std::size_t iNumber;
    };

    std::optional<STrialForm> TrialFormAt(std::size_t at) const
    {
        if (at > 0 && IsAlnum(m_text[at - 1])) {
            return std::nullopt;
        }
        for (std::string_view form : kTrialForms) {
            if (m_text.substr(at, form.size()) != form) {
                continue;
            }
            std::size_t number = at + form.size();
            if (number < m_text.size() && (m_text[number] == ' ' || m_text[number] == '-')) {
                ++number;
            }
            if (number < m_text.size() && IsDigit(m_text[number])) {
                return STrialForm{form, m_text, number};
            }
            const std::size_t next = SkipBlanks(m_next, 0);
            if (SkipBlanks(m_text, number) == m_text.size() && next < m_next.size() &&
                IsDigit(m_next[next])) {
                return STrialForm{form, m_next, next};
            }
        }
        return std::nullopt;
    }

    // Reads a mention starting at `at`, if there is one; returns where to look next.
    std::size_t ReadMentionAt(std::size_t at)
    {
        const char first = m_text[at];
        if (Lower(first) == kKeyword.front() &&
            (WordAt(m_text, at, kKeyword) || WordAt(m_text, at, "exhibits"))) {
            return ReadKeywordMention(at);
        }
        if (!StartsTrialForm(first)) {
            return at + 1;
        }
        if (std::optional<STrialForm> form = TrialFormAt(at)) {
            const std::string_view token = TokenAt(form->szText, form->iNumber);
            Add(std::string(form->szForm) + " " + std::string(token));
            return form->szText.data() == m_text.data() ? form->iNumber + token.size() : m_text.size();
        }
        return at + 1;
    }

    std::size_t ReadKeywordMention(std::size_t keyword)
    {
        std::size_t at = keyword + kKeyword.size();
        const bool pluralKeyword = at < m_text.size() && Lower(m_text[at]) == 's';
        const SNumberStart start = SkipNumberWord(m_text, SkipBlanks(m_text, at + (pluralKeyword ? 1 : 0)));
        const bool plural = pluralKeyword || start.bPlural;
        at = start.iAt;
        // A keyword that starts the line may have its party at the end of the line before.
        std::string prefix(SkipBlanks(m_text, 0) == keyword ? PartyBefore(m_previous, m_previous.size())
                                                            : PartyBefore(m_text, keyword));
        prefix += prefix.empty() ? "Exhibit " : " Exhibit ";
        if (at >= m_text.size()) {
            // The number is on the next line; letters there would be the start of an answer ("A.").
            const std::size_t next = SkipNumberWord(m_next, SkipBlanks(m_next, 0)).iAt;
            if (next < m_next.size() && IsDigit(m_next[next])) {
                ReadNumbers(m_next, next, prefix, plural);
            }
            return at;
        }
        return ReadNumbers(m_text, at, prefix, plural);
    }

    // The exhibit's number at `at` of text, with the rest of its list when the keyword was plural.
    std::size_t ReadNumbers(std::string_view text, std::size_t at, const std::string& prefix, bool plural)
    {
        std::string_view token = TokenAt(text, at);
        if (!IsExhibitToken(token)) {
            return at;
        }
        at += token.size();
        std::string name = prefix + std::string(token);
        if (IsLettersOnly(token)) {
            // "Exhibit A 2": a number after the letters belongs to the name
            const std::size_t second = SkipBlanks(text, at);
            if (second < text.size() && IsDigit(text[second])) {
                const std::string_view more = TokenAt(text, second);
                name.append(" ").append(more);
                at = second + more.size();
            }
        }
        Add(name);
        return plural ? ReadList(text, prefix, token, at) : at;
    }

    // The exhibits after the first of a plural keyword: "8 and 9", "8, 9, and 10", "7 through 9"; a list may
    // go on at the start of the next line.
    std::size_t ReadList(std::string_view text, const std::string& prefix, std::string_view previous,
                         std::size_t at)
    {
        while (true) {
            if (SkipBlanks(text, at) == text.size() && IsThisLine(text)) {
                text = m_next;
                at = 0;
            }
            std::size_t next = SkipJoiner(text, SkipBlanks(text, at));
            const bool range = next != SkipBlanks(text, at) && IsRangeJoiner(text, SkipBlanks(text, at));
            if (next == SkipBlanks(text, at)) {
                return Resume(text, at);  // nothing joins another exhibit to the list
            }
            if (next == text.size() && IsThisLine(text)) {
                text = m_next;
                next = SkipBlanks(text, 0);
            }
            const std::string_view token = TokenAt(text, next);
            if (!IsExhibitToken(token)) {
                return Resume(text, at);
            }
            const std::optional<int> from = SmallNumber(previous);
            const std::optional<int> to = SmallNumber(token);
            if (range && from && to && *to > *from && *to - *from <= kLongestRange) {
                for (int number = *from + 1; number <= *to; ++number) {
                    Add(prefix + std::to_string(number));
                }
            } else {
                Add(prefix + std::string(token));
            }
            previous = token;
            at = next + token.size();
        }
    }

    bool IsThisLine(std::string_view text) const { return text.data() == m_text.data(); }

    // Where to go on in this line once a list has ended, in this line or the next.
    std::size_t Resume(std::string_view text, std::size_t at) const
    {
        return IsThisLine(text) ? at : m_text.size();
    }

    static bool IsRangeJoiner(std::string_view text, std::size_t at)
    {
        return WordAt(text, at, "through") || WordAt(text, at, "thru");
    }

    // Past ",", "and", "&", ", and", "through" or "thru" at `at`; `at` itself when none is there.
    static std::size_t SkipJoiner(std::string_view text, std::size_t at)
    {
        std::size_t next = at;
        if (next < text.size() && text[next] == ',') {
            next = SkipBlanks(text, next + 1);
        }
        if (WordAt(text, next, "and")) {
            return SkipBlanks(text, next + 3);
        }
        if (next < text.size() && text[next] == '&') {
            return SkipBlanks(text, next + 1);
        }
        for (std::string_view joiner : {"through", "thru"}) {
            if (WordAt(text, next, joiner)) {
                return SkipBlanks(text, next + joiner.size());
            }
        }
        return next;
    }

    std::string_view m_text;
    std::string_view m_next;
    std::string_view m_previous;
    std::vector<std::string> m_names;
};

}  // namespace

std::vector<std::string> ExhibitMentions(std::string_view text, std::string_view nextLine,
                                         std::string_view previousLine)
{
    return CMentionReader(text, nextLine, previousLine).Read();
}

}  // namespace IMPORTER
