// Fitting a run-time field's range to its records, and the per-record
// copies of the sheet objects anchored on it.
#include "clsViewField.h"

#include "View.h"
#include "clsViewFields.h"

#include "automation/Error.h"
#include "automation/VariantArray.h"
#include "core/HostedControls.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "dao/Recordset.h"
#include "project/Field.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"

using automation::Variant;
using modCommonFunctions::CellRef;

namespace {
// One set of codes serves both InsertRange and DeleteRange, picked by the axis being resized and
// by whether single cells shift or whole rows and columns go. GrowNames is a separate bit that is
// or-ed onto an insert code.
enum InsertKind { ShiftCellsRight = 1, ShiftCellsDown = 2, WholeRows = 3, WholeColumns = 4, GrowNames = 32 };
constexpr int ChartKind = 5;
constexpr int PictureKind = 11;
constexpr int ButtonKind = 7;
constexpr int CheckBoxKind = 9;
constexpr int ListBoxKind = 10;

// Both callers use the result without a null test, so a form that can't be found has to be stopped
// here.
automation::Ref<Form> loadedForm(const QString &id)
{
    auto form = Globals::App().Forms()->Item(Variant(id));
    form.require();
    return form;
}
} // namespace

// Works out an n by m grid from the record count, resizes the sheet area if InsertMode allows it,
// pastes the design cell over the grid and redefines the field's name to cover the pasted areas.
// False means the sheet was left as it was; errors reach the caller as exceptions.
bool clsViewField::RefreshFormat(int16_t RS, const QString &FormRS, bool InsertMode, bool ShiftEntry,
                                 bool DeleteEntry, bool ExcludeNotDataField, bool NotResizeWidth,
                                 bool NotResizeHeight)
{
    auto form = loadedForm(ID);
    automation::Ref<View> view = form->View();
    auto recordset = recordsetFor(RS, FormRS);
    if (!recordset)
        throw automation::Error::standard(automation::ErrObjectVariableNotSet);
    const int32_t N = recordset->recordCount();
    if (N == 0)
        return false;
    ::Field &design = designField();
    if (design.DataField.isEmpty() && ExcludeNotDataField)
        return false;
    const int32_t R = design.RowsCount, C = design.ColsCount;
    int32_t n = R, m = C;
    // With R = 4 and C = 3, 12 or more records take the full 4 by 3, 3 records take 3 by 1, and 6
    // take 4 by 2, since (6 + 3) / 4 is 2. A zero R doesn't get to the division, because a nonzero
    // N then takes one of the first two branches.
    if (N >= R * C) {
        n = R;
        m = C;
    } else if (N <= R) {
        n = N;
        m = 1;
    } else {
        n = R;
        m = (N + R - 1) / R;
    }
    if (n <= 0 || m <= 0)
        return false;

    // Everything the sizing needs is checked before the sheet changes.
    const QString range = Range();
    const int32_t sr = modCommonFunctions::RangeStartRow(range), sc = modCommonFunctions::RangeStartCol(range);
    const int32_t er = modCommonFunctions::RangeEndRow(range), ec = modCommonFunctions::RangeEndCol(range);
    const int32_t rs = RowStep(), cs = ColStep();
    // A step below 1 would keep the paste loops from ending, and a zero would also break the
    // divisions that count the key fields' cells.
    if (rs < 1 || cs < 1)
        throw automation::Error::standard(automation::ErrInvalidProcedureCall);
    // The key fields' end cells replace n and m further down, so those fields must have their
    // final size before this one is formatted. Looking them up here makes a missing one fail while
    // the sheet is still untouched.
    automation::Ref<clsViewField> rowKeys, colKeys;
    if (!design.RelFieldRow.isEmpty()) {
        rowKeys = view->Fields->Item(Variant(design.RelFieldRow));
        rowKeys.require();
    }
    if (!design.RelFieldCol.isEmpty()) {
        colKeys = view->Fields->Item(Variant(design.RelFieldCol));
        colKeys.require();
    }
    const int32_t rowSpan = er - sr + 1, colSpan = ec - sc + 1;

    sheet::F1Book &sheet = *view->Grid();
    sheet::F1Book &designSheet = *form->Grid();
    // The earlier protection state is kept because both the normal exit and the catch block put it
    // back.
    const bool wasProtected = sheet.EnableProtection();
    sheet.setEnableProtection(false);
    QStringList areas;
    try {
        if (R > 1 && n != rowSpan && InsertMode) {
            if (n > rowSpan) {
                // For a range on rows 5 to 6 with step 1 and n = 5, d is 3 and rows 7 to 9 are
                // inserted, directly below the range.
                const int32_t d = n - rowSpan;
                sheet.InsertRange(er + rs, sc, er + rs * d, ec, ShiftEntry ? ShiftCellsDown : WholeRows | GrowNames);
            } else {
                // The surplus is cut from the end: rows 5 to 9 with n = 3 give d = 2, so rows 8
                // and 9 go.
                const int32_t d = rowSpan - n;
                sheet.DeleteRange(er - d + 1, sc, er, ec, DeleteEntry ? ShiftCellsDown : WholeRows);
            }
        }
        if (C > 1 && m != colSpan && InsertMode) {
            // The sheet moves the names right of the insertion itself.
            if (m > colSpan) {
                const int32_t d = m - colSpan;
                sheet.InsertRange(sr, ec + cs, er, ec + cs * d,
                                  (ShiftEntry ? ShiftCellsRight : WholeColumns) | GrowNames);
            } else {
                const int32_t d = colSpan - m;
                sheet.DeleteRange(sr, ec - d + 1, er, ec, DeleteEntry ? ShiftCellsRight : WholeColumns);
            }
        }
        // The design cell stays on the clipboard for the pastes below, so no other copy may come
        // in between.
        const int32_t row = design.Row(), col = design.Col();
        designSheet.SetSelection(row, col, row, col);
        designSheet.EditCopy();
        const int w = designSheet.ColWidth(col);
        const int h = designSheet.RowHeight(row);
        // Counts the value cells up to the key field's last row: from row 5 to row 13 with step 2
        // that is 8 / 2 + 1 = 5. This replaces the count taken from the records, so the field
        // lines up with its keys.
        if (rowKeys)
            n = (rowKeys->EndRow() - sr) / rs + 1;
        if (colKeys)
            m = (colKeys->EndCol() - sc) / cs + 1;

        // The areas collected here become the definition of the field's name, so a cell pasted by
        // another route would not belong to the field.
        auto paste = [&](const QString &area) {
            sheet.setSelection(area);
            sheet.EditPasteSpecial(3, 0);
            areas << area;
        };
        // Without gaps one block is enough. With a step in one direction the field is pasted as
        // strips, and with steps in both as single cells, so that the cells in between keep their
        // content.
        if (rs == 1 && cs == 1) {
            paste(CellRef(sr, sc) + QLatin1Char(':') + CellRef(sr + n - 1, sc + m - 1));
            if (!NotResizeWidth)
                sheet.SetColWidth(sc, sc + m - 1, w, false);
            if (!NotResizeHeight)
                sheet.SetRowHeight(sr, sr + n - 1, h, false);
        } else if (cs == 1) {
            // From row 5 with step 2 and n = 3 the limit is row 10, so rows 5, 7 and 9 are pasted.
            for (int32_t r = sr; r <= sr + rs * n - 1; r += rs) {
                paste(CellRef(r, sc) + QLatin1Char(':') + CellRef(r, sc + m - 1));
                if (!NotResizeHeight)
                    sheet.setRowHeight(r, h);
            }
            if (!NotResizeWidth)
                sheet.SetColWidth(sc, sc + m - 1, w, false);
        } else if (rs == 1) {
            for (int32_t c = sc; c <= sc + cs * m - 1; c += cs) {
                paste(CellRef(sr, c) + QLatin1Char(':') + CellRef(sr + n - 1, c));
                if (!NotResizeWidth)
                    sheet.setColWidth(c, w);
            }
            if (!NotResizeHeight)
                sheet.SetRowHeight(sr, sr + n - 1, h, true);
        } else {
            for (int32_t c = sc; c <= sc + cs * m - 1; c += cs) {
                if (!NotResizeWidth)
                    sheet.setColWidth(c, w);
                for (int32_t r = sr; r <= sr + rs * n - 1; r += rs) {
                    paste(CellRef(r, c));
                    if (!NotResizeHeight)
                        sheet.setRowHeight(r, h);
                }
            }
        }
    } catch (...) {
        sheet.setEnableProtection(wasProtected);
        throw;
    }
    // Reached only when the pastes have succeeded. A stepped field gets several areas under one
    // name, separated by semicolons.
    sheet.setDefinedName(Name, areas.join(QLatin1Char(';')));
    sheet.SetHdrSelection(false, false, false);
    sheet.setEnableProtection(wasProtected);
    view->SetUsedRange();
    return true;
}

// Names come back in the order of the ID array, which lets CloneFieldObjects pair the two by
// position. The result is empty if either lookup gives no array, and then nothing is cloned.
QStringList clsViewField::anchoredObjects() const
{
    QStringList names;
    const Variant ids = designField().GetObjs(false);
    const Variant list = designField().GetObjs(true);
    if (!ids.isArray() || !list.isArray())
        return names;
    for (int i = 1; i <= list.array().upperBound(); ++i) {
        const QString name = list.array().at({i}).toString();
        // An unnamed chart goes by "Chart" and its ID, as scripts see it.
        names << (name.isEmpty() ? QStringLiteral("Chart") + ids.array().at({i}).toString() : name);
    }
    return names;
}

// Gives each further value cell its own copy of the objects anchored on the field. Errors end the
// cloning silently, and copies made up to then stay.
void clsViewField::CloneFieldObjects()
{
    sheet::F1Book *sheet = nullptr;
    bool wasProtected = false;
    try {
        auto form = loadedForm(ID);
        automation::Ref<View> view = form->View();
        sheet = view->Grid();
        sheet::F1Book &designSheet = *form->Grid();
        const Variant ids = designField().GetObjs(false);
        if (!ids.isArray())
            return;
        const QStringList names = anchoredObjects();
        const bool horizontal = HOrientation();
        const int32_t sc = StartCol(), sr = StartRow();
        wasProtected = sheet->EnableProtection();
        sheet->setEnableProtection(false);
        sheet->setSheetOption(62, 0);
        const automation::VariantArray &idArray = ids.array();
        for (int i = 1; i <= idArray.upperBound() && i <= names.size(); ++i) {
            const int32_t id = idArray.at({i}).toLong();
            const QString &name = names.at(i - 1);
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            sheet->ObjGetPos(id, x1, y1, x2, y2);
            const int type = sheet->ObjGetType(id);
            // Charts and pictures are copied from the design sheet through the clipboard; other
            // kinds are created anew and filled from the original. The same ID is used on both
            // sheets, so they must agree on it.
            const bool pasted = type == ChartKind || type == PictureKind;
            if (pasted) {
                sheet::F1Book &run = Globals::Controls().runSheet();
                run.setPaintEnabled(false);
                designSheet.ObjSetSelection(id);
                designSheet.EditCopy();
                run.setPaintEnabled(true);
            }
            // The base name comes from the design field, so a repeated run gives ":1" again and
            // doesn't pile up suffixes.
            sheet->setObjName(id, name + QStringLiteral(":1"));
            int32_t k = 0;
            walk([&](int32_t r, int32_t c) {
                // Counted before any skip, so that a number stays tied to its cell: the third cell
                // belongs to "name:3" even if the second copy already exists.
                ++k;
                const QString copyName = name + QLatin1Char(':') + QString::number(k);
                // Looked up by its exact name, so a copy is made once.
                if (k == 1 || sheet->ObjNameToID(copyName) != 0)
                    return false;
                // Object positions are in cell units, fractions included. For a field starting on
                // row 5, the copy for row 7 has dy = 2, and a top edge at 5.25 moves to 7.25.
                const double dx = c - sc, dy = r - sr;
                int32_t copy = 0;
                if (pasted) {
                    sheet->EditPaste();
                    // The paste leaves the new object selected, which is how its ID is found.
                    copy = sheet->ObjGetSelection(0);
                    sheet->ObjSetPos(copy, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
                } else {
                    copy = sheet->ObjCreate(type, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
                }
                sheet->setObjName(copy, copyName);
                if (type == ButtonKind || type == CheckBoxKind)
                    sheet->setObjText(copy, sheet->ObjText(id));
                if (type == ListBoxKind)
                    sheet->setObjItems(copy, sheet->ObjItems(id));
                // The copy's linked cell follows its record along one axis only. In a vertical
                // field, an original linked to row 5, column 9 gives the copy on row 7 a link to
                // row 7, column 9.
                if (type == CheckBoxKind || type == ListBoxKind) {
                    int cellType = 0, linkRow = 0, linkCol = 0;
                    sheet->ObjGetCell(id, cellType, linkRow, linkCol);
                    if (horizontal)
                        sheet->ObjSetCell(copy, cellType, linkRow, c);
                    else
                        sheet->ObjSetCell(copy, cellType, r, linkCol);
                }
                // False keeps the walk going to the next cell.
                return false;
            });
        }
    } catch (...) {
    }
    if (sheet) {
        try {
            sheet->setSheetOption(62, 1);
            sheet->setEnableProtection(wasProtected);
        } catch (...) {
        }
    }
}
