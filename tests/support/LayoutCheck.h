#pragma once

#include <QStringList>

class QWidget;

namespace velmotest {

// What a user would find wrong in the window's own layout, one line each:
// a visible child control (direct children only) reaching outside the
// window, two that overlap, or a label or button whose caption needs more
// room than it has. Empty when all is clear.
QStringList layoutFaults(const QWidget *window);

} // namespace velmotest
