#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <utility>
#include <vector>

// The cells of a sheet that can hold a field's marker ("[name]"): those whose
// shown text has an opening bracket. Answers which of them contain a given
// marker, ignoring case, in the order a sheet search visits them (row by row),
// without reading every cell for every marker.
class MarkerCells {
public:
    using Cell = std::pair<int, int>;

    // Records (or replaces) a cell's shown text.
    void set(int row, int col, const QString &text);
    // The cells within rows 1..lastRow and columns 1..lastCol whose text
    // contains `marker`, ignoring case.
    std::vector<Cell> containing(const QString &marker, int lastRow, int lastCol) const;

private:
    std::map<Cell, QString> m_texts;
    // Every "[…]" piece of a text (from a "[" to the next "]"), case-folded,
    // with the cells it occurs in. A marker whose name has no bracket of its
    // own occurs exactly where its whole text is such a piece.
    QHash<QString, std::vector<Cell>> m_pieces;
};
