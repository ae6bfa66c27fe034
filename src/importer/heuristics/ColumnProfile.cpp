/*
 * Finds the columns of timestamps, line numbers and question numbers in fixed-layout transcript
 * lines. Lines are scored into an SColumnProfile, which ProfileString reduces to one class letter
 * per column; the pattern searches then work only on that string. The claim functions blank the
 * columns they take, so a timestamp is claimed before the line-number search runs and cannot be
 * found again there. The question-number search sees only what is left.
 */
#include "importer/heuristics/ColumnProfile.h"

#include <algorithm>
#include <array>
#include <optional>

namespace IMPORTER {

namespace {

bool IsSeparatorChar(unsigned char c)
{
    return c == ':' || c == '<' || c == '>';
}

bool IsMeridianChar(unsigned char c)
{
    return c == 'A' || c == 'M' || c == 'P' || c == 'a' || c == 'm' || c == 'p';
}

// Where a pattern first matches the profile, "d" standing for a column that often or mostly holds digits.
std::optional<std::size_t> FindDigitPattern(std::string_view profile, std::string_view pattern)
{
    // A plain search from each start column; the first match is the leftmost.
    for (std::size_t at = 0; at + pattern.size() <= profile.size(); ++at) {
        std::size_t i = 0;
        while (i < pattern.size() && (pattern[i] == 'd' ? profile[at + i] == 'l' || profile[at + i] == 'q'
                                                        : profile[at + i] == pattern[i])) {
            ++i;
        }
        if (i == pattern.size()) {
            return at;
        }
    }
    return std::nullopt;
}

void Score(SColumnProfile& profile, int column, int digit, int separator, int meridian)
{
    profile.digit[column] += digit;
    profile.separator[column] += separator;
    profile.meridian[column] += meridian;
}

}  // namespace

SColumnProfile::SColumnProfile(int columns)
    : digit(static_cast<std::size_t>(std::max(columns, 0))), separator(digit.size()), meridian(digit.size())
{
}

void ResetProfileFrom(SColumnProfile& profile, int startColumn)
{
    for (int column = std::max(startColumn, 0); column < profile.Columns(); ++column) {
        profile.digit[column] = profile.separator[column] = profile.meridian[column] = 0;
    }
    // Columns before startColumn keep their counts, but the line count restarts for every column.
    profile.iNonBlankLines = 0;
}

void ScoreProfileLine(SColumnProfile& profile, std::string_view text, int startColumn)
{
    // A line shorter than the profile scores only its own length; characters past the profile are
    // ignored.
    const int end = std::min<int>(profile.Columns(), static_cast<int>(text.size()));
    bool nonBlank = false;
    for (int column = std::max(startColumn, 0); column < end; ++column) {
        const auto c = static_cast<unsigned char>(text[column]);
        // Spaces and control characters leave every counter untouched.
        if (c <= 32) {
            continue;
        }
        nonBlank = true;
        if (c >= '0' && c <= '9') {
            // For "10:15", columns 0, 1, 3 and 4 gain a digit point and lose a separator and a
            // meridian point; column 2 gains a separator point.
            Score(profile, column, 1, -1, -1);
        } else if (IsSeparatorChar(c)) {
            Score(profile, column, -1, 1, -1);
        } else if (IsMeridianChar(c)) {
            Score(profile, column, -1, -1, 1);
        } else {
            Score(profile, column, -1, -1, -1);
        }
    }
    if (nonBlank) {
        ++profile.iNonBlankLines;
    }
}

double ProfilePercent(int counter, int nonBlankLines)
{
    // Negative counters count as 0. A counter of 6 over 9 lines gives 60.
    return std::max(counter, 0) * 100.0 / (nonBlankLines + 1.0);
}

std::string ProfileString(const SColumnProfile& profile)
{
    std::string result(static_cast<std::size_t>(profile.Columns()), '.');
    for (int column = 0; column < profile.Columns(); ++column) {
        const int lines = profile.iNonBlankLines;
        if (ProfilePercent(profile.digit[column], lines) > 50) {
            result[column] = 'l';
        } else if (ProfilePercent(profile.digit[column], lines) > 10) {
            result[column] = 'q';
        } else if (ProfilePercent(profile.separator[column], lines) > 10) {
            result[column] = ':';
        } else if (ProfilePercent(profile.meridian[column], lines) > 90) {
            result[column] = 'M';
        }
    }
    return result;
}

STimestampPattern FindTimestampPattern(std::string_view profile, bool atf)
{
    STimestampPattern found;
    if (atf) {
        // Width 11 covers "l:ll:ll.lll"; the confidence field starts one column after it.
        if (auto at = profile.find("l:ll:ll.lll"); at != std::string_view::npos) {
            found.iColumn = static_cast<int>(at);
            found.iWidth = 11;
            found.bAtf = true;
            found.iConfidenceColumn = found.iColumn + 12;
            return found;
        }
    }
    if (auto at = profile.find("lllll.ll"); at != std::string_view::npos) {
        found.bPageAndLine = true;
        found.iPageFieldColumn = static_cast<int>(at);
        // Page-and-line numbers set no timestamp column; only the page field is recorded.
        return found;
    }
    struct SPattern {
        const char* szText;
        int iWidth;
    };
    // Longer and more specific patterns come first, so "ll:ll:ll" wins over "ll:ll." on the same
    // columns. A width shorter than the text, as in "ll:ll.", leaves the trailing blank column
    // unclaimed.
    static constexpr std::array kPatterns{
        SPattern{"qq:qq:qq:qqq", 12}, SPattern{"ll:ll:ll:lll", 12}, SPattern{"ll:ll:ll:l.", 10},
        SPattern{"qq:qq:qq", 8},      SPattern{"ll:ll:ll", 8},      SPattern{"qq:qq...", 8},
        SPattern{"qq:qq.MM", 8},      SPattern{"ll:ll...", 8},      SPattern{"ll:ll.MM", 8},
        SPattern{"qq:qq.", 5},        SPattern{"ll:ll.", 5},
    };
    for (const SPattern& pattern : kPatterns) {
        if (auto at = profile.find(pattern.szText); at != std::string_view::npos) {
            found.iColumn = static_cast<int>(at);
            found.iWidth = pattern.iWidth;
            return found;
        }
    }
    // Times whose digit columns are filled unevenly, such as hours printed without a leading zero (" 9:40"
    // beside "10:15") in a time column at the right of the text, where some lines carry no time at all.
    static constexpr std::array kMixedPatterns{SPattern{"dd:dd:dd", 8}, SPattern{"dd:dd.", 5}};
    for (const SPattern& pattern : kMixedPatterns) {
        // " 9:40" beside "10:15" can give a profile "ql:ll." that no fixed pattern matches but
        // "dd:dd." does.
        if (std::optional<std::size_t> at = FindDigitPattern(profile, pattern.szText)) {
            found.iColumn = static_cast<int>(*at);
            found.iWidth = pattern.iWidth;
            return found;
        }
    }
    return found;
}

void ClaimTimestampColumns(std::string& profile, STimestampPattern& pattern)
{
    const auto size = static_cast<int>(profile.size());
    if (pattern.iPageFieldColumn >= 0) {
        for (int column = pattern.iPageFieldColumn;
             column < std::min(pattern.iPageFieldColumn + kPageFieldWidth, size); ++column) {
            profile[column] = '.';
        }
    }
    if (pattern.iColumn < 0) {
        return;
    }
    // Each pass tests the column just after the current width, so "ll:ll:llMM" grows from 8 to 10.
    for (int extra = 0; extra < 2; ++extra) {
        const int next = pattern.iColumn + pattern.iWidth;
        if (next < size && profile[next] == 'M') {
            ++pattern.iWidth;
        }
    }
    auto blank = [&](int from, int width) {
        // Clamped to the profile, so a field running past its end blanks only what exists.
        for (int column = std::max(from, 0); column < std::min(from + width, size); ++column) {
            profile[column] = '.';
        }
    };
    blank(pattern.iColumn, pattern.iWidth);
    if (pattern.iConfidenceColumn >= 0) {
        blank(pattern.iConfidenceColumn, kAtfConfidenceWidth);
    }
}

SLineNumberPattern ClaimLineNumberColumn(std::string& profile)
{
    SLineNumberPattern found;
    for (const char* separated : {":ll:", ":ql:"}) {
        if (auto at = profile.find(separated); at != std::string::npos) {
            // The column moves past the leading ':' to the first digit.
            found.iColumn = static_cast<int>(at) + 1;
            found.bSeparators = true;
            break;
        }
    }
    if (found.iColumn < 0) {
        for (const char* plain : {"ll", "ql"}) {
            if (auto at = profile.find(plain); at != std::string::npos) {
                found.iColumn = static_cast<int>(at);
                break;
            }
        }
    }
    if (found.iColumn >= 0) {
        // Both replaced characters lie inside the found pattern, so the profile keeps its length.
        profile.replace(static_cast<std::size_t>(found.iColumn), kLineNumberWidth, kLineNumberWidth, '.');
    }
    return found;
}

int FindQuestionNumberColumn(std::string_view profile)
{
    // Longer runs are searched first, so "qq...qqqq" gives 5 rather than 0; a run longer than 8
    // gives its start.
    for (std::size_t length = 8; length >= 2; --length) {
        if (auto at = profile.find(std::string(length, 'q')); at != std::string_view::npos) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

}  // namespace IMPORTER
