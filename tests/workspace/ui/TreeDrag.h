#pragma once

#include "workspace/ui/CExhibitTree.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace kaptest {

// A drag inside the tree let go over the target (null: below the last item), as the tree receives it from
// the desktop's drag and drop.
inline void DragOnto(CExhibitTree& tree, QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    QMimeData data;
    data.setData(CExhibitTree::kDragFormat, QByteArray::number(tree.RecordOf(dragged)->GetId()));
    QPoint at = target ? tree.visualItemRect(target).center() : QPoint(10, tree.viewport()->height() - 5);
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
    EXPECT_EQ(tree.DropTarget(), target);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &drop);
    EXPECT_EQ(tree.DropTarget(), nullptr);
}

}  // namespace kaptest
