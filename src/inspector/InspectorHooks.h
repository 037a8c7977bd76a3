#pragma once

class frmMain;

// Ties the property inspector to the main window's events: a change of the
// design sheet's selection, a click on a project-explorer node, and a move of
// the grid when the grip above it is released.
namespace InspectorHooks {
void install(frmMain &window);
// RefreshProperties for a window event: nothing may escape into the event loop.
void refreshProperties();
} // namespace InspectorHooks
