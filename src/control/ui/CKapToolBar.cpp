/*
 * Builds the toolbar from two static tables: Layout gives the order of buttons and separators,
 * Commands gives each command's text and shortcut, and Info finds a command in the latter. The
 * constructor walks Layout, making a plain button for most entries and a drop-down button with its
 * own menu for Options and Help. Every action made is stored by command id, so Action, Button,
 * Menu and the enable calls find it later, and triggering a button or menu item emits
 * CommandTriggered with its id.
 */
#include "control/ui/CKapToolBar.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

const std::vector<int>& CKapToolBar::Layout()
{
    // Zero marks a separator; SetImages skips these, so the images are matched to the ten commands
    // alone, in this order.
    static const std::vector<int> layout = {ID_ADD_TRANSCRIPT,
                                            ID_ADD_EXHIBITS,
                                            ID_SORT_EXHIBITS,
                                            ID_EDIT_EXHIBIT,
                                            ID_REMOVE_EXHIBIT,
                                            ID_VIEW_EXHIBIT,
                                            0,
                                            ID_NEW_KAP,
                                            ID_EDIT_KAP,
                                            0,
                                            ID_OPTIONS_MENU,
                                            ID_HELP_MENU};
    return layout;
}

const std::vector<SKapCommandInfo>& CKapToolBar::Commands()
{
    // MakeAction and AddDropDown use Info's result unchecked, so every id placed on the toolbar or
    // in a menu needs an entry here; an empty shortcut string means the command has none.
    static const std::vector<SKapCommandInfo> commands = {
        {ID_ADD_TRANSCRIPT, "Add Transcript", "Ctrl+T"},
        {ID_ADD_EXHIBITS, "Add Exhibits", "Ctrl+D"},
        {ID_SORT_EXHIBITS, "Sort Exhibits", "Ctrl+Shift+S"},
        {ID_EDIT_EXHIBIT, "Edit Exhibit", "F2"},
        {ID_REMOVE_EXHIBIT, "Remove Exhibit", "Del"},
        {ID_VIEW_EXHIBIT, "View Exhibit", "F3"},
        {ID_NEW_KAP, "New KAP", "Ctrl+N"},
        {ID_EDIT_KAP, "Edit KAP", "Ctrl+O"},
        {ID_OPTIONS_MENU, "Options", "Alt+O"},
        {ID_HELP_MENU, "Help", "Alt+H"},
        {ID_IMPORT_OPTIONS, "&Import Options", "Ctrl+I"},
        {ID_ABOUT, "&About KAPMaker", ""},
        {ID_HELP_CONTENTS, "Help &Contents", "F1"},
    };
    return commands;
}

const SKapCommandInfo* CKapToolBar::Info(int command)
{
    for (const SKapCommandInfo& info : Commands()) {
        if (info.iCommand == command) {
            return &info;
        }
    }
    return nullptr;
}

CKapToolBar::CKapToolBar(QWidget* parent, QWidget* shortcutOwner) : QToolBar(parent)
{
    setObjectName("toolbar");
    setAccessibleName("Toolbar");
    setMovable(false);
    setFloatable(false);
    setFixedHeight(kHeight);
    setIconSize(QSize(30, 19));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (int command : Layout()) {
        if (command == 0) {
            addSeparator();
        } else if (command == ID_OPTIONS_MENU) {
            AddDropDown(command, {ID_IMPORT_OPTIONS}, shortcutOwner);
        } else if (command == ID_HELP_MENU) {
            AddDropDown(command, {ID_ABOUT, ID_HELP_CONTENTS}, shortcutOwner);
        } else {
            AddButton(command);
        }
    }
}

QAction* CKapToolBar::MakeAction(int command, QObject* parent)
{
    const SKapCommandInfo* info = Info(command);
    auto* action = new QAction(QString::fromUtf8(info->szText), parent);
    action->setObjectName(QString("command%1").arg(command));
    // A tooltip such as "Add Transcript (Ctrl+T)" is set only for commands with a shortcut, with
    // the '&' of a mnemonic removed from the text first.
    if (*info->szShortcut) {
        action->setShortcut(QKeySequence(QString::fromUtf8(info->szShortcut)));
        action->setToolTip(QString("%1 (%2)")
                               .arg(action->text().remove('&'))
                               .arg(action->shortcut().toString(QKeySequence::NativeText)));
    }
    m_actions[command] = action;
    return action;
}

void CKapToolBar::AddButton(int command)
{
    QAction* action = MakeAction(command, this);
    connect(action, &QAction::triggered, this, [this, command] { emit CommandTriggered(command); });
    addAction(action);
    // widgetForAction gives the QToolButton the toolbar made for the action, and the size and
    // accessible name are set on that button.
    auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    button->setAccessibleName(action->text());
    m_buttons[command] = button;
}

void CKapToolBar::AddDropDown(int command, const std::vector<int>& items, QWidget* shortcutOwner)
{
    auto* menu = new QMenu(this);
    menu->setAccessibleName(QString::fromUtf8(Info(command)->szText));
    for (int item : items) {
        QAction* action = MakeAction(item, menu);
        connect(action, &QAction::triggered, this, [this, item] { emit CommandTriggered(item); });
        menu->addAction(action);
        // Adding each item to shortcutOwner as well lets its shortcut work while the menu is
        // closed, anywhere in that owner's window.
        shortcutOwner->addAction(action);
    }
    // DropDownOpening carries the drop-down's own id, not an item's, and is emitted each time the
    // menu is about to show.
    connect(menu, &QMenu::aboutToShow, this, [this, command] { emit DropDownOpening(command); });
    m_menus[command] = menu;

    // The drop-down's own action is made after its items and gets no CommandTriggered connection:
    // triggering it, as Alt+O or Alt+H does, only opens the menu.
    QAction* action = MakeAction(command, this);
    action->setMenu(menu);
    addAction(action);
    auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    button->setAccessibleName(action->text());
    // The shortcut of a drop-down button opens its menu.
    connect(action, &QAction::triggered, button, &QToolButton::showMenu);
    m_buttons[command] = button;
}

QAction* CKapToolBar::Action(int command) const
{
    auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

QToolButton* CKapToolBar::Button(int command) const
{
    auto found = m_buttons.find(command);
    return found == m_buttons.end() ? nullptr : found->second;
}

QMenu* CKapToolBar::Menu(int command) const
{
    auto found = m_menus.find(command);
    return found == m_menus.end() ? nullptr : found->second;
}

void CKapToolBar::SetCommandEnabled(int command, bool enabled)
{
    // Unknown ids are ignored here, and IsCommandEnabled reports them as disabled.
    if (QAction* action = Action(command)) {
        action->setEnabled(enabled);
    }
}

bool CKapToolBar::IsCommandEnabled(int command) const
{
    QAction* action = Action(command);
    return action && action->isEnabled();
}

bool CKapToolBar::SetImages(const QList<QPixmap>& normal, const QList<QPixmap>& disabled)
{
    int index = 0;
    for (int command : Layout()) {
        if (command == 0) {
            continue;
        }
        // Running out of normal images returns false, with the buttons before that point already
        // updated; without a disabled image Qt derives the disabled look from the normal one.
        if (index >= normal.size()) {
            return false;
        }
        QIcon icon(normal[index]);
        if (index < disabled.size()) {
            icon.addPixmap(disabled[index], QIcon::Disabled);
        }
        Action(command)->setIcon(icon);
        ++index;
    }
    return true;
}
