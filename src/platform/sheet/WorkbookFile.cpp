/*
 * Turns a workbook into a CBOR image and back, as bytes in memory, as a length-prefixed blob or as
 * a file. Writing goes top down: toImage builds a root map, calls one helper per sheet, format and
 * object, and the blob and file writers wrap its result. Reading parses the bytes into a
 * WorkbookImage, which fromDocument checks and builds into a separate workbook before moving it
 * into the caller's. The write and read helpers are mirror pairs, so a key, an array order or a
 * default changed on one side must change on the other. Refusals travel as SheetError exceptions.
 */
#include "WorkbookFile.h"

#include "RangeText.h"
#include "SheetError.h"
#include "Workbook.h"
#include "WorkbookImageReader.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include "fileio/AtomicFile.h"
#include "fileio/InputFile.h"
#include <QtEndian>

#include <cstring>

namespace sheet {

namespace {

// Wrapped so that the free functions below can compare and measure it. Inside WorkbookFile's own
// members the unqualified name finds the class's plain char pointer instead.
const QLatin1String kMagic(WorkbookFile::kMagic);
constexpr qsizetype kNumberRecord = 16; // u32 key, u32 format, f64 value, little-endian

// ---- writing ---------------------------------------------------------------

QCborArray intArray(const auto &values)
{
    // Takes a container whose elements convert to int, in its own iteration order; an empty one
    // gives an empty array.
    QCborArray a;
    for (int v : values)
        a.append(v);
    return a;
}

// Flattens a map into alternating keys and values, which pairsFrom reads back: {3: 400, 7: 250}
// becomes [3, 400, 7, 250].
template <typename Map>
QCborArray pairArray(const Map &map)
{
    QCborArray a;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        a.append(it.key());
        a.append(QCborValue(it.value()));
    }
    return a;
}

// Writes only the fields that differ from a plain CellFormat, and formatFrom starts from the same
// plain CellFormat to fill the gaps. Changing a default in CellFormat therefore changes what
// existing images mean.
QCborMap formatToCbor(const CellFormat &f)
{
    // The built-in defaults, not the workbook's own default format, which is itself stored as
    // entry 0 of the format list.
    const CellFormat d;
    QCborMap m;
    auto put = [&](const char *key, const auto &value, const auto &def) {
        if (value != def)
            m.insert(QLatin1String(key), QCborValue(value));
    };
    put("font", f.fontName, d.fontName);
    put("size", f.fontSizeTwips, d.fontSizeTwips);
    put("bold", f.bold, d.bold);
    put("italic", f.italic, d.italic);
    put("underline", f.underline, d.underline);
    put("strikeOut", f.strikeOut, d.strikeOut);
    // The reader takes colours from 0 to 0xFFFFFFFF, more than a signed 32-bit int holds, so they
    // are written as 64-bit integers.
    put("color", qint64(f.fontColor), qint64(d.fontColor));
    put("charSet", f.fontCharSet, d.fontCharSet);
    put("hAlign", int(f.alignHorizontal), int(d.alignHorizontal));
    put("vAlign", int(f.alignVertical), int(d.alignVertical));
    put("wrap", f.wordWrap, d.wordWrap);
    put("merge", f.mergeCells, d.mergeCells);
    put("pattern", int(f.patternStyle), int(d.patternStyle));
    put("patternFG", qint64(f.patternFG), qint64(d.patternFG));
    put("patternBG", qint64(f.patternBG), qint64(d.patternBG));
    const char *edges[] = {"left", "right", "top", "bottom"};
    const BorderLine *lines[] = {&f.left, &f.right, &f.top, &f.bottom};
    // An edge is stored as [style, color], and only when it differs from an empty line; a missing
    // edge reads back as that empty line.
    for (int i = 0; i < 4; ++i)
        if (*lines[i] != BorderLine())
            m.insert(QLatin1String(edges[i]), QCborArray{int(lines[i]->style), qint64(lines[i]->color)});
    put("numberFormat", f.numberFormat, d.numberFormat);
    put("locked", f.locked, d.locked);
    put("hidden", f.hidden, d.hidden);
    return m;
}

// Unlike a format, an object is written with its fields whether or not they hold defaults; only an
// empty picture is left out. objectFrom insists on "id", "pos" and "link", so these may not become
// optional here alone.
QCborMap objectToCbor(const SheetObject &o)
{
    QCborMap m;
    m.insert(QLatin1String("id"), o.id);
    m.insert(QLatin1String("kind"), o.kind);
    m.insert(QLatin1String("name"), o.name);
    m.insert(QLatin1String("text"), o.text);
    m.insert(QLatin1String("value"), o.value);
    m.insert(QLatin1String("visible"), o.visible);
    // Float to double is exact, so narrowing the values again in objectFrom gives back the same
    // coordinates.
    m.insert(QLatin1String("pos"), QCborArray{double(o.x1), double(o.y1), double(o.x2), double(o.y2)});
    m.insert(QLatin1String("link"), QCborArray{o.linkType, o.linkRow, o.linkCol});
    QCborArray items;
    for (const QString &item : o.items)
        items.append(item);
    m.insert(QLatin1String("items"), items);
    m.insert(QLatin1String("chartRange"), o.chartRange);
    QCborMap options;
    for (auto it = o.chartOptions.cbegin(); it != o.chartOptions.cend(); ++it)
        options.insert(it.key(), it.value());
    m.insert(QLatin1String("chartOptions"), options);
    m.insert(QLatin1String("patternStyle"), o.patternStyle);
    m.insert(QLatin1String("patternFG"), qint64(o.patternFG));
    m.insert(QLatin1String("patternBG"), qint64(o.patternBG));
    if (!o.picture.isEmpty())
        m.insert(QLatin1String("picture"), o.picture);
    return m;
}

// Cells are split over two keys: plain numbers are packed as fixed-size binary records under
// "numbers", all others become arrays under "cells". A cell goes to exactly one of them.
QCborMap sheetToCbor(const Sheet &s)
{
    QCborMap m;
    m.insert(QLatin1String("name"), s.name);

    QByteArray numbers;
    QCborArray cells;
    // An upper bound, reached when every cell is a plain number: 1000 cells reserve 16000 bytes.
    numbers.reserve(s.cells.size() * kNumberRecord);
    s.cells.forEach([&](int r, int c, const CellData &d) {
        const uint32_t key = CellStore::key(r, c);
        // A packed record has room for key, format and value only, so a number with a formula or a
        // validation rule has to take the long form below.
        if (d.value.type == ValueType::Number && !d.isFormula() && d.validation == 0) {
            // Key at byte 0, format at 4, value at 8. sheetFrom reads at the same offsets, and the
            // fixed byte order makes the image independent of the machine.
            char rec[kNumberRecord];
            qToLittleEndian<quint32>(key, rec);
            qToLittleEndian<quint32>(d.format, rec + 4);
            qToLittleEndian<double>(d.value.number, rec + 8);
            numbers.append(rec, kNumberRecord);
            return;
        }
        // The order is key, format, rule, type, number, text, formula. Number and text are both
        // written whatever the type is, so the array has seven elements for each cell. Key and
        // format are widened so that large unsigned values do not turn negative.
        cells.append(QCborArray{qint64(key), qint64(d.format), int(d.validation), int(d.value.type),
                                d.value.number, d.value.text, d.formula});
    });
    m.insert(QLatin1String("numbers"), numbers);
    m.insert(QLatin1String("cells"), cells);

    m.insert(QLatin1String("rowHeights"), pairArray(s.rowHeights));
    m.insert(QLatin1String("colWidths"), pairArray(s.colWidths));
    m.insert(QLatin1String("hiddenRows"), intArray(s.hiddenRows));
    m.insert(QLatin1String("hiddenCols"), intArray(s.hiddenCols));
    m.insert(QLatin1String("rowFormats"), pairArray(s.rowFormats));
    m.insert(QLatin1String("colFormats"), pairArray(s.colFormats));
    m.insert(QLatin1String("rowTexts"), pairArray(s.rowTexts));
    m.insert(QLatin1String("colTexts"), pairArray(s.colTexts));

    QCborMap settings;
    // Settings are stored by name and not by their position in the enum, so the enum may be
    // reordered, but a renamed setting is no longer found in images that hold the old name.
    for (int i = 0; i < int(Setting::Count); ++i)
        if (!s.settings.isDefault(Setting(i)))
            settings.insert(QLatin1String(SheetSettings::info(Setting(i)).name), s.settings.value(Setting(i)));
    m.insert(QLatin1String("settings"), settings);
    m.insert(QLatin1String("options"), pairArray(s.numberedOptions));

    const PageSetup &p = s.page;
    QCborMap page;
    page.insert(QLatin1String("header"), p.header);
    page.insert(QLatin1String("footer"), p.footer);
    // The reader assigns these six by position, so the order must match its list of margin
    // pointers.
    page.insert(QLatin1String("margins"), QCborArray{p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin,
                                                      p.headerMargin, p.footerMargin});
    page.insert(QLatin1String("printArea"), RangeText::format(p.printArea));
    page.insert(QLatin1String("printTitles"), p.printTitles);
    page.insert(QLatin1String("rowBreaks"), intArray(p.rowBreaks));
    page.insert(QLatin1String("colBreaks"), intArray(p.colBreaks));
    m.insert(QLatin1String("page"), page);

    QCborArray rules;
    // Cells refer to a rule by its number in this list, so the list's order is part of the data.
    for (const ValidationRule &rule : s.validationRules)
        rules.append(QCborArray{rule.rule, rule.text});
    m.insert(QLatin1String("validation"), rules);

    QCborArray objects;
    for (const SheetObject &o : s.objects)
        objects.append(objectToCbor(o));
    m.insert(QLatin1String("objects"), objects);

    QCborMap sel;
    sel.insert(QLatin1String("row"), s.selection.activeRow);
    sel.insert(QLatin1String("col"), s.selection.activeCol);
    sel.insert(QLatin1String("areas"), RangeText::format(s.selection.areas));
    // Objects are selected by id and not by list position; the reader looks these ids up again.
    sel.insert(QLatin1String("objects"), intArray(s.selection.objects));
    m.insert(QLatin1String("selection"), sel);
    return m;
}

// ---- reading ---------------------------------------------------------------

[[noreturn]] void bad(const QString &what)
{
    // Every refusal of malformed data in this code ends here. Being noreturn, it lets checkers
    // such as checkDouble end in a call to it without returning a value.
    throw SheetError(SheetError::BadImage, QStringLiteral("The workbook image is damaged (%1).").arg(what));
}

// Typed access to a CBOR map: a missing key gives the default, a value of
// the wrong type or out of range refuses the image.
class In {
public:
    // Holds the map itself, so a temporary such as in.map("page") may be passed. The string passed
    // as where is kept only as a pointer and must outlive the object, as a literal does.
    explicit In(const QCborMap &m, const char *where) : m_map(m), m_where(where) {}
    // A map read as a list of its entries.
    explicit In(const CborEntries &entries, const char *where) : m_entries(&entries), m_where(where) {}

    // Both sources give Undefined for a missing key, which is what the typed getters below test
    // for. A key stored with the CBOR value undefined therefore also reads as missing there.
    QCborValue raw(const char *key) const
    {
        if (!m_entries)
            return m_map.value(QLatin1String(key));
        const QCborValue *value = find(key);
        return value ? *value : QCborValue(QCborValue::Undefined);
    }
    // Tells a missing key from an empty value, which array() and map() cannot do since they return
    // an empty container for both.
    bool has(const char *key) const
    {
        return m_entries ? find(key) != nullptr : m_map.contains(QLatin1String(key));
    }

    // The default is returned without a range check. objectFrom uses this: it passes 0 for an id
    // that must be at least 1, so 0 can only mean that the key is missing.
    qint64 integer(const char *key, qint64 min, qint64 max, qint64 def) const
    {
        const QCborValue v = raw(key);
        if (v.isUndefined())
            return def;
        return checkInt(v, min, max, key);
    }
    QString string(const char *key, const QString &def = QString()) const
    {
        const QCborValue v = raw(key);
        if (v.isUndefined())
            return def;
        if (!v.isString())
            fail(key);
        return v.toString();
    }
    bool boolean(const char *key, bool def) const
    {
        const QCborValue v = raw(key);
        if (v.isUndefined())
            return def;
        if (!v.isBool())
            fail(key);
        return v.toBool();
    }
    // A missing array equals an empty one, so callers can loop over the result directly; those
    // needing a fixed length refuse a missing key through their size check.
    QCborArray array(const char *key) const
    {
        const QCborValue v = raw(key);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(key);
        return v.toArray();
    }
    QCborMap map(const char *key) const
    {
        const QCborValue v = raw(key);
        if (v.isUndefined())
            return {};
        if (!v.isMap())
            fail(key);
        return v.toMap();
    }
    // Names the place as structure and key, for example "format.font".
    [[noreturn]] void fail(const char *key) const { bad(QStringLiteral("%1.%2").arg(QLatin1String(m_where), QLatin1String(key))); }

    // Only CBOR integers pass; a double such as 3.0 is refused. Callers choose min and max to fit
    // the target type, which is why they can cast the result to int8_t or int32_t without losing
    // bits.
    static qint64 checkInt(const QCborValue &v, qint64 min, qint64 max, const char *what)
    {
        if (!v.isInteger() || v.toInteger() < min || v.toInteger() > max)
            bad(QLatin1String(what));
        return v.toInteger();
    }
    // Accepts a whole number stored as a CBOR integer as well as a double. It applies no range and
    // lets NaN through; objectFrom adds its own test for coordinates.
    static double checkDouble(const QCborValue &v, const char *what)
    {
        if (v.isDouble())
            return v.toDouble();
        if (v.isInteger())
            return double(v.toInteger());
        bad(QLatin1String(what));
    }
    static QString checkString(const QCborValue &v, const char *what)
    {
        if (!v.isString())
            bad(QLatin1String(what));
        return v.toString();
    }

private:
    // Keys are asked for nearly in the order they were written: the search
    // starts after the last one found.
    const QCborValue *find(const char *key) const
    {
        const QLatin1String wanted(key);
        const size_t n = m_entries->size();
        for (size_t i = 0; i < n; ++i) {
            // Wraps round the end so that every entry is tried once: with 5 entries and m_next at
            // 3 the order is 3, 4, 0, 1, 2. With no entries the loop does not run.
            const size_t at = m_next + i < n ? m_next + i : m_next + i - n;
            const auto &entry = (*m_entries)[at];
            if (entry.first == wanted) {
                // Start after this hit next time, which makes a run of lookups in written order
                // nearly one comparison each.
                m_next = at + 1 < n ? at + 1 : 0;
                return &entry.second;
            }
        }
        return nullptr;
    }

    QCborMap m_map;
    // Null when reading from m_map. Otherwise it points at entries owned by the caller, which must
    // stay alive and unchanged as long as this object is used.
    const CborEntries *m_entries = nullptr;
    // Mutable so that const lookups can move it. It affects only the speed of a search, not its
    // result, as long as the keys are distinct.
    mutable size_t m_next = 0;
    const char *m_where;
};

// Empty text means no areas and is not an error. A reference naming a sheet is refused, because
// areas stored here carry no sheet of their own.
AreaList areasFrom(const QString &text, const char *what)
{
    if (text.isEmpty())
        return {};
    const auto ref = RangeText::parse(text);
    if (!ref || !ref->sheetName.isEmpty())
        bad(QLatin1String(what));
    return ref->areas;
}

// Reverses formatToCbor: each key that is missing leaves the value of a plain CellFormat in place.
CellFormat formatFrom(const QCborValue &value)
{
    if (!value.isMap())
        bad(QStringLiteral("format"));
    const In in(value.toMap(), "format");
    CellFormat f;
    f.fontName = in.string("font", f.fontName);
    // A point is 20 twips, so the largest size accepted is 409 points, or 8180 twips.
    f.fontSizeTwips = int(in.integer("size", 1, 409 * 20, f.fontSizeTwips));
    f.bold = in.boolean("bold", f.bold);
    f.italic = in.boolean("italic", f.italic);
    f.underline = in.boolean("underline", f.underline);
    f.strikeOut = in.boolean("strikeOut", f.strikeOut);
    f.fontColor = ColorRef(in.integer("color", 0, 0xFFFFFFFFLL, f.fontColor));
    f.fontCharSet = int(in.integer("charSet", 0, 255, f.fontCharSet));
    // An upper limit of 127 keeps the value within int8_t; the same holds for the vertical
    // alignment and the pattern.
    f.alignHorizontal = int8_t(in.integer("hAlign", 0, 127, f.alignHorizontal));
    f.alignVertical = int8_t(in.integer("vAlign", 0, 127, f.alignVertical));
    f.wordWrap = in.boolean("wrap", f.wordWrap);
    f.mergeCells = in.boolean("merge", f.mergeCells);
    f.patternStyle = int8_t(in.integer("pattern", 0, 127, f.patternStyle));
    f.patternFG = ColorRef(in.integer("patternFG", 0, 0xFFFFFFFFLL, f.patternFG));
    f.patternBG = ColorRef(in.integer("patternBG", 0, 0xFFFFFFFFLL, f.patternBG));
    const char *edges[] = {"left", "right", "top", "bottom"};
    BorderLine *lines[] = {&f.left, &f.right, &f.top, &f.bottom};
    for (int i = 0; i < 4; ++i) {
        // Needed because array() would return an empty array for a missing edge, and the size
        // check below would refuse it.
        if (!in.has(edges[i]))
            continue;
        const QCborArray a = in.array(edges[i]);
        if (a.size() != 2)
            in.fail(edges[i]);
        // A border style may be -1, unlike the alignment and pattern codes, which start at 0.
        lines[i]->style = int8_t(In::checkInt(a[0], -1, 127, "border"));
        lines[i]->color = ColorRef(In::checkInt(a[1], 0, 0xFFFFFFFFLL, "border"));
    }
    f.numberFormat = in.string("numberFormat", f.numberFormat);
    f.locked = in.boolean("locked", f.locked);
    f.hidden = in.boolean("hidden", f.hidden);
    return f;
}

// Splits a key into row and column and refuses one that is no valid cell. The test on the full
// 64-bit key matters because the split uses only its low 32 bits: 0x100000001 would otherwise pass
// for key 1.
void cellKey(qint64 key, int &row, int &col)
{
    row = CellStore::rowOf(uint32_t(key));
    col = CellStore::colOf(uint32_t(key));
    if (key < 0 || key > 0xFFFFFFFFLL || !isValidCell(row, col))
        bad(QStringLiteral("cell address"));
}

// Reverses pairArray: [3, 400, 7, 250] becomes {3: 400, 7: 250}. An odd count is refused, keys
// must lie between 1 and limit, and of a repeated key the last value stays. The convert function
// checks each value and sets its type.
template <typename Map, typename Value>
Map pairsFrom(const QCborArray &a, int limit, Value (*convert)(const QCborValue &, const char *), const char *what)
{
    if (a.size() % 2)
        bad(QLatin1String(what));
    Map map;
    for (qsizetype i = 0; i < a.size(); i += 2)
        map.insert(int(In::checkInt(a[i], 1, limit, what)), convert(a[i + 1], what));
    return map;
}

// For heights, widths and format indexes: zero or more, within int. Format indexes still need the
// caller's check against the size of the format table.
int toSize(const QCborValue &v, const char *what)
{
    return int(In::checkInt(v, 0, 0x7FFFFFFF, what));
}

// Unlike sizes, option values may be negative: the whole 32-bit range is accepted.
int toOption(const QCborValue &v, const char *what)
{
    return int(In::checkInt(v, INT32_MIN, INT32_MAX, what));
}

// Reverses objectToCbor, checking each number against the width of its field before the cast. It
// looks at one object alone; that ids are unique within a sheet is for sheetFrom to check.
SheetObject objectFrom(const QCborValue &value)
{
    if (!value.isMap())
        bad(QStringLiteral("object"));
    const In in(value.toMap(), "object");
    SheetObject o;
    o.id = int32_t(in.integer("id", 1, INT32_MAX, 0));
    // Zero lies outside the accepted range, so it appears only when the key is missing. An object
    // without an id cannot be selected or told apart from others.
    if (o.id == 0)
        in.fail("id");
    o.kind = int16_t(in.integer("kind", 0, INT16_MAX, o.kind));
    o.name = in.string("name");
    o.text = in.string("text");
    o.value = int16_t(in.integer("value", INT16_MIN, INT16_MAX, 0));
    o.visible = in.boolean("visible", true);
    const QCborArray pos = in.array("pos");
    if (pos.size() != 4)
        in.fail("pos");
    float *corners[] = {&o.x1, &o.y1, &o.x2, &o.y2};
    for (int i = 0; i < 4; ++i) {
        const double v = In::checkDouble(pos[i], "pos");
        // Written as a negated condition so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(v >= 0 && v <= kMaxRow))
            in.fail("pos");
        *corners[i] = float(v);
    }
    const QCborArray link = in.array("link");
    // Also catches a missing link, which arrives as an empty array.
    if (link.size() != 3)
        in.fail("link");
    o.linkType = int16_t(In::checkInt(link[0], 0, 2, "link"));
    // Row and column may be 0 here, whereas the rows and columns used as keys elsewhere start at
    // 1.
    o.linkRow = int32_t(In::checkInt(link[1], 0, kMaxRow, "link"));
    o.linkCol = int32_t(In::checkInt(link[2], 0, kMaxCol, "link"));
    for (const QCborValue &item : in.array("items"))
        o.items.append(In::checkString(item, "items"));
    o.chartRange = in.string("chartRange");
    const QCborMap options = in.map("chartOptions");
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        o.chartOptions.insert(In::checkString(it.key(), "chartOptions"), In::checkString(it.value(), "chartOptions"));
    o.patternStyle = int16_t(in.integer("patternStyle", 0, INT16_MAX, 0));
    o.patternFG = uint32_t(in.integer("patternFG", 0, 0xFFFFFFFFLL, o.patternFG));
    o.patternBG = uint32_t(in.integer("patternBG", 0, 0xFFFFFFFFLL, o.patternBG));
    // Read raw because the class has no getter for bytes. A missing picture is Undefined, which
    // toByteArray turns into an empty array.
    const QCborValue picture = in.raw("picture");
    if (!picture.isUndefined() && !picture.isByteArray())
        in.fail("picture");
    o.picture = picture.toByteArray();
    return o;
}

// The sheet's cells as streamed into its store, or else those under its
// map's "cells" (a value no reader streams: not there, or no array).
void sheetFrom(Sheet &s, StreamedSheet &streamed, uint32_t formatCount)
{
    // The entries are unset when the sheet's value was not a map, as sheetOfTree shows.
    if (!streamed.entries)
        bad(QStringLiteral("sheet"));
    const In in(*streamed.entries, "sheet");
    s.name = in.string("name");

    // Validation rules first: cells refer to them.
    for (const QCborValue &r : in.array("validation")) {
        if (!r.isArray() || r.toArray().size() != 2)
            bad(QStringLiteral("validation"));
        s.validationRules.append({In::checkString(r[0], "validation"), In::checkString(r[1], "validation")});
    }
    if (s.validationRules.size() > 0xFFFE)
        bad(QStringLiteral("validation"));

    const QCborValue numbersValue = in.raw("numbers");
    if (!numbersValue.isUndefined() && !numbersValue.isByteArray())
        in.fail("numbers");
    const QByteArray numbers = numbersValue.toByteArray();
    // A remainder means a cut-off record: 40 bytes would be two and a half. Refusing it here also
    // keeps the reads in the loop inside the buffer.
    if (numbers.size() % kNumberRecord)
        in.fail("numbers");
    const char *p = numbers.constData();
    for (qsizetype i = 0; i < numbers.size(); i += kNumberRecord) {
        int row, col;
        cellKey(qFromLittleEndian<quint32>(p + i), row, col);
        const quint32 format = qFromLittleEndian<quint32>(p + i + 4);
        // Indexes count from 0, so with 3 formats only 0 to 2 are accepted.
        if (format >= formatCount)
            in.fail("numbers");
        s.cells.setNumber(row, col, qFromLittleEndian<double>(p + i + 8));
        // Index 0 is the default format, so only other formats need to be set.
        if (format)
            s.cells.setFormat(row, col, format);
    }

    // Owns the cells when none were streamed. It is declared out here because the pointer below
    // may refer to it until the cells have been moved or copied into the sheet.
    std::optional<SheetCells> listed;
    SheetCells *cells = streamed.cells ? &*streamed.cells : nullptr;
    // Asking has() first leaves the pointer null for a sheet without the key, and the whole merge
    // below is then skipped.
    if (!cells && in.has("cells")) {
        cells = &listed.emplace();
        for (const QCborValue &v : in.array("cells")) {
            const CellRecord cell = CellRecord::fromValue(v);
            if (!cell.complete)
                in.fail("cells");
            cells->add(cell);
            // Tested after each cell, so that the first unacceptable one ends the loop.
            if (!cells->refusal().isEmpty())
                bad(cells->refusal());
        }
    }
    if (cells) {
        // What the cells were checked against as they came, the rest now.
        if (!cells->refusal().isEmpty())
            bad(cells->refusal());
        if (cells->maxFormat() >= qint64(formatCount))
            bad(QStringLiteral("cell format"));
        // Equality is allowed here but not for formats above: rule numbers start at 1, with 0 for
        // no rule, while format indexes start at 0. With 3 rules, rule 3 is accepted; with 3
        // formats, format 3 is not.
        if (cells->maxRule() > s.validationRules.size())
            bad(QStringLiteral("cell rule"));
        // With nothing from "numbers" the whole store can be moved over at once, and blank records
        // have nothing to remove. Otherwise the cells are merged one by one.
        if (s.cells.size() == 0) {
            s.cells = std::move(cells->store());
        } else {
            // A cell record replaces whatever "numbers" put at its place.
            for (const uint32_t key : cells->blanks())
                s.cells.remove(CellStore::rowOf(key), CellStore::colOf(key));
            cells->store().forEach([&](int row, int col, const CellData &data) { s.cells.setCell(row, col, data); });
        }
    }

    s.rowHeights = pairsFrom<QMap<int, int>>(in.array("rowHeights"), kMaxRow, toSize, "rowHeights");
    s.colWidths = pairsFrom<QMap<int, int>>(in.array("colWidths"), kMaxCol, toSize, "colWidths");
    for (const QCborValue &v : in.array("hiddenRows"))
        s.hiddenRows.insert(int(In::checkInt(v, 1, kMaxRow, "hiddenRows")));
    for (const QCborValue &v : in.array("hiddenCols"))
        s.hiddenCols.insert(int(In::checkInt(v, 1, kMaxCol, "hiddenCols")));
    s.rowFormats = pairsFrom<QMap<int, uint32_t>>(in.array("rowFormats"), kMaxRow, toSize, "rowFormats");
    s.colFormats = pairsFrom<QMap<int, uint32_t>>(in.array("colFormats"), kMaxCol, toSize, "colFormats");
    // Iterating over a QMap yields its values, here the format indexes, not the row numbers.
    for (uint32_t f : s.rowFormats)
        if (f >= formatCount)
            in.fail("rowFormats");
    for (uint32_t f : s.colFormats)
        if (f >= formatCount)
            in.fail("colFormats");
    s.rowTexts = pairsFrom<QMap<int, QString>>(in.array("rowTexts"), kMaxRow, In::checkString, "rowTexts");
    s.colTexts = pairsFrom<QMap<int, QString>>(in.array("colTexts"), kMaxCol, In::checkString, "colTexts");

    const QCborMap settings = in.map("settings");
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // Settings a later version added are skipped, so older readers still open the file.
        const auto setting = SheetSettings::byName(In::checkString(it.key(), "settings"));
        // Checked before the name is acted on, so even an unknown setting must hold a 32-bit
        // integer.
        const int v = int(In::checkInt(it.value(), INT32_MIN, INT32_MAX, "settings"));
        if (setting)
            s.settings.setValue(*setting, v);
    }
    s.numberedOptions = pairsFrom<QMap<int, int>>(in.array("options"), INT32_MAX, toOption, "options");

    // Without a "page" key this is an empty map, and the lookups below return their defaults
    // instead of refusing.
    const In page(in.map("page"), "page");
    s.page.header = page.string("header");
    s.page.footer = page.string("footer");
    const QCborArray margins = page.array("margins");
    // Missing or empty margins keep the values of a new PageSetup; any other count than six is
    // refused, since the values are told apart only by position.
    if (!margins.isEmpty()) {
        if (margins.size() != 6)
            page.fail("margins");
        // Same order as the array written by sheetToCbor.
        double *m[] = {&s.page.leftMargin, &s.page.rightMargin, &s.page.topMargin, &s.page.bottomMargin,
                       &s.page.headerMargin, &s.page.footerMargin};
        for (int i = 0; i < 6; ++i)
            *m[i] = In::checkDouble(margins[i], "margins");
    }
    s.page.printArea = areasFrom(page.string("printArea"), "printArea");
    s.page.printTitles = page.string("printTitles");
    for (const QCborValue &v : page.array("rowBreaks"))
        s.page.rowBreaks.insert(int(In::checkInt(v, 1, kMaxRow, "rowBreaks")));
    for (const QCborValue &v : page.array("colBreaks"))
        s.page.colBreaks.insert(int(In::checkInt(v, 1, kMaxCol, "colBreaks")));

    for (const QCborValue &v : in.array("objects")) {
        const SheetObject o = objectFrom(v);
        // Ids must be unique within the sheet because the selection refers to objects by id.
        if (s.objectIndex(o.id) >= 0)
            bad(QStringLiteral("object id"));
        s.objects.append(o);
    }

    // Comes after the objects, since the selected ids are looked up among them.
    const In sel(in.map("selection"), "selection");
    s.selection.activeRow = int(sel.integer("row", 1, kMaxRow, 1));
    s.selection.activeCol = int(sel.integer("col", 1, kMaxCol, 1));
    const QString areas = sel.string("areas");
    // Without stored areas the selection is just the active cell, so it does not end up empty.
    s.selection.areas = areas.isEmpty() ? AreaList{CellArea::cell(s.selection.activeRow, s.selection.activeCol)}
                                        : areasFrom(areas, "selection");
    for (const QCborValue &v : sel.array("objects")) {
        // A malformed id refuses the image, but a well-formed id that belongs to no object is
        // silently dropped from the selection.
        const int32_t id = int32_t(In::checkInt(v, 1, INT32_MAX, "selection"));
        if (s.objectIndex(id) >= 0)
            s.selection.objects.append(id);
    }
}

} // namespace

// Builds the complete tree in memory and encodes it at the end. The workbook is only read.
QByteArray WorkbookFile::toImage(const Workbook &book)
{
    QCborMap root;
    // Inserted first on purpose: canBeWorkbook looks for this entry at the very start of a file,
    // and QCborMap writes entries in the order they were inserted.
    root.insert(QLatin1String("magic"), kMagic);
    root.insert(QLatin1String("title"), book.title());
    root.insert(QLatin1String("current"), book.currentSheet());
    root.insert(QLatin1String("protected"), book.isProtected());
    root.insert(QLatin1String("lastObjectId"), book.lastObjectId());

    QCborArray formats;
    const FormatTable &table = book.formats();
    // Stays true only if format 0 equals a plain CellFormat and no later entry repeats it. The
    // image is then marked version 1, otherwise version 2.
    bool builtInDefault = table.defaultFormat() == CellFormat();
    // An entry's position in the array is the index that cells, rows and columns store, so entries
    // may be neither skipped nor reordered.
    for (uint32_t i = 0; i < table.size(); ++i) {
        formats.append(formatToCbor(table.at(i)));
        if (i > 0 && table.at(i) == table.defaultFormat())
            builtInDefault = false;
    }
    root.insert(QLatin1String("formats"), formats);
    // A workbook with its own default format (or one set back, so that the
    // table holds it twice) needs a reader that knows that; others are
    // written as the first version wrote them, for earlier readers.
    root.insert(QLatin1String("version"), builtInDefault ? 1 : kVersion);

    QCborArray names;
    for (const DefinedName &n : book.names().all())
        names.append(QCborMap{{QLatin1String("name"), n.name},
                              {QLatin1String("sheetName"), n.sheetName},
                              {QLatin1String("sheet"), n.sheet},
                              {QLatin1String("areas"), RangeText::format(n.areas)}});
    root.insert(QLatin1String("names"), names);

    QCborArray sheets;
    // Sheets are numbered from 1 in the workbook, so array element 0 is sheet 1.
    for (int i = 1; i <= book.sheetCount(); ++i)
        sheets.append(sheetToCbor(book.sheet(i)));
    root.insert(QLatin1String("sheets"), sheets);

    // The Signature tag encodes as the bytes D9 D9 F7, the prefix that canBeWorkbook steps over.
    return QCborValue(QCborKnownTags::Signature, root).toCbor();
}

namespace {
// A sheet read as a tree, as the stream reader gives it: its map's text keys,
// the first of equal ones kept (as a look-up finds it).
StreamedSheet sheetOfTree(const QCborValue &value)
{
    StreamedSheet sheet;
    if (!value.isMap()) {
        // Kept apart with the entries left unset, which makes sheetFrom refuse this sheet.
        sheet.other = value;
        return sheet;
    }
    CborMapBuilder entries;
    const QCborMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.key().isString())
            entries.add(it.key().toString(), it.value());
    sheet.entries = entries.takeEntries();
    return sheet;
}

// The order of the steps matters: formats come before sheets, whose format indexes are checked
// against the table's size, and sheets come before the current sheet and the names, whose sheet
// numbers are checked against the sheet count. The caller's workbook is touched only after the
// last check has passed.
void fromDocument(Workbook &book, WorkbookImage &doc)
{
    // A reader that stopped where the workbook is refused leaves the wording
    // of the refusal to the checks below.
    if (!doc.error.isEmpty() && !doc.refused)
        bad(doc.error);
    if (!doc.root.isMap())
        bad(QStringLiteral("not a workbook"));
    const In in(doc.root.toMap(), "workbook");
    if (in.string("magic") != kMagic)
        bad(QStringLiteral("not a workbook"));
    const qint64 version = in.integer("version", 1, INT32_MAX, 0);
    if (version > WorkbookFile::kVersion)
        throw SheetError(SheetError::BadImage,
                         QStringLiteral("The workbook was written by a newer version (format %1).").arg(version));

    // Everything is built aside and only then moved in, so a refused image
    // leaves the target as it was.
    const auto staged = Workbook::create();
    Workbook &b = *staged;
    b.setTitle(in.string("title"));
    b.setProtected(in.boolean("protected", false));

    const QCborArray formats = in.array("formats");
    // Entry 0 is the default format, so the list needs at least one.
    if (formats.isEmpty())
        bad(QStringLiteral("formats"));
    b.formats().setDefault(formatFrom(formats.at(0)));
    // Appending in order makes each table index equal to the entry's position in the image, which
    // the indexes stored in cells depend on.
    for (qsizetype i = 1; i < formats.size(); ++i) {
        // Each format once; only the default may come again (set after cells used its former value).
        const CellFormat f = formatFrom(formats.at(i));
        // With formats A and B, the list A, B, A loads because the repeat matches index 0, while
        // A, B, B is refused.
        const auto known = b.formats().find(f);
        if (known && *known != 0)
            bad(QStringLiteral("formats"));
        b.formats().append(f);
    }
    // The error of a reader that stopped early is raised only here, after the magic, the version
    // and the formats have had the chance to refuse the image with their own message.
    if (doc.refused && !doc.error.isEmpty())
        bad(doc.error);

    // Filled only when the reader did not deliver the sheets itself. It lives beside the reference
    // below, which binds to one or the other, so both cases share the rest of the code.
    std::vector<StreamedSheet> listed;
    if (!doc.sheets) {
        for (const QCborValue &v : in.array("sheets"))
            listed.push_back(sheetOfTree(v));
    }
    std::vector<StreamedSheet> &sheets = doc.sheets ? *doc.sheets : listed;
    // Checked before any sheet is created, so an excessive count costs no sheets.
    if (sheets.size() > size_t(WorkbookImage::kMaxSheets))
        bad(WorkbookImage::tooManySheets());
    if (sheets.empty())
        bad(QStringLiteral("sheets"));
    b.setSheetCount(int(sheets.size()));
    int32_t maxId = 0;
    for (int i = 1; i <= b.sheetCount(); ++i) {
        Sheet &s = b.sheet(i);
        // Resets whatever setSheetCount gave the new sheet, because sheetFrom appends to its lists
        // and leaves values alone whose keys are missing.
        s = Sheet();
        sheetFrom(s, sheets[size_t(i - 1)], b.formats().size());
        for (const SheetObject &o : s.objects)
            maxId = qMax(maxId, o.id);
    }
    if (doc.refused) // its refused cell has refused it above
        bad(QStringLiteral("sheet.cells"));
    b.setCurrentSheet(int(in.integer("current", 1, b.sheetCount(), 1)));
    // Never ends below an id in use, even if the stored number is missing or too low: a stored 3
    // with an object 5 gives 5.
    b.setLastObjectId(qMax(maxId, int32_t(in.integer("lastObjectId", 0, INT32_MAX, 0))));

    for (const QCborValue &v : in.array("names")) {
        if (!v.isMap())
            bad(QStringLiteral("names"));
        const In n(v.toMap(), "name");
        DefinedName name;
        name.name = n.string("name");
        name.sheetName = n.string("sheetName");
        // Zero is accepted besides the sheet numbers, which start at 1, and is also the default
        // when the key is missing.
        name.sheet = int(n.integer("sheet", 0, b.sheetCount(), 0));
        name.areas = areasFrom(n.string("areas"), "name areas");
        // A name must be valid, cover at least one area and not be defined already. The lookup
        // sees the names added in earlier rounds, so the second of two equal names refuses the
        // image.
        if (!DefinedNames::isValidName(name.name) || name.areas.isEmpty() || b.names().find(name.name))
            bad(QStringLiteral("names"));
        b.names().define(name);
    }

    // Keeps the book's signals quiet while its contents are being exchanged. They are restored
    // before the two calls that follow, so signals from those get out, unless the caller had
    // blocked them already.
    QSignalBlocker quiet(&book);
    book.takeFrom(b);
    quiet.unblock();
    // Must follow takeFrom, so that a book just loaded counts as unmodified.
    book.setModified(false);
    book.noteStructureChanged();
}
} // namespace

void WorkbookFile::fromImage(Workbook &book, QByteArrayView image)
{
    // Tested before parsing, so an oversized image costs no work.
    if (image.size() > kMaxImageBytes)
        bad(QStringLiteral("too large"));
    WorkbookImage doc = WorkbookImage::read(image);
    fromDocument(book, doc);
}

QByteArray WorkbookFile::toBlob(const Workbook &book)
{
    return blobOfImage(toImage(book));
}

// Adds 5 bytes: an image of 300 bytes gives a blob of 305, starting with 2C 01 00 00. The count
// covers the image alone, not itself or the closing zero.
QByteArray WorkbookFile::blobOfImage(const QByteArray &image)
{
    QByteArray blob(4, '\0');
    qToLittleEndian<quint32>(quint32(image.size()), blob.data());
    blob += image;
    blob += '\0';
    return blob;
}

void WorkbookFile::fromBlob(Workbook &book, QByteArrayView blob)
{
    // The four count bytes must exist before they are read; the closing zero byte is not required.
    if (blob.size() < 4)
        bad(QStringLiteral("no byte count"));
    const quint32 n = qFromLittleEndian<quint32>(blob.data());
    // Compared as 64-bit numbers so that a count above the int range cannot turn negative. A blob
    // of 10 bytes allows a count of at most 6, which keeps the slice below within the data.
    if (qint64(n) > blob.size() - 4)
        bad(QStringLiteral("byte count beyond the data"));
    fromImage(book, blob.sliced(4, n));
}

// The image is complete before the file is touched. A failed write throws FileError with the
// reason given, so a returned image means the write succeeded.
QByteArray WorkbookFile::writeFile(const Workbook &book, const QString &path)
{
    QString reason;
    QByteArray image = toImage(book);
    if (!fileio::AtomicFile::write(path, image, &reason))
        throw SheetError(SheetError::FileError, QStringLiteral("Cannot write '%1': %2").arg(path, reason));
    return image;
}

namespace {
// Whether a file's first bytes can begin a workbook image: an optional
// self-describing tag, a map, and (as every writer puts it first) the magic
// key with its value. Anything else is refused before the file is read whole.
bool canBeWorkbook(QByteArrayView head)
{
    // The bytes of the Signature tag that toImage puts in front; an image without them is accepted
    // as well.
    static const QByteArray tag("\xd9\xd9\xf7");
    if (head.startsWith(tag))
        head = head.sliced(tag.size());
    if (head.isEmpty())
        return false;
    const uchar first = uchar(head.front());
    if ((first >> 5) != 5) // CBOR major type 5: a map
        return false;
    const QByteArray magicKey = QByteArray("\x65") + "magic";
    // In CBOR, 0x60 plus the length begins a text string of up to 23 bytes: the 15-character magic
    // gives 0x6F. A longer magic would need another header byte here.
    const QByteArray magicEntry = magicKey + char(0x60 + kMagic.size()) + QByteArray(kMagic.data(), kMagic.size());
    const QByteArrayView rest = head.sliced(1);
    // A map of 24 or more entries has its count in the next bytes.
    const qsizetype skip = first == 0xb8 ? 1 : first == 0xb9 ? 2 : first == 0xba ? 4 : first == 0xbb ? 8 : 0;
    // The head ends inside the entry count, so no entry can follow.
    if (rest.size() < skip)
        return false;
    const QByteArrayView entries = rest.sliced(skip);
    // A head too short to hold the whole entry is also passed on, as it cannot be judged here.
    if (!entries.startsWith(magicKey) || entries.size() < magicEntry.size())
        return true; // another first key: the full reader decides
    return entries.startsWith(magicEntry);
}
} // namespace

// Works in three passes: a look at the first bytes, a parse from the open file, and a second read
// of the exact image bytes for the caller.
QByteArray WorkbookFile::readFile(Workbook &book, const QString &path)
{
    QString reason;
    // 64 bytes are enough for the check: tag, map byte, longest count and magic entry take 3 + 1 +
    // 8 + 22 = 34.
    const std::optional<QByteArray> head = fileio::InputFile::readStart(path, kMaxImageBytes, 64, &reason);
    if (!head)
        throw SheetError(SheetError::FileError, QStringLiteral("Cannot read '%1': %2").arg(path, reason));
    if (!canBeWorkbook(*head))
        bad(QStringLiteral("not a workbook"));
    // Read as far as the image goes and no further: what follows it (padding
    // to the size limit, say) costs neither time nor memory.
    const std::unique_ptr<QFile> file = fileio::InputFile::open(path, kMaxImageBytes, &reason);
    if (!file)
        throw SheetError(SheetError::FileError, QStringLiteral("Cannot read '%1': %2").arg(path, reason));
    WorkbookImage doc = WorkbookImage::read(file.get());
    QByteArray image;
    // With an error set, fromDocument below is certain to throw, so copying the bytes would be
    // wasted.
    if (doc.error.isEmpty()) {
        // Parsing has moved the file position, so the copy has to start again from the beginning.
        if (!file->seek(0))
            throw SheetError(SheetError::FileError, QStringLiteral("Cannot read '%1': %2").arg(path, file->errorString()));
        image = file->read(doc.length);
        // A short read means the file no longer yields what was just parsed, and the copy would
        // not match the workbook.
        if (image.size() != doc.length)
            throw SheetError(SheetError::FileError, QStringLiteral("Cannot read '%1': %2").arg(path, file->errorString()));
    }
    // Comes last, so that a failed second read leaves the caller's workbook as it was.
    fromDocument(book, doc);
    return image;
}

} // namespace sheet
