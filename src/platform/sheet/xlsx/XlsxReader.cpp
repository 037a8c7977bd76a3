/*
 * Fills a Workbook from the parts of an .xlsx package. XlsxReader::read makes a Reader, whose
 * run() reads the relationships and the workbook part first, because they name the other parts,
 * then has those parts admitted before it opens them. Shared strings and styles are loaded ahead
 * of the sheets, since a cell holds just indexes into them. Defined names are collected with the
 * workbook part but applied last, when the sheets they point at exist in the book. Input that
 * cannot be accepted ends in refuse(), which throws SheetError(BadImage).
 */
#include "XlsxReader.h"

#include "ExcelFormula.h"
#include "ZipEntryReader.h"
#include "sheet/CellText.h"
#include "sheet/FormulaEngine.h"
#include "sheet/RangeText.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

// Being noreturn, this lets callers use a value straight after the check that guards it, with no
// return of their own.
[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw SheetError(SheetError::BadImage, QStringLiteral("'%1' is not a readable Excel workbook: %2.").arg(path, why));
}

// A QXmlStreamReader over a part inflated as it is read, that refuses
// document types (no entity tricks) and reports its errors with the part's
// name; a part stopped at a limit reports the limit.
class Xml {
public:
    // Keeps the part by pointer and the zip by reference, so both must outlive this object. `name`
    // serves error messages only and need not be the path inside the package.
    Xml(QIODevice *part, const ZipEntryReader &zip, const QString &path, const QString &name)
        : m_r(part), m_zip(zip), m_path(path), m_part(name)
    {
    }

    // Walks the part as a flat run of start tags in document order: nesting is not tracked, so a
    // caller that needs the enclosing element has to remember it. False means the part ended
    // cleanly, as check() throws when the loop stopped at an error.
    bool nextStart()
    {
        while (!m_r.atEnd()) {
            const auto t = m_r.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                refuse(m_path, QStringLiteral("the part '%1' declares a document type").arg(m_part));
            if (t == QXmlStreamReader::StartElement)
                return true;
        }
        check();
        return false;
    }
    // Consumes the element up to its end tag, so attributes of the element must be read before
    // this call.
    QString text()
    {
        const QString t = m_r.readElementText(QXmlStreamReader::IncludeChildElements);
        check();
        return t;
    }
    // The zip is asked first: a part cut off at a limit also looks like broken XML to the stream
    // reader, and the limit is the cause worth reporting.
    void check() const
    {
        m_zip.checkFailure();
        if (m_r.hasError())
            refuse(m_path, QStringLiteral("the part '%1' is not well-formed XML (%2)").arg(m_part, m_r.errorString()));
    }
    QStringView name() const { return m_r.name(); }
    // A missing attribute and an empty one both come back as an empty string; where the difference
    // matters, callers ask has() first.
    QString attr(const char *name) const { return m_r.attributes().value(QLatin1String(name)).toString(); }
    bool has(const char *name) const { return m_r.attributes().hasAttribute(QLatin1String(name)); }
    // Looks for the usual `r` prefix first and falls back to the relationships namespace, which
    // finds the id when a writer bound that namespace to another prefix.
    QString rId() const
    {
        for (const QXmlStreamAttribute &a : m_r.attributes())
            if (a.name() == u"id" && a.prefix() == u"r")
                return a.value().toString();
        return m_r.attributes().value(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                      QStringLiteral("id")).toString();
    }
    // For loops that also need end tags, which nextStart() skips. Such a loop has to refuse
    // document types and call check() itself.
    QXmlStreamReader &raw() { return m_r; }

private:
    QXmlStreamReader m_r;
    const ZipEntryReader &m_zip;
    QString m_path;
    QString m_part;
};

// An absent attribute reads as an empty string and so counts as false.
bool isTrue(const QString &v)
{
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

// "FFRRGGBB" / theme / indexed colours as COLORREF.
std::optional<ColorRef> colorOf(QXmlStreamReader &r)
{
    // The first kind of colour present decides: rgb, then theme, then indexed. An unreadable value
    // gives nullopt rather than trying the next kind, and the caller puts its own default in.
    const auto a = r.attributes();
    if (a.hasAttribute(QStringLiteral("rgb"))) {
        bool ok = false;
        const uint argb = a.value(QStringLiteral("rgb")).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // COLORREF has red in the low byte, so red and blue change places and the alpha byte is
        // dropped: FF4472C4 becomes 0x00C47244.
        return ColorRef((argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16);
    }
    if (a.hasAttribute(QStringLiteral("theme"))) {
        // The default Office theme, in the order Excel numbers it.
        static const uint theme[] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31,
                                     0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};
        const int i = a.value(QStringLiteral("theme")).toInt();
        if (i < 0 || i >= int(std::size(theme)))
            return std::nullopt;
        const uint rgb = theme[i];
        return ColorRef((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    }
    if (a.hasAttribute(QStringLiteral("indexed"))) {
        // Entries 8 to 15 repeat the first eight colours, so the table must stay in full length
        // for the later indexes to hit the right entry.
        static const uint palette[] = {
            0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF,
            0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
            0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
            0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
            0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC,
            0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300,
            0x993300, 0x993366, 0x333399, 0x333333};
        const int i = a.value(QStringLiteral("indexed")).toInt();
        if (i < 0 || i >= int(std::size(palette)))
            return std::nullopt; // 64 = system foreground, 65 = background
        const uint rgb = palette[i];
        return ColorRef((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    }
    return std::nullopt;
}

// Formats with these ids are not written out in the styles part, so a cell may name an id that no
// numFmt element defines. Ids that are not in the table read as General.
QString builtinNumberFormat(int id)
{
    // Format 13 is spelled as two adjacent literals because a question mark pair followed by a
    // slash would be a trigraph, which older C++ modes turn into a backslash.
    static const QHash<int, QString> formats = {
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")}, {11, QStringLiteral("0.00E+00")}, {12, QStringLiteral("# ?/?")},
        {13, QStringLiteral("# ?" "?/??")}, {14, QStringLiteral("m/d/yyyy")}, {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")}, {17, QStringLiteral("mmm-yy")}, {18, QStringLiteral("h:mm AM/PM")},
        {19, QStringLiteral("h:mm:ss AM/PM")}, {20, QStringLiteral("h:mm")}, {21, QStringLiteral("h:mm:ss")},
        {22, QStringLiteral("m/d/yyyy h:mm")}, {37, QStringLiteral("#,##0 ;(#,##0)")},
        {38, QStringLiteral("#,##0 ;[Red](#,##0)")}, {39, QStringLiteral("#,##0.00;(#,##0.00)")},
        {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")}, {45, QStringLiteral("mm:ss")},
        {46, QStringLiteral("[h]:mm:ss")}, {47, QStringLiteral("mmss.0")}, {48, QStringLiteral("##0.0E+0")},
        {49, QStringLiteral("@")}};
    return formats.value(id, QStringLiteral("General"));
}

// The defaults hold for a font element that leaves a property out: Arial, 200 twips (10 points),
// black.
struct Font {
    QString name = QStringLiteral("Arial");
    int sizeTwips = 200;
    bool bold = false, italic = false, underline = false, strike = false;
    ColorRef color = 0;
};
// `pattern` is an index into patternCode's table, 0 being no pattern.
struct Fill {
    int8_t pattern = 0;
    ColorRef fg = 0xFFFFFF, bg = 0xFFFFFF;
};
struct Border {
    BorderLine left, right, top, bottom;
};

// The code is the name's position in the table, so the order of the names must not change: "solid"
// gives 1, "lightTrellis" 16, "gray125" 17. Unknown names count as none.
int8_t patternCode(QStringView type)
{
    static const char *const names[] = {"none", "solid", "mediumGray", "darkGray", "lightGray", "darkHorizontal",
                                        "darkVertical", "darkDown", "darkUp", "darkGrid", "darkTrellis",
                                        "lightHorizontal", "lightVertical", "lightDown", "lightUp", "lightGrid",
                                        "lightTrellis", "gray125", "gray0625"};
    for (int i = 0; i < int(std::size(names)); ++i)
        if (type == QLatin1String(names[i]))
            return int8_t(i);
    return 0;
}

// As in patternCode, the position is the code: "thin" gives 1, "double" 6, "slantDashDot" 13. An
// unknown or missing style gives 0, no line.
int8_t borderCode(QStringView style)
{
    static const char *const names[] = {"none", "thin", "medium", "dashed", "dotted", "thick", "double",
                                        "hair", "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                                        "mediumDashDotDot", "slantDashDot"};
    for (int i = 0; i < int(std::size(names)); ++i)
        if (style == QLatin1String(names[i]))
            return int8_t(i);
    return 0;
}

// No more shared strings than a sheet has cells, and no more text in all of
// them than a sheet shows (a few hundred megabytes of strings in a small file
// is a bomb, not a workbook). Each string also costs memory of its own,
// empty or not (its place in the list, its allocation): it counts as that
// many characters besides its own.
constexpr qsizetype kMaxSharedStrings = qsizetype(kMaxRow) * kMaxCol;
// 64 << 20 is 67,108,864 characters. With 32 charged for every string, a list of empty strings
// reaches this limit after 2,097,152 of them.
constexpr qsizetype kMaxSharedText = qsizetype(64) << 20;
constexpr qsizetype kSharedStringCost = 32;
// Counts the cell elements of one sheet part, also those beyond the extent and repeats of the same
// cell, so it bounds the work and not just what is stored.
constexpr qsizetype kMaxSheetCells = qsizetype(kMaxRow) * kMaxCol;
// Applied twice: to fonts, fills, borders and number formats taken together, and separately to the
// cell formats.
constexpr qsizetype kMaxFormats = 256 * 1024;

// Serves one run(): the lists and counters are filled as the parts are read and are not reset. The
// book is held by reference and written in place while reading goes on.
class Reader {
public:
    Reader(Workbook &book, const QString &path, const XlsxReader::Options &options)
        : m_book(book), m_path(path), m_zip(path), m_progress(options.progress), m_sheetsWanted(options.sheets)
    {
    }

    XlsxReader::Report run()
    {
        const auto workbookXml = m_zip.open(QStringLiteral("xl/workbook.xml"));
        if (!workbookXml)
            refuse(m_path, QStringLiteral("it has no workbook part"));
        // The relationships come before the workbook part is parsed, but what matters is that both
        // are done before the loop below, which joins a sheet's relationship id to its part's
        // path.
        readRelationships();
        readWorkbook(workbookXml.get());
        if (m_sheets.isEmpty())
            refuse(m_path, QStringLiteral("it has no worksheet"));
        // Zero or less means every sheet. Cutting the list here, before the parts are gathered,
        // keeps the dropped sheets' parts from being admitted, measured or read.
        if (m_sheetsWanted > 0 && m_sheets.size() > m_sheetsWanted)
            m_sheets.resize(m_sheetsWanted);
        // The parts still to read, which the headers size before any is
        // inflated. A part is read once: two sheets naming one part would
        // cost it twice (a small file naming its largest part from every
        // sheet), and no writer shares a part between sheets.
        QStringList parts{sharedStringsPart(), stylesPart()};
        // Keyed by the entry's index in the archive rather than by the target text, so two
        // spellings that lead to the same entry are still seen as one part.
        QHash<qint64, QString> sheetOfPart;
        for (const SheetEntry &sheet : std::as_const(m_sheets)) {
            const QString target = m_targets.value(sheet.rId);
            // A sheet without a target is passed over here and refused in the loop further down,
            // where the message names it.
            if (target.isEmpty())
                continue;
            const qint64 index = m_zip.indexOf(target);
            if (index >= 0) {
                if (const auto seen = sheetOfPart.constFind(index); seen != sheetOfPart.cend())
                    refuse(m_path, QStringLiteral("the sheets '%1' and '%2' name the same part '%3'")
                                       .arg(*seen, sheet.name, target));
                sheetOfPart.insert(index, sheet.name);
            }
            parts << target;
        }
        // Has to come before the first open() of these parts, so that sizes stated in the headers
        // are judged before anything is inflated.
        m_zip.admit(parts);
        measure(parts);
        // Strings and styles must be complete before the first sheet: readCell looks up both by
        // index, and a string index past the list refuses the file.
        readSharedStrings();
        readStyles();
        m_book.setSheetCount(int(m_sheets.size()));
        // Needs one slot per sheet before readSheet runs, because readCell adds to the slot of the
        // sheet being read without checking the size.
        m_beyondBySheet.fill(0, m_sheets.size());
        for (int i = 0; i < m_sheets.size(); ++i) {
            // Sheets are numbered from 1 in the book and from 0 in m_sheets. The names set here
            // are also what applyNames looks sheets up by.
            m_book.sheet(i + 1).name = m_sheets[i].name;
            const QString target = m_targets.value(m_sheets[i].rId);
            const auto xml = target.isEmpty() ? nullptr : m_zip.open(target);
            if (!xml)
                refuse(m_path, QStringLiteral("the sheet '%1' is missing").arg(m_sheets[i].name));
            readSheet(i + 1, xml.get(), target);
        }
        // Comes after the loop because a name is tied to its sheet by the sheet's name, and print
        // areas and titles go into that sheet's page setup.
        applyNames();
        // Brings the progress to 100 even if the parts' last bytes did not add up to the full
        // total.
        report(m_totalBytes);
        // activeTab counts from 0 and may point past the sheets that were kept: with activeTab 4
        // and two sheets the bound gives sheet 2.
        m_book.setCurrentSheet(qBound(1, m_activeTab + 1, m_book.sheetCount()));
        // Last of the changes to the book, so that a workbook just read does not count as edited.
        m_book.setModified(false);
        return XlsxReader::Report{m_cellsBeyondSheet, m_beyondBySheet};
    }

private:
    struct SheetEntry {
        QString name;
        QString rId;
    };
    // A defined name as the workbook part gives it. `localSheet` counts from 0, with -1 for a name
    // that belongs to the whole workbook.
    struct NameEntry {
        QString name;
        int localSheet = -1;
        QString text;
    };

    // Falls back to the customary path when no relationship names the part, so the result is fit
    // for use only after readRelationships().
    QString sharedStringsPart() const
    {
        return m_sharedStringsPart.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : m_sharedStringsPart;
    }
    QString stylesPart() const { return m_stylesPart.isEmpty() ? QStringLiteral("xl/styles.xml") : m_stylesPart; }

    // Progress runs over the expanded sizes of the parts still to parse, as
    // their bytes are inflated (a part of blanks moves it as much as one of
    // cells).
    void measure(const QStringList &parts)
    {
        if (!m_progress)
            return;
        // The set keeps a part listed twice from counting twice in the total, as its bytes are
        // expected once.
        for (const QString &p : QSet<QString>(parts.cbegin(), parts.cend()))
            m_totalBytes += m_zip.size(p);
        // The workbook part and its relationships have been read by now; their bytes are taken off
        // so that the progress starts at 0.
        const qint64 before = m_zip.bytesRead();
        m_zip.setProgress([this, before](qint64 read) { report(read - before); });
    }

    void report(qint64 bytes)
    {
        // Without a progress function the total stays 0, so this also guards the division.
        if (!m_progress || m_totalBytes <= 0)
            return;
        // 500 of 2000 bytes gives 25. The clamp covers a count that runs past the total.
        const int percent = int(std::clamp<qint64>(bytes * 100 / m_totalBytes, 0, 100));
        // The bytes arrive in many small steps, but the callback runs only when the whole percent
        // changes. m_lastPercent starts at -1 so that 0 is reported too.
        if (percent != m_lastPercent) {
            m_lastPercent = percent;
            m_progress(percent);
        }
    }

    // Text longer than a cell holds is no cell's text.
    void checkCellText(const QString &text, const QString &where)
    {
        if (text.size() > XlsxReader::kMaxCellText)
            refuse(m_path, QStringLiteral("%1 is longer than the %2 characters a cell holds").arg(where).arg(XlsxReader::kMaxCellText));
    }

    void readRelationships()
    {
        const QString name = QStringLiteral("xl/_rels/workbook.xml.rels");
        const auto data = m_zip.open(name);
        // A workbook without relationships is refused outright: with no targets, no sheet could be
        // found.
        if (!data || m_zip.size(name) == 0)
            refuse(m_path, QStringLiteral("it has no workbook relationships"));
        Xml x(data.get(), m_zip, m_path, QStringLiteral("workbook.xml.rels"));
        while (x.nextStart()) {
            if (x.name() != u"Relationship")
                continue;
            // Targets are resolved against the workbook's folder: "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml", while "/xl/styles.xml" is taken from the package root
            // and just loses its slash.
            QString target = x.attr("Target");
            if (target.startsWith(u'/'))
                target = target.mid(1);
            else
                target = QStringLiteral("xl/") + target;
            // Parent steps are not resolved. The id stays without a target, so a sheet that uses
            // it is reported as missing.
            if (target.contains(QStringLiteral("..")))
                continue;
            m_targets.insert(x.attr("Id"), target);
            // Only the end of the type is compared, as the part of the address before it differs
            // between the standard's variants.
            if (x.attr("Type").endsWith(u"/sharedStrings"))
                m_sharedStringsPart = target;
            else if (x.attr("Type").endsWith(u"/styles"))
                m_stylesPart = target;
        }
    }

    void readSharedStrings()
    {
        const QString name = sharedStringsPart();
        const auto data = m_zip.open(name);
        // A workbook without text cells may lack this part. The list then stays empty, and a cell
        // that refers to a shared string is refused in readCell.
        if (!data || m_zip.size(name) == 0)
            return;
        Xml x(data.get(), m_zip, m_path, QStringLiteral("sharedStrings.xml"));
        qsizetype text = 0;
        while (x.nextStart()) {
            if (x.name() == u"si") {
                // Checked before the string is read, so the list cannot grow past the limit by one
                // more entry.
                if (m_strings.size() >= kMaxSharedStrings)
                    refuse(m_path, QStringLiteral("it has more shared strings than a sheet has cells"));
                QString si = richText(x);
                checkCellText(si, QStringLiteral("a shared string"));
                // The total is a charge and not a length: a string of 10 characters adds 42.
                text += si.size() + kSharedStringCost;
                if (text > kMaxSharedText)
                    refuse(m_path, QStringLiteral("its %1 shared strings take more than the %2 characters the strings of a "
                                                  "workbook may take (each counts %3 besides its own)")
                                       .arg(m_strings.size() + 1)
                                       .arg(kMaxSharedText)
                                       .arg(kSharedStringCost));
                // Appended in file order, duplicates included, because cells refer to a string by
                // its position.
                m_strings.append(std::move(si));
            }
        }
    }

    // The text of an <si> or <is> element: its <t> parts, phonetic runs left out.
    QString richText(Xml &x)
    {
        QString text;
        QXmlStreamReader &r = x.raw();
        // The reader already stands inside the <si> or <is> element, hence depth 1; the loop ends
        // on that element's own end tag and leaves the reader just past it.
        int depth = 1;
        bool inPhonetic = false;
        while (depth > 0 && !r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                refuse(m_path, QStringLiteral("a part declares a document type"));
            if (t == QXmlStreamReader::StartElement) {
                ++depth;
                // readElementText() consumes the end tag of <t>, so the depth is taken back at
                // once; without that the loop would run on past the end of the string.
                if (r.name() == u"rPh")
                    inPhonetic = true;
                else if (r.name() == u"t" && !inPhonetic)
                    text += r.readElementText(), --depth;
            } else if (t == QXmlStreamReader::EndElement) {
                --depth;
                if (r.name() == u"rPh")
                    inPhonetic = false;
            }
        }
        x.check();
        return text;
    }

    void readStyles()
    {
        const QString name = stylesPart();
        const auto data = m_zip.open(name);
        // Without styles m_xfIndex stays empty and styleIndex() answers 0 for whatever a cell
        // asks.
        if (!data || m_zip.size(name) == 0)
            return;
        Xml x(data.get(), m_zip, m_path, QStringLiteral("styles.xml"));
        QHash<int, QString> numFmts;
        QList<Font> fonts;
        QList<Fill> fills;
        QList<Border> borders;
        // The same element names occur in several sections: <font> in both fonts and dxfs, <xf> in
        // both cellXfs and cellStyleXfs. Remembering the section keeps the other kinds from
        // shifting the positions that ids refer to.
        QString section;
        Border *border = nullptr;
        BorderLine *line = nullptr;
        // These pointers aim at the last element of their list, so that child elements can fill it
        // in. An append may move the list's storage, which is why each pointer is taken again
        // right after its append.
        Font *font = nullptr;
        Fill *fill = nullptr;
        CellFormat *xf = nullptr;
        QXmlStreamReader &r = x.raw();
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                refuse(m_path, QStringLiteral("the part 'styles.xml' declares a document type"));
            if (t == QXmlStreamReader::EndElement) {
                const QStringView n = r.name();
                if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs"
                    || n == u"dxfs")
                    section.clear();
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            const QStringView n = r.name();
            // Checked at each start tag, whatever the element, so the lists can pass the limit by
            // no more than one entry.
            if (fonts.size() + fills.size() + borders.size() + numFmts.size() > kMaxFormats)
                refuse(m_path, QStringLiteral("it has too many cell formats"));
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs"
                || n == u"dxfs") {
                section = n.toString();
            } else if (n == u"numFmt") {
                // Must be read before the cell formats, which look the code up at once; the styles
                // part has number formats, fonts, fills and borders ahead of cellXfs.
                numFmts.insert(x.attr("numFmtId").toInt(), x.attr("formatCode"));
            } else if (section == u"fonts") {
                if (n == u"font") {
                    fonts.append(Font{});
                    font = &fonts.last();
                } else if (font) {
                    // Presence alone switches a flag on: <b/> is bold and <b val="0"/> is not. For
                    // <u>, anything but "none" underlines, a missing value included. Sizes turn
                    // from points into twips, 11 into 220, and are held between 20 and 8180 (1 to
                    // 409 points).
                    const QString val = x.attr("val");
                    if (n == u"name") font->name = val;
                    else if (n == u"sz") font->sizeTwips = qBound(20, int(std::lround(val.toDouble() * 20)), 409 * 20);
                    else if (n == u"b") font->bold = !x.has("val") || isTrue(val);
                    else if (n == u"i") font->italic = !x.has("val") || isTrue(val);
                    else if (n == u"strike") font->strike = !x.has("val") || isTrue(val);
                    else if (n == u"u") font->underline = val != u"none";
                    else if (n == u"color") font->color = colorOf(r).value_or(0);
                }
            } else if (section == u"fills") {
                if (n == u"fill") {
                    fills.append(Fill{});
                    fill = &fills.last();
                } else if (fill && n == u"patternFill") {
                    // A missing patternType counts as "none", so colours given beside it do not
                    // show.
                    fill->pattern = patternCode(x.has("patternType") ? QStringView(x.attr("patternType")) : u"none");
                } else if (fill && n == u"fgColor") {
                    // A colour that cannot be resolved leaves the white that Fill starts with.
                    fill->fg = colorOf(r).value_or(fill->fg);
                } else if (fill && n == u"bgColor") {
                    fill->bg = colorOf(r).value_or(fill->bg);
                }
            } else if (section == u"borders") {
                if (n == u"border") {
                    borders.append(Border{});
                    border = &borders.last();
                    line = nullptr;
                } else if (border && (n == u"left" || n == u"start" || n == u"right" || n == u"end" || n == u"top"
                                      || n == u"bottom")) {
                    // "start" and "end" are the direction-neutral names of left and right. The
                    // pointer stays set so that a <color> child finds its side.
                    line = n == u"left" || n == u"start" ? &border->left
                           : n == u"right" || n == u"end" ? &border->right
                           : n == u"top"                  ? &border->top
                                                          : &border->bottom;
                    line->style = borderCode(x.attr("style"));
                } else if (line && n == u"color") {
                    line->color = colorOf(r).value_or(0);
                }
            } else if (section == u"cellXfs") {
                if (n == u"xf") {
                    // Cell formats have a limit of their own because the sum checked above does
                    // not count them.
                    if (m_xfs.size() >= kMaxFormats)
                        refuse(m_path, QStringLiteral("it has too many cell formats"));
                    CellFormat f;
                    const int numFmt = x.attr("numFmtId").toInt();
                    // A code the workbook defines wins over the built-in one of the same id.
                    f.numberFormat = numFmts.value(numFmt, builtinNumberFormat(numFmt));
                    const qsizetype fontId = x.attr("fontId").toInt();
                    // An id outside the list leaves the defaults of CellFormat in place. A missing
                    // id reads as 0 and so picks the first font; the fill and border ids below
                    // work in the same way.
                    if (fontId >= 0 && fontId < fonts.size()) {
                        const Font &fo = fonts[fontId];
                        f.fontName = fo.name;
                        f.fontSizeTwips = fo.sizeTwips;
                        f.bold = fo.bold;
                        f.italic = fo.italic;
                        f.underline = fo.underline;
                        f.strikeOut = fo.strike;
                        f.fontColor = fo.color;
                    }
                    const qsizetype fillId = x.attr("fillId").toInt();
                    // Codes 17 and 18, "gray125" and "gray0625", are left out along with 0, and
                    // the cell then keeps the unfilled default.
                    if (fillId >= 0 && fillId < fills.size() && fills[fillId].pattern > 0
                        && fills[fillId].pattern < 17) {
                        f.patternStyle = fills[fillId].pattern;
                        f.patternFG = fills[fillId].fg;
                        f.patternBG = fills[fillId].bg;
                    }
                    const qsizetype borderId = x.attr("borderId").toInt();
                    if (borderId >= 0 && borderId < borders.size()) {
                        f.left = borders[borderId].left;
                        f.right = borders[borderId].right;
                        f.top = borders[borderId].top;
                        f.bottom = borders[borderId].bottom;
                    }
                    // Appended before its children are read: alignment and protection follow as
                    // child elements and go into the stored format through `xf`.
                    m_xfs.append(f);
                    xf = &m_xfs.last();
                } else if (xf && n == u"alignment") {
                    const QString h = x.attr("horizontal"), v = x.attr("vertical");
                    xf->alignHorizontal = h == u"left"      ? HAlignLeft
                                          : h == u"center" || h == u"centerContinuous" ? HAlignCenter
                                          : h == u"right"   ? HAlignRight
                                          : h == u"fill"    ? HAlignFill
                                          : h == u"justify" ? HAlignJustify
                                                            : HAlignGeneral;
                    // Bottom stands for a missing value and for the values not handled here.
                    xf->alignVertical = v == u"top" ? VAlignTop : v == u"center" ? VAlignCenter : VAlignBottom;
                    xf->wordWrap = isTrue(x.attr("wrapText"));
                } else if (xf && n == u"protection") {
                    // `locked` is touched only when given, so its default survives, whereas a
                    // missing `hidden` means not hidden.
                    if (x.has("locked"))
                        xf->locked = isTrue(x.attr("locked"));
                    xf->hidden = isTrue(x.attr("hidden"));
                }
            }
        }
        x.check();
        // Interning waits until the part is finished, because alignment and protection still
        // change a format after it is appended. m_xfIndex keeps a slot for each xf, so a cell's
        // style number still finds its place when equal formats share one index in the book.
        m_xfIndex.resize(m_xfs.size());
        for (qsizetype i = 0; i < m_xfs.size(); ++i)
            m_xfIndex[i] = m_book.internFormat(m_xfs[i]);
    }

    // Turns a style number of the file into the book's format index. Missing, malformed and
    // out-of-range numbers give 0, which the column and row code takes as "no format to store".
    uint32_t styleIndex(QStringView s) const
    {
        if (s.isEmpty())
            return 0;
        bool ok = false;
        const qsizetype i = s.toLongLong(&ok);
        return ok && i >= 0 && i < m_xfIndex.size() ? m_xfIndex[i] : 0;
    }

    void readWorkbook(QIODevice *data)
    {
        Xml x(data, m_zip, m_path, QStringLiteral("workbook.xml"));
        while (x.nextStart()) {
            const QStringView n = x.name();
            if (n == u"sheet") {
                // The order of these elements fixes the sheet numbers, and localSheetId and
                // activeTab count in it as well.
                m_sheets.append({x.attr("name"), x.rId()});
            } else if (n == u"workbookPr") {
                m_date1904 = isTrue(x.attr("date1904"));
            } else if (n == u"workbookView") {
                m_activeTab = x.attr("activeTab").toInt();
            } else if (n == u"definedName") {
                NameEntry e;
                e.name = x.attr("name");
                // Attributes are taken before x.text(), which moves the reader past the element.
                e.localSheet = x.has("localSheetId") ? x.attr("localSheetId").toInt() : -1;
                e.text = x.text();
                m_names.append(e);
            }
        }
        // Judged on what the file declares, before the caller's wish for fewer sheets shortens the
        // list.
        if (m_sheets.size() > 255)
            refuse(m_path, QStringLiteral("it has too many sheets"));
    }

    // "B12", as writers put a cell's reference; false for anything else
    // (absolute marks, lower case, beyond the extent), which the range
    // parser then reads.
    static bool plainCellRef(QStringView ref, int &row, int &col)
    {
        // Letters form a base-26 number with A as 1: "IV" gives 9 * 26 + 22 = 256. At most three
        // are taken, so a fourth letter is met by the digit loop and fails there.
        qsizetype i = 0;
        int c = 0;
        for (; i < ref.size() && i < 3 && ref[i] >= u'A' && ref[i] <= u'Z'; ++i)
            c = c * 26 + (ref[i].unicode() - u'A' + 1);
        // Needs a letter, then one to five digits without a leading zero. Five digits keep `r` at
        // 99999 or less, well within an int.
        if (i == 0 || i == ref.size() || ref[i] == u'0' || ref.size() - i > 5)
            return false;
        int r = 0;
        for (; i < ref.size(); ++i) {
            if (ref[i] < u'0' || ref[i] > u'9')
                return false;
            r = r * 10 + (ref[i].unicode() - u'0');
        }
        if (r > kMaxRow || c > kMaxCol)
            return false;
        // Written only on success, so on false the caller's row and column still hold the position
        // it had counted.
        row = r;
        col = c;
        return true;
    }

    // The slower way, for references plainCellRef turns down. An area of more than one cell is no
    // cell reference.
    bool cellRef(const QString &ref, int &row, int &col) const
    {
        const auto area = RangeText::parseArea(ref);
        if (!area || !area->isSingleCell())
            return false;
        row = area->r1;
        col = area->c1;
        return true;
    }

    // A1 reference of a cell beyond IV65536: the parser refuses it, so it tells us
    // whether the cell lies beyond the extent (skipped) or the text is garbage.
    static bool beyondExtent(const QString &ref)
    {
        // Meant for text that cellRef has already refused, since it would say yes to "A1" too.
        // "XFD1" and "A70000" pass and are skipped; "A1B" and "ABCD1" do not, and the file is
        // refused.
        int i = 0;
        while (i < ref.size() && ref[i].isLetter())
            ++i;
        if (i == 0 || i > 3 || i == ref.size())
            return false;
        bool ok = false;
        ref.mid(i).toLongLong(&ok);
        return ok;
    }

    // Excel stores a column width as characters plus the cell padding of 5
    // pixels (at 7 pixels a character); the sheet's unit is 1/256 character
    // without padding.
    static int columnUnits(double stored)
    {
        // Zero, negative and non-finite widths all become 0, which also keeps lround away from
        // values it cannot convert.
        if (!std::isfinite(stored) || stored <= 0)
            return 0;
        // A stored 9.140625 is 64 pixels; less the padding of 5 that is 59 / 7 = 8.43 characters,
        // or 2158 units. Below one character the padding shrinks in proportion, as the first
        // character with its padding takes 12 pixels: 0.5 gives 4 / 12, or 85 units.
        const double pixels = std::round(stored * 7);
        const double chars = stored < 1 ? pixels / 12 : (pixels - 5) / 7;
        return qBound(0, int(std::lround(chars * 256)), 255 * 256);
    }

    void readSheet(int n, QIODevice *data, const QString &partName)
    {
        Sheet &s = m_book.sheet(n);
        m_sheetRead = n;
        Xml x(data, m_zip, m_path, partName);
        QXmlStreamReader &r = x.raw();
        // Rows and cells may leave out their reference and then follow the one before; these two
        // carry that position along.
        int nextRow = 1;
        int nextCol = 1;
        qsizetype cells = 0;
        // Shared formulas: the master's text and cell by group index.
        QHash<QString, std::tuple<QString, int, int>> shared;
        while (x.nextStart()) {
            const QStringView name = r.name();
            if (name == u"sheetFormatPr") {
                // Heights are in points and are kept in twips: 15 becomes 300, with 8192 as the
                // ceiling.
                if (x.has("defaultRowHeight"))
                    s.settings.setValue(Setting::DefaultRowHeight,
                                        qBound(0, int(std::lround(x.attr("defaultRowHeight").toDouble() * 20)), 8192));
                if (x.has("defaultColWidth"))
                    s.settings.setValue(Setting::DefaultColWidth, columnUnits(x.attr("defaultColWidth").toDouble()));
            } else if (name == u"col") {
                // min and max are inclusive and count from 1. They are clamped before the loop, so
                // a record for columns 1 to 16384 costs no more than the sheet's own columns.
                const int c1 = qMax(1, x.attr("min").toInt()), c2 = qMin(kMaxCol, x.attr("max").toInt());
                for (int c = c1; c <= c2; ++c) {
                    if (x.has("width"))
                        s.colWidths[c] = columnUnits(x.attr("width").toDouble());
                    if (isTrue(x.attr("hidden")))
                        s.hiddenCols.insert(c);
                    if (const uint32_t f = styleIndex(x.attr("style")))
                        s.colFormats[c] = f;
                }
            } else if (name == u"row") {
                const int row = x.has("r") ? x.attr("r").toInt() : nextRow;
                // Advanced before the checks, so that `nextRow - 1` is the current row for the
                // cells that follow, also when that row lies beyond the extent.
                nextRow = row + 1;
                nextCol = 1;
                if (row < 1)
                    refuse(m_path, QStringLiteral("a row number in '%1' is invalid").arg(partName));
                // Drops the row's own settings and not its cells: these come as later start tags
                // and are skipped and counted in readCell.
                if (row > kMaxRow)
                    continue;
                // A height without customHeight is one Excel fitted to the row's
                // fonts: it is the row's height all the same.
                if (x.has("ht"))
                    s.rowHeights[row] = qBound(0, int(std::lround(x.attr("ht").toDouble() * 20)), 8192);
                if (isTrue(x.attr("hidden")))
                    s.hiddenRows.insert(row);
                // A row's style applies to the row itself only when customFormat says so.
                if (isTrue(x.attr("customFormat")))
                    if (const uint32_t f = styleIndex(x.attr("s")))
                        s.rowFormats[row] = f;
            } else if (name == u"c") {
                // Cells beyond the extent are skipped, but each costs a read.
                if (++cells > kMaxSheetCells)
                    refuse(m_path, QStringLiteral("the part '%1' has more cells than a sheet holds").arg(partName));
                readCell(x, s, nextRow - 1, nextCol, shared, partName);
            } else if (name == u"mergeCell") {
                // An area the parser turns down is passed over, leaving its cells unmerged,
                // instead of refusing the file.
                const auto area = RangeText::parseArea(x.attr("ref"));
                if (!area)
                    continue;
                for (int rr = area->r1; rr <= area->r2; ++rr)
                    for (int cc = area->c1; cc <= area->c2; ++cc) {
                        // Starts from the format in effect at that cell, so that merging adds the
                        // flag and keeps the font, fill and borders. Formats are shared through
                        // interning, hence the changed copy instead of an edit in place.
                        CellFormat f = m_book.format(s.effectiveFormat(rr, cc));
                        f.mergeCells = true;
                        s.cells.setFormat(rr, cc, m_book.internFormat(f));
                    }
            } else if (name == u"pageMargins") {
                // A missing, malformed, negative or oversized margin leaves the page's present
                // value as it is.
                auto inches = [&](const char *attr, double &target) {
                    bool ok = false;
                    const double v = x.attr(attr).toDouble(&ok);
                    if (ok && v >= 0 && v < 100)
                        target = v;
                };
                inches("left", s.page.leftMargin);
                inches("right", s.page.rightMargin);
                inches("top", s.page.topMargin);
                inches("bottom", s.page.bottomMargin);
                inches("header", s.page.headerMargin);
                inches("footer", s.page.footerMargin);
            } else if (name == u"pageSetup") {
                s.settings.setValue(Setting::PrintLandscape, x.attr("orientation") == u"landscape");
                // Set only when present, so an absent attribute does not turn into the lower
                // bound.
                if (x.has("scale"))
                    s.settings.setValue(Setting::PrintScale, qBound(10, x.attr("scale").toInt(), 400));
                if (x.has("fitToWidth"))
                    s.settings.setValue(Setting::PrintScaleFitHPages, qBound(0, x.attr("fitToWidth").toInt(), 32767));
                if (x.has("fitToHeight"))
                    s.settings.setValue(Setting::PrintScaleFitVPages, qBound(0, x.attr("fitToHeight").toInt(), 32767));
                if (x.attr("pageOrder") == u"overThenDown")
                    s.settings.setValue(Setting::PrintLeftToRight, 1);
            } else if (name == u"pageSetUpPr") {
                s.settings.setValue(Setting::PrintScaleFitToPage, isTrue(x.attr("fitToPage")));
            } else if (name == u"printOptions") {
                s.settings.setValue(Setting::PrintGridLines, isTrue(x.attr("gridLines")));
                s.settings.setValue(Setting::PrintRowHeading, isTrue(x.attr("headings")));
                s.settings.setValue(Setting::PrintColHeading, isTrue(x.attr("headings")));
                s.settings.setValue(Setting::PrintHCenter, isTrue(x.attr("horizontalCentered")));
                s.settings.setValue(Setting::PrintVCenter, isTrue(x.attr("verticalCentered")));
            } else if (name == u"sheetView") {
                if (x.has("showGridLines"))
                    s.settings.setValue(Setting::ShowGridLines, isTrue(x.attr("showGridLines")));
            } else if (name == u"oddHeader") {
                s.page.header = x.text();
            } else if (name == u"oddFooter") {
                s.page.footer = x.text();
            } else if (name == u"brk") {
                // The file names the last row or column before a break and the page setup keeps
                // the first one after it: id 20 is stored as 21. An id at the very edge of the
                // sheet has nothing after it and is left out.
                const int id = x.attr("id").toInt();
                // The enclosing element tells rows from columns; the id is the last one before the break.
                if (m_inColBreaks ? id >= 1 && id < kMaxCol : id >= 1 && id < kMaxRow)
                    (m_inColBreaks ? s.page.colBreaks : s.page.rowBreaks).insert(id + 1);
            } else if (name == u"rowBreaks") {
                m_inColBreaks = false;
            } else if (name == u"colBreaks") {
                m_inColBreaks = true;
            }
        }
    }

    // Entered on the start tag of <c> and left after its end tag, whatever becomes of the cell, so
    // that readSheet goes on with the next element.
    void readCell(Xml &x, Sheet &s, int rowOfRow, int &nextCol, QHash<QString, std::tuple<QString, int, int>> &shared,
                  const QString &partName)
    {
        QXmlStreamReader &r = x.raw();
        int row = rowOfRow, col = nextCol;
        // Each cell costs a read, kept in proportion: its attributes are
        // looked at in place, and the usual reference read without the range parser.
        const QXmlStreamAttributes attributes = r.attributes();
        const QStringView refView = attributes.value(QLatin1String("r"));
        bool skip = false;
        // plainCellRef fills row and col itself when it succeeds. An empty reference leaves the
        // counted position in force.
        if (!refView.isEmpty() && !plainCellRef(refView, row, col)) {
            const QString ref = refView.toString();
            if (!cellRef(ref, row, col)) {
                if (!beyondExtent(ref))
                    refuse(m_path, QStringLiteral("the cell reference '%1' in '%2' is invalid").arg(ref, partName));
                skip = true;
            }
        }
        // Also catches a cell without a reference that lies in a row past the extent or follows
        // the last column.
        if (!isValidCell(row, col))
            skip = true;
        // Set for skipped cells as well, so a cell without a reference that follows C3 lands in
        // D3.
        nextCol = col + 1;
        const QStringView type = attributes.value(QLatin1String("t"));
        const uint32_t format = styleIndex(attributes.value(QLatin1String("s")));
        const auto ref = [&] { return refView.toString(); };
        QString value, formula, inlineText;
        bool hasValue = false, hasInline = false;
        QString sharedIndex;
        bool sharedMaster = false;
        // The children are gathered first and interpreted afterwards, as their meaning depends on
        // the type attribute and on each other. A cell to be skipped is read as well, to learn
        // whether it held anything.
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                refuse(m_path, QStringLiteral("the part '%1' declares a document type").arg(partName));
            if (t == QXmlStreamReader::EndElement && r.name() == u"c")
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == u"v") {
                value = r.readElementText();
                // Blanks alone do not make a value, but `value` keeps them for a cell of type
                // "str".
                hasValue = !value.trimmed().isEmpty();
            } else if (r.name() == u"f") {
                // The attributes must be looked at before readElementText() leaves the start tag.
                if (x.attr("t") == u"shared") {
                    sharedIndex = x.attr("si");
                    sharedMaster = x.has("ref");
                }
                formula = r.readElementText();
            } else if (r.name() == u"is") {
                inlineText = richText(x);
                hasInline = true;
            }
        }
        x.check();
        // A cell that carries just a format is not counted, since no content is lost with it.
        if (skip) {
            // Beyond the sheet: what held something is counted, for the reader's report.
            if (hasValue || hasInline || !formula.isEmpty() || !sharedIndex.isEmpty()) {
                ++m_cellsBeyondSheet;
                ++m_beyondBySheet[m_sheetRead - 1];
            }
            return;
        }

        CellData cell;
        cell.format = format;
        if (!sharedIndex.isEmpty()) {
            // The first cell of a group has the text and a `ref`; its followers usually have an
            // empty <f> with the group's index. A cell with text of its own also takes over the
            // group for those after it, so a master has to come before its followers.
            if (sharedMaster || !formula.isEmpty())
                shared.insert(sharedIndex, {ExcelFormula::fromExcel(formula), row, col});
            else if (const auto it = shared.constFind(sharedIndex); it != shared.cend()) {
                // The formula is moved by the distance from the master: for a master in B2 and a
                // follower in D5 that is 3 rows and 2 columns.
                const auto &[text, r0, c0] = *it;
                FormulaEngine *engine = FormulaEngine::current();
                formula = engine ? engine->movedFormula(text, row - r0, col - c0) : text;
            }
        }
        if (!formula.isEmpty())
            cell.formula = ExcelFormula::fromExcel(formula);

        if (type == u"s") {
            bool ok = false;
            const qsizetype i = value.trimmed().toLongLong(&ok);
            // The index counts from 0 and must hit the loaded list. A bad one refuses the file,
            // because a blank in its place would lose text unnoticed.
            if (!ok || i < 0 || i >= m_strings.size())
                refuse(m_path, QStringLiteral("the cell %1 refers to a missing shared string").arg(ref()));
            cell.value = CellValue::fromText(m_strings[i]);
        } else if (type == u"inlineStr") {
            checkCellText(inlineText, QStringLiteral("the text of the cell %1").arg(ref()));
            // Shared strings were measured when they were loaded; inline text reaches the book
            // from here and so is checked in this branch.
            cell.value = CellValue::fromText(inlineText);
        } else if (type == u"str") {
            // "str" normally has its text in <v>, as the result of a formula; an <is> element wins
            // if there is one.
            checkCellText(hasInline ? inlineText : value, QStringLiteral("the text of the cell %1").arg(ref()));
            cell.value = CellValue::fromText(hasInline ? inlineText : value);
        } else if (type == u"b") {
            cell.value = CellValue::fromBool(value.trimmed() == u"1");
        } else if (type == u"e") {
            cell.value = CellValue::fromError(value);
        } else if (type == u"d") {
            // A date written as ISO text becomes a serial number with the time as a fraction of a
            // day: noon adds 43,200,000 / 86,400,000 = 0.5. Text that is no valid date leaves the
            // value unset.
            const QDateTime dt = QDateTime::fromString(value, Qt::ISODateWithMs);
            if (dt.isValid()) {
                const QDate d = dt.date();
                cell.value = CellValue::fromNumber(CellText::dateSerial(d.year(), d.month(), d.day())
                                                   + dt.time().msecsSinceStartOfDay() / 86400000.0);
            }
        } else if (hasValue) {
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v))
                refuse(m_path, QStringLiteral("the cell %1 holds an invalid number").arg(ref()));
            // The 1904 date system starts 1462 days after the 1900 one, so serial 0 there is 1462
            // here. A number is shifted only if isDateFormat accepts its cell's format, as a plain
            // amount must stay as it is.
            cell.value = CellValue::fromNumber(m_date1904 && isDateFormat(format) ? v + 1462 : v);
        }
        if (cell.isBlank())
            return;
        // A merge flag set earlier (merges may come before the cells in odd files) stays.
        if (s.cells.contains(row, col) && m_book.format(s.cells.format(row, col)).mergeCells
            && !m_book.format(cell.format).mergeCells) {
            // setCell brings the cell's own format along, so the flag has to be carried over into
            // it before the cell is stored.
            CellFormat f = m_book.format(cell.format);
            f.mergeCells = true;
            cell.format = m_book.internFormat(f);
        }
        s.cells.setCell(row, col, cell);
    }

    bool isDateFormat(uint32_t format) const
    {
        const QString f = m_book.format(format).numberFormat.toLower();
        return f.contains(u'd') || f.contains(u'y') || f.contains(QStringLiteral("h:"));
    }

    void applyNames()
    {
        // Works through the names in file order. One that does not come down to areas on a single
        // known sheet is passed over without refusing the file.
        for (const NameEntry &e : m_names) {
            QString text = e.text.trimmed();
            if (text.startsWith(u'='))
                text = text.mid(1);
            const bool builtin = e.name.startsWith(QStringLiteral("_xlnm."), Qt::CaseInsensitive);
            // "Sheet1!$A$1:$B$2,Sheet1!$D$4": one sheet prefix per area.
            QString sheetName;
            AreaList areas;
            bool ok = !text.isEmpty();
            for (QString piece : text.split(u',', Qt::SkipEmptyParts)) {
                piece = piece.trimmed();
                const qsizetype bang = piece.lastIndexOf(u'!');
                // A position above 0 is asked for so that a piece starting with the mark, with no
                // sheet name before it, is not split.
                if (bang > 0) {
                    QString prefix = piece.left(bang);
                    // Takes off the quotes and undoubles those inside: 'It''s' becomes It's, the
                    // form in which the sheet's name is stored.
                    if (prefix.startsWith(u'\'') && prefix.endsWith(u'\'') && prefix.size() >= 2)
                        prefix = prefix.mid(1, prefix.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
                    // A name keeps one sheet for its whole list of areas, so
                    // "Sheet1!$A$1,Sheet2!$B$1" is dropped. Case is ignored in the comparison.
                    if (!sheetName.isEmpty() && prefix.compare(sheetName, Qt::CaseInsensitive) != 0)
                        ok = false;
                    sheetName = prefix;
                    piece = piece.mid(bang + 1);
                }
                const auto parsed = RangeText::parse(piece);
                if (!parsed) {
                    // "$1:$3" whole rows, "$A:$B" whole columns.
                    const auto whole = wholeRowsOrColumns(piece);
                    if (!whole) {
                        ok = false;
                        break;
                    }
                    areas.append(*whole);
                } else {
                    areas.append(parsed->areas);
                }
            }
            if (!ok || areas.isEmpty())
                continue; // names of constants or formulas have no place here
            // A prefix in the text decides first. If it is missing or matches no sheet,
            // localSheetId steps in, turned from its count from 0 into the book's count from 1.
            // The bound matters when fewer sheets were read than the file has.
            int sheetNo = sheetName.isEmpty() ? 0 : m_book.sheetNumber(sheetName);
            if (sheetNo == 0 && e.localSheet >= 0 && e.localSheet < m_book.sheetCount())
                sheetNo = e.localSheet + 1;
            if (sheetNo == 0)
                continue;
            if (builtin) {
                // Cuts off "_xlnm.", which is 6 characters long.
                const QString kind = e.name.mid(6);
                PageSetup &page = m_book.sheet(sheetNo).page;
                if (kind.compare(QStringLiteral("Print_Area"), Qt::CaseInsensitive) == 0)
                    page.printArea = areas;
                else if (kind.compare(QStringLiteral("Print_Titles"), Qt::CaseInsensitive) == 0)
                    page.printTitles = RangeText::areaText(areas.first());
                // Built-in names of other kinds end here as well, so none of them becomes an
                // ordinary name of the book.
                continue;
            }
            if (!DefinedNames::isValidName(e.name))
                continue;
            // Excel writes a sheet in front of every name; names on the active
            // sheet are taken as the sheet's own, as the control writes them.
            const QString prefix = sheetNo == m_activeTab + 1 ? QString() : m_book.sheet(sheetNo).name;
            m_book.names().define(DefinedName{e.name, prefix, sheetNo, areas});
        }
    }

    // "$1:$3" gives rows 1 to 3 over every column, "$A:$B" columns 1 to 2 over every row. Numbers
    // are tried before letters, and corners in reverse order are not accepted.
    static std::optional<CellArea> wholeRowsOrColumns(const QString &text)
    {
        const QStringList corners = QString(text).remove(u'$').split(u':');
        if (corners.size() != 2)
            return std::nullopt;
        bool ok1 = false, ok2 = false;
        const int r1 = corners[0].toInt(&ok1), r2 = corners[1].toInt(&ok2);
        if (ok1 && ok2 && r1 >= 1 && r2 >= r1 && r2 <= kMaxRow)
            return CellArea{r1, 1, r2, kMaxCol};
        const int c1 = RangeText::columnNumber(corners[0]), c2 = RangeText::columnNumber(corners[1]);
        if (c1 >= 1 && c2 >= c1)
            return CellArea{1, c1, kMaxRow, c2};
        return std::nullopt;
    }

    Workbook &m_book;
    QString m_path;
    // Constructed from the path before run() starts, and shared by the parts' readers, which ask
    // it for failures. Its progress callback points back at this Reader.
    ZipEntryReader m_zip;
    std::function<void(int)> m_progress;
    int m_sheetsWanted = 0;
    qint64 m_cellsBeyondSheet = 0;
    // Indexed by sheet number less 1 and summing up to m_cellsBeyondSheet, as both are raised
    // together.
    QList<qint64> m_beyondBySheet;
    int m_sheetRead = 0; // the sheet whose part is being read
    qint64 m_totalBytes = 0;
    int m_lastPercent = -1;
    // Relationship id to the part's path in the package, without a leading slash.
    QHash<QString, QString> m_targets;
    QString m_sharedStringsPart, m_stylesPart;
    QStringList m_strings;
    QList<CellFormat> m_xfs;
    // Parallel to m_xfs: position in the file's cellXfs to the book's format index.
    QList<uint32_t> m_xfIndex;
    QList<SheetEntry> m_sheets;
    QList<NameEntry> m_names;
    bool m_date1904 = false;
    int m_activeTab = 0;
    // Set at the start tag of rowBreaks or colBreaks and read by the <brk> elements inside,
    // because the flat walk over start tags does not show their parent.
    bool m_inColBreaks = false;
};

} // namespace

XlsxReader::Report XlsxReader::read(Workbook &book, const QString &path)
{
    return read(book, path, Options());
}

// The book is filled while the parts are read, so a caller that catches the SheetError may be left
// with a partly filled book.
XlsxReader::Report XlsxReader::read(Workbook &book, const QString &path, const Options &options)
{
    return Reader(book, path, options).run();
}

} // namespace sheet
