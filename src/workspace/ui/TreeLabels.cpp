/*
 * Builds the display text of an exhibit-tree item from an exhibit's names and hit count, from a
 * hit count alone, or from a hit's page, line and line text; each function returns a new string.
 */
#include "workspace/ui/TreeLabels.h"

#include "exhibits/CExhibit.h"
#include "exhibits/ExhibitText.h"

#include <algorithm>

using exhibit_text::FixedText;
using exhibit_text::Format;

namespace tree_labels {

std::string ExhibitLabel(const CExhibit& exhibit)
{
    std::string label = exhibit.GetPrimaryName();
    if (!exhibit.GetAlias().empty()) {
        label += "   [" + exhibit.GetAlias() + "]";
    }
    int hits = exhibit.GetHitCount();
    return label + (hits == 1 ? std::string("   [1 match]") : Format("   [%d matches]", hits));
}

std::string AlternatesFolderLabel(int hits)
{
    return Format("Alternate Names [%d match%s]", hits, hits == 1 ? "" : "es");
}

std::string HitLabel(const CExhibitHit& hit, const std::string& lineText, bool underExhibit)
{
    // The line's indent is left out, so that the texts of the hits start in one column.
    const std::size_t start = std::min(lineText.find_first_not_of(" \t"), lineText.size());
    return Format(underExhibit ? "[%s:%s]   %s" : "[%s:%s] %s", FixedText(hit.pageName).c_str(),
                  FixedText(hit.lineName).c_str(), lineText.c_str() + start);
}

}  // namespace tree_labels
