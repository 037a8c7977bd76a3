#pragma once

class QWidget;

// Where the main window stands, kept in the per-user settings ("Velmora",
// section "Settings": MainLeft, MainTop, MainWidth, MainHeight) as twips in
// decimal text. The window's position and size are taken and given apart
// (pos/size, move/resize), so a frame added by the window manager never
// creeps into what is stored.
namespace WindowPlacement {
// Default 1500, 2500, 11300, 6000 twips; a value that is no number takes its
// default.
void restore(QWidget &window);
// False when a value did not read back as written. Where the platform
// places windows itself (Wayland) the stored position is kept.
bool save(const QWidget &window);
} // namespace WindowPlacement
