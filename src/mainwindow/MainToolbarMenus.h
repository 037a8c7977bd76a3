#pragma once

class QAction;
class frmMain;

// The run-mode picks from the main toolbar's drop-down lists: a form's tool
// ("Tools:" + name) and the two exports of the sheet. Design-mode picks go
// on to the handlers installed before (code templates, add-ins).
class MainToolbarMenus {
public:
    // Puts the run-mode dispatch in front of the window's drop-down handler.
    static void install(frmMain &window);
    // One pick in run mode; an entry no branch names does nothing.
    static void runModeClick(QAction *button, QAction *entry);

};
