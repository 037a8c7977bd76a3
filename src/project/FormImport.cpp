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
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

namespace {
// Rows taller than this (twips) below the first take the height of the row above.
constexpr int TallestImportedRow = 3500;
// Reading the workbook is nearly all of an import's work: it fills the bar
// up to here.
constexpr int ReadShare = 90;

// The bar at `value`; at the value it has, the window is painted all the
// same, so it keeps moving while the work goes on.
void showProgress(qint16 value)
{
    clsProgress &bar = ProgressBar();
    if (bar.value() == value)
        bar.tick();
    else
        bar.setValue(value);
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
        // workbook, which a staging read would overwrite. Only its first
        // sheet becomes the form's, so an .xlsx's others are not read (an
        // old .xls is read whole).
        const auto staged = sheet::Workbook::create();
        sheet::XlsxReader::Report report;
        {
            const sheet::SheetFileTypes::ReadProgress reading(
                [](int percent) { showProgress(qint16(percent * ReadShare / 100)); });
            report = sheet::SheetFileTypes::readExcel(*staged, path, 1);
        }
        sheet::F1Book staging;
        staging.ReadFrom(*staged);
        QCoreApplication::processEvents();
        showProgress(ReadShare);
        staging.setSheet(1);
        const auto [rows, cols] = usedBlock(staging);
        // The merged blocks' look can walk every cell: the window is painted again after it.
        showProgress(ReadShare);
        // The cells move into the form's sheet: a sheet of millions of cells
        // never stands twice in memory, and their formats come with them
        // (the formats a copy would apply again cell by cell).
        grid.book().takeRange(1, staging.book(), 1, sheet::CellArea{1, 1, rows, cols});
        showProgress(ReadShare + (100 - ReadShare) / 2);

        const int formerSheet = grid.Sheet();
        grid.setSheet(1);
        // Nothing is drawn until the sheet is complete: one layout at the end.
        const bool painting = grid.PaintEnabled();
        grid.setPaintEnabled(false);
        PaintResume resume{grid, painting};
        for (int c = 1; c <= cols; ++c)
            grid.setColWidth(c, staging.ColWidth(c));
        copyRowHeights(staging, grid, rows);
        showProgress(100);
        grid.SetActiveCell(1, 1);
        grid.setSheet(formerSheet);
        grid.setModified(false);
        ProgressBar().Hide();
        modCommonFunctions::SetStatusText(QString());
        // The import goes on without what a sheet cannot hold, but says so.
        if (report.cellsBeyondSheet > 0)
            ui::PromptService::msgBox(
                sheet::SheetFileTypes::cellsLeftOut(strFile, report.cellsBeyondSheet, QStringLiteral("a form's sheet")),
                ui::vbExclamation);
        return true;
    } catch (...) {
        m_importFailure = FailureText::reasonOf(std::current_exception());
        ProgressBar().Hide();
        return false;
    }
}
