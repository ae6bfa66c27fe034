/*
 * Reduces header and footer lines to shape signatures and pulls page-number candidates out of
 * them. LineSignature maps capitals, lower-case i/v/x runs and digit runs to fixed classes.
 * SignatureMatches signs a new line in header form and compares it with the first 16 characters of
 * a stored signature, treating the digit class and the roman class alike. AppendNumberCandidates
 * cuts a line into digit and i/v/x tokens and values each through CandidateValue, which hands
 * letter tokens to RomanNumeralValue. No state is kept between calls.
 */
#include "importer/heuristics/PageFurniture.h"

#include <algorithm>
#include <array>

namespace IMPORTER {

namespace {

// Cap on signature length; characters beyond it are dropped by append while the scan goes on.
constexpr std::size_t kSignatureLimit = 1999;
constexpr std::size_t kFooterKeepLength = 8;
constexpr std::size_t kSignatureCompareLength = 16;
constexpr std::int64_t kValueCeiling = 1'000'000'000'000;

bool IsRomanLetter(char c)
{
    return c == 'i' || c == 'v' || c == 'x';
}

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// Page numbers in digits (2) and in roman numerals (3) are the same furniture when matching a line.
char NumberClass(char c)
{
    return c == '3' ? '2' : c;
}

}  // namespace

std::string LineSignature(std::string_view text, ESignatureForm form)
{
    std::string signature;
    auto append = [&](char c) {
        if (signature.size() < kSignatureLimit) {
            signature.push_back(c);
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Capitals are tested first, so "I", "V" and "X" become X; only lower-case i/v/x form
        // roman runs.
        if (c >= 'A' && c <= 'Z') {
            append('X');
        } else if (IsRomanLetter(c)) {
            // A whole run collapses to one class character: "Page xiv" signs as "Xage 3", and
            // "Page 12" as "Xage 2".
            while (i + 1 < text.size() && IsRomanLetter(text[i + 1])) {
                ++i;
            }
            append('3');
        } else if (c >= 'a' && c <= 'z') {
            append(c);
        } else if (IsDigitChar(c)) {
            while (i + 1 < text.size() && IsDigitChar(text[i + 1])) {
                ++i;
            }
            append('2');
        } else if ((c == ' ' || c == '-') && (signature.empty() || signature.back() != ' ')) {
            append(' ');
        }
    }
    // Collapsing leaves at most one trailing space, so one pop is enough.
    if (!signature.empty() && signature.back() == ' ') {
        signature.pop_back();
    }
    if (form == ESignatureForm::Footer) {
        // Trimming stops once 8 characters remain: "Xage 2 XXXX" (11) loses three X and ends as
        // "Xage 2 X".
        while (signature.size() > kFooterKeepLength && (signature.back() == 'X' || signature.back() == ' ')) {
            signature.pop_back();
        }
    }
    return signature;
}

bool SignatureMatches(std::string_view storedSignature, std::string_view lineText)
{
    const std::string lineSignature = LineSignature(lineText, ESignatureForm::Header);
    if (storedSignature.empty()) {
        return lineSignature.empty();
    }
    // substr caps at the stored length, so a stored signature shorter than 16 is compared in full;
    // the line may be longer.
    const std::string_view prefix = storedSignature.substr(0, kSignatureCompareLength);
    if (lineSignature.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // NumberClass maps '3' to '2' on both sides, so a line "Page xiv" (signed "Xage 3")
        // matches a stored "Xage 2".
        if (NumberClass(lineSignature[i]) != NumberClass(prefix[i])) {
            return false;
        }
    }
    return true;
}

int RomanNumeralValue(std::string_view token)
{
    struct SNumeral {
        std::string_view szText;
        int iValue;
    };
    // Lookup is by exact text, so the order of entries does not change the result; "xxi" or "ivx"
    // gives 0.
    static constexpr std::array kNumerals{
        SNumeral{"i", 1},     SNumeral{"ii", 2},   SNumeral{"iii", 3},    SNumeral{"iv", 4},
        SNumeral{"v", 5},     SNumeral{"vi", 6},   SNumeral{"vii", 7},    SNumeral{"viii", 8},
        SNumeral{"ix", 9},    SNumeral{"x", 10},   SNumeral{"xi", 11},    SNumeral{"xii", 12},
        SNumeral{"xiii", 13}, SNumeral{"xiv", 14}, SNumeral{"xv", 15},    SNumeral{"xvi", 16},
        SNumeral{"xvii", 17}, SNumeral{"xix", 19}, SNumeral{"xviii", 18}, SNumeral{"xx", 20},
    };
    for (const SNumeral& numeral : kNumerals) {
        if (numeral.szText == token) {
            return numeral.iValue;
        }
    }
    return 0;
}

std::int64_t CandidateValue(std::string_view token, bool digits)
{
    if (token.empty()) {
        return 0;
    }
    if (!digits) {
        // bDigits is false for any token holding a letter, so a mixed token such as "1x" goes here
        // and values 0.
        return RomanNumeralValue(token);
    }
    std::int64_t value = 0;
    for (char c : token) {
        // The ceiling keeps value at most 10^12, so value * 10 + 9 never leaves the int64 range.
        value = std::min(value * 10 + (c - '0'), kValueCeiling);
    }
    return value;
}

void AppendNumberCandidates(std::string_view text, std::vector<SNumberCandidate>& list)
{
    SNumberCandidate token;
    auto finish = [&] {
        token.iValue = CandidateValue(token.szText, token.bDigits);
        if (token.iValue != 0) {
            list.push_back(token);
        }
        token = SNumberCandidate{};
    };
    for (char c : text) {
        if (IsDigitChar(c) || IsRomanLetter(c)) {
            // Characters past the limit are dropped but the token goes on, so its value comes from
            // its first 31 characters.
            if (token.szText.size() < kCandidateTokenLimit) {
                token.szText.push_back(c);
            }
            if (!IsDigitChar(c)) {
                token.bDigits = false;
            }
        } else {
            // Letters inside words count too: "review" yields the run "vi", value 6. An empty or
            // zero token ("0") values 0 and is not kept.
            finish();
        }
    }
    // Flushes a token that runs to the end of the text.
    finish();
}

}  // namespace IMPORTER
