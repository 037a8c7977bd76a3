#pragma once

class QToolBar;
class QTreeWidget;

// The icon palette tbIcons of the menu designer: one button per picture of
// the menu tree's image list; pressing one gives the selected label that
// icon and hides the palette.
class IconPalette {
public:
    // Puts the buttons on the palette: button n gives, and so shows, picture
    // n - 1; the first shows none and changes nothing.
    static void build(QToolBar *palette, QTreeWidget *menuTree);
    // The press of the button at the 1-based index.
    static void ButtonClick(QToolBar *palette, QTreeWidget *menuTree, int index);
};
