/*
 * Turns a workbook into an .xlsx file through libxlsxwriter. The write goes to a temporary file
 * beside the target: Writer fills the library's workbook in memory, closing that workbook produces
 * the package, damageOf examines the result, and only then is the file renamed over the target.
 * Writer adds the sheets first, then fills each with columns, rows, merges, cells and page setup,
 * and ends with the defined names, which need the sheet names as they were written. A failure that
 * stops the write goes out as a SheetError through fail(), and the temporary file is removed on
 * the way.
 */
#include "XlsxWriter.h"

#include "ExcelFormula.h"
#include "XlsxPackageCheck.h"
#include "sheet/MergedAreas.h"
#include "sheet/RangeText.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "dynlib/XlsxWriterApi.h"
#include "fileio/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace sheet {

namespace {

// The library's functions, opened on first use.
const dynlib::XlsxWriterApi &lxw()
{
    return dynlib::xlsxWriterApi();
}

[[noreturn]] void fail(const QString &what)
{
    throw SheetError(SheetError::FileError, what);
}

// libxlsxwriter takes 0xRRGGBB and reserves 0 for "not set".
lxw_color_t rgbOf(ColorRef ref)
{
    // With the top bit set, the low byte is a system colour index: 0x80000008 becomes 0 and any
    // other index 0xFFFFFF. Both read the same in either byte order, so the swap below leaves them
    // alone.
    if (ref & 0x80000000u)
        ref = 0xFFFFFF & ((ref & 0xFF) == 8 ? 0 : 0xFFFFFF); // system colours: window text black, the rest white
    // A ColorRef holds blue in its high byte and red in its low one, so the outer bytes change
    // places: 0x804020 becomes 0x204080. Green stays where it is.
    const lxw_color_t rgb = (ref & 0xFF) << 16 | (ref & 0xFF00) | (ref >> 16 & 0xFF);
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

// Styles 0 to 13 pass through as they are; anything else, 14 or -1 say, is drawn as a thin line
// rather than dropped.
uint8_t borderStyle(int style)
{
    return style >= 0 && style <= 13 ? uint8_t(style) : uint8_t(LXW_BORDER_THIN);
}

// Carries one workbook into one open lxw_workbook. It holds the book by reference and does not
// close the library's workbook, so both must outlive run(), and whoever created the workbook
// closes it while this object still exists.
class Writer {
public:
    Writer(const Workbook &book, lxw_workbook *wb) : m_book(book), m_wb(wb) {}

    void run()
    {
        std::vector<lxw_worksheet *> sheets;
        // Every sheet is added before any is filled, so m_sheetNames and the handles are complete
        // and in book order. Sheet n sits at index n - 1 in both lists.
        for (int n = 1; n <= m_book.sheetCount(); ++n) {
            const QString name = XlsxWriter::excelSheetName(m_book.sheet(n).name, n);
            m_sheetNames.append(name);
            lxw_worksheet *ws = lxw().workbook_add_worksheet(m_wb, name.toUtf8().constData());
            if (!ws)
                fail(QStringLiteral("The sheet '%1' cannot be written.").arg(name));
            sheets.push_back(ws);
        }
        for (int n = 1; n <= m_book.sheetCount(); ++n)
            writeSheet(n, sheets[size_t(n - 1)]);
        writeNames();
        // The current sheet's number is checked first because it becomes an index into the
        // handles.
        if (m_book.hasSheet(m_book.currentSheet()))
            lxw().worksheet_activate(sheets[size_t(m_book.currentSheet() - 1)]);
    }

private:
    // Gives the library's format for a workbook format index, made at first use and then shared by
    // all cells, rows and columns with that index. Null is a valid result and means no style of
    // its own. The library owns the returned object and frees it when the workbook is closed.
    lxw_format *format(uint32_t index)
    {
        // The built-in default needs no style; a workbook's own default does.
        if (index == 0 && m_book.format(0) == CellFormat())
            return nullptr;
        if (auto it = m_formats.constFind(index); it != m_formats.cend())
            return *it;
        const CellFormat &f = m_book.format(index);
        const CellFormat d;
        lxw_format *x = lxw().workbook_add_format(m_wb);
        if (f.fontName != d.fontName)
            lxw().format_set_font_name(x, f.fontName.toUtf8().constData());
        // Sizes are kept in twentieths of a point: 220 gives 11.0. The size is set on every
        // format, unlike the font name, which is set only where it differs from the default.
        lxw().format_set_font_size(x, f.fontSizeTwips / 20.0);
        if (f.bold) lxw().format_set_bold(x);
        if (f.italic) lxw().format_set_italic(x);
        if (f.underline) lxw().format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (f.strikeOut) lxw().format_set_font_strikeout(x);
        // Colour 0 is plain black, which is what an unset font colour shows anyway, so nothing is
        // passed on.
        if (f.fontColor != 0) lxw().format_set_font_color(x, rgbOf(f.fontColor));
        switch (f.alignHorizontal) {
        case HAlignLeft: lxw().format_set_align(x, LXW_ALIGN_LEFT); break;
        case HAlignCenter: lxw().format_set_align(x, LXW_ALIGN_CENTER); break;
        case HAlignRight: lxw().format_set_align(x, LXW_ALIGN_RIGHT); break;
        case HAlignFill: lxw().format_set_align(x, LXW_ALIGN_FILL); break;
        case HAlignJustify: lxw().format_set_align(x, LXW_ALIGN_JUSTIFY); break;
        default: break;
        }
        switch (f.alignVertical) {
        case VAlignTop: lxw().format_set_align(x, LXW_ALIGN_VERTICAL_TOP); break;
        case VAlignCenter: lxw().format_set_align(x, LXW_ALIGN_VERTICAL_CENTER); break;
        default: break;
        }
        if (f.wordWrap) lxw().format_set_text_wrap(x);
        // Pattern 0 is no fill, and numbers above 18 are ignored together with their colours.
        if (f.patternStyle > 0 && f.patternStyle <= 18) {
            lxw().format_set_pattern(x, uint8_t(f.patternStyle));
            lxw().format_set_fg_color(x, rgbOf(f.patternFG));
            // Pattern 1 is the solid fill, which shows a single colour, so only the foreground is
            // handed over.
            if (f.patternStyle != 1)
                lxw().format_set_bg_color(x, rgbOf(f.patternBG));
        }
        // Applies one side's line. Style 0 means no line, and then its colour is ignored too;
        // colour 0 leaves the line in the library's automatic colour.
        auto edge = [&](const BorderLine &b, auto setStyle, auto setColor) {
            if (b.style == 0)
                return;
            setStyle(x, borderStyle(b.style));
            if (b.color != 0)
                setColor(x, rgbOf(b.color));
        };
        edge(f.left, lxw().format_set_left, lxw().format_set_left_color);
        edge(f.right, lxw().format_set_right, lxw().format_set_right_color);
        edge(f.top, lxw().format_set_top, lxw().format_set_top_color);
        edge(f.bottom, lxw().format_set_bottom, lxw().format_set_bottom_color);
        if (f.numberFormat != d.numberFormat && !f.numberFormat.isEmpty())
            lxw().format_set_num_format(x, f.numberFormat.toUtf8().constData());
        if (!f.locked) lxw().format_set_unlocked(x);
        if (f.hidden) lxw().format_set_hidden(x);
        // Stored only once it is fully set up; later calls with this index return it from the
        // lookup above without touching it again.
        m_formats.insert(index, x);
        return x;
    }

    // Writes one cell at its 1-based row and column; the library counts from 0, so A1 goes to (0,
    // 0). A null fmt writes the cell without a style.
    void writeCell(lxw_worksheet *ws, int r, int c, const CellData &cell, lxw_format *fmt)
    {
        const lxw_row_t row = lxw_row_t(r - 1);
        const lxw_col_t col = lxw_col_t(c - 1);
        const CellValue &v = cell.value;
        if (cell.isFormula()) {
            const QByteArray f = ExcelFormula::toExcel(cell.formula).toUtf8();
            // The formula's last result goes along, so that a program which does not recalculate
            // still shows it. Text and error results need the string call; the rest, booleans
            // included, go through v.number.
            if (v.type == ValueType::Text || v.type == ValueType::Error)
                lxw().worksheet_write_formula_str(ws, row, col, f.constData(), fmt, v.text.toUtf8().constData());
            else
                lxw().worksheet_write_formula_num(ws, row, col, f.constData(), fmt, v.number);
            return;
        }
        switch (v.type) {
        case ValueType::Number: lxw().worksheet_write_number(ws, row, col, v.number, fmt); break;
        case ValueType::Text: lxw().worksheet_write_string(ws, row, col, v.text.toUtf8().constData(), fmt); break;
        case ValueType::Boolean: lxw().worksheet_write_boolean(ws, row, col, v.number != 0, fmt); break;
        case ValueType::Error:
            // The library has no call for a constant error, so it is written as a formula that
            // yields one: #N/A becomes =#N/A with #N/A as its stored result.
            lxw().worksheet_write_formula_str(ws, row, col, ("=" + v.text).toUtf8().constData(), fmt,
                                        v.text.toUtf8().constData());
            break;
        case ValueType::Empty: lxw().worksheet_write_blank(ws, row, col, fmt); break;
        }
    }

    // Fills one sheet. Merges must come before cells, because merging writes every cell of the
    // block and would wipe out contents written earlier.
    void writeSheet(int n, lxw_worksheet *ws)
    {
        const Sheet &s = m_book.sheet(n);
        const int defaultHeight = s.setting(Setting::DefaultRowHeight);
        // Heights are in twentieths of a point: 255 gives 12.75.
        lxw().worksheet_set_default_row(ws, defaultHeight / 20.0, LXW_FALSE);

        // Columns: runs of equal width, hidden flag and column format.
        const int defaultWidth = s.setting(Setting::DefaultColWidth);
        // Joins neighbouring columns into runs: if columns 1 to 3 are alike and 4 differs, the
        // first pass ends with e = 3, writes 0 to 2 in the library's counting and goes on at c =
        // 4. The test e < kMaxCol comes first, so column e + 1 is not looked up past the last one.
        for (int c = 1; c <= kMaxCol;) {
            const int w = s.colWidth(c);
            const bool hidden = s.hiddenCols.contains(c);
            const uint32_t fmt = s.colFormats.value(c, 0);
            int e = c;
            while (e < kMaxCol && s.colWidth(e + 1) == w && s.hiddenCols.contains(e + 1) == hidden
                   && s.colFormats.value(e + 1, 0) == fmt)
                ++e;
            // A run is left out only when it is 2560 wide, visible and unformatted and the sheet's
            // default width is 2560 as well. With another default, every run is written out, since
            // the default width itself is not passed to the library.
            if (w != 2560 || hidden || fmt != 0 || defaultWidth != 2560) {
                lxw_row_col_options opt{};
                opt.hidden = hidden;
                // Widths are in 1/256 of a character: 2560 gives 10.0.
                lxw().worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(e - 1), w / 256.0, format(fmt), &opt);
            }
            c = e + 1;
        }
        // Rows with their own height, hidden flag or row format.
        QSet<int> rows(s.hiddenRows);
        // The three sources are merged into one set, so a row that is both hidden and formatted is
        // written once with all its properties; separate calls would replace each other's
        // settings. The set has no order, which is fine as the library keeps the whole sheet in
        // memory.
        for (auto it = s.rowHeights.cbegin(); it != s.rowHeights.cend(); ++it)
            rows.insert(it.key());
        for (auto it = s.rowFormats.cbegin(); it != s.rowFormats.cend(); ++it)
            rows.insert(it.key());
        for (int r : rows) {
            lxw_row_col_options opt{};
            opt.hidden = s.hiddenRows.contains(r);
            lxw().worksheet_set_row_opt(ws, lxw_row_t(r - 1), s.rowHeight(r) / 20.0, format(s.rowFormats.value(r, 0)),
                                        &opt);
        }

        MergedAreas merges(m_book, s);
        const CellArea all{1, 1, kMaxRow, kMaxCol};
        const AreaList blocks = merges.blocksIn(all);
        // The whole block takes the format in force at its top left cell. The text is left blank
        // here; the cell loop below puts the real content over it.
        for (const CellArea &a : blocks)
            lxw().worksheet_merge_range(ws, lxw_row_t(a.r1 - 1), lxw_col_t(a.c1 - 1), lxw_row_t(a.r2 - 1),
                                  lxw_col_t(a.c2 - 1), "", format(s.effectiveFormat(a.r1, a.c1)));
        s.cells.forEachIn(all, [&](int r, int c, const CellData &cell) {
            const bool inBlock = std::any_of(blocks.cbegin(), blocks.cend(),
                                             [&](const CellArea &a) { return a.contains(r, c); });
            // A cell inside a block that has only a format must be skipped: writing it would
            // replace the block's format in that place with the cell's own. Cells with content are
            // still written.
            if (inBlock && !cell.hasContent())
                return; // the merge already wrote it
            writeCell(ws, r, c, cell, format(cell.format));
        });

        writePage(ws, s);
        // Protection is a property of the whole book here but of each sheet in the file, so it is
        // set on every sheet, without a password and with the library's default permissions. The
        // locked and hidden flags of the formats take effect only through it.
        if (m_book.isProtected())
            lxw().worksheet_protect(ws, nullptr, nullptr);
        const int fixedRows = s.setting(Setting::FixedRows), fixedCols = s.setting(Setting::FixedCols);
        // The library wants the first row and column that scroll, counted from 0. FixedRow 1 with
        // FixedRows 2 gives 2: rows 1 and 2 stay. FixedRow 3 with FixedRows 2 gives 4, so the rows
        // above the fixed ones stay as well. 0 leaves that direction unfrozen.
        if (fixedRows > 0 || fixedCols > 0)
            lxw().worksheet_freeze_panes(ws, lxw_row_t(fixedRows > 0 ? s.setting(Setting::FixedRow) - 1 + fixedRows : 0),
                                   lxw_col_t(fixedCols > 0 ? s.setting(Setting::FixedCol) - 1 + fixedCols : 0));
        // Lines on screen but not on paper are the library's default, so the call is made only for
        // another combination.
        if (!s.setting(Setting::ShowGridLines) || s.setting(Setting::PrintGridLines))
            lxw().worksheet_gridlines(ws, uint8_t((s.setting(Setting::ShowGridLines) ? LXW_SHOW_SCREEN_GRIDLINES : 0)
                                            | (s.setting(Setting::PrintGridLines) ? LXW_SHOW_PRINT_GRIDLINES : 0)));
    }

    void writePage(lxw_worksheet *ws, const Sheet &s)
    {
        const PageSetup &p = s.page;
        if (s.setting(Setting::PrintLandscape))
            lxw().worksheet_set_landscape(ws);
        lxw().worksheet_set_margins(ws, p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin);
        // Excel allows 255 characters of header or footer.
        lxw_header_footer_options headerOpt{};
        headerOpt.margin = p.headerMargin;
        lxw_header_footer_options footerOpt{};
        footerOpt.margin = p.footerMargin;
        lxw().worksheet_set_header_opt(ws, p.header.left(255).toUtf8().constData(), &headerOpt);
        lxw().worksheet_set_footer_opt(ws, p.footer.left(255).toUtf8().constData(), &footerOpt);
        // Only the first print area is written; further ones are left out.
        if (!p.printArea.isEmpty()) {
            const CellArea &a = p.printArea.first();
            lxw().worksheet_print_area(ws, lxw_row_t(a.r1 - 1), lxw_col_t(a.c1 - 1), lxw_row_t(a.r2 - 1),
                                       lxw_col_t(a.c2 - 1));
        }
        if (!p.printTitles.isEmpty()) {
            // Titles that cannot be read as a range are left out without failing the write, and
            // only the first area counts. Whole columns such as A:B repeat as columns; everything
            // else, an area covering the full sheet included, repeats as rows.
            if (const auto areas = RangeText::parse(p.printTitles); areas && !areas->areas.isEmpty()) {
                const CellArea &t = areas->areas.first();
                if (t.isWholeColumns() && !t.isWholeRows())
                    lxw().worksheet_repeat_columns(ws, lxw_col_t(t.c1 - 1), lxw_col_t(t.c2 - 1));
                else
                    lxw().worksheet_repeat_rows(ws, lxw_row_t(t.r1 - 1), lxw_row_t(t.r2 - 1));
            }
        }
        // Excel's break ids name the last row (column) before the break; a
        // zero-terminated list.
        m_rowBreaks.emplace_back();
        // A break is stored as the first row after it, so 21 becomes 20. A break at row 1 would
        // become 0 and end the list early, hence the test.
        for (int r : p.rowBreaks)
            if (r > 1)
                m_rowBreaks.back().push_back(lxw_row_t(r - 1));
        if (!m_rowBreaks.back().empty()) {
            m_rowBreaks.back().push_back(0);
            // The pointer is taken after the last push_back, when this list no longer grows. Later
            // sheets may make the outer vector move its elements, but a moved vector keeps its
            // buffer, so the address stays good.
            lxw().worksheet_set_h_pagebreaks(ws, m_rowBreaks.back().data());
        }
        m_colBreaks.emplace_back();
        for (int c : p.colBreaks)
            if (c > 1)
                m_colBreaks.back().push_back(uint16_t(c - 1));
        if (!m_colBreaks.back().empty()) {
            m_colBreaks.back().push_back(0);
            lxw().worksheet_set_v_pagebreaks(ws, m_colBreaks.back().data());
        }
        if (s.setting(Setting::PrintRowHeading) || s.setting(Setting::PrintColHeading))
            lxw().worksheet_print_row_col_headers(ws);
        if (s.setting(Setting::PrintHCenter))
            lxw().worksheet_center_horizontally(ws);
        if (s.setting(Setting::PrintVCenter))
            lxw().worksheet_center_vertically(ws);
        // Fitting to pages and a fixed scale exclude each other, and fitting wins. A scale is
        // brought into Excel's range of 10 to 400, so 5 is written as 10; 100 is the default and
        // needs no call.
        if (s.setting(Setting::PrintScaleFitToPage))
            lxw().worksheet_fit_to_pages(ws, uint16_t(s.setting(Setting::PrintScaleFitHPages)),
                                   uint16_t(s.setting(Setting::PrintScaleFitVPages)));
        else if (s.setting(Setting::PrintScale) != 100)
            lxw().worksheet_set_print_scale(ws, uint16_t(qBound(10, s.setting(Setting::PrintScale), 400)));
        if (s.setting(Setting::PrintLeftToRight))
            lxw().worksheet_print_across(ws);
    }

    void writeNames()
    {
        // A name without areas, or whose sheet is not in the book, has nothing to refer to and is
        // skipped. The sheet check also keeps the index into m_sheetNames in range.
        for (const DefinedName &n : m_book.names().all()) {
            if (n.areas.isEmpty() || !m_book.hasSheet(n.sheet))
                continue;
            // The name given to the library is used, not the book's own, because excelSheetName
            // may have replaced it and the reference must match the file.
            QString sheetName = m_sheetNames.at(n.sheet - 1);
            // Quoted whether it needs it or not, with inner apostrophes doubled: Bob's becomes
            // 'Bob''s'. Each area repeats the sheet name, and commas join several areas into one
            // reference.
            sheetName = u'\'' + QString(sheetName).replace(u'\'', QStringLiteral("''")) + u'\'';
            QStringList parts;
            for (const CellArea &a : n.areas)
                parts << sheetName + u'!' + RangeText::areaText(a);
            // A name Excel refuses (one that looks like a cell, say) is left out.
            lxw().workbook_define_name(m_wb, n.name.toUtf8().constData(),
                                       (u'=' + parts.join(u',')).toUtf8().constData());
        }
    }

    const Workbook &m_book;
    lxw_workbook *m_wb;
    // Keyed by the workbook's format index; the pointers belong to the library and are good until
    // the workbook is closed.
    QHash<uint32_t, lxw_format *> m_formats;
    QStringList m_sheetNames;
    // One list per sheet, added even when the sheet has no breaks.
    std::vector<std::vector<lxw_row_t>> m_rowBreaks; // must live until the workbook is closed
    std::vector<std::vector<uint16_t>> m_colBreaks;
};

// Why the library could not finish the file. Where it failed on a file of
// its own (a full disk, a folder that refuses files) it says only "ZIP_ERRNO"
// or the like and leaves the system's reason in errno: that reason is the
// one the user can act on.
QString closeFailure(lxw_error error, int systemError)
{
    // Only these three errors come from file operations. For any other, errno may hold something
    // unrelated, so the library's own text is used, as it is when errno was 0.
    const bool fileFailed = error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_CREATING_XLSX_FILE
                            || error == LXW_ERROR_CREATING_TMPFILE;
    if (fileFailed && systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    return QString::fromUtf8(lxw().lxw_strerror(error));
}

// Why the folder would not take `bytes` bytes now: the system's reason, or
// "" when it takes them. The library does not say why a scratch file of its
// came out short, so the folder is asked again, in a file without a name:
// nothing is left behind and no link is followed.
QString folderRefusal(const QString &folder, qint64 bytes)
{
    // O_TMPFILE opens an unnamed file that vanishes when closed. Some file systems do not offer
    // it; then no reason can be found, and the empty result lets the caller fall back on its own
    // text.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString();
    static const QByteArray zeros(1 << 20, '\0');
    int error = 0;
    // Writes at most 1 MiB at a time: 2.5 MiB takes pieces of 1, 1 and 0.5. A short write only
    // advances done by what was taken, and an interrupted one is tried again.
    for (qint64 done = 0; done < bytes && error == 0;) {
        const ssize_t n = ::write(fd, zeros.constData(), size_t(std::min<qint64>(zeros.size(), bytes - done)));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += n;
    }
    // Some file systems report a full disk or quota only when the data is flushed, so writes that
    // succeeded are not proof enough. EINVAL means the file cannot be synced at all and says
    // nothing about space.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

// Why the finished package must not replace anything, or "" when it is
// whole. A part cut short was cut by the scratch folder; the folder's own
// reason is the one the user can act on.
QString damageOf(const QString &package, const QString &scratchFolder)
{
    const std::optional<XlsxPackageCheck::Damage> damage = XlsxPackageCheck::check(package);
    if (!damage)
        return QString();
    // The extra byte makes sure that something is written even when the reported size is 0. If the
    // folder now takes the data, the check's own detail is reported instead.
    const QString refusal = damage->cutShort ? folderRefusal(scratchFolder, damage->size + 1) : QString();
    return refusal.isEmpty() ? damage->detail : refusal;
}

} // namespace

// Returns the name unchanged if Excel accepts it, or else "Sheet" and the number: "Q1/Q2" as the
// third sheet becomes "Sheet3". Names that are empty, longer than 31 UTF-16 units, or begin or end
// with an apostrophe are replaced too, not shortened or repaired.
QString XlsxWriter::excelSheetName(const QString &name, int number)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    const bool ok = !name.isEmpty() && name.size() <= 31 && !name.startsWith(u'\'') && !name.endsWith(u'\'')
                    && std::none_of(name.cbegin(), name.cend(), [](QChar ch) { return forbidden.contains(ch); });
    return ok ? name : QStringLiteral("Sheet%1").arg(number);
}

// Either replaces the target with a complete file or throws and leaves the temporary one removed.
// The order matters: the library is checked before any file is made, and the package is examined
// only after closing, since closing is what writes it.
void XlsxWriter::write(const Workbook &book, const QString &path)
{
    if (!lxw().available())
        fail(QStringLiteral("The file '%1' cannot be written: %2.").arg(path, lxw().error));
    const QFileInfo target(path);
    // Written beside the target and renamed over it when whole: the file gets
    // the mode of any new file of the user's, or keeps the one it had.
    QString reason;
    const QString tempPath = fileio::AtomicFile::createTemporary(target.absoluteFilePath(), &reason);
    if (tempPath.isEmpty())
        fail(QStringLiteral("The file '%1' cannot be written: %2.").arg(path, reason));
    // Removes the temporary file on every way out, exceptions included, as long as path is set. It
    // is declared before the workbook is opened, so it acts after the workbook has been closed.
    struct RemoveUnlessRenamed {
        QString path;
        ~RemoveUnlessRenamed()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } temp{tempPath};

    // The library's scratch files go beside the target too, not into the
    // system's temporary folder: the target's folder is the one the user
    // chose and the one just found to take new files. The library makes them
    // there under fresh names (never through a link) and removes them at once.
    const QString scratchFolder = QFileInfo(tempPath).absolutePath();
    // A named variable because options.tmpdir only points into its buffer, which must stay in
    // place until the workbook is closed.
    QByteArray scratch = QFile::encodeName(scratchFolder);
    lxw_workbook_options options{};
    // The constant memory mode needs rows in ascending order and cannot go back to an earlier one.
    // Writer sets rows in no fixed order and writes merges before cells, so it depends on this
    // being off.
    options.constant_memory = LXW_FALSE;
    options.tmpdir = scratch.data();
    lxw_workbook *wb = lxw().workbook_new_opt(QFile::encodeName(tempPath).constData(), &options);
    if (!wb)
        fail(QStringLiteral("The file '%1' cannot be written.").arg(path));
    {
        Writer writer(book, wb);
        try {
            writer.run();
        } catch (...) {
            // Closing is the way to free the library's workbook. It may also write a package from
            // the half-filled sheets, but that lands in the temporary file, which is then removed;
            // its result is ignored so that the first error reaches the caller.
            lxw().workbook_close(wb);
            throw;
        }
        // Cleared so that an older error is not taken for this one, and read right after the call,
        // before building the message can change it.
        errno = 0;
        const lxw_error err = lxw().workbook_close(wb);
        const int systemError = errno;
        if (err != LXW_NO_ERROR)
            fail(QStringLiteral("The file '%1' cannot be written: %2.").arg(path, closeFailure(err, systemError)));
    }
    // Nothing the library wrote is taken on its word.
    if (const QString damage = damageOf(tempPath, scratchFolder); !damage.isEmpty())
        fail(QStringLiteral("The file '%1' cannot be written: %2.").arg(path, damage));
    if (!fileio::AtomicFile::replace(tempPath, target.absoluteFilePath(), &reason))
        fail(QStringLiteral("The file '%1' cannot be written: %2.").arg(path, reason));
    // The file now bears the target's name; the empty path tells the guard that there is nothing
    // left to remove.
    temp.path.clear();
}

} // namespace sheet
