#pragma once

#include <QString>

// Opens a help document in the desktop's viewer. The path reaches the desktop
// as one file URL, never as a command line. Design mode and run mode share it.
namespace HelpDocument {

// A missing file shows "File '<path>' not found." with `missingIcon` (a VB
// message-box icon bit); a desktop that refuses it shows a critical message
// naming the file. Returns true when the document was handed to the desktop.
bool open(const QString &path, int missingIcon);

} // namespace HelpDocument
