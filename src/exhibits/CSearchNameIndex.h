#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Whether a name found at position p of a zero-terminated buffer stands on its own: no letter or digit
// before it, and after it neither a letter or digit, nor one of "(-.:" followed by a letter, nor a point
// followed by a digit (a name's full stop at the end of a sentence still ends it).
bool IsLeftBoundary(const char* buffer, std::size_t p);
bool IsRightBoundary(const char* buffer, std::size_t q);

// The exhibit names arranged for one pass over the text: a byte trie that meets the names that begin at a
// position in order of length, and a skip table over pairs of bytes that passes over text where no name can
// begin (the shift rule of Horspool, for many names at once).
class CSearchNameIndex {
public:
    // names: lower case, in the order they are to be tried (longest first; of equal names the first wins).
    void Build(const std::vector<std::string>& names);

    // The first position at or after `from`, before `end`, whose text could begin one of the names; `end`
    // when there is none. The text must hold a terminating zero at `end`.
    std::size_t NextCandidate(const char* text, std::size_t from, std::size_t end) const;

    // The index of the name that matches at p with a right boundary after it, or -1.
    int FindNameAt(const char* text, std::size_t p) const;

private:
    struct STrieNode {
        std::vector<std::pair<unsigned char, std::int32_t>> children;
        std::int32_t iName = -1;  // the first name that ends here
    };

    std::int32_t Child(std::int32_t node, unsigned char c) const;
    void BuildTrie(const std::vector<std::string>& names);
    void BuildShifts(const std::vector<std::string>& names);

    std::vector<STrieNode> m_trie;
    std::size_t m_iWindow = 0;           // bytes every name has; the skip table looks at windows this long
    std::vector<std::uint8_t> m_shifts;  // by the last two bytes of a window: how far it may move on
    std::vector<bool> m_firstPairs;      // the pairs of bytes that begin a name
};
