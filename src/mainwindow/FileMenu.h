#pragma once

class frmMain;

// The design-mode File menu: every item in menu order with its separators
// and shortcuts, and the handlers of the project, form and print-setup items.
// The print, script and query items are made here, in their places, and
// their own builders (PrintMenus, CodePaneMenus, SqlPaneMenus) find them by
// name and connect their commands. Exit is the exit road's, appended last.
class FileMenu {
public:
    // The views whose activation decides which of the items are shown.
    enum class View { DesignSheet, CodeEditor, SqlEditor };

    // Makes the items (the recent-file places included, hidden until filled).
    static void build(frmMain &window);
    // The items the view shows, the others' hidden; recent files keep their
    // own state. Every view calls this when it is activated.
    static void setFor(frmMain &window, View view);

    static void NewProject(frmMain &window);
    static void OpenProject(frmMain &window);
    // Print Setup and Page Setup: the design sheet's dialog while it is
    // shown, else the popup sheet's; an undo snapshot whatever the outcome.
    static void PrintSetup(frmMain &window);
    static void PageSetup(frmMain &window);
};
