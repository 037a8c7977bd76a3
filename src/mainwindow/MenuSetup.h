#pragma once

#include <QString>

class frmMain;
class QMenu;

// The main window's menu bar: every top-level menu of both modes, made
// first and in one fixed order, so that whoever adds items later finds its
// menu by name and the bar never depends on who built first. The run-mode
// menus start hidden, and so do the menu designer's menu and Add-Ins (the
// design view shows it once it is activated).
namespace MenuSetup {
// Makes the top-level menus that are missing; idempotent.
void build(frmMain &window);
// A top-level menu by name ("mnpView", "mndDocument"); nullptr when absent.
QMenu *menu(const frmMain &window, const QString &name);
// Switches the bar to one mode: the other mode's top-level menus leave the
// bar and their shortcuts are parked until that mode comes back.
void setMode(frmMain &window, bool runMode);
} // namespace MenuSetup
