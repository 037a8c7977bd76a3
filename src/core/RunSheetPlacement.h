#pragma once

class QWidget;

// Where the run-mode popup windows (calendar, pick list) stand: under the
// sheet object the user clicked last on the run sheet, their right edges
// lined up, or centred over the run sheet.
namespace RunSheetPlacement {
// False, and the window stays where it stood, when no object was clicked yet.
bool besideClickedObject(QWidget &window);
void centred(QWidget &window);
} // namespace RunSheetPlacement
