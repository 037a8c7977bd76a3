#pragma once

class frmMain;

// Ties the property inspector to the events of the main window that call it:
// the design sheet's selection, a click on a project-explorer node and the
// grip above the grid (the grid is re-placed when it moves). The designer's and the explorer's own handlers
// take these calls over as they come; until then the user still sees and
// edits the selection's properties.
namespace InspectorHooks {
void install(frmMain &window);
// RefreshProperties for a window event: nothing may escape into the event loop.
void refreshProperties();
} // namespace InspectorHooks
