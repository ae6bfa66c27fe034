#include "transcript/LWordIndex.h"

#include <cstdint>

namespace {

// Byte-order comparison of a stored text with a word: negative, zero or positive.
int CompareText(const char* text, std::string_view word)
{
    std::size_t i = 0;
    for (; i < word.size(); ++i) {
        auto a = static_cast<unsigned char>(text[i]);
        auto b = static_cast<unsigned char>(word[i]);
        if (a != b) {
            return a < b ? -1 : 1;  // a stored text that ends first has a = 0, which sorts before any byte
        }
    }
    return text[i] == '\0' ? 0 : 1;
}

bool Indexable(std::string_view word)
{
    if (word.empty() || word.size() > INT16_MAX || word.find('\0') != std::string_view::npos) {
        return false;
    }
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
    WordEntry* before = PredecessorOf(bucket, word);
    WordEntry* next = before != nullptr ? before->m_pNext : bucket.m_pFirst;
    if (next == nullptr || CompareText(next->m_szText, word) != 0) {
        WordEntry* entry = NewEntry(word);
        entry->m_pNext = next;
        (before != nullptr ? before->m_pNext : bucket.m_pFirst) = entry;
        ++bucket.m_iEntries;
        next = entry;
    }
    AddOccurrence(*next, line, column, static_cast<int>(word.size()));
    ++m_iCount;
    if (++bucket.m_iCount % kShortcutRebuild == 0) {
        RebuildShortcuts(bucket);
    }
    return true;
}

// The last entry of the chain whose text sorts before the word, or null when the word belongs at the head.
// The walk starts at the furthest shortcut that still sorts before the word.
WordEntry* LWordIndex::PredecessorOf(const SBucket& bucket, std::string_view word) const
{
    if (bucket.m_pFirst == nullptr || CompareText(bucket.m_pFirst->m_szText, word) >= 0) {
        return nullptr;
    }
    WordEntry* before = bucket.m_pFirst;
    for (WordEntry* shortcut : bucket.m_pShortcuts) {
        if (shortcut == nullptr || CompareText(shortcut->m_szText, word) >= 0) {
            break;
        }
        before = shortcut;
    }
    while (before->m_pNext != nullptr && CompareText(before->m_pNext->m_szText, word) < 0) {
        before = before->m_pNext;
    }
    return before;
}

WordEntry* LWordIndex::NewEntry(std::string_view word)
{
    WordEntry* entry = m_pool.Make<WordEntry>();
    entry->m_szText = m_pool.CopyText(word.data(), word.size());
    return entry;
}

void LWordIndex::AddOccurrence(WordEntry& entry, int line, int column, int length)
{
    WordOccurrence* occurrence = m_pool.Make<WordOccurrence>();
    occurrence->m_iLine = line;
    occurrence->m_iColumn = static_cast<std::int16_t>(column);
    occurrence->m_iLength = static_cast<std::int16_t>(length);
    (entry.m_pLast != nullptr ? entry.m_pLast->m_pNext : entry.m_pFirst) = occurrence;
    entry.m_pLast = occurrence;
    ++entry.m_iCount;
}

// Shortcuts at a quarter, a half and three quarters of the chain.
void LWordIndex::RebuildShortcuts(SBucket& bucket)
{
    bucket.m_pShortcuts.fill(nullptr);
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
    return first < kBuckets ? m_buckets[first].m_pFirst : nullptr;
}

const WordEntry* LWordIndex::Find(std::string_view word) const
{
    if (!Indexable(word)) {
        return nullptr;
    }
    const SBucket& bucket = m_buckets[static_cast<unsigned char>(word[0])];
    WordEntry* before = PredecessorOf(bucket, word);
    WordEntry* candidate = before != nullptr ? before->m_pNext : bucket.m_pFirst;
    return candidate != nullptr && CompareText(candidate->m_szText, word) == 0 ? candidate : nullptr;
}

const WordEntry* LWordIndex::FindAtOrAfter(std::string_view text, int limit) const
{
    text = text.substr(0, text.find('\0'));
    if (text.empty()) {
        return nullptr;
    }
    auto first = static_cast<unsigned char>(text[0]);
    for (int bucket = first; bucket < kBuckets; ++bucket) {
        const WordEntry* entry = m_buckets[bucket].m_pFirst;
        if (bucket == first) {
            WordEntry* before = PredecessorOf(m_buckets[bucket], text);
            entry = before != nullptr ? before->m_pNext : entry;
        }
        for (; entry != nullptr; entry = entry->m_pNext) {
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
    m_buckets = {};
    m_iCount = 0;
    m_pool.Release();
}
