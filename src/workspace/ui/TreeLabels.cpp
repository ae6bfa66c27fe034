#include "workspace/ui/TreeLabels.h"

#include "exhibits/CExhibit.h"
#include "exhibits/ExhibitText.h"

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
    return Format(underExhibit ? "[%s:%s]   %s" : "[%s:%s] %s", FixedText(hit.pageName).c_str(),
                  FixedText(hit.lineName).c_str(), lineText.c_str());
}

}  // namespace tree_labels
