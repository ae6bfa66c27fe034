/*
 * Checks the word index kept per first byte: each bucket is a linked chain of entries that must
 * stay in byte order however many words are added. Each entry keeps its occurrences in the order
 * they were added, with a matching count. Words the index cannot hold are refused and leave it
 * empty. FindAtOrAfter passes over entries whose count reaches a limit and carries on into the
 * next bucket. ChainOf reads a bucket by following m_pNext from the head that Entries returns.
 */
#include "transcript/LWordIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Returns the texts of one bucket's entries in chain order, so a comparison with a vector also
// checks their ordering.
std::vector<std::string> ChainOf(const LWordIndex& index, unsigned char first)
{
    std::vector<std::string> words;
    for (const WordEntry* entry = index.Entries(first); entry != nullptr; entry = entry->m_pNext) {
        words.push_back(entry->m_szText);
    }
    return words;
}

// Many insertions into few buckets, so the shortcuts are rebuilt and used: the chains must come out exactly
// as a sorted map of the same words, with every occurrence in the order added.
TEST(LWordIndex, ChainsStaySortedWhileShortcutsAreRebuilt)
{
    LWordIndex index;
    std::map<std::string, std::vector<int>> expected;
    // A fixed seed makes the 20000 words the same on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int line = 0; line < 20000; ++line) {
        // Only three first letters are used, and then one to four letters from a to f. That gives
        // words of two to five bytes, crowded into three buckets with many repeats.
        std::string word(1, "abs"[random() % 3]);
        for (int length = 1 + random() % 4; length > 0; --length) {
            word += static_cast<char>('a' + random() % 6);
        }
        ASSERT_TRUE(index.Add(word, line, 0));
        // The map orders keys with std::string comparison, which compares characters as unsigned
        // char, so its key order is the byte order the chains must match.
        expected[word].push_back(line);
    }
    EXPECT_EQ(index.GetCount(), 20000);
    // One entry per distinct word, so repeats must not create new entries.
    EXPECT_EQ(index.GetEntryCount(), static_cast<int>(expected.size()));

    std::vector<std::string> all;
    // Every word starts with a, b or s, so joining these three chains in that order must give
    // every key of the map, in order.
    for (unsigned char first : {'a', 'b', 's'}) {
        for (const std::string& word : ChainOf(index, first)) {
            all.push_back(word);
        }
    }
    std::vector<std::string> sorted;
    for (const auto& [word, lines] : expected) {
        sorted.push_back(word);
        const WordEntry* entry = index.Find(word);
        ASSERT_NE(entry, nullptr) << word;
        std::vector<int> found;
        for (const WordOccurrence* o = entry->m_pFirst; o != nullptr; o = o->m_pNext) {
            found.push_back(o->m_iLine);
        }
        ASSERT_EQ(found, lines) << word;
        ASSERT_EQ(entry->m_iCount, static_cast<int>(lines.size()));
    }
    EXPECT_EQ(all, sorted);
}

TEST(LWordIndex, ChainsUseByteOrder)
{
    LWordIndex index;
    for (const char* word : {"ab", "a", "a\xE9", "a~", "aa"}) {
        index.Add(word, 0, 0);
    }
    // Byte 0xE9 is above '~' (0x7E), so "a\xE9" sorts last even though "a~" looks like the odd
    // one.
    EXPECT_EQ(ChainOf(index, 'a'), (std::vector<std::string>{"a", "aa", "ab", "a~", "a\xE9"}));
}

TEST(LWordIndex, RefusesWordsItCannotIndex)
{
    LWordIndex index;
    // The refused inputs are an empty word, a word whose first byte is above 127, an embedded NUL,
    // 40000 bytes, and a negative third argument.
    EXPECT_FALSE(index.Add("", 0, 0));
    EXPECT_FALSE(index.Add("\xE9t\xE9", 0, 0));
    EXPECT_FALSE(index.Add(std::string_view("a\0b", 3), 0, 0));
    EXPECT_FALSE(index.Add(std::string(40000, 'a'), 0, 0));
    EXPECT_FALSE(index.Add("word", 0, -1));
    EXPECT_TRUE(index.IsEmpty());
}

TEST(LWordIndex, FindAtOrAfterSkipsFrequentWordsAndCrossesBuckets)
{
    LWordIndex index;
    for (int i = 0; i < 5; ++i) {
        index.Add("court", i, 0);
    }
    index.Add("counsel", 9, 0);
    index.Add("county", 9, 0);
    index.Add("deposition", 9, 0);

    auto text = [](const WordEntry* entry) { return entry != nullptr ? std::string(entry->m_szText) : "-"; };
    EXPECT_EQ(text(index.FindAtOrAfter("cour", 100)), "court");
    // "court" has five occurrences and the limit here is 5, so it is passed over. "county" sorts
    // before "cour", so the next entry is "deposition" in the d bucket.
    EXPECT_EQ(text(index.FindAtOrAfter("cour", 5)), "deposition");
    EXPECT_EQ(text(index.FindAtOrAfter("c", 100)), "counsel");
    // No c word is at or after "cz", so the search moves into the d bucket.
    EXPECT_EQ(text(index.FindAtOrAfter("cz", 100)), "deposition");
    EXPECT_EQ(text(index.FindAtOrAfter("e", 100)), "-");

    // Clear must empty the total count, the bucket heads and the per-bucket counts.
    index.Clear();
    EXPECT_EQ(index.GetCount(), 0);
    EXPECT_EQ(index.Entries('c'), nullptr);
    EXPECT_EQ(index.GetBucketCount('c'), 0);
}

}  // namespace
