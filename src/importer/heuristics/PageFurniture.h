#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace IMPORTER {

enum class ESignatureForm { Header, Footer };

// The shape of a line, so that the same furniture line on different pages compares equal: upper-case
// letters become X, runs of i/v/x become 3, other lower-case letters stay, runs of digits become 2, spaces
// and "-" become one space, everything else goes. The footer form also drops trailing X and spaces while
// the signature is longer than 8 characters, so a footer whose date or name varies still compares equal.
std::string LineSignature(std::string_view text, ESignatureForm form);

// Whether a line's text matches a stored signature: an empty stored signature matches only a line whose
// signature is empty; otherwise the line's header-form signature must begin with the stored signature's
// first 16 characters, a roman-numeral run matching a digit run (front matter numbered i, ii, iii carries
// the same furniture as the pages numbered 1, 2, 3).
bool SignatureMatches(std::string_view storedSignature, std::string_view lineText);

// The value of a lower-case roman numeral from i to xx (xxi and beyond, and anything else, are 0).
int RomanNumeralValue(std::string_view token);

// A page-number candidate from a header or footer: digits, or the letters i, v and x.
struct SNumberCandidate {
    std::string szText;
    bool bDigits = true;
    std::int64_t iValue = 0;
};

constexpr std::size_t kCandidateTokenLimit = 31;

// The value of a candidate token: decimal for digits (saturating far beyond any page number), the roman
// value otherwise; 0 for an empty token.
std::int64_t CandidateValue(std::string_view token, bool digits);

// Appends the candidates of one furniture line to list: tokens of digits and i/v/x letters ended by any
// other character; tokens of value 0 are dropped.
void AppendNumberCandidates(std::string_view text, std::vector<SNumberCandidate>& list);

}  // namespace IMPORTER
