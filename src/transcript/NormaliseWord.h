#pragma once

#include <optional>
#include <string>
#include <string_view>

// A token of transcript text reduced to the form the word index keeps.
struct SNormalisedWord {
    std::string szText;  // lower case
    int iFirstKept = 0;  // index in the token of the first character kept
};

// Strips surrounding punctuation and enclosing brackets from a token and lowers its case, so that "(Smith),"
// becomes "smith", "U.S." becomes "u.s" and "f(x)" stays "f(x)". Tokens made only of punctuation and tokens
// such as "/ABC" (a slash and capitals) are rejected.
std::optional<SNormalisedWord> NormaliseWord(std::string_view token);

// The 32 punctuation characters a token must hold something other than.
bool IsWordPunctuation(char c);
