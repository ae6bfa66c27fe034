/*
 * Turns a drop in the exhibit tree into a change of the exhibit order, in two steps. DecideDrop
 * classifies the drop from the dragged and target records, and returns the move and a line for the
 * log as a plain value. ApplyDrop carries that move out on the CExhibitList and reports whether
 * the order changed. Keeping the decision apart from the change means the drop rules can be
 * checked without a list being moved.
 */
#include "workspace/ui/ExhibitDrop.h"

#include "exhibits/CExhibit.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/CTreeItem.h"
#include "exhibits/ExhibitText.h"

using exhibit_text::Format;

namespace {

bool IsTranscriptNode(const CTreeItem& item)
{
    return item.GetType() == tiTranscript || item.GetType() == tiTranscriptWithVideo;
}

// The name a drop's log line gives an item: an exhibit's primary name, an alternate name's own text.
std::string NameOf(const CTreeItem& item, CExhibitList& exhibits)
{
    // Looked up for every kind, so that Describe gets the exhibit, or null, for items that are
    // neither exhibits nor alternate names.
    const CExhibit* exhibit = exhibits.FindById(item.GetExhibit());
    if (item.GetType() == tiExhibit && exhibit) {
        return exhibit->GetPrimaryName();
    }
    if (item.GetType() == tiAlternateName) {
        return item.GetData();
    }
    return item.Describe(exhibit);
}

}  // namespace

SDropDecision DecideDrop(const CTreeItem& dragged, const CTreeItem* target, bool targetIsItem,
                         bool targetIsDragged, CExhibitList& exhibits)
{
    SDropDecision decision;
    decision.iMoved = dragged.GetExhibit();
    // The transcript node belongs to no exhibit: it moves nothing wherever it lands.
    const bool movesExhibit = exhibits.FindById(decision.iMoved) != nullptr;
    // The checks run in this order, so a drop on the dragged item itself moves nothing, even when
    // targetIsItem is false.
    if (targetIsDragged) {
        decision.szLogLine = "User let go of dragged item on itself";
    } else if (!targetIsItem) {
        decision.szLogLine = "User dropped on empty space";
        decision.eMove = movesExhibit ? EDropMove::ToBottom : EDropMove::None;
    } else if (target == nullptr) {
        // An item under the cursor with no record is only logged; nothing moves.
        decision.szLogLine = "Error - can't find tree item that is being dropped on";
    } else if (IsTranscriptNode(*target)) {
        // No log line is written for a drop on the transcript node.
        decision.eMove = movesExhibit ? EDropMove::ToTop : EDropMove::None;
    } else if ((dragged.GetType() == tiExhibit && target->GetType() == tiExhibit) ||
               (dragged.GetType() == tiAlternateName && target->GetType() == tiAlternateName)) {
        decision.szLogLine = Format("Moving '%s' above '%s'", NameOf(dragged, exhibits).c_str(),
                                    NameOf(*target, exhibits).c_str());
        // Alternate names dropped on alternate names get the "Moving" line but keep eMove at None,
        // so only exhibits change the order.
        if (dragged.GetType() == tiExhibit) {
            decision.iTarget = target->GetExhibit();
            // If exhibit A is listed before B and is dropped on B, A goes After B, filling B's old
            // slot as B shifts up; if A is listed after B, it goes Before B.
            decision.eMove =
                exhibits.IsBefore(decision.iMoved, decision.iTarget) ? EDropMove::After : EDropMove::Before;
        }
    } else {
        decision.szLogLine = Format("Dropping '%s' on '%s' does nothing", NameOf(dragged, exhibits).c_str(),
                                    NameOf(*target, exhibits).c_str());
    }
    return decision;
}

bool ApplyDrop(const SDropDecision& decision, CExhibitList& exhibits)
{
    switch (decision.eMove) {
        case EDropMove::ToTop:
            exhibits.MoveToTop(decision.iMoved);
            return true;
        case EDropMove::ToBottom:
            exhibits.MoveToBottom(decision.iMoved);
            return true;
        case EDropMove::After:
            exhibits.MoveExhibitAfter(decision.iMoved, decision.iTarget);
            return true;
        case EDropMove::Before:
            exhibits.MoveExhibitBefore(decision.iMoved, decision.iTarget);
            return true;
        // None is the only case that leaves the order unchanged.
        case EDropMove::None:
            break;
    }
    return false;
}
