#pragma once

// Program-wide states shared by the views and the run sheet's handlers.
namespace Globals {
// AllowAutoNavigating of the form shown last: the navigation commands move
// the active cell only while it is true.
extern bool AutoNavigate;
// Set by the run sheet's find-hit handler when the user stops a search;
// View.FindDlg reads and clears it.
extern bool SearchStopped;
// Set by the run sheet's validation-failed handler; View.EndEdit and
// View.CancelEdit clear it before and read it after ending an edit.
extern bool blnValidFailed;
} // namespace Globals
