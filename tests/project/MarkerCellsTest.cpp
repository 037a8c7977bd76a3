/*
 * Compares a cell index for bracketed markers with a plain scan of the same texts, first after
 * filling it and then after cells are rewritten.
 */
#include "project/MarkerCells.h"

#include <gtest/gtest.h>

// The index answers exactly as reading every cell with a case-blind
// "contains" would, in row-by-row order.
TEST(MarkerCells, AnswersAsAFullSearchWould)
{
    // The texts include a marker that is never closed, a doubled bracket, nested brackets and two
    // hits in one cell, which must be reported once. They are out of order on purpose.
    const QList<QPair<MarkerCells::Cell, QString>> cells = {
        {{3, 1}, "[Qty]"},       {{1, 2}, "x [qty] y"},   {{2, 5}, "[[QTY]"},     {{1, 1}, "[Qty"},
        {{4, 4}, "[Qty] [qty]"}, {{5, 1}, "[Name]"},      {{6, 1}, "plain"},      {{7, 2}, "[a[b]]"},
        {{9, 9}, "[Qty]"},
    };
    MarkerCells index;
    for (const auto &[cell, text] : cells)
        index.set(cell.first, cell.second, text);
    auto naive = [&](const QString &marker, int lastRow, int lastCol) {
        std::vector<MarkerCells::Cell> hits;
        for (const auto &[cell, text] : cells)
            if (cell.first <= lastRow && cell.second <= lastCol && text.contains(marker, Qt::CaseInsensitive))
                hits.push_back(cell);
        // Cells are pairs of row and column, so sorting them yields the row-by-row order expected
        // from the index.
        std::sort(hits.begin(), hits.end());
        return hits;
    };
    for (const QString marker : {"[Qty]", "[QTY]", "[Name]", "[b]", "[a[b]", "[Nope]", "Qty"})
        for (const auto &[lastRow, lastCol] : {std::pair(9, 9), std::pair(4, 4)})
            EXPECT_EQ(index.containing(marker, lastRow, lastCol), naive(marker, lastRow, lastCol))
                << marker.toStdString() << " within " << lastRow << "x" << lastCol;

    // A rewritten cell drops its old pieces.
    index.set(3, 1, "");
    // Cell (6, 1) held no marker before and must now be found, while the emptied (3, 1) must be
    // gone.
    index.set(6, 1, "[QTY]");
    EXPECT_EQ(index.containing("[qty]", 9, 9),
              (std::vector<MarkerCells::Cell>{{1, 2}, {2, 5}, {4, 4}, {6, 1}, {9, 9}}));
}
