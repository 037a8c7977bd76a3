#pragma once

class frmMain;

// The states the form designer gives the main window's menus and toolbars
// when it becomes the current view. Items another part of the window has not
// made are skipped by name.
namespace DesignMenus {
// The design-mode menu items: shown, hidden, enabled, disabled, checked.
void setMenus(frmMain &window);
// The main toolbar's buttons by key: every "Doc…", "Ph…" and "Edit…" button
// hidden and every "Print…" button shown, then the named keys.
void setButtons(frmMain &window);
// The format toolbar and the editing buttons the designer adds.
void showFormatTools(frmMain &window);
} // namespace DesignMenus
