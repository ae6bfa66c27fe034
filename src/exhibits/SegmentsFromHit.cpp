#include "exhibits/SegmentsFromHit.h"

#include "exhibits/CTranscriptLineToSegmentMap.h"
#include "exhibits/ExhibitText.h"
#include "exhibits/ISegmentPane.h"

using exhibit_text::IsSpace;

namespace {

constexpr std::size_t kLineTextLimit = 1023;

bool ReadImporterLine(ISegmentPane& pane, int importerLine, std::string& text)
{
    int paneLine = pane.MapLine(importerLine);
    if (paneLine < 0 || !pane.GetPaneLineText(paneLine, text)) {
        return false;
    }
    if (text.size() > kLineTextLimit) {
        text.resize(kLineTextLimit);
    }
    return true;
}

std::size_t SkipSpace(const std::string& text, std::size_t column)
{
    while (column < text.size() && IsSpace(text[column])) {
        ++column;
    }
    return column;
}

}  // namespace

std::size_t StepOverNonSpace(const std::string& text, std::size_t from, int& count)
{
    std::size_t column = from;
    while (count > 0) {
        column = SkipSpace(text, column);
        if (column >= text.size()) {
            break;
        }
        ++column;
        --count;
    }
    return column;
}

void SegmentsFromHit(const CExhibitHit& hit, std::int32_t exhibit, ISegmentPane& pane,
                     CTranscriptLineToSegmentMap& map)
{
    std::string text;
    int importerLine = hit.line;
    if (!ReadImporterLine(pane, importerLine, text)) {
        return;
    }
    int before = hit.off;
    std::size_t start = SkipSpace(text, StepOverNonSpace(text, 0, before));
    int remaining = hit.len;
    // A line end stands for the space between two words, so a wrapped mention carries its remaining
    // characters to the start of the next line.
    while (remaining > 0) {
        std::size_t end = StepOverNonSpace(text, start, remaining);
        while (end > start && IsSpace(text[end - 1])) {
            --end;
        }
        if (end == start) {
            return;  // the line holds nothing of the mention: the pane's text does not match the hit
        }
        map.AddSegment(importerLine, static_cast<std::int32_t>(start), static_cast<std::int32_t>(end),
                       exhibit);
        pane.RedrawPaneLine(pane.MapLine(importerLine));
        if (remaining > 0 && !ReadImporterLine(pane, ++importerLine, text)) {
            return;
        }
        start = 0;
    }
}
