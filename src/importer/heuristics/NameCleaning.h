#pragma once

#include <string>
#include <string_view>

namespace IMPORTER {

// Closes up letter-spaced text ("J O H N  S M I T H" gives "JOHN SMITH") when at least half its
// characters are spaces; other text is returned unchanged.
std::string CloseUpLetterSpacing(std::string_view text);

// Lower-cases every capital that follows a letter, so capitals become title case, and the capitals of a
// contraction or possessive after an apostrophe: "MR. O'BRIEN" gives "Mr. O'Brien", "(PLAINTIFF'S"
// gives "(Plaintiff's", "WE'LL" gives "We'll".
std::string LowerCapitalsAfterLetters(std::string_view text);

// Lower-cases every upper-case letter that does not start a word, word separators being those in
// separators: the New South Wales rule.
std::string TitleCaseWords(std::string_view text, std::string_view separators);

inline constexpr std::string_view kNswNameSeparators = " -.";

// A witness's or examiner's name as the transcript prints it, made presentable: leading numbering and
// brackets skipped, cut at the first "," and ":", trailing spaces, "-" and ")" removed, letter spacing
// closed up, capitals after letters lowered.
std::string CleanPersonName(std::string_view text);

// The New South Wales variant: cut at the last "," and ":", nothing trimmed from the end, and only space,
// "-" and "." separate words.
std::string CleanNswPersonName(std::string_view text);

// The number of words of a line, letter-spaced text counted as closed up.
int WordCount(std::string_view text);

}  // namespace IMPORTER
