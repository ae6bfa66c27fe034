#pragma once

#include "workspace/PageWarnings.h"

#include <string>
#include <vector>

class ITranscriptReader;

// Where a transcript line stands, as a court cites it: by page and line.
struct SCitation {
    std::string szPage;    // the printed page number; empty when the page has none
    std::string szLine;    // the printed line number; empty when the line has none
    int iPageOrdinal = 0;  // the page's place in the transcript, from 1
    int iPosition = 0;     // the line's place on its page, from 1
    std::string szText;    // the line's text (Windows-1252)

    // "12:5"; a line without a printed number by its place on the page in words ("12, 5th line"), a page
    // without one by its place in the transcript ("3rd page").
    std::string Label() const;
};

// Every body line of an imported transcript with its citation, in the order a reader gives them (the
// importer line ordinals that exhibit hits use), and the importer's absolute line numbers mapped onto them.
class CTranscriptCitations {
public:
    CTranscriptCitations(ITranscriptReader& reader, int blankLineMode);

    // The line with this importer ordinal, or null.
    const SCitation* AtOrdinal(int ordinal) const;
    // The line with this absolute number, or the first body line after it (a person's line that the
    // reading mode skips); null when there is none.
    const SCitation* AtAbsolute(int absoluteLine) const;

    const std::vector<SCitation>& Lines() const { return m_lines; }

private:
    std::vector<SCitation> m_lines;
    std::vector<int> m_absolute;  // the absolute number of each line, ascending
};
