/*
 * Builds the exhibit tree's context menus and matches key presses from the same two tables. Item
 * gives a command its text, with mnemonic, and its shortcut; CommandsOf lists an item type's
 * commands in menu order. MakeMenu stores each command in its action's data, where CommandOf reads
 * it back. ShortcutCommand normalises a key and looks for it among the same type's commands, so a
 * key works only where that type's menu offers it.
 */
#include "workspace/ui/ExhibitMenus.h"

#include "exhibits/CTreeItem.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <vector>

namespace exhibit_menus {

namespace {

struct SMenuItem {
    ECommand eCommand;
    const char* szText;
    QKeySequence shortcut;  // shown beside the text: the key that does the same outside the menu
};

SMenuItem Item(ECommand command)
{
    switch (command) {
        case kProperties:
            return {command, "&Properties", QKeySequence(Qt::ALT | Qt::Key_Return)};
        case kAddExhibits:
            return {command, "&Add Exhibits", QKeySequence(Qt::CTRL | Qt::Key_D)};
        case kEditExhibit:
            return {command, "&Edit Exhibit", QKeySequence(Qt::Key_F2)};
        case kMoveUp:
            return {command, "Move &Up", QKeySequence(Qt::CTRL | Qt::Key_Up)};
        case kMoveDown:
            return {command, "Move &Down", QKeySequence(Qt::CTRL | Qt::Key_Down)};
        case kRemove:
            return {command, "&Remove", QKeySequence(Qt::Key_Delete)};
        case kView:
            return {command, "&View", QKeySequence(Qt::Key_F3)};
        case kExpand:
            return {command, "E&xpand", QKeySequence(Qt::Key_Plus)};
        case kCollapse:
            return {command, "&Collapse", QKeySequence(Qt::Key_Minus)};
        case kNone:
            break;
    }
    // kNone, or a value outside the enumeration, gives an item with no text and no shortcut.
    return {kNone, "", {}};
}

std::vector<ECommand> CommandsOf(int itemType)
{
    switch (itemType) {
        case tiTranscript:
        case tiTranscriptWithVideo:
            return {kProperties, kAddExhibits};
        case tiExhibit:
            return {kEditExhibit, kMoveUp, kMoveDown, kRemove, kView, kAddExhibits, kExpand};
        case tiAlternatesFolder:
        case tiAlternateName:
        case tiHit:
            return {kEditExhibit, kCollapse, kExpand};
        default:
            // Other item types have no menu and no shortcuts.
            return {};
    }
}

}  // namespace

std::unique_ptr<QMenu> MakeMenu(int itemType, bool enabled, QWidget* parent)
{
    std::vector<ECommand> commands = CommandsOf(itemType);
    if (commands.empty()) {
        // An item type with no commands gets null, not an empty menu.
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName("treeMenu");
    for (ECommand command : commands) {
        SMenuItem item = Item(command);
        QAction* action = menu->addAction(item.szText);
        action->setData(static_cast<int>(command));
        action->setEnabled(enabled);
        if (!item.shortcut.isEmpty()) {
            action->setShortcut(item.shortcut);
            // WidgetShortcut limits the key to the menu while it has focus; outside the menu,
            // ShortcutCommand matches the same key.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
    }
    return menu;
}

ECommand CommandOf(const QAction* action)
{
    // A null action, as when the menu closes with no choice, gives kNone.
    return action ? static_cast<ECommand>(action->data().toInt()) : kNone;
}

ECommand ShortcutCommand(int itemType, int key, Qt::KeyboardModifiers modifiers)
{
    // Enter of the keypad and the keypad's plus and minus do what their twins do.
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_Enter) {
        key = Qt::Key_Return;
    }
    // Some layouts report Shift with '=' as Key_Equal; it is treated as plus.
    if (key == Qt::Key_Equal && modifiers == Qt::ShiftModifier) {
        key = Qt::Key_Plus;  // "+" above "=" on many keyboards
    }
    if (key == Qt::Key_Plus || key == Qt::Key_Minus) {
        // Shift is dropped, so Shift+'=' becomes the bare Key_Plus and matches Expand on an
        // exhibit.
        modifiers &= ~Qt::ShiftModifier;
    }
    const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
    for (ECommand command : CommandsOf(itemType)) {
        // Commands without a shortcut never match.
        if (!Item(command).shortcut.isEmpty() && Item(command).shortcut == pressed) {
            return command;
        }
    }
    return kNone;
}

}  // namespace exhibit_menus
