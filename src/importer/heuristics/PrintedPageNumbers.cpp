/*
 * Recognises printed page numbers in three forms. ParseFilingStamp reads a court filing stamp
 * ("Case ... Page n of m") with an optional PageID and a reporter's own number after it. When the
 * stamp's PageID has no number on its line, IsWrappedPageId checks a following line for it.
 * PageNumberLineValue reads lines holding only a page number. LongestPageNumberRun takes lines
 * with values and entry positions and returns the indices of the longest chain whose values rise
 * by one. Nothing persists between calls.
 */
#include "importer/heuristics/PrintedPageNumbers.h"

#include <algorithm>
#include <unordered_map>

namespace IMPORTER {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kLongestPageNumber = 5;

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == kNone) {
        return {};
    }
    // Only spaces are trimmed; tabs stay.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    return at;
}

std::size_t SkipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsDigitChar(text[at])) {
        ++at;
    }
    return at;
}

// Where "Page <n> of <m>" ends in text, searching from `from`; kNone when it is not there.
std::size_t EndOfPageOfPages(std::string_view text, std::size_t from)
{
    // Each later "Page " is retried, so an earlier one without numbers does not block; "PageID"
    // never matches, lacking the space.
    for (std::size_t at = text.find("Page ", from); at != kNone; at = text.find("Page ", at + 1)) {
        // at + 4 lands on the space after "Page". "Page 3 of 40" ends after "40"; spaces around
        // "of" are optional, so "Page 3of40" also ends there.
        std::size_t digits = SkipSpaces(text, at + 4);
        std::size_t end = SkipDigits(text, digits);
        if (end == digits) {
            continue;
        }
        std::size_t of = SkipSpaces(text, end);
        if (text.substr(of, 2) != "of") {
            continue;
        }
        digits = SkipSpaces(text, of + 2);
        end = SkipDigits(text, digits);
        if (end > digits) {
            return end;
        }
    }
    return kNone;
}

// A page number as a reporter prints it after a stamp: digits, or a lower-case roman numeral.
bool IsPageNumberToken(std::string_view token)
{
    if (token.empty() || token.size() > 8) {
        return false;
    }
    const bool digits = std::all_of(token.begin(), token.end(), IsDigitChar);
    // The roman set adds l and c, so "xlii" passes; tokens over 8 characters fail.
    const bool roman = token.find_first_not_of("ivxlc") == kNone;
    return digits || roman;
}

}  // namespace

std::optional<SFilingStamp> ParseFilingStamp(std::string_view text)
{
    const std::size_t start = SkipSpaces(text, 0);
    if (!StartsWith(text.substr(start), "Case")) {
        return std::nullopt;
    }
    const std::size_t end = EndOfPageOfPages(text, start);
    if (end == kNone) {
        return std::nullopt;
    }
    const std::string_view filing = text.substr(start, end - start);
    // One of these words must sit between "Case" and the end of "Page n of m", or the line is no
    // stamp.
    if (filing.find("Document") == kNone && filing.find("Doc ") == kNone && filing.find("Filed") == kNone &&
        filing.find("DktEntry") == kNone) {
        return std::nullopt;
    }
    SFilingStamp stamp;
    std::size_t at = SkipSpaces(text, end);
    for (std::string_view label : {"PageID", "Page ID"}) {
        if (StartsWith(text.substr(at), label)) {
            // Separators " #:." are skipped; "... Page 3 of 40 PageID #:" with nothing after sets
            // bIdOnNextLine and returns without a reporter number.
            at = text.find_first_not_of(" #:.", at + label.size());
            if (at == kNone || !IsDigitChar(text[at])) {
                stamp.bIdOnNextLine = true;
                return stamp;
            }
            // Passes the ID digits and the spaces after them; what remains is the reporter's
            // number.
            at = SkipSpaces(text, SkipDigits(text, at));
            break;
        }
    }
    const std::string_view rest = Trimmed(text.substr(std::min(at, text.size())));
    // The rest must be one token: "PageID #: 1234 17" gives "17", while "17 extra" gives none.
    if (IsPageNumberToken(rest)) {
        stamp.szReporterNumber = std::string(rest);
    }
    return stamp;
}

bool IsWrappedPageId(std::string_view text)
{
    std::string_view line = Trimmed(text);
    for (std::string_view label : {"PageID", "Page ID"}) {
        if (StartsWith(line, label)) {
            line.remove_prefix(label.size());
        }
    }
    const std::size_t digits = line.find_first_not_of(" #:.");
    // The label is optional, so "PageID #: 1234", "#:1234" and a bare "1234" all pass; anything
    // after the digits fails.
    return digits != kNone && SkipDigits(line, digits) == line.size() && IsDigitChar(line[digits]);
}

std::optional<int> PageNumberLineValue(std::string_view text)
{
    std::string_view line = Trimmed(text);
    for (std::string_view word : {"Page ", "PAGE ", "page "}) {
        if (StartsWith(line, word)) {
            line = Trimmed(line.substr(word.size()));
            break;
        }
    }
    // A dash-wrapped number "- 12 -" becomes "12".
    if (!line.empty() && line.front() == '-' && line.back() == '-') {
        line = Trimmed(line.substr(1, line.size() - 2));
    }
    const std::size_t end = SkipDigits(line, 0);
    if (end == 0 || end > kLongestPageNumber) {
        return std::nullopt;
    }
    const std::string_view rest = Trimmed(line.substr(end));
    if (!rest.empty()) {
        // A trailing part must be "of" and digits: "12 of 40" gives 12, while "12 of" and "12
        // pages" give nothing.
        const std::size_t total = SkipSpaces(rest, 2);
        if (!StartsWith(rest, "of") || total == rest.size() || SkipDigits(rest, total) != rest.size()) {
            return std::nullopt;
        }
    }
    int value = 0;
    for (char c : line.substr(0, end)) {
        // At most 5 digits reach here, so the value fits an int.
        value = value * 10 + (c - '0');
    }
    // "0" or "000" gives no value.
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

std::vector<std::size_t> LongestPageNumberRun(const std::vector<SNumberLine>& lines, std::size_t shortestPage)
{
    struct SRunEnd {
        std::size_t iLength;
        std::size_t iAt;
    };
    std::unordered_map<int, SRunEnd> bestEndingAt;  // by value: the longest run so far that ends with it
    std::vector<std::size_t> before(lines.size(), kNone);
    std::size_t bestLength = 0;
    std::size_t bestEnd = kNone;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SRunEnd run{1, i};
        // A line extends the best chain ending at value - 1 only if it lies at least shortestPage
        // entries after that chain's last line: with 20, value 7 at entry 100 after 6 at entry 85
        // starts a new run.
        const auto previous = bestEndingAt.find(lines[i].iValue - 1);
        if (previous != bestEndingAt.end() &&
            lines[i].iEntry >= lines[previous->second.iAt].iEntry + shortestPage) {
            run.iLength = previous->second.iLength + 1;
            before[i] = previous->second.iAt;
        }
        auto& slot = bestEndingAt[lines[i].iValue];
        // On equal length the later line replaces the earlier as the end for its value.
        if (run.iLength >= slot.iLength) {
            slot = run;
        }
        // Strict > keeps the first of several equally long runs.
        if (run.iLength > bestLength) {
            bestLength = run.iLength;
            bestEnd = i;
        }
    }
    std::vector<std::size_t> members;
    // The before links lead back from the run's end; with no lines bestEnd stays kNone and the
    // result is empty.
    for (std::size_t at = bestEnd; at != kNone; at = before[at]) {
        members.push_back(at);
    }
    std::reverse(members.begin(), members.end());
    return members;
}

}  // namespace IMPORTER
