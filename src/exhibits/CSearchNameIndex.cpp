#include "exhibits/CSearchNameIndex.h"

#include "exhibits/ExhibitText.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxWindow = 128;  // keeps every shift within a byte

bool IsWordBreakBeforeLetter(char c)
{
    return c == '(' || c == '-' || c == '.' || c == ':';
}

std::size_t PairKey(unsigned char first, unsigned char second)
{
    return (static_cast<std::size_t>(first) << 8) | second;
}

}  // namespace

bool IsLeftBoundary(const char* buffer, std::size_t p)
{
    return p == 0 || !exhibit_text::IsAlnum(buffer[p - 1]);
}

bool IsRightBoundary(const char* buffer, std::size_t q)
{
    char c = buffer[q];
    if (c == '\0') {
        return true;
    }
    const char next = buffer[q + 1];
    const bool continuesWithLetter = IsWordBreakBeforeLetter(c) && exhibit_text::IsAlpha(next);
    const bool continuesWithDecimals =
        c == '.' && next >= '0' && next <= '9';  // "exhibit 2" in "exhibit 2.1"
    return !exhibit_text::IsAlnum(c) && !continuesWithLetter && !continuesWithDecimals;
}

void CSearchNameIndex::Build(const std::vector<std::string>& names)
{
    BuildTrie(names);
    BuildShifts(names);
}

std::int32_t CSearchNameIndex::Child(std::int32_t node, unsigned char c) const
{
    for (const auto& edge : m_trie[static_cast<std::size_t>(node)].children) {
        if (edge.first == c) {
            return edge.second;
        }
    }
    return -1;
}

void CSearchNameIndex::BuildTrie(const std::vector<std::string>& names)
{
    m_trie.assign(1, STrieNode{});
    for (std::size_t index = 0; index < names.size(); ++index) {
        std::int32_t node = 0;
        for (char c : names[index]) {
            unsigned char byte = static_cast<unsigned char>(c);
            std::int32_t child = Child(node, byte);
            if (child < 0) {
                child = static_cast<std::int32_t>(m_trie.size());
                m_trie[static_cast<std::size_t>(node)].children.emplace_back(byte, child);
                m_trie.emplace_back();
            }
            node = child;
        }
        STrieNode& end = m_trie[static_cast<std::size_t>(node)];
        if (end.iName < 0) {
            end.iName = static_cast<std::int32_t>(index);
        }
    }
}

// For every pair of bytes: how far a window whose last two bytes are that pair may move on without passing
// a position where a name's first m_iWindow bytes could lie.
void CSearchNameIndex::BuildShifts(const std::vector<std::string>& names)
{
    m_iWindow = kMaxWindow;
    for (const std::string& name : names) {
        m_iWindow = std::min(m_iWindow, name.size());
    }
    if (names.empty() || m_iWindow < 2) {
        m_shifts.clear();
        m_firstPairs.clear();
        return;
    }
    m_shifts.assign(1 << 16, static_cast<std::uint8_t>(m_iWindow - 1));
    m_firstPairs.assign(1 << 16, false);
    for (const std::string& name : names) {
        m_firstPairs[PairKey(name[0], name[1])] = true;
        for (std::size_t last = 1; last < m_iWindow; ++last) {
            std::uint8_t& shift = m_shifts[PairKey(name[last - 1], name[last])];
            shift = std::min(shift, static_cast<std::uint8_t>(m_iWindow - 1 - last));
        }
    }
}

std::size_t CSearchNameIndex::NextCandidate(const char* text, std::size_t from, std::size_t end) const
{
    if (m_trie.size() <= 1) {
        return end;
    }
    if (m_shifts.empty()) {
        return std::min(from, end);  // names of one byte: every position is a candidate
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t last = from + m_iWindow - 1; last < end;) {
        std::uint8_t shift = m_shifts[PairKey(bytes[last - 1], bytes[last])];
        if (shift != 0) {
            last += shift;
            continue;
        }
        std::size_t start = last + 1 - m_iWindow;
        if (m_firstPairs[PairKey(bytes[start], bytes[start + 1])]) {
            return start;
        }
        ++last;
    }
    return end;
}

// Walking the trie along the text meets the names that begin at p in order of length; the longest with a
// right boundary is the one a walk over the longest-first list would take, and of equal names the first.
int CSearchNameIndex::FindNameAt(const char* text, std::size_t p) const
{
    int found = -1;
    std::int32_t node = 0;
    for (std::size_t q = p; text[q] != '\0'; ++q) {
        node = Child(node, static_cast<unsigned char>(text[q]));
        if (node < 0) {
            break;
        }
        std::int32_t name = m_trie[static_cast<std::size_t>(node)].iName;
        if (name >= 0 && IsRightBoundary(text, q + 1)) {
            found = name;
        }
    }
    return found;
}
