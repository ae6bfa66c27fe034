#pragma once

#include <Qt>

#include <memory>

class QAction;
class QMenu;
class QWidget;

// The context menus of the exhibit tree, one per kind of item.
namespace exhibit_menus {

enum ECommand {
    kNone,
    kProperties,  // the transcript's properties
    kAddExhibits,
    kEditExhibit,
    kMoveUp,
    kMoveDown,
    kRemove,
    kView,
    kExpand,
    kCollapse,
};

// The menu of an item kind (CTreeItem), its actions carrying their commands (QAction::data); null for a
// kind without one. Disabled, every item is grey.
std::unique_ptr<QMenu> MakeMenu(int itemType, bool enabled, QWidget* parent);

// The command of the action the user chose in the menu (kNone for none).
ECommand CommandOf(const QAction* action);

// The command whose shortcut the key is, when the menu of the item kind offers it (the keys the menu shows
// beside its items work on the selected item without the menu); kNone otherwise.
ECommand ShortcutCommand(int itemType, int key, Qt::KeyboardModifiers modifiers);

}  // namespace exhibit_menus
