#pragma once

// The program's script-visible classes, listed once: registered into the
// program's type library, where the code editor finds their members by the
// names scripts and the type resolution use (clsApp, Field, View, Project …).
namespace ProgramClasses {
// Idempotent; called by the wiring at start-up.
void registerAll();
} // namespace ProgramClasses
