// Form::Import: an Excel workbook's first sheet becomes the form's sheet.
#include "Form.h"

#include "core/CurrentFolder.h"
#include "core/DesignView.h"
#include "core/FailureText.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "core/modCommonFunctions.h"
#include "sheet/F1Book.h"
#include "sheet/MergedAreas.h"
#include "sheet/SheetFileTypes.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {
constexpr int ExcelFileType = 11;
// Rows taller than this (twips) below the first take the height of the row above.
constexpr int TallestImportedRow = 3500;

void showProgress(qint16 value)
{
    ProgressBar().setValue(value);
}

qint16 percentOf(int done, int total)
{
    return total < 1 ? qint16(100) : qint16(std::lround(double(done) / total * 100));
}

// Painting comes back on however the import ends.
struct PaintResume {
    sheet::F1Book &grid;
    bool painting;
    ~PaintResume() { grid.setPaintEnabled(painting); }
};

// The block of the staging sheet that is copied: its used rows and columns,
// widened to the merged blocks that start inside them. A title merged across
// empty cells reaches past the last column holding content, and cutting it
// there would leave the title in a narrower block or none.
std::pair<int, int> usedBlock(const sheet::F1Book &staging)
{
    int rows = std::max(1, staging.LastRow());
    int cols = std::max(1, staging.LastCol());
    const sheet::Workbook &book = staging.book();
    sheet::MergedAreas merges(book, book.sheet(staging.Sheet()));
    for (const sheet::CellArea &block : merges.blocksIn(sheet::CellArea{1, 1, rows, cols})) {
        rows = std::max(rows, block.r2);
        cols = std::max(cols, block.c2);
    }
    return {rows, cols};
}

// Row heights of the first `rows` rows; rows taller than TallestImportedRow
// below the first take the height of the row above. Only rows whose height
// is stored on either side can differ while both sheets share a default.
void copyRowHeights(const sheet::F1Book &from, sheet::F1Book &to, int rows)
{
    const sheet::Sheet &source = from.book().sheet(1);
    const sheet::Sheet &target = to.book().sheet(1);
    const auto setRow = [&](int r) {
        const int height = from.RowHeight(r);
        to.setRowHeight(r, height > TallestImportedRow && r > 1 ? to.RowHeight(r - 1) : height);
    };
    if (source.rowHeight(0) != target.rowHeight(0)) {
        for (int r = 1; r <= rows; ++r)
            setRow(r);
        return;
    }
    std::set<int> differing;
    for (auto it = source.rowHeights.cbegin(); it != source.rowHeights.cend() && it.key() <= rows; ++it)
        differing.insert(it.key());
    for (auto it = target.rowHeights.cbegin(); it != target.rowHeights.cend() && it.key() <= rows; ++it)
        differing.insert(it.key());
    // A tall row copies the row above, so the row below a changed one may change too.
    for (const int r : std::set<int>(differing))
        if (r < rows)
            differing.insert(r + 1);
    for (const int r : differing)
        setRow(r);
}
} // namespace

bool Form::Import(const QString &strFile)
{
    const QString path = CurrentFolder::resolve(strFile);
    m_importFailure.clear();
    if (!modCommonFunctions::FileExists(path)) {
        m_importFailure = QStringLiteral("file not found");
        ProgressBar().Hide();
        return false;
    }
    sheet::F1Book &grid = *m_grid;
    try {
        ProgressBar().Show(QStringLiteral("Import ..."));
        // The design sheet hides its sheet tabs: the form has one sheet to show.
        if (sheet::F1Book *design = Globals::DesignPane().Grid()) {
            design->setSheetOption(109, 0);
            design->Refresh();
        }
        grid.setModified(false);
        // The workbook is read aside: the run sheet shows a form's own
        // workbook, which a staging read would overwrite.
        sheet::F1Book staging;
        {
            // The read is the long part of an import: it fills the first tenth.
            const sheet::SheetFileTypes::ReadProgress reading([](int percent) { showProgress(qint16(percent / 10)); });
            staging.Read(path, ExcelFileType);
        }
        QCoreApplication::processEvents();
        showProgress(10);
        staging.setSheet(1);
        const auto [rows, cols] = usedBlock(staging);
        grid.CopySheetRange(1, 1, 1, rows, cols, staging.WorkbookHandle(), 1, 1, 1, rows, cols);
        showProgress(20);

        const int formerSheet = grid.Sheet();
        grid.setSheet(1);
        // Nothing is drawn until the sheet is complete: one layout at the end.
        const bool painting = grid.PaintEnabled();
        grid.setPaintEnabled(false);
        PaintResume resume{grid, painting};
        for (int c = 1; c <= cols; ++c)
            grid.setColWidth(c, staging.ColWidth(c));
        copyRowHeights(staging, grid, rows);
        showProgress(30);

        // Formats go back cell by cell, merged cells last, so that a merged
        // block is laid over its neighbours' formats and not under them.
        // Only stored cells carry formats of their own: a used range that
        // spans the sheet (A1 and IV65536) still has just two.
        std::vector<std::pair<int, int>> stored;
        grid.book().sheet(1).cells.forEachIn(sheet::CellArea{1, 1, rows, cols},
                                             [&](int r, int c, const auto &) { stored.emplace_back(r, c); });
        std::sort(stored.begin(), stored.end());
        std::vector<std::pair<int, int>> merged;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const auto [r, c] = stored[i];
            grid.SetActiveCell(r, c);
            const sheet::CellFormat format = grid.GetCellFormat();
            if (format.mergeCells)
                merged.emplace_back(r, c);
            else
                grid.SetCellFormat(format);
            if (i % 1024 == 0)
                showProgress(qint16(30 + percentOf(int(i), int(stored.size())) * 6 / 10));
        }
        for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
            grid.SetActiveCell(it->first, it->second);
            grid.SetCellFormat(grid.GetCellFormat());
        }
        showProgress(100);
        grid.SetActiveCell(1, 1);
        grid.setSheet(formerSheet);
        grid.setModified(false);
        ProgressBar().Hide();
        modCommonFunctions::SetStatusText(QString());
        return true;
    } catch (...) {
        m_importFailure = FailureText::reasonOf(std::current_exception());
        ProgressBar().Hide();
        return false;
    }
}
