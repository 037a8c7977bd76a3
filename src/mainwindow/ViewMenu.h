#pragma once

class frmMain;

// The design-mode View menu: the views (Start, Project, Object, Code, Data
// View, Quick Help), the left pane's three trees, of which at most one is
// shown, and the two tool bands and the status bar. Each view applies its
// row of the menu's states when it is activated (setFor). The View items'
// key names are part of their captions; the keys themselves are the key
// preview's.
class ViewMenu {
public:
    enum class Current { DesignView, CodeEditor, DataView, QuickHelp };

    // Makes the items in the window's View menu and installs their handlers.
    static void build(frmMain &window);
    // The row of states the current view gives the menu.
    static void setFor(frmMain &window, Current view);

    static void Start();
    static void Project();
    static void Object();
    static void DataView();
    static void QuickHelp(frmMain &window);
    // The two trees the explorer panes handle; these run their handlers.
    static void ProjectExplorer(frmMain &window);
    static void DatabaseBrowser(frmMain &window);
    static void MenuDesigner(frmMain &window);
    static void StandardToolbar(frmMain &window);
    static void FormatToolbar(frmMain &window);
    static void StatusBar(frmMain &window);

private:
    // Lays the panes out with the stored splitter places.
    static void layOutAgain(frmMain &window);
};
