/*
 * Turns a transcript's word index into the rows of a word wheel and formats where each word
 * occurs. Rebuild fills the item list with a heading for each non-empty bucket, followed by the
 * bucket's listed words. It also keeps pointers to the transcript's text and index, which
 * References and FindTyped read later, so the transcript must outlive the list until Clear or the
 * next Rebuild. The dump functions write the whole index as text, to a stream or to a file.
 */
#include "transcript/LWordWheelList.h"

#include "transcript/BuildWordIndex.h"
#include "transcript/LTrans.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace {

std::string PagePart(const LTransText& text, int line)
{
    char name[kTransNameLength + 1];
    text.GetLinePageName(line, name, sizeof name);
    // An empty page name shows as "-".
    return name[0] != '\0' ? name : "-";
}

// The line's own name, else that of the line before or two before, else "-".
std::string LinePart(const LTransText& text, int line)
{
    for (int candidate = line; candidate >= line - 2 && candidate >= 0; --candidate) {
        const char* name = text.LineNamePointer(candidate);
        if (name[0] != '\0') {
            return name;
        }
    }
    return "-";
}

unsigned char Lower(char c)
{
    // Lowers only ASCII capitals; all other bytes pass unchanged.
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

}  // namespace

std::string WordReferences(const WordEntry& entry, const LTransText& text, std::vector<SReferenceSpan>* spans)
{
    std::string references;
    // samePage is set at the end of each turn from the next occurrence, so the page name is
    // written only when the page changes.
    bool samePage = false;
    for (const WordOccurrence* occurrence = entry.m_pFirst; occurrence != nullptr;
         occurrence = occurrence->m_pNext) {
        int page = text.GetLinePage(occurrence->m_iLine);
        // A span begins before any page prefix, so for the first line of a page it covers "12:5"
        // whole.
        int begin = static_cast<int>(references.size());
        if (!samePage) {
            references += PagePart(text, occurrence->m_iLine) + ":";
        }
        references += LinePart(text, occurrence->m_iLine);
        if (spans != nullptr) {
            spans->push_back({begin, static_cast<int>(references.size())});
        }
        if (occurrence->m_pNext != nullptr) {
            samePage = text.GetLinePage(occurrence->m_pNext->m_iLine) == page;
            references += samePage ? ',' : ' ';
        }
    }
    return references;
}

void WriteWordIndexDump(const LWordIndex& index, std::ostream& out)
{
    // Buckets go in byte order, entries in chain order and occurrences in the order they were
    // added, so the dump follows the index's own order.
    for (int first = 0; first < LWordIndex::kBuckets; ++first) {
        for (const WordEntry* entry = index.Entries(static_cast<unsigned char>(first)); entry != nullptr;
             entry = entry->m_pNext) {
            for (const WordOccurrence* occurrence = entry->m_pFirst; occurrence != nullptr;
                 occurrence = occurrence->m_pNext) {
                out << entry->m_szText << '\t' << occurrence->m_iLine << '\t' << occurrence->m_iColumn
                    << '\n';
            }
        }
    }
}

namespace {

bool WriteDumpTo(const LWordIndex& index, int fd)
{
    // The FILE takes over fd, and when fdopen fails the descriptor is closed here. The caller
    // therefore never closes it, in either case.
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    // The whole dump is built in memory first and then written with a single fwrite.
    std::ostringstream text;
    WriteWordIndexDump(index, text);
    const std::string bytes = text.str();
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes the buffered bytes, so a late write error still counts as failure.
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool SaveWordIndexDump(const LWordIndex& index, const std::string& path)
{
    struct stat existing {};
    // A path that exists and is neither a regular file nor a symbolic link, such as a device, is
    // written in place, because renaming over it would replace it. Without O_CREAT, nothing is
    // created there.
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        return fd >= 0 && WriteDumpTo(index, fd);
    }
    // A missing path, a regular file or a symbolic link gets a new file beside it. rename then
    // puts that file in place of the path itself, replacing a link rather than writing through it.
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    // On a failed write or rename the temporary file is removed, leaving the path as it was.
    if (!WriteDumpTo(index, fd) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void LWordWheelList::SetFrequencyLimit(bool enabled, int limit)
{
    // Affects only the next Rebuild and FindTyped; the current items are not filtered again.
    m_bLimitOn = enabled;
    m_iLimit = limit;
}

void LWordWheelList::Clear()
{
    m_items.clear();
    m_pText = nullptr;
    m_pIndex = nullptr;
}

void LWordWheelList::Rebuild(LTrans& trans, const LStopWordTable* stopWords)
{
    Clear();
    // An empty index is built only once every line has arrived; otherwise the index is listed as
    // it stands.
    if (trans.GetWordIndex().IsEmpty() && trans.GetText().AllLinesReceived()) {
        BuildWordIndex(trans, nullptr, stopWords);
    }
    m_pText = &trans.GetText();
    m_pIndex = &trans.GetWordIndex();
    for (int first = 0; first < LWordIndex::kBuckets; ++first) {
        const WordEntry* entry = m_pIndex->Entries(static_cast<unsigned char>(first));
        if (entry == nullptr) {
            continue;
        }
        // A heading is pushed for every bucket with entries, even if the limit leaves none of its
        // words listed.
        m_items.push_back({true, static_cast<unsigned char>(first), nullptr});
        for (; entry != nullptr; entry = entry->m_pNext) {
            if (Listed(*entry)) {
                m_items.push_back({false, static_cast<unsigned char>(first), entry});
            }
        }
    }
}

bool LWordWheelList::Listed(const WordEntry& entry) const
{
    // The limit is inclusive: with 300, a word occurring 300 times is listed and one occurring 301
    // times is not.
    return !m_bLimitOn || entry.m_iCount <= m_iLimit;
}

std::string LWordWheelList::ItemText(const SWordWheelItem& item) const
{
    if (!item.bHeading) {
        return item.pEntry->m_szText;
    }
    char heading = static_cast<char>(item.cFirst);
    // Headings show ASCII lower-case letters in upper case.
    return std::string(1,
                       heading >= 'a' && heading <= 'z' ? static_cast<char>(heading - 'a' + 'A') : heading);
}

std::string LWordWheelList::References(const SWordWheelItem& item, std::vector<SReferenceSpan>* spans) const
{
    // Also empty before any Rebuild, when there is no text to name lines from.
    if (item.bHeading || m_pText == nullptr) {
        return std::string();
    }
    return WordReferences(*item.pEntry, *m_pText, spans);
}

int LWordWheelList::FindTyped(std::string_view typed) const
{
    if (typed.empty() || m_pIndex == nullptr) {
        return -1;
    }
    if (typed.size() == 1) {
        // Picks the first heading at or after the typed character's bucket, so typing "Q" with no
        // q words selects the r heading if there is one.
        auto heading = std::find_if(m_items.begin(), m_items.end(), [&](const SWordWheelItem& item) {
            return item.bHeading && item.cFirst >= Lower(typed[0]);
        });
        return heading == m_items.end() ? -1 : static_cast<int>(heading - m_items.begin());
    }
    std::string lowered(typed);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return Lower(c); });
    // Listed words are those at or below the limit; the index finds words below the limit it is given.
    int limit = m_bLimitOn && m_iLimit < INT_MAX ? m_iLimit + 1 : INT_MAX;
    // When the limit is off or already INT_MAX, INT_MAX is passed, so m_iLimit + 1 cannot
    // overflow.
    return ItemOfEntry(m_pIndex->FindAtOrAfter(lowered, limit));
}

int LWordWheelList::ItemOfEntry(const WordEntry* entry) const
{
    if (entry == nullptr) {
        return -1;
    }
    // A linear search over the items; it also gives -1 when the entry has no item.
    auto item = std::find_if(m_items.begin(), m_items.end(),
                             [&](const SWordWheelItem& candidate) { return candidate.pEntry == entry; });
    return item == m_items.end() ? -1 : static_cast<int>(item - m_items.begin());
}
