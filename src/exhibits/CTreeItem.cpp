/*
 * Builds the record for each exhibit tree node, giving it an id from a process-wide atomic
 * counter, and names the node for log lines according to its type.
 */
#include "exhibits/CTreeItem.h"

#include "exhibits/CExhibit.h"
#include "exhibits/ExhibitText.h"

#include <atomic>

using exhibit_text::FixedText;
using exhibit_text::Format;

namespace {
// fetch_add returns the value before the increment, so the first item gets 1 and items made on
// different threads never share an id.
std::atomic<std::int32_t> g_nextTreeItemId{1};
}

CTreeItem::CTreeItem(std::int32_t type, std::int32_t exhibit)
    : m_iId(g_nextTreeItemId.fetch_add(1)), m_iType(type), m_iExhibit(exhibit)
{
}

// Items built from a hit always have type tiHit.
CTreeItem::CTreeItem(std::int32_t exhibit, const CExhibitHit& hit)
    : m_iId(g_nextTreeItemId.fetch_add(1)), m_iType(tiHit), m_iExhibit(exhibit), m_hit(hit)
{
}

std::string CTreeItem::Describe(const CExhibit* exhibit) const
{
    // With no exhibit, the owner reads "(no exhibit)" and a primary name prints as empty.
    std::string owner = exhibit ? Format("Exhibit '%s'", exhibit->GetFileName().c_str()) : "(no exhibit)";
    switch (m_iType) {
        case tiTranscript:
            return "Transcript";
        case tiTranscriptWithVideo:
            return "Transcript (with video)";
        case tiExhibit:
            return owner;
        case tiPrimaryName:
            return Format("Primary name '%s' of %s", exhibit ? exhibit->GetPrimaryName().c_str() : "",
                          owner.c_str());
        case tiAlternatesFolder:
            return Format("Alternates Folder for %s", owner.c_str());
        case tiAlternateName:
            return Format("Alternate name '%s' of %s", m_szData.c_str(), owner.c_str());
        case tiHit:
            return Format("Hit [%s:%s] for %s", FixedText(m_hit.pageName).c_str(),
                          FixedText(m_hit.lineName).c_str(), owner.c_str());
        // Covers type values outside ETreeItemType, such as one set later through SetType.
        default:
            return Format("??? of %s", owner.c_str());
    }
}
