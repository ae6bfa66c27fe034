// Transcript text and exhibit names of any bytes through the matcher, and every hit into segments.
// The first line holds the names, separated by '|', three to an exhibit; every further line is a body
// line, and a line starting with a form feed is a page break.
#include "exhibits/CExhibitList.h"
#include "exhibits/CExhibitMatcher.h"
#include "exhibits/CTranscriptLineToSegmentMap.h"
#include "exhibits/ISegmentPane.h"
#include "exhibits/SegmentsFromHit.h"
#include "formats/ITranscriptReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// kind is ITEM_LINE or ITEM_PAGE_BREAK. For a page break, text is the whole input line, form feed
// included.
struct SItem {
    int kind;
    std::string text;
};

// Serves one input two ways. As the transcript reader the matcher loads, it walks m_items. As the
// segment pane, it indexes m_lines, which holds only body lines, so pane line n is the n-th line
// that is not a page break.
class CItemsReader : public ITranscriptReader, public ISegmentPane {
public:
    std::vector<SItem> m_items;
    std::vector<std::string> m_lines;

    int GetTranscriptLineCount() override { return static_cast<int>(m_lines.size()); }
    bool Restart(int) override
    {
        m_iNext = 0;
        return true;
    }
    // Reads items until one is a line, so page breaks are passed over; false once the items run
    // out.
    bool ReadNextLine(std::string& text) override
    {
        int kind = 0;
        std::string name;
        int line = 0;
        while (ReadNextItem(kind, text, name, line)) {
            if (kind == ITEM_LINE) {
                return true;
            }
        }
        return false;
    }
    bool ReadNextItem(int& kind, std::string& text, std::string& name, int& line) override
    {
        if (m_iNext >= m_items.size()) {
            return false;
        }
        kind = m_items[m_iNext].kind;
        // A page break's text goes out as the name; line is always -1.
        text = kind == ITEM_LINE ? m_items[m_iNext].text : "";
        name = kind == ITEM_LINE ? "" : m_items[m_iNext].text;
        line = -1;
        ++m_iNext;
        return true;
    }
    bool GetMappedLineText(int, std::string&) override { return false; }
    bool ReadVideoStatistics(std::vector<SPageStat>&, std::vector<SLineStat>&, CVideoCollection&) override
    {
        return false;
    }

    // Pane lines are transcript lines unchanged; an index out of range maps to -1.
    int MapLine(int line) override
    {
        return line >= 0 && line < static_cast<int>(m_lines.size()) ? line : -1;
    }
    bool GetPaneLineText(int line, std::string& text) override
    {
        text = m_lines[static_cast<std::size_t>(line)];
        return true;
    }
    void RedrawPaneLine(int) override {}

private:
    std::size_t m_iNext = 0;
};

// Always returns at least one part. Empty text gives one empty part, and a trailing separator adds
// an empty part: "a|b|" gives "a", "b" and "".
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    while (true) {
        std::size_t end = text.find(separator);
        parts.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines = Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n');
    // lines[0] always exists, because Split returns at least one part even for empty input.
    std::vector<std::string> names = Split(lines[0], '|');
    CExhibitList list(nullptr);
    // Names go three to an exhibit and the last exhibit takes what is left, so seven names make
    // exhibits of 3, 3 and 1.
    for (std::size_t i = 0; i < names.size(); i += 3) {
        std::vector<std::string> exhibitNames(
            names.begin() + static_cast<std::ptrdiff_t>(i),
            names.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, names.size())));
        list.AddExhibit("/exhibits", "e.pdf", exhibitNames, "", false);
    }
    CItemsReader reader;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        bool pageBreak = !lines[i].empty() && lines[i][0] == '\f';
        reader.m_items.push_back({pageBreak ? ITEM_PAGE_BREAK : ITEM_LINE, lines[i]});
        if (!pageBreak) {
            reader.m_lines.push_back(lines[i]);
        }
    }
    CExhibitMatcher matcher(nullptr);
    matcher.LoadTranscriptText(reader, 1);
    matcher.MatchExhibits(list);
    CTranscriptLineToSegmentMap map(nullptr, &reader);
    // Each hit of each exhibit is turned into segments through the same reader and map.
    for (const CExhibit& exhibit : list.GetExhibits()) {
        for (const CExhibitHit& hit : exhibit.GetHits()) {
            SegmentsFromHit(hit, exhibit.GetId(), reader, map);
        }
    }
    return 0;
}
