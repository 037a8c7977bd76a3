#pragma once

namespace Globals {
// Releases every service object created on first use (the application
// object, the project model, the views and the main window), so that the
// next use starts afresh. Called before the program ends and between tests.
void releaseAll();
// The windows' part of releaseAll, installed by the program's wiring: the
// model knows the windows only through the interfaces they implement.
void installWindowRelease(void (*release)());
} // namespace Globals
