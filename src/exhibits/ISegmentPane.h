#pragma once

#include <string>

// What the segment code needs of the transcript pane: its line mapping, its line texts and a redraw.
class ISegmentPane {
public:
    // The pane line of an importer line ordinal; negative when the ordinal has no pane line.
    virtual int MapLine(int importerLine) = 0;
    // The text of a pane line; false when there is no such line.
    virtual bool GetPaneLineText(int paneLine, std::string& text) = 0;
    virtual void RedrawPaneLine(int paneLine) = 0;

protected:
    ~ISegmentPane() = default;
};
