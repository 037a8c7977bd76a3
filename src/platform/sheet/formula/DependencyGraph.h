#pragma once

#include "../CellArea.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <functional>
#include <vector>

namespace sheet::formula {

// A cell of a workbook as one number: sheet, row and column.
using CellKey = quint64;
inline CellKey cellKey(int sheet, int row, int col)
{
    return quint64(uint32_t(sheet)) << 32 | quint64(uint32_t(row)) << 8 | quint64(uint32_t(col - 1));
}
inline int keySheet(CellKey k) { return int(k >> 32); }
inline int keyRow(CellKey k) { return int((k >> 8) & 0xFFFFFF); }
inline int keyCol(CellKey k) { return int(k & 0xFF) + 1; }

// Cells a formula reads: an area of a sheet.
struct SheetArea {
    int sheet = 1;
    CellArea area;
};

// Which formula cells read which cells. Gives the order to evaluate a set of
// changed formulas and everything that depends on them (precedents first)
// and finds the formulas caught in circular references.
class DependencyGraph {
public:
    // Sets (replaces) what the formula in `cell` reads.
    void setPrecedents(CellKey cell, const std::vector<SheetArea> &precedents);
    void remove(CellKey cell);
    void clear();
    bool contains(CellKey cell) const { return m_nodes.contains(cell); }
    qsizetype size() const { return m_nodes.size(); }

    // Formulas that read a cell of `area` on `sheet`, each once.
    void forEachDependent(int sheet, const CellArea &area, const std::function<void(CellKey)> &visit) const;

    // The formulas `roots` and every formula depending on them, directly or
    // not, in an order where each comes after what it reads. Formulas on a
    // circular chain go into `circular` (they are in the order too).
    std::vector<CellKey> order(const std::vector<CellKey> &roots, QSet<CellKey> *circular) const;
    // Every formula of the graph in that order; `readers`, when given, gets
    // the formulas reading each formula directly (none: no entry).
    std::vector<CellKey> orderAll(QSet<CellKey> *circular,
                                  QHash<CellKey, std::vector<CellKey>> *readers = nullptr) const;

private:
    struct AreaEntry {
        int r1;
        int r2;
        CellKey dependent;
    };
    static quint64 columnKey(int sheet, int col) { return quint64(uint32_t(sheet)) << 16 | uint32_t(col); }
    void unlink(CellKey cell, const std::vector<SheetArea> &precedents);
    std::vector<CellKey> directDependents(CellKey cell) const;

    QHash<CellKey, std::vector<SheetArea>> m_nodes;
    // Readers of single cells, and of larger areas by sheet and column.
    QHash<CellKey, QVarLengthArray<CellKey, 2>> m_cellReaders;
    QHash<quint64, std::vector<AreaEntry>> m_areaReaders;
};

} // namespace sheet::formula
