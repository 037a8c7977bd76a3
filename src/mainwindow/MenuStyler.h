#pragma once

#include <QObject>

class frmMain;
class QMenu;

// The look of the main window's menus: the background and highlighted-text
// colours from the settings file (section "SYSTEM", "MenuBackgroundColor"
// and "ActiveMenuForeColor", colour numbers red + 256 green + 65536 blue)
// and an icon from the toolbar image list on the items of its table, bound
// by the item's name so that a translated or twin caption never takes
// another's icon. A menu is styled and bound each time it opens, so items
// added later get theirs too; a key name padded into a caption with blanks
// goes to the shortcut column. Styling is best effort: a colour that is no
// number takes its default, a key the image list lacks gives no icon.
class MenuStyler : public QObject {
    Q_OBJECT
public:
    // The window's one styler, made at the first call (SubClassMenuXP).
    static MenuStyler &attach(frmMain &window);

    // The image key bound to a menu item's name; "" for none.
    static QString iconKey(const QString &itemName);
    // "&Start      F5" -> "&Start\tF5"; other captions as they are.
    static QString shortcutColumn(const QString &caption);

    // Reads the colours and has every menu of the bar bound when it opens;
    // called again it reapplies.
    void apply();
    // Binds the icons and captions of one menu and its sub-menus.
    void bind(QMenu *menu);

private:
    explicit MenuStyler(frmMain &window);

    // Styles and binds the menu each time it opens.
    void bindWhenShown(QMenu *menu);

    frmMain &m_window;
    QString m_sheet;
};
