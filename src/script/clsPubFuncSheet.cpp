// The Sys object: range texts, cells, defined names, sheet objects and 3-D shading.
#include "clsPubFunc.h"

#include "core/HostedControls.h"
#include "automation/Error.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "sheet/GridObject.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <cmath>
#include <optional>

using automation::Variant;
using modCommonFunctions::skipOnError;

namespace {

// Turns range texts such as "B2:D5" into row and column numbers, and builds cell lookups,
// containment tests and shading on them. Parsing goes through RangeStart and RangeEnd and then
// RangeRow and RangeCol, which give an empty text or 0 instead of an error, so callers must expect
// row or column 0. Defined names are added, tested and removed on the design sheet, while searches
// by cell and work on drawn objects by name or order use the run sheet. Shading ends in
// draw3DRange, which works through the grid's selection and so changes it.
sheet::F1Book &designSheet() { return Globals::Controls().designSheet(); }
sheet::F1Book &runSheet() { return Globals::Controls().runSheet(); }

// Steps of these members ignore errors: a failing one gives the fallback.
template <typename T, typename Step>
T orElse(T fallback, Step &&step)
{
    try {
        // The conversion to T also happens inside the try, so a result that fails to convert gives
        // the fallback too. Whatever the step changed before it threw stays changed.
        return step();
    } catch (...) {
        return fallback;
    }
}

// A comparison argument that is no number cannot reject.
std::optional<double> number(const Variant &v)
{
    const Variant value = v.deref();
    if (!value.isNumeric())
        return std::nullopt;
    return value.toDouble();
}

// Bounds are inclusive and are not swapped: in "B2:D5", row 3 with column 5 fails because columns
// run from 2 to 4. A reversed range such as "D5:B2" holds no cell.
bool rangeHolds(const Variant &row, const Variant &col, const QString &range, clsPubFunc &sys)
{
    Variant r(range);
    const auto ro = number(row), co = number(col);
    // Starts as true and is only ever cleared, so an argument that is no number, or a test that
    // throws, leaves the other axis to decide.
    bool inside = true;
    skipOnError([&] {
        if (ro && !(sys.RangeStartRow(r) <= *ro && *ro <= sys.RangeEndRow(r)))
            inside = false;
    });
    skipOnError([&] {
        if (co && !(sys.RangeStartCol(r) <= *co && *co <= sys.RangeEndCol(r)))
            inside = false;
    });
    return inside;
}

// Collects the ids before the caller acts on them, so selecting or deleting objects cannot disturb
// the walk. A sheet without objects gives an empty list.
std::vector<int32_t> objectWalk(const sheet::F1Book &sheet)
{
    std::vector<int32_t> ids;
    try {
        // The loop has no end condition: it stops when the sheet throws for an id past the last
        // object. An id is kept only after its name could be read.
        for (int32_t id = sheet.ObjFirstID();; id = sheet.ObjNextID(id)) {
            (void)sheet.ObjName(id);
            ids.push_back(id);
        }
    } catch (...) {
    }
    return ids;
}

automation::Ref<Form> currentForm()
{
    auto forms = Globals::App().Forms();
    return forms->find(forms->CurId);
}

// The result is optional because 0 is a real colour, black, and must stay distinct from an
// argument left out. A value that cannot be converted throws, so callers run this inside a guarded
// step.
std::optional<sheet::ColorRef> colour(const Variant &v)
{
    if (v.isMissing() || v.isEmpty())
        return std::nullopt;
    return sheet::ColorRef(v.toLong());
}

} // namespace

// ---- range texts --------------------------------------------------------

QString clsPubFunc::RangeStart(Variant &Range)
{
    return orElse<QString>({}, [&] { return modCommonFunctions::GetToken(1, Range.toString(), QStringLiteral(":")); });
}

QString clsPubFunc::RangeEnd(Variant &Range)
{
    return orElse<QString>({}, [&] { return modCommonFunctions::GetToken(-1, Range.toString(), QStringLiteral(":")); });
}

qint32 clsPubFunc::RangeCol(Variant &Range)
{
    return orElse(0, [&] { return modCommonFunctions::CellRefCol(Range.toString()); });
}

qint32 clsPubFunc::RangeRow(Variant &Range)
{
    return orElse(0, [&] { return modCommonFunctions::CellRefRow(Range.toString()); });
}

// The four corner readers copy the token into a local Variant because RangeRow and RangeCol take a
// non-const reference.
qint32 clsPubFunc::RangeStartRow(Variant &Range) { Variant s(RangeStart(Range)); return RangeRow(s); }
qint32 clsPubFunc::RangeStartCol(Variant &Range) { Variant s(RangeStart(Range)); return RangeCol(s); }
qint32 clsPubFunc::RangeEndRow(Variant &Range) { Variant e(RangeEnd(Range)); return RangeRow(e); }
qint32 clsPubFunc::RangeEndCol(Variant &Range) { Variant e(RangeEnd(Range)); return RangeCol(e); }

// Both ends count: "B2:D5" gives (5 - 2 + 1) * (4 - 2 + 1) = 12. When all four corners fall back
// to 0 the result is 1, not 0.
qint32 clsPubFunc::RangeCellsCount(Variant &Range)
{
    return (RangeEndRow(Range) - RangeStartRow(Range) + 1) * (RangeEndCol(Range) - RangeStartCol(Range) + 1);
}

bool clsPubFunc::IntersectRC(Variant &lngRow, Variant &lngCol, Variant &Range)
{
    return rangeHolds(lngRow, lngCol, orElse<QString>({}, [&] { return Range.toString(); }), *this);
}

// A cell text that cannot be read becomes row 0 and column 0. These are numbers, so they are
// compared, unlike a non-numeric argument to IntersectRC.
bool clsPubFunc::Intersect(Variant &RangeCell, Variant &Range)
{
    Variant row(RangeRow(RangeCell)), col(RangeCol(RangeCell));
    return IntersectRC(row, col, Range);
}

QString clsPubFunc::GetCellRange(Variant &Range, Variant &ItemNo)
{
    return orElse<QString>({}, [&] {
        const qint32 rows = RangeEndRow(Range) - RangeStartRow(Range) + 1;
        const qint32 k = ItemNo.toLong();
        // An integer division by zero is not a C++ exception, so orElse could not catch it; the
        // zero has to be stopped here.
        if (rows == 0)
            return QString();
        // Items are numbered from 1 down each column, then on to the next. With 3 rows, item 5
        // gives c = (5 + 2) / 3 = 2 and r = 5 - 3 = 2, the second cell of the second column. Items
        // past the last cell are not rejected but continue into columns to the right.
        const qint32 c = (k + rows - 1) / rows;
        const qint32 r = k - (c - 1) * rows;
        Variant row(r + RangeRow(Range) - 1), col(c + RangeCol(Range) - 1);
        return CellRange(row, col).toString();
    });
}

QString clsPubFunc::GetAddressOfRange(Variant &Range, Variant &lngCurRow, Variant &lngCurCol)
{
    return orElse<QString>({}, [&] {
        Variant row, col;
        // A one-column range follows the current row, any other the current column in its first
        // row: "C2:C9" at row 5 gives C5, "B2:F2" at column 4 gives D2. The current position is
        // not checked against the range.
        if (RangeStartCol(Range) == RangeEndCol(Range)) {
            row = lngCurRow.toLong();
            col = RangeStartCol(Range);
        } else {
            row = RangeStartRow(Range);
            col = lngCurCol.toLong();
        }
        return CellRange(row, col).toString();
    });
}

QString clsPubFunc::GetValueOfRange(Variant &Range, Variant &lngCurRow, Variant &lngCurCol)
{
    return orElse<QString>({}, [&] {
        Variant cell(GetAddressOfRange(Range, lngCurRow, lngCurCol));
        return runSheet().EntrySRC(1, RangeRow(cell), RangeCol(cell));
    });
}

Variant clsPubFunc::CellRange(Variant &lngRow, Variant &lngCol)
{
    return orElse<Variant>(
        Variant(), [&] { return Variant(modCommonFunctions::CellRef(lngRow.toLong(), lngCol.toLong())); });
}

Variant clsPubFunc::GetNameFieldOfCell(Variant &lngRow, Variant &lngCol)
{
    return orElse<Variant>(Variant(QString()), [&] {
        return Variant(modCommonFunctions::FieldNameAtCell(lngRow.toLong(), lngCol.toLong()));
    });
}

// Names are searched by index from 1 and the first match wins where ranges overlap. A row or
// column that is no number does not restrict the search, and an error while reading a name's range
// ends it with an empty text.
QString clsPubFunc::GetDefNameOfCell(Variant &lngRow, Variant &lngCol)
{
    return orElse<QString>({}, [&] {
        const sheet::F1Book &run = runSheet();
        const int count = run.DefinedNameCount();
        for (int i = 1; i <= count; ++i) {
            const QString name = run.DefinedNameByIndex(i);
            if (rangeHolds(lngRow, lngCol, run.DefinedName(name), *this))
                return name;
        }
        return QString();
    });
}

bool clsPubFunc::HasDefName(const QString &strName)
{
    return orElse(false, [&] { return designSheet().tryDefinedName(strName).has_value(); });
}

Variant clsPubFunc::GetValueRange(const QString &strRange)
{
    return orElse<Variant>(Variant(), [&] {
        return Variant(designSheet().EntrySRC(1, modCommonFunctions::CellRefRow(strRange),
                                              modCommonFunctions::CellRefCol(strRange)));
    });
}

bool clsPubFunc::AddDefName(const QString &strName, const QString &strAddress)
{
    // Fetched outside the try, so a failure to get the sheet reaches the caller instead of being
    // reported as a bad name.
    sheet::F1Book &design = designSheet();
    try {
        design.setDefinedName(strName, strAddress);
        return true;
    } catch (...) {
        ui::PromptService::msgBox(QStringLiteral("DefName '") + ui::quoted(strName) + QStringLiteral("' creating error"),
                                  ui::vbCritical);
        // The result stays false even if the user defines the name in this dialog.
        skipOnError([&] { design.DefineNameDlg(); });
        return false;
    }
}

void clsPubFunc::DelDefName(const QString &strName)
{
    skipOnError([&] { designSheet().RemoveDefinedName(strName); });
}

bool clsPubFunc::RangeTest(Variant &Range)
{
    // Drops a sheet prefix, so "Sheet1!B2:D5" is tested as "B2:D5".
    Variant part(orElse<QString>({}, [&] { return modCommonFunctions::GetToken(-1, Range.toString(), QStringLiteral("!")); }));
    Variant s(RangeStart(part)), e(RangeEnd(part));
    // Only the order of the corners is tested, and equal corners pass. Corners that both fall back
    // to 0 pass as well, so true does not prove that the text is a readable range.
    return !(RangeCol(e) < RangeCol(s)) && !(RangeRow(e) < RangeRow(s));
}

// ---- sheet objects --------------------------------------------------------

bool clsPubFunc::HasObj(const QString &strName)
{
    return orElse(false, [&] { return designSheet().ObjNameToID(strName) != 0; });
}

void clsPubFunc::DeleteObjAll() { modCommonFunctions::DeleteFieldObjectCopies(); }

void clsPubFunc::DeleteObjbyName(const QString &strFieldName)
{
    sheet::F1Book &run = runSheet();
    const QString marker = modCommonFunctions::AddBrackets(strFieldName);
    bool selected = false;
    for (int32_t id : objectWalk(run)) {
        if (run.ObjName(id) != marker)
            continue;
        // The first match replaces the selection, so objects selected earlier are not deleted
        // along with the matches; later ones extend it.
        if (selected)
            run.ObjAddSelection(id);
        else
            run.ObjSetSelection(id);
        selected = true;
    }
    // Without a match the old selection is still in place, and clearing would hit that instead.
    if (selected)
        run.EditClear(1);
}

void clsPubFunc::HideObjAll() { modCommonFunctions::HideSheetObjects(); }
void clsPubFunc::ShowObjAll() { modCommonFunctions::ShowSheetObjects(); }

// The name argument is ignored: the result is the last id in walk order, or 0 when there are no
// objects.
qint32 clsPubFunc::GetLastObj(const QString &)
{
    const auto ids = objectWalk(runSheet());
    return ids.empty() ? 0 : ids.back();
}

// ---- 3-D shading ----------------------------------------------------------

void clsPubFunc::draw3DRange(sheet::F1Book &grid, const QString &range, bool raised, int width,
                             const Variant &foreColor, const Variant &backColor)
{
    clsPubFunc &sys = Globals::Sys();
    Variant r(range);
    const QString s = sys.RangeStart(r), e = sys.RangeEnd(r);
    Variant sv(s), ev(e);
    // The end corner supplies the bottom row and the start corner the left column: "B2:D5" gives
    // B5 as bottom left and D2 as top right.
    Variant bottomRow(sys.RangeStartRow(ev)), leftCol(sys.RangeStartCol(sv));
    Variant topRow(sys.RangeStartRow(sv)), rightCol(sys.RangeStartCol(ev));
    const QString bl = sys.CellRange(bottomRow, leftCol).toString();
    const QString tr = sys.CellRange(topRow, rightCol).toString();
    const qint64 white = 0xFFFFFF, black = 0;
    // Raised means white on the left and top edges and black on the right and bottom; sunken swaps
    // the two.
    const qint64 first = raised ? white : black, second = raised ? black : white;
    const struct {
        QString from, to;
        int edge;
    } passes[] = {{s, bl, 0}, {tr, e, 1}, {s, tr, 2}, {bl, e, 3}};
    // Each pass selects one side as a strip, for "B2:D5" B2:B5, D2:D5, B2:D2 and B5:D5, and gives
    // the width to that edge alone. A failing side does not stop the others.
    for (const auto &pass : passes) {
        skipOnError([&] {
            grid.setSelection(pass.from + QLatin1Char(':') + pass.to);
            int styles[4] = {-1, -1, -1, -1};
            styles[pass.edge] = width;
            grid.SetBorder(-1, styles[0], styles[1], styles[2], styles[3], 0, -1, first, second, first, second);
        });
    }
    // The passes left only the bottom strip selected; the pattern and font colour below need the
    // whole range again.
    skipOnError([&] { grid.setSelection(range); });
    skipOnError([&] {
        // The pattern needs both colours. The font colour is a step of its own, so it is still set
        // when only the back colour is missing. The throw merely leaves the step.
        const auto back = colour(backColor), fore = colour(foreColor);
        if (!back || !fore)
            throw std::invalid_argument("missing colour");
        grid.SetPattern(1, *back, *fore);
    });
    skipOnError([&] {
        const auto fore = colour(foreColor);
        if (!fore)
            throw std::invalid_argument("missing colour");
        grid.setFontColor(*fore);
    });
    skipOnError([&] { grid.SetHdrSelection(false, false, false); });
}

namespace {

// Throws for anything but a grid object with a live control, so it must be called inside a guarded
// step. The caller does not own the pointer.
sheet::F1Book *controlOf(const Variant &grid)
{
    auto *object = dynamic_cast<sheet::GridObject *>(grid.deref().toObject().get());
    if (!object || !object->control())
        throw automation::Error::standard(automation::ErrObjectVariableNotSet);
    return object->control();
}

void shadePieces(clsPubFunc &sys, sheet::F1Book &grid, const QString &range, bool raised, int width,
                 const Variant &fore, const Variant &back)
{
    Variant comma(QStringLiteral(",")), text(range);
    // One more piece than commas: "A1:B2,,D4" gives 3, and the empty middle one is skipped below.
    const int pieces = sys.Occurs(comma, text).toInteger() + 1;
    for (int i = 1; i <= pieces; ++i) {
        Variant index{qint16(i)};
        Variant delimiter(QStringLiteral(","));
        const QString piece = sys.Choice(index, text, delimiter).toString();
        if (!piece.isEmpty())
            clsPubFunc::draw3DRange(grid, piece, raised, width, fore, back);
    }
}

// 0 means raised and any other number sunken; a value that cannot be converted counts as raised.
bool isRaised(const Variant &type3d)
{
    return orElse(true, [&] { return type3d.deref().toDouble() == 0; });
}

} // namespace

// Shades a single range without splitting it at commas, and saves no undo step, unlike Draw3DCell.
// Failures are silent, and the result is empty either way.
Variant clsPubFunc::Draw3DRange(const Variant &Grid, const QString &Range, Variant &Type3d, qint16 Width,
                                Variant &ForeColor, Variant &BackColor)
{
    skipOnError([&] { draw3DRange(*controlOf(Grid), Range, isRaised(Type3d), Width, ForeColor, BackColor); });
    return {};
}

// With TypeSel the given Range is shaded; otherwise the ranges of the current form's fields are,
// and Range only appears in the undo text.
Variant clsPubFunc::Draw3DCell(bool TypeSel, const Variant &Grid, Variant &Range, Variant &Type3d, qint16 Width,
                               Variant &ForeColor, Variant &BackColor, Variant &FormColor, Variant &)
{
    sheet::F1Book *grid = nullptr;
    skipOnError([&] { grid = controlOf(Grid); });
    const bool raised = isRaised(Type3d);
    // Without a sheet the shading steps fail one by one; the undo step still runs.
    if (grid && TypeSel) {
        skipOnError([&] { shadePieces(*this, *grid, Range.toString(), raised, Width, ForeColor, BackColor); });
    } else if (grid) {
        skipOnError([&] {
            auto fields = currentForm()->Fields();
            const int count = fields->Count();
            // Each field has its own guard, so one whose range cannot be shaded does not keep the
            // rest from being drawn.
            for (int i = 1; i <= count; ++i)
                skipOnError([&] {
                    shadePieces(*this, *grid, fields->Item(Variant(qint32(i)))->Range(), raised, Width, ForeColor,
                                BackColor);
                });
        });
    }
    skipOnError([&] {
        const auto back = colour(FormColor);
        if (!back || !grid)
            throw std::invalid_argument("missing colour or sheet");
        grid->setBackColor(int(*back));
    });
    // Runs after the shading and the sheet's back colour, so the saved state includes both.
    skipOnError([&] { Globals::ActiveForm().SnapSave(QStringLiteral("Cell3D Shading ") + Range.toString()); });
    return {};
}
