/*
 * Fills a word index from a transcript's text. BodyLineRange finds the span from the first line of
 * the first page with lines to the last line of the last such page. BuildWordIndex walks that span
 * and skips lines flagged as header or footer. IndexLine splits each remaining line on white space
 * and adds each normalised word that is not a stop word, with its line and column.
 */
#include "transcript/BuildWordIndex.h"

#include "transcript/LStopWordTable.h"
#include "transcript/LTrans.h"
#include "transcript/NormaliseWord.h"

#include <algorithm>

namespace {

// Only the first 255 bytes of a line are scanned, so a word crossing that point is indexed cut
// short.
constexpr int kMaxIndexedLineLength = 255;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// First line of the first page with lines and last line of the last page with lines; false without any.
bool BodyLineRange(const LTransText& text, int& first, int& last)
{
    first = last = -1;
    for (int page = 0; page < text.GetPageCount() && first < 0; ++page) {
        int line1 = 0;
        int line2 = 0;
        // A page whose first line is negative counts as having no lines and is passed over.
        if (text.GetPageLines(page, line1, line2) && line1 >= 0) {
            first = line1;
        }
    }
    for (int page = text.GetPageCount() - 1; page >= 0 && last < 0; --page) {
        int line1 = 0;
        int line2 = 0;
        if (text.GetPageLines(page, line1, line2) && line1 >= 0) {
            // last is the page's line2 as given; BuildWordIndex clamps it to the real line count.
            last = line2;
        }
    }
    return first >= 0 && last >= first;
}

void IndexLine(std::string_view line, int lineIndex, LWordIndex& index, const LStopWordTable* stopWords)
{
    std::size_t position = 0;
    while (position < line.size()) {
        while (position < line.size() && IsWhiteSpace(line[position])) {
            ++position;
        }
        std::size_t end = position;
        while (end < line.size() && !IsWhiteSpace(line[end])) {
            ++end;
        }
        if (end > position) {
            std::optional<SNormalisedWord> word = NormaliseWord(line.substr(position, end - position));
            if (word && (stopWords == nullptr || !stopWords->Contains(word->szText))) {
                // The column is the token's start in the line plus the word's iFirstKept; for
                // example, a token at offset 4 with iFirstKept 1 is recorded at 5.
                index.Add(word->szText, lineIndex, static_cast<int>(position) + word->iFirstKept);
            }
        }
        position = end;
    }
}

}  // namespace

int BuildWordIndex(LTrans& trans, LWordIndex* index, const LStopWordTable* stopWords)
{
    // Without an index given, the transcript's own index is filled; nothing is cleared first, so
    // entries add to whatever it already holds.
    LWordIndex& target = index != nullptr ? *index : trans.GetWordIndex();
    const LTransText& text = trans.GetText();
    int first = 0;
    int last = 0;
    if (!BodyLineRange(text, first, last)) {
        // With no body lines the index is left unchanged and its existing count is returned.
        return target.GetCount();
    }
    last = std::min(last, text.GetLineCount() - 1);
    for (int line = first; line <= last; ++line) {
        const char* lineText = text.LineTextPointer(line);
        int length = std::min(text.GetLineLength(line), kMaxIndexedLineLength);
        // Lines with no text pointer, no length or the header/footer flag are skipped, keeping
        // page furniture out of the index.
        if (lineText == nullptr || length == 0 || (text.GetLineFlags(line) & lfHeaderFooter) != 0) {
            continue;
        }
        IndexLine(std::string_view(lineText, length), line, target, stopWords);
    }
    return target.GetCount();
}
