// Searching a run-time field's cells, its sheet objects, and the look of
// its cells (fonts, sizes, hidden lines, number format).
#include "clsViewField.h"

#include "View.h"
#include "clsViewObjects.h"

#include "automation/Conversion.h"
#include "automation/Error.h"
#include "automation/VariantArray.h"
#include "automation/VariantOps.h"
#include "core/HostedControls.h"
#include "core/clsApp.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/clsObject.h"
#include "sheet/F1Book.h"

#include <QLocale>

#include <cmath>

using automation::Variant;
namespace conversion = automation::conversion;

namespace {
// Gives the omitted value for a missing or empty argument, so each caller picks its own default.
// The getters below pass 1, the first position, and the setters pass 0, which stands for the whole
// range. Positions count from 1, so an explicit 0 given to a getter matches nothing.
int32_t positionOr(const Variant &itemNo, int32_t omitted)
{
    const Variant &v = itemNo.deref();
    return v.isMissing() || v.isEmpty() ? omitted : v.toLong();
}

// A locale's decimal point inside a text makes it a number, not a date,
// unless the locale's own dates use that character.
bool readsAsDate(const QString &text, const QLocale &locale)
{
    if (!conversion::parseDate(text, locale))
        return false;
    // With "." as the decimal point and dates written with "/", "3.5" stays out of the dates even
    // if the date parser takes it. Where the point is "," and dates are written with ".",
    // "1.2.2024" has no point in it and passes as a date.
    const QString point = locale.decimalPoint();
    return !text.contains(point) || conversion::shortDateFormat(locale).contains(point);
}
} // namespace

// Sorts a cell by its shown text: 2 for a date, 1 for a number, 0 for any other text. The date
// test comes first, so a text that both parsers accept counts as a date. Find chooses its
// conversion by these codes.
int32_t clsViewField::CellValueKind(int32_t row, int32_t col)
{
    const QString text = Globals::Controls().runSheet().CellText274(row, col);
    const QLocale locale;
    if (readsAsDate(text, locale))
        return 2;
    if (conversion::parseNumber(text, locale))
        return 1;
    return 0;
}

// Walks the field's cells and stops at the first one equal to the value, so of duplicates only the
// first in walk order is found. Options chooses the answer: 0 the running index, 1 the row
// position, 2 the column position, 3 the sheet row, 4 the sheet column. No match gives 0, and so
// does an unknown option.
int32_t clsViewField::Find(const Variant &value, int32_t Options) const
{
    const sheet::F1Book &run = Globals::Controls().runSheet();
    const Variant &wanted = value.deref();
    const int32_t startRow = StartRow(), startCol = StartCol(), rowStep = RowStep(), colStep = ColStep();
    int32_t index = 0, result = 0;
    walk([&](int32_t r, int32_t c) {
        ++index;
        const QString text = run.CellText274(r, c);
        Variant comparand;
        switch (CellValueKind(r, c)) {
        case 1:
            comparand = Variant(conversion::val(text));
            break;
        case 2:
            // The optional is filled here: kind 2 is given only after the same text was parsed as
            // a date under the same default locale.
            comparand = Variant(*conversion::parseDate(text, QLocale()));
            break;
        default:
            comparand = Variant(text);
        }
        // A comparison that yields no order counts as unequal, and the walk goes on to the next
        // cell.
        const auto order = automation::ops::compare(comparand, wanted);
        if (!order || *order != 0)
            return false;
        switch (Options) {
        case 0: result = index; break;
        // Counts in steps from the field's start: with startRow 5 and rowStep 2, a match in row 9
        // gives (9 - 5) / 2 + 1 = 3.
        case 1: result = (r - startRow) / rowStep + 1; break;
        case 2: result = (c - startCol) / colStep + 1; break;
        case 3: result = r; break;
        case 4: result = c; break;
        default: result = 0;
        }
        return true;
    });
    return result;
}

// Looks through every object on the form's sheet and keeps those whose GetField gives this field's
// name, each listed as its name, a colon and an index. A form that cannot be found raises an error
// instead of giving an empty list.
Variant clsViewField::GetObjs() const
{
    auto form = Globals::App().Forms()->Item(Variant(ID));
    form.require();
    const sheet::F1Book &book = *form->Grid();
    QStringList found;
    for (auto id = book.firstObjectId(); id; id = book.nextObjectId(*id)) {
        clsObject object;
        object.FormID = ID;
        object.ID = *id;
        if (object.GetField() != Name)
            continue;
        int32_t row = 0, col = 0;
        found << object.Name() + QLatin1Char(':') + QString::number(GetIndex(row, col));
    }
    if (found.isEmpty())
        return Variant(automation::VariantArray({automation::ArrayBound{0, 0}}));
    automation::VariantArray result({automation::ArrayBound{0, int(found.size()) + 1}});
    // The names start at element 1; element 0 is left unset.
    for (int i = 0; i < found.size(); ++i)
        result.at({i + 1}) = Variant(found.at(i));
    return Variant(std::move(result));
}

// Gives the part after the first backslash: "Orders\Total" becomes "Total". A link without a
// backslash comes back whole, and an empty one stays empty.
QString clsViewField::GetNameControl() const
{
    const QString control = Control();
    const qsizetype slash = control.indexOf(QLatin1Char('\\'));
    return slash < 0 ? control : control.mid(slash + 1);
}

// Deletes the copies "name:1" to "name:count" of each anchored object, where count is the field's
// ValuesCount. A field with no anchored objects raises a type mismatch rather than returning
// false.
bool clsViewField::ObjsDelete()
{
    const QStringList names = anchoredObjects();
    if (names.isEmpty())
        throw automation::Error::standard(automation::ErrTypeMismatch);
    auto form = Globals::App().Forms()->Item(Variant(ID));
    form.require();
    auto objects = form->View()->Objs();
    const int32_t count = ValuesCount().toLong();
    for (const QString &name : names)
        for (int32_t j = 1; j <= count; ++j)
            objects->Delete(Variant(name + QLatin1Char(':') + QString::number(j)), false);
    return true;
}

// True only if every anchored object has its copy for this Index; one missing copy is enough for
// false. An error on the way also reads as false, so callers need no trap of their own.
bool clsViewField::HasObjs(int32_t Index) const
{
    try {
        const QStringList names = anchoredObjects();
        if (names.isEmpty())
            return false;
        const sheet::F1Book &sheet = grid();
        // By the exact name: a chart's copy "Chart7:2" is a name, not an ID.
        for (const QString &name : names)
            if (sheet.ObjNameToID(name + QLatin1Char(':') + QString::number(Index)) == 0)
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

// Moves the sheet's selection onto the field's named range, because the font, protection and size
// calls below act on the selection. The earlier selection is not kept here; a caller that needs
// the old active cell must save it first, as Format does.
sheet::F1Book &clsViewField::selectRange() const
{
    sheet::F1Book &sheet = grid();
    sheet.setSelection(sheet.DefinedName(Name));
    return sheet;
}

bool clsViewField::Enabled() const
{
    sheet::F1Book &sheet = selectRange();
    bool locked = false, hidden = false;
    sheet.GetProtection(locked, hidden);
    sheet.SetHdrSelection(false, false, false);
    return !locked;
}

void clsViewField::setEnabled(bool value)
{
    sheet::F1Book &sheet = selectRange();
    bool locked = false, hidden = false;
    // Read first because SetProtection sets both flags at once: passing hidden back unchanged lets
    // only the lock change.
    sheet.GetProtection(locked, hidden);
    sheet.SetProtection(!value, hidden);
    sheet.SetHdrSelection(false, false, false);
}

// Runs the reader while the field is selected and keeps its result before the header selection is
// reset.
template <typename T, typename Read>
T clsViewField::readFont(Read read) const
{
    sheet::F1Book &sheet = selectRange();
    const T result = read(sheet);
    sheet.SetHdrSelection(false, false, false);
    return result;
}

template <typename Write>
void clsViewField::writeFont(Write write)
{
    sheet::F1Book &sheet = selectRange();
    write(sheet);
    sheet.SetHdrSelection(false, false, false);
}

QString clsViewField::FontName() const
{
    return readFont<QString>([](sheet::F1Book &s) { return s.FontName(); });
}
void clsViewField::setFontName(const QString &value)
{
    writeFont([&](sheet::F1Book &s) { s.setFontName(value); });
}
// In points; the sheet keeps twentieths of a point.
int16_t clsViewField::FontSize() const
{
    // A stored 240 reads as 12 points.
    return readFont<int16_t>([](sheet::F1Book &s) { return conversion::toInteger(s.FontSize() / 20.0); });
}
void clsViewField::setFontSize(int16_t value)
{
    writeFont([&](sheet::F1Book &s) { s.setFontSize(value); });
}
bool clsViewField::FontBold() const
{
    return readFont<bool>([](sheet::F1Book &s) { return s.FontBold(); });
}
void clsViewField::setFontBold(bool value)
{
    writeFont([&](sheet::F1Book &s) { s.setFontBold(value); });
}
bool clsViewField::FontItalic() const
{
    return readFont<bool>([](sheet::F1Book &s) { return s.FontItalic(); });
}
void clsViewField::setFontItalic(bool value)
{
    writeFont([&](sheet::F1Book &s) { s.setFontItalic(value); });
}
bool clsViewField::FontStrikeOut() const
{
    return readFont<bool>([](sheet::F1Book &s) { return s.FontStrikeOut(); });
}
void clsViewField::setFontStrikeOut(bool value)
{
    writeFont([&](sheet::F1Book &s) { s.setFontStrikeOut(value); });
}
bool clsViewField::FontUnderline() const
{
    return readFont<bool>([](sheet::F1Book &s) { return s.FontUnderline(); });
}
void clsViewField::setFontUnderline(bool value)
{
    writeFont([&](sheet::F1Book &s) { s.setFontUnderline(value); });
}
Variant clsViewField::FontColor() const
{
    return readFont<Variant>([](sheet::F1Book &s) { return Variant(int32_t(s.FontColor())); });
}
void clsViewField::setFontColor(const Variant &value)
{
    // Converted before the range is selected, so a value that fails to convert leaves the
    // selection as it was.
    const auto color = sheet::ColorRef(value.deref().toLong());
    writeFont([&](sheet::F1Book &s) { s.setFontColor(color); });
}
Variant clsViewField::FontCharSet() const
{
    return readFont<Variant>([](sheet::F1Book &s) { return Variant(int32_t(s.FontCharSet())); });
}
void clsViewField::setFontCharSet(const Variant &value)
{
    const int charSet = value.deref().toLong();
    writeFont([&](sheet::F1Book &s) { s.setFontCharSet(charSet); });
}

// Numbers the selected columns or rows from 1, running on from one area to the next: with columns
// 2 to 3 and 6 to 7 selected, column 6 is position 3. The visitor returns true to stop.
void clsViewField::walkLines(sheet::F1Book &sheet, bool columns,
                             const std::function<bool(int32_t, int32_t)> &visit) const
{
    int32_t position = 0;
    for (int k = 0; k < sheet.SelectionCount(); ++k) {
        const sheet::CellArea area = sheet.SelectionEx(k);
        const int first = columns ? area.c1 : area.r1, last = columns ? area.c2 : area.r2;
        for (int line = first; line <= last; ++line)
            if (visit(++position, line))
                return;
    }
}

// Numbers the cells down each column before going to the next: in rows 5 to 6 of columns 2 to 3,
// position 3 is row 5, column 3. Hide, setHide and Format all depend on this order.
void clsViewField::walkCells(sheet::F1Book &sheet,
                             const std::function<bool(int32_t, int32_t, int32_t)> &visit) const
{
    int32_t position = 0;
    for (int k = 0; k < sheet.SelectionCount(); ++k) {
        const sheet::CellArea area = sheet.SelectionEx(k);
        for (int c = area.c1; c <= area.c2; ++c)
            for (int r = area.r1; r <= area.r2; ++r)
                if (visit(++position, r, c))
                    return;
    }
}

// A position outside the selection leaves the result an empty variant, not a zero size.
Variant clsViewField::lineSize(int32_t ItemNo, bool columns) const
{
    sheet::F1Book &sheet = selectRange();
    Variant result;
    walkLines(sheet, columns, [&](int32_t position, int32_t line) {
        if (position != ItemNo)
            return false;
        result = Variant(conversion::toInteger(columns ? sheet.ColWidth(line) : sheet.RowHeight(line)));
        return true;
    });
    sheet.SetHdrSelection(false, false, false);
    return result;
}

void clsViewField::setLineSize(int32_t ItemNo, bool columns, const Variant &value)
{
    sheet::F1Book &sheet = selectRange();
    walkLines(sheet, columns, [&](int32_t position, int32_t line) {
        // Position 0 sets every line; otherwise a single line matches and the walk runs on to the
        // end without effect.
        if (ItemNo == 0 || position == ItemNo) {
            // Converted at each line, so a bad value changes nothing.
            const int16_t size = value.deref().toInteger();
            if (columns)
                sheet.setColWidth(line, size);
            else
                sheet.setRowHeight(line, size);
        }
        return false;
    });
    sheet.SetHdrSelection(false, false, false);
}

// Left without a position, the getters answer for the first line while the setters change all of
// them.
Variant clsViewField::Width(const Variant &ItemNo) const { return lineSize(positionOr(ItemNo, 1), true); }
void clsViewField::setWidth(const Variant &ItemNo, const Variant &value) { setLineSize(positionOr(ItemNo, 0), true, value); }
Variant clsViewField::Height(const Variant &ItemNo) const { return lineSize(positionOr(ItemNo, 1), false); }
void clsViewField::setHeight(const Variant &ItemNo, const Variant &value) { setLineSize(positionOr(ItemNo, 0), false, value); }

// The position counts cells, not lines: in a field of 3 rows and 2 columns the second column
// begins at position 4. With both flags set the row's answer replaces the column's, and a position
// out of range gives false.
bool clsViewField::Hide(const Variant &ItemNo, bool OnColumns, bool OnRows) const
{
    const int32_t wanted = positionOr(ItemNo, 1);
    sheet::F1Book &sheet = selectRange();
    bool result = false;
    walkCells(sheet, [&](int32_t position, int32_t r, int32_t c) {
        if (position != wanted)
            return false;
        if (OnColumns)
            result = sheet.ColHidden(c);
        if (OnRows)
            result = sheet.RowHidden(r);
        return true;
    });
    sheet.SetHdrSelection(false, false, false);
    return result;
}

void clsViewField::setHide(const Variant &ItemNo, bool OnColumns, bool OnRows, bool value)
{
    const int32_t wanted = positionOr(ItemNo, 0);
    sheet::F1Book &sheet = selectRange();
    walkCells(sheet, [&](int32_t position, int32_t r, int32_t c) {
        // With 0 a line is set once for each of its cells, which repeats the same value and
        // changes nothing more.
        if (wanted == 0 || position == wanted) {
            if (OnColumns)
                sheet.setColHidden(c, value);
            if (OnRows)
                sheet.setRowHidden(r, value);
        }
        return false;
    });
    sheet.SetHdrSelection(false, false, false);
}

QString clsViewField::Format(const Variant &ItemNo) const
{
    const int32_t wanted = positionOr(ItemNo, 1);
    sheet::F1Book &sheet = grid();
    // Taken before selectRange, since the walk below moves the active cell and this place is put
    // back at the end.
    const int row = sheet.Row(), col = sheet.Col();
    selectRange();
    QString result;
    walkCells(sheet, [&](int32_t position, int32_t r, int32_t c) {
        if (position != wanted)
            return false;
        sheet.SetActiveCell(r, c);
        result = sheet.NumberFormat();
        // Stopping at once matters here: walkCells reads the selection as it goes, and the active
        // cell has just been moved.
        return true;
    });
    sheet.SetActiveCell(row, col);
    sheet.SetHdrSelection(false, false, false);
    return result;
}

// Omitted, empty and 0 all mean the whole range; with another position the call returns before the
// selection is touched.
void clsViewField::setFormat(const Variant &ItemNo, const QString &value)
{
    // A format for one position is not offered; only the whole range.
    if (positionOr(ItemNo, 0) != 0)
        return;
    sheet::F1Book &sheet = selectRange();
    sheet.setNumberFormat(value);
    sheet.SetHdrSelection(false, false, false);
}
