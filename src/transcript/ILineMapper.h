#pragma once

// Maps an importer line ordinal (body lines only, from 0) to a line of the transcript pane's text store,
// which also holds header and footer lines. The exhibit window offers it, forwarding to the pane.
class ILineMapper {
public:
    virtual int MapLine(int importerLine) = 0;

protected:
    ~ILineMapper() = default;
};
