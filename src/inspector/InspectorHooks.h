#pragma once

class QSplitter;
class frmMain;

// Ties the property inspector to the events of the main window that call it:
// the design sheet's selection, a click on a project-explorer node and the
// splitter above the grid. The designer's and the explorer's own handlers
// take these calls over as they come; until then the user still sees and
// edits the selection's properties.
namespace InspectorHooks {
void install(frmMain &window, QSplitter *explorerSplitter);
// RefreshProperties for a window event: nothing may escape into the event loop.
void refreshProperties();
} // namespace InspectorHooks
