#pragma once

#include "sheet/CellValue.h"

#include <QHash>
#include <QVariant>

namespace sheet {
class F1Book;
}

// What a field's refresh put into each cell of a view: the database's value
// and the cell it made of it. A cell shows a value through its format and the
// sheet's digits, so its text read back can differ from what the database
// holds (a fee of 1.125 shown as 1.13, a Decimal of 16 digits). An update
// therefore writes back only a cell that changed since, and a value the user
// did not change stays in the database as it was.
class LoadedCells {
public:
    // The cell (row, col) of sheet 1 now shows `stored`, the database's value.
    void note(const sheet::F1Book &sheet, int row, int col, const QVariant &stored);
    // The cell still holds what was noted for it, and the database still
    // holds `stored`: writing it back would change nothing the user asked for.
    bool unchanged(const sheet::F1Book &sheet, int row, int col, const QVariant &stored) const;
    void clear() { m_cells.clear(); }

private:
    struct Loaded {
        QVariant stored;
        sheet::CellValue value;
        QString formula;
    };
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    QHash<quint64, Loaded> m_cells;
};
