#pragma once

class frmMain;

// Ties the property inspector to the main window's events: a move of the grid
// when the grip above it is released (the design sheet's handlers and the
// project explorer's clicks refresh it themselves).
namespace InspectorHooks {
void install(frmMain &window);
// RefreshProperties for a window event: nothing may escape into the event loop.
void refreshProperties();
} // namespace InspectorHooks
