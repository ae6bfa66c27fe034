#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace IMPORTER {

// The names of the exhibits one line mentions, in order, each once:
// - "Exhibit" in any case, after an optional party ("Plaintiff's", "Defendants'", "Joint", "Government"),
//   then an optional "No.", "Number" or "#", then the exhibit's own number or letters: "Exhibit 5",
//   "Plaintiff's Exhibit 5", "Joint Exhibit 12-A", "Exhibit 2.1";
// - lists and ranges after it: "Exhibits 8 and 9", "Exhibits 8, 9, and 10", "Exhibits 7 through 9";
// - the trial forms PX, DX, PTX, DTX, JX, GX (and their demonstratives PDX, DDX) with a number, joined by a
//   space or a hyphen or nothing: "PX 103", "DTX-957", named "PX 103", "DTX 957";
// - a keyword that ends the line takes its number from the start of the next line, and one that starts the
//   line its party from the end of the line before.
// A word that is no exhibit number ("the Exhibit that", "EXHIBITS") names nothing.
std::vector<std::string> ExhibitMentions(std::string_view text, std::string_view nextLine = {},
                                         std::string_view previousLine = {});

}  // namespace IMPORTER
