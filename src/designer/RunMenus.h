#pragma once

class frmMain;

// The run-mode menus (File, View, Document) with the entries the views set
// by name, their localised captions and shortcuts, and the run sheet's
// handlers the views rely on. Made once on the main window; every entry is
// disabled while run mode is off, so no run key meets a design key.
namespace RunMenus {
// Idempotent: makes what is missing and connects the toolbar's "Doc…"
// buttons that exist to the commands.
void install(frmMain &window);
// Run mode on or off: the run menus shown and their entries enabled, or
// hidden and disabled; the design menus the other way round (the one switch
// of the menu bar between the modes).
void setRunMode(frmMain &window, bool on);
// Whether the run menus hold the bar: a start that failed half way leaves
// them there although no run is active.
bool holdBar(frmMain &window);
} // namespace RunMenus
