#pragma once

#include "transcript/LWordPool.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// One place where a word occurs: a line of the text store, the byte column of the word's first kept character
// and the length of the normalised word.
struct WordOccurrence {
    std::int32_t m_iLine = 0;
    std::int16_t m_iColumn = 0;
    std::int16_t m_iLength = 0;
    WordOccurrence* m_pNext = nullptr;
};

// One distinct word with its occurrences in the order they were added.
struct WordEntry {
    const char* m_szText = "";  // lower case, zero-terminated
    std::int32_t m_iCount = 0;
    WordOccurrence* m_pFirst = nullptr;
    WordOccurrence* m_pLast = nullptr;
    WordEntry* m_pNext = nullptr;
};

// The words of a transcript, one bucket per first character 1..127, each bucket a chain of entries in
// increasing byte order. A word already indexed is found through a hash of the entries; a new word is linked
// into its chain from the nearest of three shortcuts, which are rebuilt every 64 occurrences added to the
// bucket. So a long transcript never walks whole chains per word.
class LWordIndex {
public:
    static constexpr int kBuckets = 128;
    static constexpr int kShortcuts = 3;
    static constexpr int kShortcutRebuild = 64;
    static constexpr std::size_t kInitialTable = 1024;  // a power of two

    LWordIndex() = default;
    LWordIndex(const LWordIndex&) = delete;
    LWordIndex& operator=(const LWordIndex&) = delete;

    // Adds an occurrence; false (nothing added) for a word that is empty, starts with a byte outside 1..127,
    // holds a zero byte, or whose length or column does not fit 16 bits.
    bool Add(std::string_view word, int line, int column);
    const WordEntry* Entries(unsigned char first) const;  // the chain of one first character
    // The first entry whose text is at or after `text` in byte order and whose count is below `limit`,
    // searching the bucket of the text's first character and then the following buckets.
    const WordEntry* FindAtOrAfter(std::string_view text, int limit) const;
    const WordEntry* Find(std::string_view word) const;
    int GetCount() const { return m_iCount; }
    int GetBucketCount(unsigned char first) const;
    int GetEntryCount() const;
    bool IsEmpty() const { return m_iCount == 0; }
    std::size_t AllocatedBytes() const
    {
        return m_entryPool.AllocatedBytes() + m_occurrencePool.AllocatedBytes();
    }
    void Clear();

private:
    struct SBucket {
        std::int32_t m_iCount = 0;
        std::int32_t m_iEntries = 0;
        std::int32_t m_iEntriesAtRebuild = 0;
        WordEntry* m_pFirst = nullptr;
        std::array<WordEntry*, kShortcuts> m_pShortcuts{};
    };

    WordEntry* PredecessorOf(const SBucket& bucket, std::string_view word) const;
    std::size_t SlotOf(std::string_view word) const;
    void GrowTable();
    WordEntry* NewEntry(std::string_view word);
    void AddOccurrence(WordEntry& entry, int line, int column, int length);
    static bool ChainHasGrown(const SBucket& bucket);
    static void RebuildShortcuts(SBucket& bucket);

    std::array<SBucket, kBuckets> m_buckets{};
    std::int32_t m_iCount = 0;
    // Entries and their texts apart from the occurrences, so that walking a chain stays within few cache
    // lines.
    LWordPool m_entryPool;
    LWordPool m_occurrencePool;
    std::vector<WordEntry*> m_table;  // open addressing, at most half full
    std::size_t m_iTableUsed = 0;
};
