#pragma once

class frmMain;
class QMenu;

// Format > Object: a button, check box, list box or chart placed over the
// design sheet's selection, named with the first free default name of its
// kind, check and list boxes linked to the active cell; then an undo
// snapshot, the explorer rebuilt with the new object's node selected and the
// inspector refreshed. The format toolbar's insert buttons call the same items.
namespace ObjectCommands {
// The sheet's own object kinds.
constexpr int Chart = 5;
constexpr int Button = 7;
constexpr int CheckBox = 9;
constexpr int ListBox = 10;

// Adds the four items under the menu given (the Format menu's Object submenu).
void build(frmMain &window, QMenu *objectMenu);
// Inserts one object of that kind; a failed creation stops the insert.
void Insert(frmMain &window, int kind);
} // namespace ObjectCommands
