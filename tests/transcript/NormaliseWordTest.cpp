/*
 * Checks NormaliseWord on a table of tokens. Each token must be lowercased with its outer
 * punctuation removed, and iFirstKept must give the index of the first byte kept. Tokens that
 * would be left with nothing are rejected. IsWordPunctuation is also checked to accept 32 of the
 * byte values from 1 to 255.
 */
#include "transcript/NormaliseWord.h"

#include <gtest/gtest.h>

namespace {

TEST(NormaliseWord, TokensAsTheIndexKeepsThem)
{
    struct SCase {
        const char* token;
        const char* word;  // null: rejected
        int firstKept;
    };
    // In "\"'Hello!'\"", the quote and the apostrophe in front are stripped, so the first kept
    // byte is at index 2.
    const SCase cases[] = {
        {"(Smith),", "smith", 1},
        {"U.S.", "u.s", 0},
        {"f(x)", "f(x)", 0},
        {"(The)", "the", 1},
        {"\"'Hello!'\"", "hello", 2},
        {"([word])", "([word])", 0},  // a bracket inside the token keeps all brackets
        {"x)", "x", 0},
        {"(a", "a", 1},
        {"$100", "$100", 0},
        {"12:30", "12:30", 0},
        {"Caf\xE9", "caf\xE9", 0},
        {"--", nullptr, 0},
        {"...", nullptr, 0},
        {"(\\`~)", nullptr, 0},
        {"/ABC", nullptr, 0},
        {"/Abc", "/abc", 0},
        {"", nullptr, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.token);
        std::optional<SNormalisedWord> word = NormaliseWord(c.token);
        if (c.word == nullptr) {
            EXPECT_FALSE(word.has_value());
            continue;
        }
        ASSERT_TRUE(word.has_value());
        EXPECT_EQ(word->szText, c.word);
        EXPECT_EQ(word->iFirstKept, c.firstKept);
    }
}

TEST(NormaliseWord, ThirtyTwoPunctuationCharacters)
{
    int count = 0;
    // Starting at 1 leaves out NUL. The cast to char also tests the bytes above 127.
    for (int c = 1; c < 256; ++c) {
        count += IsWordPunctuation(static_cast<char>(c)) ? 1 : 0;
    }
    EXPECT_EQ(count, 32);
}

}  // namespace
