#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace IMPORTER {

// The stamp a court's filing system prints at the top of every page of a filed document, such as
// "Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16 Page 2 of 140 PageID #: 31877". Its numbers are
// the filing's, not the reporter's; a reporter's page number printed after it is kept.
struct SFilingStamp {
    std::string szReporterNumber;  // a page number printed after the stamp, or empty
    bool bIdOnNextLine = false;    // the stamp ends with its page-ID label and the ID was wrapped
};

std::optional<SFilingStamp> ParseFilingStamp(std::string_view text);

// A line that holds only the page ID of a stamp whose label ended the line before ("31877", "#: 31877").
bool IsWrappedPageId(std::string_view text);

// The page number of a line that holds nothing else: "12", "- 12 -", "Page 12", "PAGE 12 of 80".
std::optional<int> PageNumberLineValue(std::string_view text);

// A line holding a printed page number, at an entry of the transcript's line list.
struct SNumberLine {
    std::size_t iEntry;
    int iValue;
};

// The longest run of number lines whose values go up by one from each to the next, each at least
// shortestPage entries below the one before: the positions of its members in lines.
std::vector<std::size_t> LongestPageNumberRun(const std::vector<SNumberLine>& lines,
                                              std::size_t shortestPage);

}  // namespace IMPORTER
