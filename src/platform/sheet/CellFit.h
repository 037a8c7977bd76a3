#pragma once

#include "CellValue.h"

#include <QString>

namespace sheet {

// A number (dates and times are numbers) wider than its cell shows as a row
// of "#" across the cell, as spreadsheets show it: a cut text could read as
// another value ("30 Oct 2026" cut to "0 Oct 2026"). Texts run on or are cut
// as before; a shown formula is no value.
class CellFit {
public:
    // Whether the shown text of this value gives way to "#" when it is
    // wider than the room for it.
    static bool needsRoom(const CellValue &value, bool showsFormula)
    {
        return value.type == ValueType::Number && !showsFormula;
    }
    // The text drawn in `room` (what the cell leaves for its text) when the
    // value's text is `textWidth` wide: the text itself when it fits, else
    // as many "#" as fill the room, at least one. Widths in one unit.
    static QString shown(const QString &text, double textWidth, double room, double hashWidth);
};

} // namespace sheet
