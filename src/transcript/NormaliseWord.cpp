/*
 * Reduces a raw token to the lower-case form the word index keeps, and records how many leading
 * characters were dropped. Tokens of punctuation alone, or of a slash and capitals, are rejected.
 * Otherwise StripOnce repeats until a pass removes nothing, and then ASCII capitals are lowered.
 */
#include "transcript/NormaliseWord.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kPunctuation = ".,?!({[]}):;\"'~@$^*+|</#%&_-=>`\\";
constexpr std::string_view kStrippedEnds = ".,?!:;\"'";
constexpr std::string_view kBrackets = "([{}])";

bool In(std::string_view set, char c)
{
    return set.find(c) != std::string_view::npos;
}

bool IsSlashAndCapitals(std::string_view token)
{
    return token.size() > 1 && token[0] == '/' &&
           std::all_of(token.begin() + 1, token.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Brackets may be stripped when none occurs after the first character other than as the last one.
bool EnclosingBracketsOnly(std::string_view word)
{
    // A word of one character has no inner part to check.
    if (word.size() < 2) {
        return true;
    }
    std::string_view inner = word.substr(1, word.size() - 2);
    // For "(smith)" the inner part "smith" holds no bracket, so both ends go; for "f(x)" the inner
    // part "(x" holds one, so the brackets stay.
    return std::none_of(inner.begin(), inner.end(), [](char c) { return In(kBrackets, c); });
}

// One stripping pass; true when it removed anything.
bool StripOnce(std::string_view& word, int& firstKept)
{
    std::size_t before = word.size();
    while (!word.empty() && In(kStrippedEnds, word.front())) {
        word.remove_prefix(1);
        ++firstKept;
    }
    while (!word.empty() && In(kStrippedEnds, word.back())) {
        word.remove_suffix(1);
    }
    // The front and back brackets are dropped independently and need not match.
    if (!word.empty() && EnclosingBracketsOnly(word)) {
        if (In(kBrackets, word.front())) {
            word.remove_prefix(1);
            ++firstKept;
        }
        if (!word.empty() && In(kBrackets, word.back())) {
            word.remove_suffix(1);
        }
    }
    return word.size() != before;
}

}  // namespace

bool IsWordPunctuation(char c)
{
    return c != '\0' && In(kPunctuation, c);
}

std::optional<SNormalisedWord> NormaliseWord(std::string_view token)
{
    // An empty token counts as all punctuation and is rejected. Every stripped character is
    // punctuation, so a token that passes always keeps at least one character.
    if (std::all_of(token.begin(), token.end(), IsWordPunctuation) || IsSlashAndCapitals(token)) {
        return std::nullopt;
    }
    SNormalisedWord result;
    std::string_view word = token;
    // Passes repeat until the word is stable: "(Smith)," loses the comma, then both brackets, then
    // nothing, leaving "Smith" with iFirstKept 1.
    while (StripOnce(word, result.iFirstKept)) {
    }
    result.szText.assign(word);
    for (char& c : result.szText) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}
