#pragma once

class frmMain;

// The main window's print commands: the design File menu's "Print" and
// "Print Preview..." items and the handlers that they, the run-mode File
// menu and the toolbar's Print and PrintPreview buttons call.
namespace PrintMenus {
void install(frmMain &window);
}
