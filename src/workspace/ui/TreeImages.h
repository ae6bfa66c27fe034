#pragma once

#include <QIcon>

// The pictures of the exhibit tree's items, drawn for this program: 18 x 12 pixels, each with its look when
// the item is selected. One per item kind of CTreeItem (the transcript, the transcript with synchronised
// video, an exhibit, the alternate-names folder and an alternate name, a hit).
namespace tree_images {

constexpr int kWidth = 18;
constexpr int kHeight = 12;

QIcon IconFor(int itemType);

}  // namespace tree_images
