/*
 * Holds the stop words the word index leaves out, in 128 lists picked by a word's first byte, so a
 * lookup compares only words that share that first character. The constructor splits a list at
 * single spaces and hands each piece to Add, which trims blanks and drops empty, repeated and
 * out-of-range words. Default builds the shared table from kDefaultText on its first call.
 */
#include "transcript/LStopWordTable.h"

#include <algorithm>

const char* const LStopWordTable::kDefaultText =
    "a about after all also an and another any are as at b be because been before being between both but by "
    "c came can come comes could d did do does e each f for from g get got h had has have he her here hers "
    "him himself his how i if in into is it its j just k l like likes m made make makes many me might more "
    "most much must my n never not now o of on only or other others our ours out over p q r s said same see "
    "sees she should since so some still such t take takes than that the their them then there these they "
    "this those through to too two u under up v very w was way we were what when where which while who with "
    "would x y you your yours z ";

namespace {

// These are the characters Add trims from the ends of a word; the constructor splits only at
// spaces, so "a\tb" stays one word.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

LStopWordTable::LStopWordTable(std::string_view spaceSeparated)
{
    std::size_t start = 0;
    // A run of spaces gives empty pieces, which Add ignores. The trailing space of kDefaultText
    // leaves start equal to the size, which ends the loop without adding a word.
    while (start < spaceSeparated.size()) {
        std::size_t end = spaceSeparated.find(' ', start);
        if (end == std::string_view::npos) {
            end = spaceSeparated.size();
        }
        Add(spaceSeparated.substr(start, end - start));
        start = end + 1;
    }
}

const LStopWordTable& LStopWordTable::Default()
{
    // As a function-local static, the table is built once, thread-safely, on first use.
    static const LStopWordTable table(kDefaultText);
    return table;
}

void LStopWordTable::Add(std::string_view word)
{
    while (!word.empty() && IsBlank(word.front())) {
        word.remove_prefix(1);
    }
    while (!word.empty() && IsBlank(word.back())) {
        word.remove_suffix(1);
    }
    // A word whose first byte is 128 or above falls outside the 128 lists and is dropped. Contains
    // reports such a word absent in the same way.
    auto first = word.empty() ? 0u : static_cast<unsigned char>(word[0]);
    if (first == 0 || first >= m_chains.size() || Contains(word)) {
        return;
    }
    m_chains[first].emplace_back(word);
}

bool LStopWordTable::Contains(std::string_view word) const
{
    // Contains neither trims nor folds case, so "The" is absent even though "the" is in the
    // default list.
    auto first = word.empty() ? 0u : static_cast<unsigned char>(word[0]);
    if (first == 0 || first >= m_chains.size()) {
        return false;
    }
    const std::vector<std::string>& chain = m_chains[first];
    return std::find(chain.begin(), chain.end(), word) != chain.end();
}

int LStopWordTable::GetCount() const
{
    int count = 0;
    for (const auto& chain : m_chains) {
        count += static_cast<int>(chain.size());
    }
    return count;
}
