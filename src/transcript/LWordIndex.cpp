/*
 * Indexes the words of a transcript for lookup by exact text and by position in byte order. Add
 * files each word under the bucket of its first byte. It finds an existing entry through an
 * open-addressed hash table of entry pointers. A new entry is linked into the bucket's sorted
 * chain after the predecessor that PredecessorOf finds from the bucket's shortcuts. Entries, their
 * texts and their occurrences live in two pools and are never freed one by one, so chain, table
 * and shortcut pointers stay valid until Clear releases them together.
 */
#include "transcript/LWordIndex.h"

#include <cstdint>

namespace {

// Byte-order comparison of a stored text with a word: negative, zero or positive.
int CompareText(const char* text, std::string_view word)
{
    // The walk stops at the word's length. A stored text shorter than the word reaches its zero
    // terminator, which differs from every byte of a word holding no zero, so the walk never reads
    // past that terminator.
    std::size_t i = 0;
    for (; i < word.size(); ++i) {
        auto a = static_cast<unsigned char>(text[i]);
        auto b = static_cast<unsigned char>(word[i]);
        if (a != b) {
            return a < b ? -1 : 1;  // a stored text that ends first has a = 0, which sorts before any byte
        }
    }
    // The whole word matched. The texts are equal only when the stored text ends here too;
    // otherwise it is longer and sorts after, so "cat" against "ca" gives 1.
    return text[i] == '\0' ? 0 : 1;
}

// FNV-1a.
std::size_t HashOf(std::string_view word)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : word) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool Indexable(std::string_view word)
{
    // The zero-byte check keeps CompareText from reading a stored text as shorter than it is. The
    // length limit matches the 16-bit occurrence length.
    if (word.empty() || word.size() > INT16_MAX || word.find('\0') != std::string_view::npos) {
        return false;
    }
    // Bytes of 128 and above are negative as char, so the first byte is read unsigned and rejected
    // against kBuckets.
    auto first = static_cast<unsigned char>(word[0]);
    return first >= 1 && first < LWordIndex::kBuckets;
}

}  // namespace

bool LWordIndex::Add(std::string_view word, int line, int column)
{
    if (!Indexable(word) || column < 0 || column > INT16_MAX) {
        return false;
    }
    SBucket& bucket = m_buckets[static_cast<unsigned char>(word[0])];
    // The table is created on the first Add, and again after Clear has emptied it.
    if (m_table.empty()) {
        m_table.assign(kInitialTable, nullptr);
    }
    std::size_t slot = SlotOf(word);
    // A null slot means the word is new, and SlotOf has then returned the very slot where it must
    // be stored.
    WordEntry* entry = m_table[slot];
    if (entry == nullptr) {
        entry = NewEntry(word);
        WordEntry* before = PredecessorOf(bucket, word);
        // link is the pointer to rewrite: the predecessor's next, or the bucket head when the word
        // sorts before every entry. This keeps the chain in increasing byte order.
        WordEntry*& link = before != nullptr ? before->m_pNext : bucket.m_pFirst;
        entry->m_pNext = link;
        link = entry;
        ++bucket.m_iEntries;
        m_table[slot] = entry;
        // Keeps the table at most half full so that SlotOf always meets an empty slot: with 1024
        // slots, the 513th entry doubles the table to 2048.
        if (++m_iTableUsed * 2 > m_table.size()) {
            GrowTable();
        }
    }
    AddOccurrence(*entry, line, column, static_cast<int>(word.size()));
    ++m_iCount;
    // bucket.m_iCount counts occurrences, not entries. So the growth check runs on every 64th
    // occurrence in the bucket, and shortcuts are rebuilt only if enough new entries have arrived
    // since the last rebuild.
    if (++bucket.m_iCount % kShortcutRebuild == 0 && ChainHasGrown(bucket)) {
        RebuildShortcuts(bucket);
    }
    return true;
}

// The index of the table slot that holds the word's entry, or of the empty slot where it belongs.
std::size_t LWordIndex::SlotOf(std::string_view word) const
{
    std::size_t mask = m_table.size() - 1;
    // Linear probing from the hash. The mask works because the table size stays a power of two,
    // starting at kInitialTable and doubling.
    for (std::size_t i = HashOf(word) & mask;; i = (i + 1) & mask) {
        if (m_table[i] == nullptr || CompareText(m_table[i]->m_szText, word) == 0) {
            return i;
        }
    }
}

void LWordIndex::GrowTable()
{
    // old starts as the doubled empty table, and the swap leaves it holding the current entries.
    // m_table thus becomes the larger table that they are rehashed into.
    std::vector<WordEntry*> old(m_table.size() * 2, nullptr);
    old.swap(m_table);
    std::size_t mask = m_table.size() - 1;
    for (WordEntry* entry : old) {
        if (entry == nullptr) {
            continue;
        }
        // No text comparison is needed while rehashing because every entry is distinct; the first
        // free slot in the probe sequence is taken.
        std::size_t i = HashOf(entry->m_szText) & mask;
        while (m_table[i] != nullptr) {
            i = (i + 1) & mask;
        }
        m_table[i] = entry;
    }
}

// The last entry of the chain whose text sorts before the word, or null when the word belongs at the head.
// The walk starts at the furthest shortcut that still sorts before the word.
WordEntry* LWordIndex::PredecessorOf(const SBucket& bucket, std::string_view word) const
{
    // Null at once when the chain is empty or its head already sorts at or after the word.
    if (bucket.m_pFirst == nullptr || CompareText(bucket.m_pFirst->m_szText, word) >= 0) {
        return nullptr;
    }
    WordEntry* before = bucket.m_pFirst;
    // The shortcuts were taken in chain order, so the first one at or after the word, or the first
    // null one, ends the scan. Entries added since the rebuild only lengthen the final walk.
    for (WordEntry* shortcut : bucket.m_pShortcuts) {
        if (shortcut == nullptr || CompareText(shortcut->m_szText, word) >= 0) {
            break;
        }
        before = shortcut;
    }
    // Walks on to the last entry below the word; the next entry, if there is one, is at or after
    // it.
    while (before->m_pNext != nullptr && CompareText(before->m_pNext->m_szText, word) < 0) {
        before = before->m_pNext;
    }
    return before;
}

WordEntry* LWordIndex::NewEntry(std::string_view word)
{
    WordEntry* entry = m_entryPool.Make<WordEntry>();
    entry->m_szText = m_entryPool.CopyText(word.data(), word.size());
    return entry;
}

void LWordIndex::AddOccurrence(WordEntry& entry, int line, int column, int length)
{
    WordOccurrence* occurrence = m_occurrencePool.Make<WordOccurrence>();
    occurrence->m_iLine = line;
    occurrence->m_iColumn = static_cast<std::int16_t>(column);
    occurrence->m_iLength = static_cast<std::int16_t>(length);
    (entry.m_pLast != nullptr ? entry.m_pLast->m_pNext : entry.m_pFirst) = occurrence;
    entry.m_pLast = occurrence;
    ++entry.m_iCount;
}

// Rebuilding walks three quarters of the chain; it is worth it once the chain has grown by an eighth.
bool LWordIndex::ChainHasGrown(const SBucket& bucket)
{
    // With 80 entries at the last rebuild, 10 new entries are needed. Before any rebuild
    // m_iEntriesAtRebuild is 0, so any growth qualifies.
    int grown = bucket.m_iEntries - bucket.m_iEntriesAtRebuild;
    return grown > 0 && grown >= bucket.m_iEntriesAtRebuild / 8;
}

// Shortcuts at a quarter, a half and three quarters of the chain.
void LWordIndex::RebuildShortcuts(SBucket& bucket)
{
    bucket.m_iEntriesAtRebuild = bucket.m_iEntries;
    bucket.m_pShortcuts.fill(nullptr);
    // With 10 entries the spacing is 2 and the shortcuts fall on the 2nd, 4th and 6th entries.
    // With under four entries the spacing is 0 and all shortcuts stay null, which PredecessorOf
    // treats as having no shortcut.
    int spacing = bucket.m_iEntries / (kShortcuts + 1);
    if (spacing == 0) {
        return;
    }
    int position = 0;
    int taken = 0;
    for (WordEntry* entry = bucket.m_pFirst; entry != nullptr && taken < kShortcuts; entry = entry->m_pNext) {
        if (++position % spacing == 0) {
            bucket.m_pShortcuts[taken++] = entry;
        }
    }
}

const WordEntry* LWordIndex::Entries(unsigned char first) const
{
    // A first byte outside the buckets gives no chain.
    return first < kBuckets ? m_buckets[first].m_pFirst : nullptr;
}

const WordEntry* LWordIndex::Find(std::string_view word) const
{
    if (!Indexable(word) || m_table.empty()) {
        return nullptr;
    }
    // A null slot from SlotOf yields null for a word that is not indexed.
    return m_table[SlotOf(word)];
}

const WordEntry* LWordIndex::FindAtOrAfter(std::string_view text, int limit) const
{
    // The text is cut at its first zero byte so that CompareText never sees one.
    text = text.substr(0, text.find('\0'));
    if (text.empty()) {
        return nullptr;
    }
    auto first = static_cast<unsigned char>(text[0]);
    // A first byte of 128 or more skips the loop and gives null.
    for (int bucket = first; bucket < kBuckets; ++bucket) {
        const WordEntry* entry = m_buckets[bucket].m_pFirst;
        if (bucket == first) {
            // Only the first bucket is entered part-way, because the entry after the predecessor
            // is the first one at or after the text. Later buckets sort wholly after the text and
            // are read from their head.
            WordEntry* before = PredecessorOf(m_buckets[bucket], text);
            entry = before != nullptr ? before->m_pNext : entry;
        }
        for (; entry != nullptr; entry = entry->m_pNext) {
            // Entries at or over the limit are passed over, so the result can lie well past the
            // text.
            if (entry->m_iCount < limit) {
                return entry;
            }
        }
    }
    return nullptr;
}

int LWordIndex::GetBucketCount(unsigned char first) const
{
    return first < kBuckets ? m_buckets[first].m_iCount : 0;
}

int LWordIndex::GetEntryCount() const
{
    int entries = 0;
    for (const SBucket& bucket : m_buckets) {
        entries += bucket.m_iEntries;
    }
    return entries;
}

void LWordIndex::Clear()
{
    // Resetting the buckets drops every chain and shortcut pointer before the pools free the
    // memory they point into. The table is emptied so that the next Add recreates it.
    m_buckets = {};
    m_iCount = 0;
    m_entryPool.Release();
    m_occurrencePool.Release();
    m_table.clear();
    m_iTableUsed = 0;
}
