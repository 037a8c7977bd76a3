#include "MergedAreas.h"

#include "Workbook.h"

namespace sheet {

bool MergedAreas::isMerged(int row, int col) const
{
    return isValidCell(row, col) && m_book.format(m_sheet.effectiveFormat(row, col)).mergeCells;
}

CellArea MergedAreas::areaOf(int row, int col)
{
    if (!isMerged(row, col))
        return CellArea::cell(row, col);
    int r = row, c = col;
    while (isMerged(r, c - 1))
        --c;
    while (isMerged(r - 1, c))
        --r;
    const quint64 key = quint64(r) << 16 | quint64(c);
    if (const auto it = m_found.constFind(key); it != m_found.cend())
        return *it;
    CellArea a{r, c, r, c};
    while (isMerged(r, a.c2 + 1))
        ++a.c2;
    while (isMerged(a.r2 + 1, c))
        ++a.r2;
    m_found.insert(key, a);
    return a;
}

AreaList MergedAreas::blocksIn(const CellArea &area)
{
    AreaList blocks;
    // A workbook none of whose formats merges has no block: its cells, which
    // may number millions, need no look.
    const FormatTable &formats = m_book.formats();
    bool anyMerges = false;
    for (uint32_t i = 0; i < formats.size() && !anyMerges; ++i)
        anyMerges = formats.at(i).mergeCells;
    if (!anyMerges)
        return blocks;
    // Merge flags come from cell, row or column formats; walking the stored
    // cells finds the first two, whole-column formats are looked at row by row.
    auto consider = [&](int r, int c) {
        if (!isMerged(r, c))
            return;
        const CellArea a = areaOf(r, c);
        if (a.isSingleCell() || !area.contains(a.r1, a.c1) || blocks.contains(a))
            return;
        blocks.append(a);
    };
    m_sheet.cells.forEachIn(area, [&](int r, int c, const CellData &) { consider(r, c); });
    for (auto it = m_sheet.rowFormats.cbegin(); it != m_sheet.rowFormats.cend(); ++it)
        if (it.key() >= area.r1 && it.key() <= area.r2 && m_book.format(it.value()).mergeCells)
            for (int c = area.c1; c <= area.c2; ++c)
                consider(it.key(), c);
    for (auto it = m_sheet.colFormats.cbegin(); it != m_sheet.colFormats.cend(); ++it)
        if (it.key() >= area.c1 && it.key() <= area.c2 && m_book.format(it.value()).mergeCells)
            consider(area.r1, it.key());
    return blocks;
}

} // namespace sheet
