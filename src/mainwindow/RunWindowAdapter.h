#pragma once

class RunWindow;

// The main window as the record views' RunWindow (created on first touch,
// with its run-mode menus and run-sheet handlers); the wiring installs it.
RunWindow &mainRunWindow();
