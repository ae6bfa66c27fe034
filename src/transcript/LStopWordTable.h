#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Words the word index leaves out, kept in 128 chains by first character.
class LStopWordTable {
public:
    // The stop-word list the workspace uses: the single letters and common English function words.
    static const char* const kDefaultText;

    LStopWordTable() = default;
    explicit LStopWordTable(std::string_view spaceSeparated);
    static const LStopWordTable& Default();

    void Add(std::string_view word);  // trimmed; empty words are ignored
    bool Contains(std::string_view word) const;
    int GetCount() const;

private:
    std::array<std::vector<std::string>, 128> m_chains;
};
