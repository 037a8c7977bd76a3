#pragma once

#include <QList>

class QAction;
class QToolBar;
class frmMain;

// Re-decides separators from the visibility of the items around them, after
// a view has shown and hidden its items one by one.
namespace SeparatorPruning {
// Walks the items in order, every separator shown first: one before the
// first visible item is hidden, and of separators with no visible item
// between them only the first stays. One after the last visible item stays.
void pruneLine(const QList<QAction *> &items, bool (*isSeparator)(const QAction *));
// A toolbar's buttons (separators by their style).
void pruneToolbar(QToolBar *bar);
// The run-mode menus' separators between visible groups, and whether the
// run-mode File and Document menus are on the menu bar at all.
void pruneRunMenus(frmMain &window);
// Both toolbars, the run-mode menus, then the design-mode File menu.
void prune(frmMain &window);
} // namespace SeparatorPruning
