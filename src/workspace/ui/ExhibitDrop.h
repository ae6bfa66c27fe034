#pragma once

#include <cstdint>
#include <string>

class CExhibitList;
class CTreeItem;

// What dropping a dragged tree item does to the exhibit order.
enum class EDropMove { None, ToTop, ToBottom, After, Before };

struct SDropDecision {
    EDropMove eMove = EDropMove::None;
    std::int32_t iMoved = -1;   // the dragged item's exhibit
    std::int32_t iTarget = -1;  // After, Before: the exhibit dropped on
    std::string szLogLine;      // what the window logs, empty for none
};

// Where a dragged item lands. dragged: the record of the dragged item; target: the record of the item under
// the cursor, null when the cursor is over no item (targetIsItem false) or over an item without a record
// (targetIsItem true). Exhibits dropped on exhibits take the target's place: after it when the dragged one
// came before it, else before it; the transcript node takes an exhibit to the top and empty space to the
// bottom; nothing else moves anything.
SDropDecision DecideDrop(const CTreeItem& dragged, const CTreeItem* target, bool targetIsItem,
                         bool targetIsDragged, CExhibitList& exhibits);

// Carries the decision out on the list; false when the order stays as it was.
bool ApplyDrop(const SDropDecision& decision, CExhibitList& exhibits);
