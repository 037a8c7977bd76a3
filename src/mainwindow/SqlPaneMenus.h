#pragma once

class frmMain;

// The main window's menu items and toolbar buttons that drive the SQL pane
// (the Database menu, the File menu's query items, Edit > Clear All), and
// the states the pane gives the window's menus and toolbar when it becomes
// the current view or stops being it.
// Items are found by name: those another view owns are set when they exist.
class SqlPaneMenus {
public:
    static void build(frmMain &window);
    static void enterDataView(frmMain &window);
    static void leaveDataView(frmMain &window);
    // Enables the Database menu's items by the connection and the transaction flag.
    static void updateDatabaseMenu(frmMain &window);
};
