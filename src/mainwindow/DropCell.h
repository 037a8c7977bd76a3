#pragma once

#include <QString>

#include <functional>

namespace codeedit {
class CodeEditControl;
}

// Where a node dropped on an editor pane lands: the pointer (twips from the
// pane's upper-left corner) in cells of 120 twips per column and 240 per
// line, from the first visible line.
struct DropCell {
    bool valid = false;
    int line = 0;
    int col = 0;

    static DropCell at(const codeedit::CodeEditControl &control, double x, double y);
    // Dragging over the pane: the caret and the highlighted line follow the
    // pointer's cell and the pane takes the focus. Errors skip a step.
    static void follow(codeedit::CodeEditControl &control, double x, double y);
    // Dropping: the caret goes to the cell, the text is put in there and the
    // highlight goes. Nothing on a cell outside the pane; errors skip a step.
    static void drop(codeedit::CodeEditControl &control, double x, double y, const std::function<QString()> &text);
};
