#pragma once

// Installs the main window as the record views' RunWindow (created on first
// touch, with its run-mode menus and run-sheet handlers).
void installRunWindowAdapter();
