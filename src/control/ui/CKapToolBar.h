#pragma once

#include <QToolBar>

#include <map>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

// The control's commands: the toolbar's buttons and the items of its two drop-down menus.
enum EKapCommand : int {
    ID_ADD_TRANSCRIPT = 101,
    ID_EDIT_KAP = 102,
    ID_ADD_EXHIBITS = 103,
    ID_SORT_EXHIBITS = 104,
    ID_EDIT_EXHIBIT = 105,
    ID_REMOVE_EXHIBIT = 106,
    ID_VIEW_EXHIBIT = 107,
    ID_HELP_MENU = 109,
    ID_OPTIONS_MENU = 203,
    ID_NEW_KAP = 216,
    ID_IMPORT_OPTIONS = 218,
    ID_ABOUT = 222,
    ID_HELP_CONTENTS = 223,
};

// One command: its text and keyboard shortcut (empty when it has none of its own).
struct SKapCommandInfo {
    int iCommand;
    const char* szText;
    const char* szShortcut;
};

// The control's flat toolbar: ten buttons of 70 x 38 pixels with 30 x 19 images in two groups, then the
// "Options" and "Help" drop-down menus. Every command also has a keyboard shortcut, which works anywhere
// in the window that holds the toolbar; the drop-down buttons open their menus with Alt+O and Alt+H.
class CKapToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 70;
    static constexpr int kButtonHeight = 38;
    static constexpr int kHeight = 50;

    // shortcutOwner: the widget whose window the shortcuts of the menu items work in.
    CKapToolBar(QWidget* parent, QWidget* shortcutOwner);

    // The twelve toolbar items in order (0 for a separator), and every command with its shortcut.
    static const std::vector<int>& Layout();
    static const std::vector<SKapCommandInfo>& Commands();
    static const SKapCommandInfo* Info(int command);

    QAction* Action(int command) const;
    QToolButton* Button(int command) const;
    QMenu* Menu(int command) const;
    void SetCommandEnabled(int command, bool enabled);
    bool IsCommandEnabled(int command) const;

    // Puts the normal and disabled images on the buttons, in button order; false when there are none.
    bool SetImages(const QList<QPixmap>& normal, const QList<QPixmap>& disabled);

signals:
    void CommandTriggered(int command);
    void DropDownOpening(int command);

private:
    QAction* MakeAction(int command, QObject* parent);
    void AddButton(int command);
    void AddDropDown(int command, const std::vector<int>& items, QWidget* shortcutOwner);

    std::map<int, QAction*> m_actions;
    std::map<int, QToolButton*> m_buttons;
    std::map<int, QMenu*> m_menus;
};
