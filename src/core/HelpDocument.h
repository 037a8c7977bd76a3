#pragma once

#include <QString>

// Opens a help document in the desktop's viewer. The path reaches the desktop's
// opener whole, never through a shell. Design mode and run mode share it.
namespace HelpDocument {

// A missing file shows "File '<path>' not found." with `missingIcon` (a VB
// message-box icon bit); a desktop that refuses it shows a critical message
// naming the file, at once or when the desktop's opener has failed (after
// this returned). Returns true when the document was handed to the desktop.
bool open(const QString &path, int missingIcon);

} // namespace HelpDocument
