#pragma once

class frmMain;

// Puts the left pane's tree handlers into the main window: the project
// explorer's events, the menu tree's, the menu-tree designer with its menu,
// and the View commands (with F4 and F11) that show each tree.
namespace ExplorerPanes {
void build(frmMain &window);
} // namespace ExplorerPanes
