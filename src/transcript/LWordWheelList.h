#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class LTrans;
class LTransText;
class LWordIndex;
class LStopWordTable;
struct WordEntry;

// Where one occurrence stands in a word's reference text: characters [begin, end).
struct SReferenceSpan {
    int iBegin = 0;
    int iEnd = 0;
    bool operator==(const SReferenceSpan&) const = default;
};

// One row of the word wheel: a heading for a first character, or a word with its occurrences.
struct SWordWheelItem {
    bool bHeading = false;
    unsigned char cFirst = 0;           // the bucket's first character
    const WordEntry* pEntry = nullptr;  // null for a heading
};

// What the word wheel shows: for each first character a heading and the words of that bucket in byte order,
// leaving out words more frequent than the frequency limit while it is on; each word with its page:line
// references, and lookup of typed text.
class LWordWheelList {
public:
    static constexpr int kDefaultFrequencyLimit = 300;

    void SetFrequencyLimit(bool enabled, int limit = kDefaultFrequencyLimit);
    bool IsFrequencyLimitOn() const { return m_bLimitOn; }
    int GetFrequencyLimit() const { return m_iLimit; }

    // Builds the transcript's index first when it is empty and every line of its store has its text.
    void Rebuild(LTrans& trans, const LStopWordTable* stopWords);
    void Clear();

    const std::vector<SWordWheelItem>& Items() const { return m_items; }
    std::string ItemText(const SWordWheelItem& item) const;  // the heading's character or the word
    // With spans, also where each occurrence stands in the text, in the order of the occurrences.
    std::string References(const SWordWheelItem& item, std::vector<SReferenceSpan>* spans = nullptr) const;

    // The item that typing selects: one character, the heading of that character's bucket (or of the next
    // bucket with words); more, the first listed word at or after the typed text. -1 when there is none.
    int FindTyped(std::string_view typed) const;

private:
    bool Listed(const WordEntry& entry) const;
    int ItemOfEntry(const WordEntry* entry) const;

    bool m_bLimitOn = true;
    int m_iLimit = kDefaultFrequencyLimit;
    const LTransText* m_pText = nullptr;
    const LWordIndex* m_pIndex = nullptr;
    std::vector<SWordWheelItem> m_items;
};

// The reference text of a word: "12:5,7 13:2" for page 12 lines 5 and 7 and page 13 line 2.
std::string WordReferences(const WordEntry& entry, const LTransText& text,
                           std::vector<SReferenceSpan>* spans = nullptr);

// Writes one line per occurrence of every indexed word: the word, a tab, the line, a tab, the column.
void WriteWordIndexDump(const LWordIndex& index, std::ostream& out);
// Writes the dump to a file: under a temporary name beside it, renamed into place when complete (a device
// or other file that is not a regular file is written in place). False, with nothing left behind, when it
// cannot be written.
bool SaveWordIndexDump(const LWordIndex& index, const std::string& path);
