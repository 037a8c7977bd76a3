/*
 * Maps a pointer position over an editor pane to a text cell and moves the caret, the highlight or
 * dropped text there. Both follow and drop take their cell from at and stop when it is not valid;
 * each later step is guarded by itself, so one failure does not hold up the next.
 */
#include "DropCell.h"

#include "core/modCommonFunctions.h"

#include "codeedit/CodeEditControl.h"

#include <cmath>

using modCommonFunctions::skipOnError;

DropCell DropCell::at(const codeedit::CodeEditControl &control, double x, double y)
{
    // Each coordinate to the nearest whole number (a half to the even one),
    // then divided with the remainder dropped.
    const long c = std::lrint(x) / 120 + 1;
    const long r = std::lrint(y) / 240 + 1;
    DropCell cell;
    if (c < 1 || r < 1)
        return cell;
    cell.valid = true;
    // For y = 500, r is 500 / 240 + 1 = 3, so the line is 2 past the top index.
    cell.line = int(r) - 1 + control.GetTopIndex(control.CurrentView());
    cell.col = int(c) - 1;
    return cell;
}

void DropCell::follow(codeedit::CodeEditControl &control, double x, double y)
{
    DropCell cell;
    skipOnError([&] { cell = at(control, x, y); });
    if (!cell.valid)
        return;
    skipOnError([&] { control.SetCaretPos(cell.line, cell.col); });
    skipOnError([&] { control.setHighlightedLine(cell.line); });
    skipOnError([&] {
        control.setOvertypeCaret(true);
        control.setOvertypeCaret(false);
    });
    skipOnError([&] { control.SetFocus(); });
}

void DropCell::drop(codeedit::CodeEditControl &control, double x, double y, const std::function<QString()> &text)
{
    DropCell cell;
    skipOnError([&] { cell = at(control, x, y); });
    if (!cell.valid)
        return;
    skipOnError([&] { control.SetCaretPos(cell.line, cell.col); });
    QString inserted;
    // A text() that throws leaves inserted empty, and ReplaceText still runs.
    skipOnError([&] { inserted = text(); });
    skipOnError([&] {
        codeedit::CodeSensePosition position;
        position.LineNo = cell.line;
        position.ColNo = cell.col;
        control.ReplaceText(inserted, position);
    });
    skipOnError([&] { control.setHighlightedLine(-1); });
}
