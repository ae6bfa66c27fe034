#pragma once

#include <string>

class CExhibit;
struct CExhibitHit;

// The texts of the exhibit tree's items, in the program's 8-bit text (Windows-1252).
namespace tree_labels {

// The primary name; the alias in square brackets after three spaces when there is one; then three spaces
// and "[1 match]" or "[<n> matches]" (0 included).
std::string ExhibitLabel(const CExhibit& exhibit);

// "Alternate Names [<n> match]" for one hit, "... matches]" for any other number.
std::string AlternatesFolderLabel(int hits);

// A hit as "[page:line]" and the text of its line: three spaces apart directly under the exhibit, one under
// an alternate name.
std::string HitLabel(const CExhibitHit& hit, const std::string& lineText, bool underExhibit);

}  // namespace tree_labels
