// Fields::CopyFormat: a controlled field takes the look of its controlling one.
#include "ActiveForm.h"
#include "Fields.h"
#include "Form.h"
#include "Forms.h"

#include "core/clsApp.h"
#include "sheet/F1Book.h"

#include <cmath>

using automation::Variant;

namespace {
// A form or field that was not found has shown its message; the caller gets
// the object error.
template <typename T>
automation::Ref<T> required(automation::Ref<T> found)
{
    found.require();
    return found;
}

// The ID of the sheet's last object: where a paste appends its copy.
int32_t lastObjectId(const sheet::F1Book &book)
{
    int32_t last = 0;
    for (auto id = book.firstObjectId(); id; id = book.nextObjectId(*id))
        last = *id;
    return last;
}
} // namespace

bool Fields::CopyFormat(const QString &Field, const QString &FromField, const QString &FromForm)
{
    if (FromForm.isEmpty() || FromField.isEmpty())
        return false;
    automation::Ref<Form> source = required(Globals::App().Forms()->Item(Variant(FromForm)));
    automation::Ref<::Field> from = required(source->Fields()->Item(Variant(FromField)));
    sheet::F1Book &sourceGrid = *source->Grid();
    const int sr = from->Row();
    const int sc = from->Col();
    sourceGrid.SetSelection(sr, sc, sr, sc);
    const sheet::CellFormat format = sourceGrid.GetCellFormat();
    const int height = sourceGrid.RowHeight(sr);

    ActiveForm &target = Globals::ActiveForm();
    automation::Ref<::Field> to = required(target.Fields()->Item(Variant(Field)));
    sheet::F1Book &grid = *target.Grid();
    // A field copied onto itself would delete the very objects it copies.
    if (to.get() == from.get())
        return false;
    const int dr = to->Row();
    const int dc = to->Col();
    try {
        const std::vector<int32_t> old = to->objectIds();
        for (auto id = old.rbegin(); id != old.rend(); ++id)
            grid.deleteObject(*id);
    } catch (...) {
        // The format still goes over when an old object would not go.
    }
    grid.SetSelection(dr, dc, dr, dc);
    grid.SetCellFormat(format);
    grid.setRowHeight(dr, height);

    // Objects travel through the sheets' own clipboard, never the user's.
    try {
        for (const int32_t id : from->objectIds()) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            sourceGrid.ObjGetPos(id, x1, y1, x2, y2);
            sourceGrid.ObjSetSelection(id);
            sourceGrid.EditCopy();
            grid.EditPaste();
            const int32_t copy = lastObjectId(grid);
            grid.setObjName(copy, sourceGrid.ObjName(id) + QLatin1Char('$') + QString::number(copy));
            // Same offset inside the target's first cell, same size.
            const double nx1 = x1 + dc - std::floor(x1) - 1;
            const double ny1 = y1 + dr - std::floor(y1) - 1;
            grid.ObjSetPos(copy, nx1, ny1, x2 + nx1 - x1, ny1 + y2 - y1);
        }
    } catch (...) {
        // Copies made so far stay.
    }
    try {
        Globals::App().RefreshProjectExplorer(false);
    } catch (...) {
    }
    return false;
}
