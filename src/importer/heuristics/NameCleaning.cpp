/*
 * Turns names as a transcript prints them into presentable text. CleanPersonName and
 * CleanNswPersonName both skip leading numbering, cut the name at punctuation and close up letter
 * spacing. The first then lowers capitals that follow letters, and the New South Wales variant
 * title-cases by separator instead. WordCount uses the same closing-up so letter-spaced words
 * count as whole words.
 */
#include "importer/heuristics/NameCleaning.h"

#include <algorithm>

namespace IMPORTER {

namespace {

constexpr std::size_t kNameLimit = 99;
constexpr std::string_view kLeadingNoise = " 0123456789*(<";

std::string_view SkipLeadingNoise(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kLeadingNoise);
    // Text made only of noise characters gives an empty view.
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

void CutAt(std::string& text, std::size_t at)
{
    if (at != std::string::npos) {
        text.erase(at);
    }
}

}  // namespace

std::string CloseUpLetterSpacing(std::string_view text)
{
    const auto spaces = static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
    // At least half the characters must be spaces: "J O H N  S M I T H" has 9 spaces in 18
    // characters, so it is closed up.
    if (spaces * 2 < text.size()) {
        return std::string(text);
    }
    std::string closed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            closed.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == ' ') {
            closed.push_back(' ');
            ++i;
        }
    }
    return closed;
}

std::string LowerCapitalsAfterLetters(std::string_view text)
{
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::string result(text);
    // Starts at index 1, so the first character is never changed.
    for (std::size_t i = 1; i < result.size(); ++i) {
        char& c = result[i];
        if (c < 'A' || c > 'Z') {
            continue;
        }
        bool lower = isLetter(result[i - 1]);
        if (!lower && result[i - 1] == '\'' && i >= 2 && isLetter(result[i - 2])) {
            // after an apostrophe, a contraction or possessive ("'S", "'LL") but not a name ("O'BRIEN")
            std::size_t end = i;
            while (end < result.size() && isLetter(result[end])) {
                ++end;
            }
            // Only the run of letters right after the apostrophe is measured: "BRIEN" is 5
            // letters, so its B stays; "LL" is 2, so it is lowered.
            lower = end - i <= 2;
        }
        if (lower) {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string TitleCaseWords(std::string_view text, std::string_view separators)
{
    std::string result(text);
    bool wordStart = true;
    for (char& c : result) {
        if (!wordStart && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        // Only a separator starts the next word, so a capital after an apostrophe or digit is
        // lowered: "O'BRIEN" gives "O'brien". Word starts are never upper-cased.
        wordStart = separators.find(c) != std::string_view::npos;
    }
    return result;
}

std::string CleanPersonName(std::string_view text)
{
    // The 99-character limit is counted after the leading noise is skipped.
    std::string name(SkipLeadingNoise(text).substr(0, kNameLimit));
    CutAt(name, name.find(','));
    CutAt(name, name.find(':'));
    CutAt(name, name.find(", the Petitioner"));
    while (!name.empty() && (name.back() == ' ' || name.back() == '-' || name.back() == ')')) {
        name.pop_back();
    }
    return LowerCapitalsAfterLetters(CloseUpLetterSpacing(name));
}

std::string CleanNswPersonName(std::string_view text)
{
    std::string name(SkipLeadingNoise(text).substr(0, kNameLimit));
    CutAt(name, name.rfind(','));
    // The colon cut runs on what is left after the comma cut, so only a colon before the last
    // comma can cut further.
    CutAt(name, name.rfind(':'));
    return TitleCaseWords(CloseUpLetterSpacing(name), kNswNameSeparators);
}

int WordCount(std::string_view text)
{
    // Leading spaces and tabs are removed first so they do not count toward the half-spaces test
    // for letter spacing.
    const std::size_t first = text.find_first_not_of(" \t");
    const std::string closed =
        CloseUpLetterSpacing(first == std::string_view::npos ? "" : text.substr(first));
    int words = 0;
    bool inWord = false;
    for (char c : closed) {
        // A word is a run of characters above code 32, so "J O H N  S M I T H" closes up to "JOHN
        // SMITH" and gives 2.
        const bool visible = static_cast<unsigned char>(c) > 32;
        if (visible && !inWord) {
            ++words;
        }
        inWord = visible;
    }
    return words;
}

}  // namespace IMPORTER
