/*
 * Gives scripts and the view access to the cells of one form field. ID and Name lead to the form's
 * workbook and the design field; the defined name supplies the range and the design field the
 * steps between value cells. walk goes through these cells, and target turns an index into one of
 * them for value and setValue, on which SaveValues and LoadValues are built. Calc runs its own
 * loop, which skips hidden rows and columns. Index 0 depends on the run sheet's active cell, which
 * Activate can set.
 */
#include "clsViewField.h"

#include "AppIniFile.h"
#include "FieldValueList.h"
#include "core/HostedControls.h"
#include "SheetProtection.h"
#include "TypedCells.h"
#include "View.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "automation/QtValues.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"


using automation::opt;
using automation::Variant;

namespace {
const QString defaultSection = QStringLiteral("FIELDS.VALUES");

// Writes into field cells lift the sheet's protection for their duration.
class ProtectionLifted {
public:
    // Remembers whether protection was on, so that an object made while it is already off leaves
    // it off. Being a scoped object, it restores the state on early returns and exceptions as
    // well.
    explicit ProtectionLifted(sheet::F1Book &sheet) : m_sheet(sheet), m_was(sheet.EnableProtection())
    {
        m_sheet.setEnableProtection(false);
    }
    ~ProtectionLifted()
    {
        if (m_was)
            m_sheet.setEnableProtection(true);
    }

private:
    sheet::F1Book &m_sheet;
    bool m_was;
};
} // namespace

const automation::ClassInfo &clsViewField::staticClassInfo()
{
    using C = clsViewField;
    // Built once and shared by all fields. value is the default member, so a script can leave its
    // name out; its omitted Index becomes 0, the active cell.
    static const auto info =
        automation::ClassBuilder<C>(QStringLiteral("clsViewField"))
            .field<&C::ID>(QStringLiteral("ID"))
            .field<&C::Name>(QStringLiteral("Name"))
            .method<&C::SaveValues>(QStringLiteral("SaveValues"),
                    {opt("ValueName", Variant(QString())), opt("Section", Variant(QString()))})
            .method<&C::LoadValues>(QStringLiteral("LoadValues"),
                    {opt("ValueName", Variant(QString())), opt("Section", Variant(QString()))})
            .method<&C::Calc>(QStringLiteral("Calc"),
                    {opt("Oper", Variant(int16_t(0))), opt("Row", Variant(int32_t(0))), opt("Col", Variant(int32_t(0))),
                     opt("Options", Variant(int32_t(0)))})
            .property<&C::TabIndex>(QStringLiteral("TabIndex"))
            .property<&C::TabStop>(QStringLiteral("TabStop"))
            .property<&C::DataField, &C::setDataField>(QStringLiteral("DataField"))
            .property<&C::Control, &C::setControl>(QStringLiteral("Control"))
            .property<&C::ControlSet, &C::setControlSet>(QStringLiteral("ControlSet"))
            .property<&C::MaxRowsCount>(QStringLiteral("MaxRowsCount"))
            .property<&C::MaxColsCount>(QStringLiteral("MaxColsCount"))
            .property<&C::RowsCount>(QStringLiteral("RowsCount"))
            .property<&C::ColsCount>(QStringLiteral("ColsCount"))
            .property<&C::RowStep>(QStringLiteral("RowStep"))
            .property<&C::Col>(QStringLiteral("Col"))
            .property<&C::Row>(QStringLiteral("Row"))
            .property<&C::ColStep>(QStringLiteral("ColStep"))
            .property<&C::RelFieldRow>(QStringLiteral("RelFieldRow"))
            .property<&C::RelFieldCol>(QStringLiteral("RelFieldCol"))
            .property<&C::ValuesCount>(QStringLiteral("ValuesCount"))
            .property<&C::value, &C::setValue>(QStringLiteral("value"), {opt("Index", Variant(int32_t(0)))})
            .asDefault()
            .method<&C::GetIndex>(QStringLiteral("GetIndex"), {"Row", "Col"})
            .property<&C::StartRow>(QStringLiteral("StartRow"))
            .property<&C::StartCol>(QStringLiteral("StartCol"))
            .property<&C::EndRow>(QStringLiteral("EndRow"))
            .property<&C::EndCol>(QStringLiteral("EndCol"))
            .property<&C::Range, &C::setRange>(QStringLiteral("Range"))
            .property<&C::HOrientation>(QStringLiteral("HOrientation"))
            .method<&C::Clear>(QStringLiteral("Clear"), {opt("PasteValue", Variant())})
            .method<&C::Activate>(QStringLiteral("Activate"),
                    {opt("Row", Variant(int32_t(0))), opt("Col", Variant(int32_t(0)))})
            .method<&C::Refresh>(QStringLiteral("Refresh"),
                    {opt("Field", Variant(QString())), opt("Record", Variant(int32_t(0))), opt("RS", Variant(int16_t(0))),
                     opt("FormRS", Variant(QString())), opt("Options", Variant(int32_t(0))).enumeration(QStringLiteral("vmRefreshTypeConstants"))})
            .method<&C::RefreshFormat>(QStringLiteral("RefreshFormat"),
                    {opt("RS", Variant(int16_t(0))), opt("FormRS", Variant(QString())), opt("InsertMode", Variant(false)),
                     opt("ShiftEntry", Variant(false)), opt("DeleteEntry", Variant(false)),
                     opt("ExcludeNotDataField", Variant(false)), opt("NotResizeWidth", Variant(false)),
                     opt("NotResizeHeight", Variant(false))})
            .method<&C::Update>(QStringLiteral("Update"),
                    {opt("Field", Variant(QString())), opt("Record", Variant(int32_t(0))), opt("RS", Variant(int16_t(0))),
                     opt("FormRS", Variant(QString())), opt("Options", Variant(int32_t(0))).enumeration(QStringLiteral("vmUpdateTypeConstants"))})
            .method<&C::Find>(QStringLiteral("Find"), {"value", opt("Options", Variant(int32_t(0)))})
            .method<&C::GetObjs>(QStringLiteral("GetObjs"))
            .method<&C::GetNameControl>(QStringLiteral("GetNameControl"))
            .method<&C::ObjsDelete>(QStringLiteral("ObjsDelete"))
            .method<&C::HasObjs>(QStringLiteral("HasObjs"), {"Index"})
            .property<&C::Enabled, &C::setEnabled>(QStringLiteral("Enabled"))
            .property<&C::FontName, &C::setFontName>(QStringLiteral("FontName"))
            .property<&C::FontSize, &C::setFontSize>(QStringLiteral("FontSize"))
            .property<&C::FontBold, &C::setFontBold>(QStringLiteral("FontBold"))
            .property<&C::FontItalic, &C::setFontItalic>(QStringLiteral("FontItalic"))
            .property<&C::FontStrikeOut, &C::setFontStrikeOut>(QStringLiteral("FontStrikeOut"))
            .property<&C::FontUnderline, &C::setFontUnderline>(QStringLiteral("FontUnderline"))
            .property<&C::FontColor, &C::setFontColor>(QStringLiteral("FontColor"))
            .property<&C::FontCharSet, &C::setFontCharSet>(QStringLiteral("FontCharSet"))
            .property<&C::Width, &C::setWidth>(QStringLiteral("Width"), {opt("ItemNo")})
            .property<&C::Height, &C::setHeight>(QStringLiteral("Height"), {opt("ItemNo")})
            .property<&C::Hide, &C::setHide>(QStringLiteral("Hide"),
                      {opt("ItemNo"), opt("OnColumns", Variant(true)), opt("OnRows", Variant(false))})
            .property<&C::Format, &C::setFormat>(QStringLiteral("Format"), {opt("ItemNo")})
            .build();
    return info;
}

// A form or design field that is gone has shown the collection's message;
// the caller gets error 91 for it, which raises no second message.
sheet::F1Book &clsViewField::grid() const
{
    return *Globals::App().Forms()->Item(Variant(ID))->View()->Grid();
}

Field &clsViewField::designField() const
{
    return *Globals::App().Forms()->Item(Variant(ID))->Fields()->Item(Variant(Name));
}

int16_t clsViewField::TabIndex() const { return designField().TabIndex(); }
bool clsViewField::TabStop() const { return designField().TabStop; }
QString clsViewField::DataField() const { return designField().DataField; }
void clsViewField::setDataField(const QString &value) { designField().DataField = value; }
QString clsViewField::Control() const { return designField().Control; }
void clsViewField::setControl(const QString &value) { designField().Control = value; }
QString clsViewField::ControlSet() const { return designField().ControlSet; }
void clsViewField::setControlSet(const QString &value) { designField().ControlSet = value; }
// The maximum comes from the design, while RowsCount and ColsCount are worked out from the range
// the field covers now.
int32_t clsViewField::MaxRowsCount() const { return designField().RowsCount; }
int32_t clsViewField::MaxColsCount() const { return designField().ColsCount; }
int32_t clsViewField::RowStep() const { return designField().RowStep; }
int32_t clsViewField::ColStep() const { return designField().ColStep; }
int32_t clsViewField::Row() const { return designField().Row(); }
int32_t clsViewField::Col() const { return designField().Col(); }
QString clsViewField::RelFieldRow() const { return designField().RelFieldRow; }
QString clsViewField::RelFieldCol() const { return designField().RelFieldCol; }

QString clsViewField::Range() const
{
    return grid().DefinedName(Name);
}

void clsViewField::setRange(const QString &rangeText)
{
    // Redefining the name moves the field: the corners, the counts and walk read the name afresh
    // on their next call.
    grid().setDefinedName(Name, rangeText);
}

int32_t clsViewField::StartRow() const { return modCommonFunctions::RangeStartRow(Range()); }
int32_t clsViewField::StartCol() const { return modCommonFunctions::RangeStartCol(Range()); }
int32_t clsViewField::EndRow() const { return modCommonFunctions::RangeEndRow(Range()); }
int32_t clsViewField::EndCol() const { return modCommonFunctions::RangeEndCol(Range()); }

namespace {
// Counts the first line plus each full step after it. Rows 5 to 10 in steps of 2 have a span of 5,
// and (5 + 2) / 2 gives 3: rows 5, 7 and 9.
int32_t stepped(int32_t span, int32_t step)
{
    if (step == 0)
        throw automation::Error::standard(automation::ErrDivisionByZero);
    return (span + step) / step;
}
} // namespace

int32_t clsViewField::RowsCount() const
{
    return stepped(EndRow() - StartRow(), RowStep());
}

int32_t clsViewField::ColsCount() const
{
    return stepped(EndCol() - StartCol(), ColStep());
}

Variant clsViewField::ValuesCount() const
{
    return Variant(int32_t(ColsCount() * RowsCount()));
}

bool clsViewField::HOrientation() const
{
    return ColsCount() > RowsCount();
}

void clsViewField::walk(const std::function<bool(int32_t, int32_t)> &visit) const
{
    const QString range = Range();
    const int32_t r1 = modCommonFunctions::RangeStartRow(range), r2 = modCommonFunctions::RangeEndRow(range);
    const int32_t c1 = modCommonFunctions::RangeStartCol(range), c2 = modCommonFunctions::RangeEndCol(range);
    const int32_t rowStep = RowStep(), colStep = ColStep();
    // A step of 0 would keep the loops below from ever ending, so such a field has no cells to
    // visit.
    if (rowStep <= 0 || colStep <= 0)
        return;
    // Rows run fastest. For rows 5 to 9 in steps of 2 and columns 2 to 3 in steps of 1, cells 1 to
    // 3 are rows 5, 7 and 9 of column 2, and cell 4 is row 5 of column 3.
    for (int32_t c = c1; c <= c2; c += colStep)
        for (int32_t r = r1; r <= r2; r += rowStep)
            if (visit(r, c))
                return;
}

bool clsViewField::target(const Variant &Index, int32_t &row, int32_t &col) const
{
    // A one-cell field answers with its cell whatever Index says, even when it is out of range or
    // the active cell lies elsewhere.
    if (ColsCount() == 1 && RowsCount() == 1) {
        row = StartRow();
        col = StartCol();
        return true;
    }
    const Variant &given = Index.deref();
    const int32_t index = given.isEmpty() || given.isMissing() ? 0 : given.toLong();
    int32_t wantRow = 0, wantCol = 0;
    if (index == 0) {
        sheet::F1Book &run = Globals::Controls().runSheet();
        wantRow = run.Row();
        wantCol = run.Col();
    }
    bool found = false;
    int32_t count = 0;
    walk([&](int32_t r, int32_t c) {
        ++count;
        // Index 0 looks for the active cell's position, other numbers for the cell of that count.
        // An active cell between two steps, a negative index or one past the last cell matches
        // nothing; row and col then keep the caller's values.
        if (index == 0 ? (r == wantRow && c == wantCol) : count == index) {
            row = r;
            col = c;
            found = true;
        }
        return found;
    });
    return found;
}

Variant clsViewField::value(const Variant &Index) const
{
    try {
        int32_t row = 0, col = 0;
        // An index without a cell gives Empty, and so does any error in here; callers cannot tell
        // the two apart.
        if (!target(Index, row, col))
            return Variant();
        // As the user sees it, so that CDbl and CCur read the number back.
        return Variant(grid().ShownTextSRC(1, row, col));
    } catch (...) {
        return Variant();
    }
}

void clsViewField::setValue(const Variant &Index, const Variant &newValue)
{
    try {
        sheet::F1Book &sheet = grid();
        const ProtectionLifted lifted(sheet);
        int32_t row = 0, col = 0;
        const Variant &v = newValue.deref();
        // Null leaves the cell untouched, whereas Empty further down writes an empty text. Errors
        // are swallowed, so the script is not told when nothing was written.
        if (v.isNull() || !target(Index, row, col))
            return;
        // A number goes in as a refresh writes it, so a computed total sums,
        // aligns and exports as a number; anything else as its text.
        if (!TypedCells::writeNumber(sheet, 1, row, col, automation::qt::toQVariant(v)))
            sheet.setTextSRC(1, row, col, v.isEmpty() ? QString() : v.toString());
    } catch (...) {
    }
}

int32_t clsViewField::GetIndex(int32_t &Row, int32_t &Col) const
{
    // Returns before the zeros are filled in, so for a one-cell field Row and Col stay as given.
    if (ColsCount() == 1 && RowsCount() == 1)
        return 1;
    sheet::F1Book &run = Globals::Controls().runSheet();
    // A 0 is replaced by the active cell's row or column, and the replacement stays in the
    // caller's variable.
    if (Row == 0)
        Row = run.Row();
    if (Col == 0)
        Col = run.Col();
    int32_t count = 0, found = 0;
    walk([&](int32_t r, int32_t c) {
        ++count;
        if (r == Row && c == Col)
            found = count;
        return found != 0;
    });
    // Still 0 when the position is no value cell: with rows 5, 7 and 9 in one column, row 7 gives
    // 2 and row 6 gives 0.
    return found;
}

void clsViewField::Clear(const Variant &PasteValue)
{
    // Declared outside the try block so that protection is set again after a failed write too; it
    // stays null when the form could not be found.
    sheet::F1Book *sheet = nullptr;
    try {
        sheet = &grid();
        sheet->setEnableProtection(false);
        const Variant &v = PasteValue.deref();
        const QString text = v.isEmpty() || v.isMissing() || v.isNull() ? QString() : v.toString();
        walk([&](int32_t r, int32_t c) {
            sheet->setTextSRC(1, r, c, text);
            return false;
        });
    } catch (...) {
    }
    // Protection ends up as Globals::SheetProtected says, not as it was on entry, which differs
    // from ProtectionLifted.
    if (sheet)
        sheet->setEnableProtection(Globals::SheetProtected);
}

void clsViewField::Activate(int32_t &Row, int32_t &Col)
{
    // Row and column are filled in separately: Row 0 with Col 4 goes to the field's first row in
    // column 4, which need not belong to the field.
    if (Row == 0)
        Row = StartRow();
    if (Col == 0)
        Col = StartCol();
    if (Row > 0 && Col > 0) {
        sheet::F1Book &run = Globals::Controls().runSheet();
        run.SetActiveCell(Row, Col);
        run.ShowActiveCell();
    }
}

namespace {
// A cell's number; a text cell (a refresh writes many values as texts)
// counts with the number CDbl reads in it, else as 0.
double cellNumber(const sheet::F1Book &sheet, int32_t row, int32_t col)
{
    const double number = sheet.NumberSRC(1, row, col);
    // 0 can mean a real zero or a cell holding text, so only then is the text tried: "12.5" counts
    // as 12.5, "n/a" as 0.
    if (number != 0)
        return number;
    try {
        return Variant(sheet.TextSRC(1, row, col)).toDouble();
    } catch (const automation::Error &) {
        return 0;
    }
}
} // namespace

Variant clsViewField::Calc(int16_t Oper, int32_t Row, int32_t Col, int32_t)
{
    const QString range = Range();
    // A given Row or Col is a sheet coordinate that replaces both ends of its direction: Row 7
    // with Col 0 takes row 7 across the field's columns. It is not checked against the range.
    const int32_t r1 = Row != 0 ? Row : modCommonFunctions::RangeStartRow(range);
    const int32_t r2 = Row != 0 ? Row : modCommonFunctions::RangeEndRow(range);
    const int32_t c1 = Col != 0 ? Col : modCommonFunctions::RangeStartCol(range);
    const int32_t c2 = Col != 0 ? Col : modCommonFunctions::RangeEndCol(range);
    const int32_t rowStep = RowStep(), colStep = ColStep();
    // walk quietly visits nothing for such steps; here the script gets an error.
    if (rowStep <= 0 || colStep <= 0)
        throw automation::Error::standard(automation::ErrInvalidProcedureCall);
    sheet::F1Book &sheet = grid();
    // Sums in double: a single-precision sum loses cents past seven digits.
    double sum = 0;
    double low = 1E10, high = -1E10;
    int32_t count = 0;
    for (int32_t c = c1; c <= c2; c += colStep) {
        // Hidden columns and rows are left out of the count as well as the sum, so results cover
        // visible cells only.
        if (sheet.ColHidden(c))
            continue;
        for (int32_t r = r1; r <= r2; r += rowStep) {
            if (sheet.RowHidden(r))
                continue;
            // Counted before its content is read, so text cells take part in the average: 10, "x"
            // and 20 give 30 / 3 = 10.
            ++count;
            if (Oper == 4)
                continue;
            const double v = cellNumber(sheet, r, c);
            sum += v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    switch (Oper) {
    case 0:
        return Variant(sum);
    case 1:
        return count == 0 ? Variant() : Variant(sum / count);
    case 2:
        // Minimum and maximum go back in single precision, sum and average in double.
        return Variant(float(low));
    case 3:
        return Variant(float(high));
    case 4:
        return Variant(count);
    default:
        return Variant();
    }
}

bool clsViewField::SaveValues(QString &ValueName, QString &Section)
{
    try {
        // Both defaults are written into the caller's variables, which afterwards name the entry
        // that was used.
        if (Section.isEmpty())
            Section = defaultSection;
        if (ValueName.isEmpty())
            ValueName = Name;
        QStringList texts;
        const int32_t count = ValuesCount().toLong();
        // Each value call walks from the first cell again, so the work grows with the square of
        // the cell count: 100 cells take 5050 visits. value also swallows its own errors, so an
        // unreadable cell does not make this return false.
        for (int32_t i = 1; i <= count; ++i)
            texts << value(Variant(i)).toString();
        Globals::AppINIFile().setValue(Section, ValueName, FieldValueList::join(texts));
        return true;
    } catch (...) {
        return false;
    }
}

bool clsViewField::LoadValues(QString &ValueName, QString &Section)
{
    try {
        if (Section.isEmpty())
            Section = defaultSection;
        if (ValueName.isEmpty())
            ValueName = Name;
        const QStringList tokens = FieldValueList::split(Globals::AppINIFile().value(Section, ValueName));
        const int32_t count = ValuesCount().toLong();
        // The shorter side ends the loop: three stored texts for five cells leave cells 4 and 5
        // alone, and surplus texts are ignored.
        for (int32_t i = 1; i <= count && i <= tokens.size(); ++i) {
            QString token = tokens.at(i - 1);
            // Null characters go first, since trimmed() strips only white space and would stop at
            // one.
            token.remove(QChar(0));
            token = token.trimmed();
            // A blank text is skipped, so the cell keeps what it holds instead of being emptied;
            // later texts still meet their own cells because i moves on.
            if (!token.isEmpty())
                setValue(Variant(i), Variant(token));
        }
        return true;
    } catch (...) {
        return false;
    }
}
