#include "../SheetTestSupport.h"
#include "FileTestSupport.h"

#include "sheet/CellText.h"
#include "sheet/SheetFileTypes.h"
#include "sheet/xlsx/ExcelFormula.h"
#include "sheet/xlsx/XlsxReader.h"
#include "TestSupport.h"
#include "ui/VbConstants.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>

using namespace sheet;

namespace {

// Two sheets using everything the Excel writer must keep.
void buildWorkbook(F1Book &g)
{
    g.setSheetCount(2);
    g.setSheetName(1, "Form");
    g.setSheetName(2, "Data & more");
    g.setNumberRC(1, 1, 3.25);
    g.setNumberRC(2, 1, 4);
    g.setTextRC(1, 2, QString::fromUtf8("Grüße <&> \"x\""));
    g.setEntrySRC(1, 1, 3, "TRUE");
    g.setFormulaRC(3, 1, "sum(A1;A2)");
    g.SetSelection(1, 1, 1, 1);
    g.SetFont("DejaVu Sans", 14, true, true, true, false, 0x0000FF);
    g.setNumberFormat("0.00");
    g.SetSelection(1, 2, 1, 2);
    g.SetPattern(1, 0x00FFFF, 0xFFFFFF);
    g.SetBorder(-1, 5, 1, 2, 1, 0, -1, 0xFF0000, -1, -1, -1);
    g.SetAlignment(HAlignCenter, true, VAlignCenter);
    g.SetProtection(false, false);
    g.SetSelection(5, 2, 6, 4);
    CellFormat merged = g.GetCellFormat();
    merged.mergeCells = true;
    g.SetCellFormat(merged);
    g.setTextRC(5, 2, "merged");
    g.setColWidth(2, 5120);
    g.setRowHeight(3, 600);
    g.setRowHidden(7, true);
    g.setColHidden(9, true);
    g.setDefinedName("fldAmount", "$A$1:$A$3;$C$1");
    g.setPrintHeader("&LLeft&CPage &P of &N");
    g.setPrintFooter("&R&D");
    g.setPrintLeftMargin(0.3);
    g.setPrintLandscape(true);
    g.setPrintArea("$A$1:$D$20");
    g.setPrintTitles("$A$1:$IV$2");
    g.AddRowPageBreak(10);
    g.setSheet(2);
    g.setTextRC(1, 1, "second");
    g.setSheet(1);
}

class ExcelFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    // A valid one-cell workbook written by openpyxl, to damage part by part.
    QString goodWorkbook() const
    {
        runPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.active['A1'] = 'ok'
wb.save(sys.argv[1])
)"),
                  {path("good.xlsx")});
        return path("good.xlsx");
    }

    // Writes target as good.xlsx rewritten by `python`, which changes `parts`
    // (names to bytes) or sets `big` to (name, count, bytes): a part written
    // in count pieces, never whole in memory; `claims` maps names to the
    // expanded size their headers are made to give (a forged archive).
    void rewrite(const QString &good, const QString &python, const QString &target) const
    {
        runPython(QStringLiteral(R"(
import sys, zipfile
src = zipfile.ZipFile(sys.argv[1])
parts = {n: src.read(n) for n in src.namelist()}
big = None
claims = {}
%1
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:
    for n, data in parts.items():
        if big is None or n != big[0]:
            out.writestr(n, data)
    if big is not None:
        with out.open(big[0], 'w', force_zip64=True) as part:
            for i in range(big[1]):
                part.write(big[2])
if claims:
    import struct
    data = bytearray(open(sys.argv[2], 'rb').read())
    with zipfile.ZipFile(sys.argv[2]) as z:
        for info in z.infolist():
            if info.filename in claims:
                struct.pack_into('<I', data, info.header_offset + 22, claims[info.filename])
    at = data.find(b'PK\x01\x02')
    while at >= 0:
        size = struct.unpack_from('<HHH', data, at + 28)
        name = bytes(data[at + 46:at + 46 + size[0]]).decode()
        if name in claims:
            struct.pack_into('<I', data, at + 24, claims[name])
        at = data.find(b'PK\x01\x02', at + 46)
    open(sys.argv[2], 'wb').write(data)
)")
                      .arg(python),
                  {good, target});
    }
};

} // namespace

TEST_F(ExcelFileTest, RoundTripKeepsValuesFormatsMergesSizesNamesAndPageSetup)
{
    F1Book out;
    buildWorkbook(out);
    out.Write(path("book.xlsx"), SheetFileTypes::Excel);
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).join(',').contains(".velmora-"))
        << "no temporary file stays behind";

    F1Book in;
    in.Read(path("book.xlsx"), SheetFileTypes::Excel);
    ASSERT_EQ(in.SheetCount(), 2);
    EXPECT_EQ(in.SheetName(2), "Data & more");
    EXPECT_EQ(in.NumberRC(1, 1), 3.25);
    EXPECT_EQ(in.TextRC(1, 2), QString::fromUtf8("Grüße <&> \"x\""));
    EXPECT_EQ(in.TypeRC(1, 3), 3) << "Boolean";
    EXPECT_EQ(in.FormulaRC(3, 1), "SUM(A1,A2)");
    EXPECT_EQ(in.NumberRC(3, 1), 7.25) << "the computed value travels with the formula";
    EXPECT_EQ(in.TextSRC(2, 1, 1), "second");

    in.SetSelection(1, 1, 1, 1);
    const CellFormat a1 = in.GetCellFormat();
    EXPECT_EQ(a1.fontName, "DejaVu Sans");
    EXPECT_EQ(a1.fontSizeTwips, 280);
    EXPECT_TRUE(a1.bold && a1.italic && a1.underline);
    EXPECT_EQ(a1.fontColor, 0x0000FFu);
    EXPECT_EQ(a1.numberFormat, "0.00");
    in.SetSelection(1, 2, 1, 2);
    const CellFormat b1 = in.GetCellFormat();
    EXPECT_EQ(b1.patternStyle, 1);
    EXPECT_EQ(b1.patternFG, 0x00FFFFu);
    EXPECT_EQ(b1.left.style, 5);
    EXPECT_EQ(b1.left.color, 0xFF0000u);
    EXPECT_EQ(b1.right.style, 1);
    EXPECT_EQ(b1.top.style, 2);
    EXPECT_EQ(b1.alignHorizontal, HAlignCenter);
    EXPECT_EQ(b1.alignVertical, VAlignCenter);
    EXPECT_TRUE(b1.wordWrap);
    EXPECT_FALSE(b1.locked);
    for (int r = 5; r <= 6; ++r)
        for (int c = 2; c <= 4; ++c) {
            in.SetSelection(r, c, r, c);
            EXPECT_TRUE(in.GetCellFormat().mergeCells) << r << "," << c;
        }
    in.SetSelection(5, 5, 5, 5);
    EXPECT_FALSE(in.GetCellFormat().mergeCells);
    EXPECT_EQ(in.TextRC(5, 2), "merged");

    EXPECT_EQ(in.ColWidth(2), 5120);
    EXPECT_EQ(in.RowHeight(3), 600);
    EXPECT_EQ(in.RowHeight(4), out.RowHeight(4));
    EXPECT_TRUE(in.RowHidden(7));
    EXPECT_TRUE(in.ColHidden(9));
    EXPECT_FALSE(in.ColHidden(8));
    EXPECT_EQ(in.DefinedName("FLDAMOUNT"), "$A$1:$A$3;$C$1");

    EXPECT_EQ(in.PrintHeader(), "&LLeft&CPage &P of &N");
    EXPECT_EQ(in.PrintFooter(), "&R&D");
    EXPECT_DOUBLE_EQ(in.PrintLeftMargin(), 0.3);
    EXPECT_TRUE(in.PrintLandscape());
    EXPECT_EQ(in.PrintArea(), "$A$1:$D$20");
    EXPECT_EQ(in.PrintTitles(), "$A$1:$IV$2");
    EXPECT_EQ(in.NextRowPageBreak(2), 10);
    EXPECT_FALSE(in.Modified());
}

TEST_F(ExcelFileTest, NamesEndingInAQuestionMarkSurviveSaveAndLoad)
{
    // A copied field is named after its original with "?" added (Price?).
    F1Book out;
    out.setDefinedName("Price", "$C$3");
    out.setDefinedName("Price?", "$B$12");
    out.setDefinedName("Price??", "$B$13");
    out.Write(path("names.xlsx"), SheetFileTypes::Excel);
    F1Book in;
    in.Read(path("names.xlsx"), SheetFileTypes::Excel);
    EXPECT_EQ(in.DefinedName("Price"), "$C$3");
    EXPECT_EQ(in.DefinedName("Price?"), "$B$12");
    EXPECT_EQ(in.DefinedName("price??"), "$B$13");
    EXPECT_THROW(out.setDefinedName("?Price", "$A$1"), SheetError) << "not as the first character";
}

TEST_F(ExcelFileTest, FilesWeWriteOpenInOpenpyxlWithTheirValuesAndStyles)
{
    F1Book out;
    buildWorkbook(out);
    out.Write(path("book.xlsx"), SheetFileTypes::Excel);
    const QString report = runPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['Form']
print(ws['A1'].value, ws['A3'].value, ws['C1'].value)
print(ws['B1'].value)
print(ws['A1'].font.b, ws['A1'].font.sz, ws['A1'].font.color.rgb, ws['A1'].number_format)
print(ws['B1'].fill.fgColor.rgb, ws['B1'].border.left.style, ws['B1'].alignment.horizontal)
print(sorted(str(r) for r in ws.merged_cells.ranges))
print(ws.column_dimensions['B'].width, ws.row_dimensions[3].height, ws.row_dimensions[7].hidden)
print(wb.defined_names['fldAmount'].attr_text)
print(wb['Data & more']['A1'].value)
)"),
                                     {path("book.xlsx")});
    const QStringList lines = report.split('\n');
    ASSERT_EQ(lines.size(), 8) << report.toStdString();
    EXPECT_EQ(lines[0], "3.25 =SUM(A1,A2) True");
    EXPECT_EQ(lines[1], QString::fromUtf8("Grüße <&> \"x\""));
    EXPECT_EQ(lines[2], "True 14.0 FFFF0000 0.00");
    EXPECT_EQ(lines[3], "FFFFFF00 thick center");
    EXPECT_EQ(lines[4], "['B5:D6']");
    EXPECT_EQ(lines[5], "20.7109375 30.0 True") << "Excel's width: characters and padding";
    EXPECT_EQ(lines[6], "'Form'!$A$1:$A$3,'Form'!$C$1");
    EXPECT_EQ(lines[7], "second");
}

TEST_F(ExcelFileTest, FilesWrittenByOpenpyxlReadCorrectly)
{
    runPython(QStringLiteral(R"(
import sys, openpyxl
from openpyxl.styles import Font, PatternFill, Alignment, Border, Side
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Orders'
ws['A1'] = 'Name'
ws['B1'] = 'Amount'
ws['A2'] = 'Widget'
ws['B2'] = 12.5
ws['A3'] = 'Gadget'
ws['B3'] = 7
ws['B4'] = '=SUM(B2:B3)'
ws['C2'] = True
ws['A1'].font = Font(name='Liberation Serif', size=16, bold=True, color='FF00FF00')
ws['B1'].fill = PatternFill('solid', fgColor='FF0000FF')
ws['B1'].alignment = Alignment(horizontal='right', vertical='top', wrap_text=True)
ws['B1'].border = Border(bottom=Side(style='medium', color='FF00FF00'))
ws['B2'].number_format = '#,##0.00'
ws.merge_cells('D1:E2')
ws['D1'] = 'Block'
ws.column_dimensions['A'].width = 25
ws.row_dimensions[2].height = 40
ws.row_dimensions[5].hidden = True
ws.column_dimensions['F'].hidden = True
wb.defined_names.append(DefinedName('Amounts', attr_text="Orders!$B$2:$B$3"))
ws.print_title_rows = '1:1'
ws.oddHeader.center.text = 'Orders &P'
ws2 = wb.create_sheet('Notes')
ws2['A1'] = 'x'
wb.save(sys.argv[1])
)"),
              {path("py.xlsx")});
    F1Book in;
    in.Read(path("py.xlsx"), SheetFileTypes::Excel);
    ASSERT_EQ(in.SheetCount(), 2);
    EXPECT_EQ(in.SheetName(1), "Orders");
    EXPECT_EQ(in.TextRC(1, 1), "Name");
    EXPECT_EQ(in.TextRC(2, 1), "Widget");
    EXPECT_EQ(in.NumberRC(2, 2), 12.5);
    EXPECT_EQ(in.TextRC(2, 2), "12.50");
    EXPECT_EQ(in.FormulaRC(4, 2), "SUM(B2:B3)");
    EXPECT_EQ(in.TypeRC(2, 3), 3);
    in.SetSelection(1, 1, 1, 1);
    EXPECT_EQ(in.FontName(), "Liberation Serif");
    EXPECT_EQ(in.FontSize(), 320);
    EXPECT_TRUE(in.FontBold());
    EXPECT_EQ(in.FontColor(), 0x00FF00u);
    in.SetSelection(1, 2, 1, 2);
    const CellFormat b1 = in.GetCellFormat();
    EXPECT_EQ(b1.patternStyle, 1);
    EXPECT_EQ(b1.patternFG, 0xFF0000u) << "blue as COLORREF";
    EXPECT_EQ(b1.alignHorizontal, HAlignRight);
    EXPECT_EQ(b1.alignVertical, VAlignTop);
    EXPECT_TRUE(b1.wordWrap);
    EXPECT_EQ(b1.bottom.style, 2);
    in.SetSelection(2, 5, 2, 5);
    EXPECT_TRUE(in.GetCellFormat().mergeCells);
    EXPECT_EQ(in.TextRC(1, 4), "Block");
    EXPECT_EQ(in.ColWidth(1), 6217) << "25 as Excel stores it: 24.29 characters and padding";
    EXPECT_EQ(in.RowHeight(2), 800);
    EXPECT_TRUE(in.RowHidden(5));
    EXPECT_TRUE(in.ColHidden(6));
    EXPECT_EQ(in.DefinedName("amounts"), "$B$2:$B$3");
    EXPECT_EQ(in.PrintTitles(), "$A$1:$IV$1");
    EXPECT_EQ(in.PrintHeader(), "&COrders &P");
    EXPECT_EQ(in.TextSRC(2, 1, 1), "x");
}

// Excel stores the height of a row it fitted to a larger font without
// marking it custom: the height comes in all the same, so a 12-point title
// is not clipped in a row of the default height.
TEST_F(ExcelFileTest, RowHeightsComeInWhetherOrNotMarkedCustom)
{
    runPython(QStringLiteral(R"(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook()
wb.active['A1'] = 'Title'
wb.save(sys.argv[1])
src = zipfile.ZipFile(sys.argv[1])
parts = {n: src.read(n) for n in src.namelist()}
parts['xl/worksheets/sheet1.xml'] = (b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
    b'<sheetData><row r="1" ht="15.75"><c r="A1"><v>1</v></c></row>'
    b'<row r="2" ht="30" customHeight="1"><c r="A2"><v>2</v></c></row></sheetData></worksheet>')
with zipfile.ZipFile(sys.argv[1], 'w') as out:
    for n, data in parts.items():
        out.writestr(n, data)
)"),
              {path("fitted.xlsx")});
    F1Book in;
    in.Read(path("fitted.xlsx"), SheetFileTypes::Excel);
    EXPECT_EQ(in.RowHeight(1), 315) << "15.75 points";
    EXPECT_EQ(in.RowHeight(2), 600);
}

TEST_F(ExcelFileTest, MalformedFilesAreRefusedAndLeaveTheWorkbookAlone)
{
    const QString good = goodWorkbook();
    struct Case {
        const char *name;
        const char *python; // rewrites the archive: `parts` maps names to bytes
    };
    const Case cases[] = {
        {"sheet XML broken", "parts['xl/worksheets/sheet1.xml'] = b'<worksheet><sheetData><row>'"},
        {"entity declaration",
         "parts['xl/sharedStrings.xml'] = b'<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><sst><si><t>&a;</t></si></sst>'"},
        {"no workbook part", "del parts['xl/workbook.xml']"},
        {"missing sheet part", "del parts['xl/worksheets/sheet1.xml']"},
        {"shared string out of range",
         "parts['xl/worksheets/sheet1.xml'] = b'<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row></sheetData></worksheet>'"},
        {"bad cell reference",
         "parts['xl/worksheets/sheet1.xml'] = b'<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"1A!\"><v>1</v></c></row></sheetData></worksheet>'"},
        {"row number zero",
         "parts['xl/worksheets/sheet1.xml'] = b'<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"0\" ht=\"30\"><c><v>1</v></c></row></sheetData></worksheet>'"},
        {"bad number",
         "parts['xl/worksheets/sheet1.xml'] = b'<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1e999x</v></c></row></sheetData></worksheet>'"},
    };
    for (const Case &c : cases) {
        const QString target = path(QStringLiteral("bad-%1.xlsx").arg(QString::fromLatin1(c.name).replace(' ', '-')));
        rewrite(good, QString::fromLatin1(c.python), target);
        F1Book g;
        g.setTextRC(1, 1, "mine");
        expectSheetError(SheetError::BadImage, [&] { g.Read(target, SheetFileTypes::Excel); }, c.name);
        EXPECT_EQ(g.TextRC(1, 1), "mine") << c.name;
    }

    QFile garbage(path("garbage.xlsx"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("PK\x03\x04 this is no archive at all");
    garbage.close();
    F1Book g;
    expectSheetError(SheetError::BadImage, [&] { g.Read(path("garbage.xlsx"), SheetFileTypes::Excel); }, "garbage");
    QFile text(path("text.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Name;Amount\n");
    text.close();
    expectSheetError(SheetError::BadImage, [&] { g.Read(path("text.xlsx"), SheetFileTypes::Excel); }, "text");
    // A workbook that is there is damaged, never "cannot be read": libzip
    // calls an entry placed at 0xFFFFFFFF without a zip64 field "No such file".
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray forged = whole.readAll();
    const qsizetype entry = forged.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(entry, 0);
    forged.replace(entry + 42, 4, QByteArray(4, '\xFF'));
    QFile offset(path("offset.xlsx"));
    ASSERT_TRUE(offset.open(QIODevice::WriteOnly));
    offset.write(forged);
    offset.close();
    expectSheetError(SheetError::BadImage, [&] { g.Read(path("offset.xlsx"), SheetFileTypes::Excel); }, "offset");
    // An archive that holds a part twice is named for it.
    runPython(QStringLiteral(R"(
import sys, zipfile, warnings
warnings.simplefilter('ignore')
src = zipfile.ZipFile(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], 'w') as out:
    for n in src.namelist():
        out.writestr(n, src.read(n))
    out.writestr('xl/styles.xml', src.read('xl/styles.xml'))
)"),
              {good, path("twice.xlsx")});
    try {
        g.Read(path("twice.xlsx"), SheetFileTypes::Excel);
        ADD_FAILURE() << "a part twice was read";
    } catch (const SheetError &e) {
        EXPECT_EQ(e.description(),
                  QStringLiteral("'%1' is not a readable Excel workbook: it holds the part 'xl/styles.xml' twice.")
                      .arg(path("twice.xlsx")));
    }
    expectSheetError(SheetError::FileError, [&] { g.Read(path("missing.xlsx"), SheetFileTypes::Excel); }, "missing");
    QFile oldKind(path("old.xls"));
    ASSERT_TRUE(oldKind.open(QIODevice::WriteOnly));
    oldKind.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x'));
    oldKind.close();
    expectSheetError(SheetError::BadImage, [&] { g.Read(path("old.xls"), SheetFileTypes::Excel); }, "damaged .xls");
}

// A small file that expands to more than a sheet holds is refused with the
// reason, before the work its size would cost: a part whose header promises
// hundreds of megabytes is never inflated, a cell text beyond a cell's limit
// and shared strings beyond what sheets show stop the read.
TEST_F(ExcelFileTest, WorkbooksExpandingBeyondASheetAreRefusedWithTheReason)
{
    const QString good = goodWorkbook();
    const QString sheetStart = QStringLiteral(
        "b'<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>'");
    struct Case {
        const char *name;
        QString python; // for rewrite()
        const char *reason;
    };
    const Case cases[] = {
        {"deflate bomb", QStringLiteral("big = ('xl/worksheets/sheet1.xml', 300, b' ' * (1 << 20))"),
         "the part 'xl/worksheets/sheet1.xml' would expand to 314572800 bytes, more than the 268435456 bytes (256 MB) "
         "one part may hold"},
        // A byte past the limit is past it: the figures are exact, never rounded to agree.
        {"a part a byte past its limit", QStringLiteral("claims = {'xl/worksheets/sheet1.xml': (256 << 20) + 1}"),
         "the part 'xl/worksheets/sheet1.xml' would expand to 268435457 bytes, more than the 268435456 bytes (256 MB) "
         "one part may hold"},
        // Four parts each within a part's limit, past the workbook's together:
        // refused before the first is inflated, naming the total's limit.
        {"parts past the total together",
         QStringLiteral("s = parts['xl/worksheets/sheet1.xml']\n"
                        "for i in (2, 3, 4): parts['xl/worksheets/sheet%d.xml' % i] = s\n"
                        "parts['xl/workbook.xml'] = parts['xl/workbook.xml'].replace(b'</sheets>', b''.join("
                        "b'<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                        "name=\"S%d\" sheetId=\"%d\" r:id=\"rIdX%d\"/>' % (i, i, i) for i in (2, 3, 4))"
                        " + b'</sheets>')\n"
                        "parts['xl/_rels/workbook.xml.rels'] = parts['xl/_rels/workbook.xml.rels'].replace("
                        "b'</Relationships>', b''.join(b'<Relationship Id=\"rIdX%d\" Type=\"http://schemas."
                        "openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/"
                        "sheet%d.xml\"/>' % (i, i) for i in (2, 3, 4)) + b'</Relationships>')\n"
                        "claims = {'xl/worksheets/sheet%d.xml' % i: 256 << 20 for i in (1, 2, 3, 4)}"),
         "with the part 'xl/worksheets/sheet4.xml', more than the 1073741824 bytes (1024 MB) all parts of a workbook "
         "may hold together"},
        {"cell text beyond a cell",
         QStringLiteral("parts['xl/sharedStrings.xml'] = b'<sst><si><t>' + b'a' * 40000 + b'</t></si></sst>'"),
         "a shared string is longer than the 32767 characters a cell holds"},
        {"inline text beyond a cell",
         QStringLiteral("parts['xl/worksheets/sheet1.xml'] = %1 + b'<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>'"
                        " + b'a' * 40000 + b'</t></is></c></row></sheetData></worksheet>'")
             .arg(sheetStart),
         "the text of the cell A1 is longer than the 32767 characters a cell holds"},
        {"shared strings beyond the sheets",
         QStringLiteral("parts['xl/sharedStrings.xml'] = b'<sst>' + (b'<si><t>' + b'a' * 32000 + b'</t></si>') * 2200"
                        " + b'</sst>'"),
         "its 2096 shared strings take more than the 67108864 characters the strings of a workbook may take (each "
         "counts 32 besides its own)"},
        // Empty strings cost room all the same: each is charged against the text.
        {"empty shared strings", QStringLiteral("parts['xl/sharedStrings.xml'] = b'<sst>' + b'<si/>' * 2097153 + b'</sst>'"),
         "its 2097153 shared strings take more than the 67108864 characters"},
        // The parser would hold such a run whole: no text of a sheet is that long.
        {"a run without markup",
         QStringLiteral("parts['xl/sharedStrings.xml'] = b'<sst><si><t>' + b'ab' * (1 << 19) + b'c</t></si></sst>'"),
         "the part 'xl/sharedStrings.xml' holds a run of more than 1048576 bytes without markup, longer than any text "
         "a sheet holds"},
        // A tag is markup, and the parser holds its attributes whole as well.
        {"an element of a million attributes",
         QStringLiteral("parts['xl/worksheets/sheet1.xml'] = %1 + b'<row r=\"1\"><c r=\"A1\"' + b''.join("
                        "b' a%d=\"1\"' % i for i in range(10 ** 6)) + b'/></row></sheetData></worksheet>'")
             .arg(sheetStart),
         "the part 'xl/worksheets/sheet1.xml' holds an element tag (its name and attributes) of more than 1048576 "
         "bytes, longer than any element of a workbook"},
        // A header that understates its part: the bytes past it are never
        // parsed, whatever the archive's own checks find at the part's end.
        {"a part holding more than its header gives", QStringLiteral("claims = {'xl/worksheets/sheet1.xml': 40}"),
         "the part 'xl/worksheets/sheet1.xml' is damaged: it holds more than its size"},
        // One part named by two sheets would be read twice (a small file
        // naming its largest part from every sheet).
        {"a part named by two sheets",
         QStringLiteral("parts['xl/workbook.xml'] = parts['xl/workbook.xml'].replace(b'</sheets>', b'<sheet "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" name=\"Again\" "
                        "sheetId=\"2\" r:id=\"rIdX2\"/></sheets>')\n"
                        "parts['xl/_rels/workbook.xml.rels'] = parts['xl/_rels/workbook.xml.rels'].replace("
                        "b'</Relationships>', b'<Relationship Id=\"rIdX2\" Type=\"http://schemas.openxmlformats.org/"
                        "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                        "</Relationships>')"),
         "the sheets 'Sheet' and 'Again' name the same part 'xl/worksheets/sheet1.xml'"},
        // Blanks cut short stay too many for a cell.
        {"a text of blanks beyond a cell",
         QStringLiteral("parts['xl/worksheets/sheet1.xml'] = %1 + b'<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>"
                        "<t xml:space=\"preserve\">' + b' ' * 3000000 + b'x</t></is></c></row></sheetData></worksheet>'")
             .arg(sheetStart),
         "the text of the cell A1 is longer than the 32767 characters a cell holds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QStringLiteral("big-%1.xlsx").arg(QString::fromLatin1(c.name).replace(' ', '-')));
        rewrite(good, c.python, target);
        F1Book g;
        g.setTextRC(1, 1, "mine");
        try {
            g.Read(target, SheetFileTypes::Excel);
            ADD_FAILURE() << "read";
        } catch (const SheetError &e) {
            EXPECT_EQ(e.number(), SheetError::BadImage);
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.reason))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("'") + target + QStringLiteral("'")))
                << e.description().toStdString();
        }
        EXPECT_EQ(g.TextRC(1, 1), "mine");
    }
}

// The reader's limits admit their own values: a text of exactly the 32767
// characters a cell holds comes in (shared or inline), and the sheet's last
// row keeps its height, hidden flag and format; the row past it is skipped.
TEST_F(ExcelFileTest, LimitsAdmitTheirOwnValues)
{
    runPython(QStringLiteral(R"(
import sys, zipfile, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
wb.active['A1'] = 'ok'
wb.active['A1'].font = Font(bold=True)
wb.save(sys.argv[1])
src = zipfile.ZipFile(sys.argv[1])
parts = {n: src.read(n) for n in src.namelist()}
row = b' ht="30" customHeight="1" hidden="1" customFormat="1" s="1"'
parts['xl/sharedStrings.xml'] = b'<sst><si><t>' + b's' * 32767 + b'</t></si></sst>'
parts['xl/worksheets/sheet1.xml'] = (b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
    b'<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>'
    b'<c r="B1" t="inlineStr"><is><t>' + b'i' * 32767 + b'</t></is></c></row>'
    b'<row r="65536"' + row + b'><c r="A65536"><v>1</v></c></row>'
    b'<row r="65537"' + row + b'/></sheetData></worksheet>')
with zipfile.ZipFile(sys.argv[1], 'w') as out:
    for n, data in parts.items():
        out.writestr(n, data)
)"),
              {path("limits.xlsx")});
    F1Book in;
    in.Read(path("limits.xlsx"), SheetFileTypes::Excel);
    EXPECT_EQ(in.TextRC(1, 1), QString(32767, u's'));
    EXPECT_EQ(in.TextRC(1, 2), QString(32767, u'i'));
    EXPECT_EQ(in.NumberRC(65536, 1), 1);
    EXPECT_EQ(in.RowHeight(65536), 600);
    EXPECT_TRUE(in.RowHidden(65536));
    in.SetSelection(65536, 3, 65536, 3);
    EXPECT_TRUE(in.GetCellFormat().bold) << "the row's format reaches its empty cells";
    in.SetSelection(65535, 3, 65535, 3);
    EXPECT_FALSE(in.GetCellFormat().bold);
    EXPECT_FALSE(in.RowHidden(65535));

    // Shared strings of exactly the 64 million characters all sheets may
    // show, each counting 32 besides its own, come in; the read past it is
    // refused (above).
    runPython(QStringLiteral(R"(
import sys, zipfile
src = zipfile.ZipFile(sys.argv[1])
parts = {n: src.read(n) for n in src.namelist()}
parts['xl/sharedStrings.xml'] = (b'<sst>' + (b'<si><t>' + b'a' * 32767 + b'</t></si>') * 2046
    + b'<si><t>' + b'b' * 2078 + b'</t></si></sst>')
parts['xl/worksheets/sheet1.xml'] = (b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
    b'<sheetData><row r="1"><c r="A1" t="s"><v>2046</v></c></row></sheetData></worksheet>')
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:
    for n, data in parts.items():
        out.writestr(n, data)
)"),
              {path("limits.xlsx"), path("all-shared.xlsx")});
    F1Book shared;
    shared.Read(path("all-shared.xlsx"), SheetFileTypes::Excel);
    EXPECT_EQ(shared.TextRC(1, 1), QString(2078, u'b'));
}

// Cells beyond the sheet's extent (a row past 65536, a column past IV, as a
// newer spreadsheet program writes them) are left out and counted: what held
// a value or formula, however its place was given; the cells within come in.
// The control's own read (a script's Read path, 11) says how many it left out.
TEST_F(ExcelFileTest, CellsBeyondTheSheetAreLeftOutAndCounted)
{
    const QString good = goodWorkbook();
    const QString start = QStringLiteral(
        "parts['xl/worksheets/sheet1.xml'] = (b'<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
        "2006/main\"><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c>");
    struct Case {
        const char *name;
        const char *rest; // the sheet after A1, closed by the case
        qint64 beyond;
    };
    const Case cases[] = {
        {"A65537", "</row><row r=\"65537\"><c r=\"A65537\"><v>1</v></c></row>", 1},
        {"IW1", "<c r=\"IW1\"><v>1</v></c></row>", 1},
        {"XFD1048576", "</row><row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>", 1},
        {"places given by order alone",
         "</row><row r=\"65537\"><c><v>1</v></c><c t=\"inlineStr\"><is><t>x</t></is></c></row>"
         "<row r=\"2\"><c r=\"IV2\"><v>1</v></c><c><f>1+1</f><v>2</v></c></row>",
         3},
        {"a formatted blank and an empty value are no content",
         "<c r=\"IW1\" s=\"0\"/><c r=\"IX1\"><v></v></c></row>", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QStringLiteral("beyond.xlsx"));
        rewrite(good, start + QString::fromLatin1(c.rest).replace(u'"', QStringLiteral("\\\""))
                          + QStringLiteral("</sheetData></worksheet>')"),
                target);
        const auto book = Workbook::create();
        const XlsxReader::Report report = XlsxReader::read(*book, target);
        EXPECT_EQ(report.cellsBeyondSheet, c.beyond);
        EXPECT_EQ(report.cellsBeyondBySheet, QList<qint64>{c.beyond});
        EXPECT_EQ(book->sheet(1).cells.number(1, 1), 7);
        EXPECT_EQ(book->sheet(1).cells.size(), std::string(c.name) == "places given by order alone" ? 2 : 1);

        if (c.beyond > 0)
            velmotest::responder().expectMsgBox(
                ui::vbOK, QStringLiteral("The workbook '%1' has %2 beyond row 65536 or column IV, where a sheet ends: %3 "
                                         "left out.")
                              .arg(target, c.beyond == 1 ? QStringLiteral("1 cell") : QStringLiteral("3 cells"),
                                   c.beyond == 1 ? QStringLiteral("it was") : QStringLiteral("they were")));
        F1Book control;
        control.Read(target, SheetFileTypes::Excel);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "the message was shown";
        EXPECT_EQ(control.NumberRC(1, 1), 7);
    }
}

// Blanks between the elements of a part cost nothing however many: the
// cells around them come in, and the progress moves while the blanks are
// read (it follows the bytes, not the elements).
TEST_F(ExcelFileTest, BlanksBetweenElementsAreRead)
{
    const QString good = goodWorkbook();
    rewrite(good,
            QStringLiteral("parts['xl/worksheets/sheet1.xml'] = b'<worksheet xmlns=\"http://schemas.openxmlformats.org/"
                           "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>' + "
                           "b' \\r\\n\\t' * 800000 + b'<row r=\"2\"><c r=\"A2\"><v>2</v></c></row></sheetData></worksheet>'"),
            path(QStringLiteral("blanks.xlsx")));
    QList<int> seen;
    const SheetFileTypes::ReadProgress progress([&](int percent) { seen << percent; });
    F1Book g;
    g.Read(path(QStringLiteral("blanks.xlsx")), SheetFileTypes::Excel);
    EXPECT_EQ(g.NumberRC(1, 1), 1);
    EXPECT_EQ(g.NumberRC(2, 1), 2);
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int p) { return p > 0 && p < 100; }), 10);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// The read of a workbook reports its progress as it goes, up to 100.
TEST_F(ExcelFileTest, ReadingReportsItsProgress)
{
    runPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for r in range(1, 2001):
    for c in range(1, 11):
        ws.cell(row=r, column=c, value='t%d' % (r * c))
wb.save(sys.argv[1])
)"),
              {path("long.xlsx")});
    QList<int> seen;
    {
        const SheetFileTypes::ReadProgress progress([&](int percent) { seen << percent; });
        F1Book g;
        g.Read(path("long.xlsx"), SheetFileTypes::Excel);
        EXPECT_EQ(g.TextRC(2000, 10), "t20000");
    }
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int p) { return p > 0 && p < 100; }));
    EXPECT_EQ(seen.last(), 100);
    // Outside the scope nobody hears.
    const qsizetype heard = seen.size();
    F1Book again;
    again.Read(path("long.xlsx"), SheetFileTypes::Excel);
    EXPECT_EQ(seen.size(), heard);
}

TEST(ExcelFormula, ExcelSpelling)
{
    const std::pair<const char *, const char *> cases[] = {
        {"sum(B2:D2)", "=SUM(B2:D2)"},
        {"Sum(A1:A3;C1:C3)", "=SUM(A1:A3,C1:C3)"},
        {"if(A1>0;\"a;b\";round(A2;2))", "=IF(A1>0,\"a;b\",ROUND(A2,2))"},
        {"A1&\"x\"", "=A1&\"x\""},
    };
    for (const auto &[stored, excel] : cases)
        EXPECT_EQ(ExcelFormula::toExcel(stored), excel) << stored;
    EXPECT_EQ(ExcelFormula::fromExcel("=_xlfn.STDEV.S(A1:A3)"), "STDEV.S(A1:A3)");
}

TEST_F(ExcelFileTest, OldXlsFilesGiveTheirValues)
{
    // python3-xlwt writes the old binary format, which nothing of ours writes.
    runPython(QStringLiteral(R"(
import sys, datetime, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet('Orders')
ws.write(0, 0, 'Name')
ws.write(0, 1, 12.5)
ws.write(1, 0, u'Gr\u00fc\u00dfe')
ws.write(1, 1, 42)
ws.write(2, 0, datetime.date(2024, 3, 9), xlwt.easyxf(num_format_str='YYYY-MM-DD'))
wb.add_sheet('Notes').write(0, 0, 'x')
wb.save(sys.argv[1])
)"),
              {path("old.xls")});
    F1Book in;
    in.setTextRC(1, 1, "replaced");
    in.Read(path("old.xls"), SheetFileTypes::Excel);
    ASSERT_EQ(in.SheetCount(), 2);
    EXPECT_EQ(in.SheetName(1), "Orders");
    EXPECT_EQ(in.TextRC(1, 1), "Name");
    EXPECT_EQ(in.NumberRC(1, 2), 12.5);
    EXPECT_EQ(in.TextRC(2, 1), QString::fromUtf8("Grüße"));
    EXPECT_EQ(in.NumberRC(2, 2), 42);
    EXPECT_EQ(in.NumberRC(3, 1), CellText::dateSerial(2024, 3, 9)) << "dates become day numbers";
    EXPECT_EQ(in.TextSRC(2, 1, 1), "x");
}

// An exported workbook is an ordinary file of the user's: the umask's mode
// when new, its own mode kept when written over.
TEST_F(ExcelFileTest, WrittenFilesTakeTheUmaskOrKeepTheirMode)
{
    F1Book g;
    g.setTextRC(1, 1, "x");
    const QString file = path("modes.xlsx");
    const mode_t before = ::umask(022);
    g.Write(file, SheetFileTypes::Excel);
    const QFile::Permissions fresh = QFile(file).permissions();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    g.Write(file, SheetFileTypes::Excel);
    ::umask(before);
    using P = QFile::Permission;
    EXPECT_EQ(fresh, P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser | P::ReadGroup | P::ReadOther);
    EXPECT_EQ(QFile(file).permissions(), P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser | P::ReadGroup);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"modes.xlsx"});
}

// An export the disk cannot take says so in the system's words, naming the
// file, and leaves the file already there as it was. The disk is a file size
// limit that each part's own scratch file stays under and the whole workbook
// passes.
TEST_F(ExcelFileTest, AnExportTheDiskCannotTakeNamesTheFileAndTheSystemsReason)
{
    F1Book g;
    g.setSheetCount(32);
    uint32_t next = 12345;
    for (int sheet = 1; sheet <= 32; ++sheet)
        for (int row = 1; row <= 40; ++row)
            for (int col = 1; col <= 5; ++col) {
                next = next * 1103515245u + 12345u; // numbers that do not compress
                g.setNumberSRC(sheet, row, col, next / 7.0);
            }
    const QString file = path("export.xlsx");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier export");
    old.close();
    QString failure;
    {
        FileSizeLimit full(64 * 1024);
        try {
            g.Write(file, SheetFileTypes::Excel);
        } catch (const SheetError &e) {
            failure = e.description();
        }
    }
    EXPECT_EQ(failure, QStringLiteral("The file '%1' cannot be written: File too large.").arg(file));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an earlier export"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.xlsx"});
}

namespace {

// A sheet part far larger than it packs: a scratch file of the .xlsx
// library cut short by a full folder or a size limit still fits into the
// package, which comes out a sound zip.
void buildSheetThatPacksSmall(F1Book &g)
{
    g.setTextRC(1, 1, "Out");
    for (int row = 2; row <= 3000; ++row)
        g.setNumberRC(row, 1, 1);
}

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes g over target (a file already there, `old`): what the write said,
// whether the old file is as it was, and the files of target's folder.
QString writeOver(F1Book &g, const QString &target, const QByteArray &old)
{
    QString said = QStringLiteral("written");
    try {
        g.Write(target, SheetFileTypes::Excel);
    } catch (const SheetError &e) {
        said = e.description();
    }
    QStringList files = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return QStringList{said, bytesOf(target) == old ? QStringLiteral("old file kept") : QStringLiteral("old file changed"),
                       files.join(u',')}
        .join(u'\n');
}

} // namespace

// The .xlsx library does not look at what its writes into its scratch files
// return. A file size limit cuts its largest part short while the package
// fits: that package never replaces the file there, and the write says why.
TEST_F(ExcelFileTest, AnExportWhosePartsASizeLimitCutShortReplacesNothing)
{
    F1Book g;
    buildSheetThatPacksSmall(g);
    const QString file = path("Out.xlsx");
    g.Write(file, SheetFileTypes::Excel); // a normal export succeeds
    const QByteArray old = bytesOf(file);
    const QString reported = inChild([&] {
        FileSizeLimit limit(64 * 1024);
        return writeOver(g, file, old);
    });
    EXPECT_EQ(reported.toStdString(),
              QStringLiteral("The file '%1' cannot be written: File too large.\nold file kept\nOut.xlsx").arg(file).toStdString());
}

// Where the system's temporary folder is full, the export does not depend
// on it: its scratch files go beside the target. Where that folder is full,
// a package of parts cut short never replaces the file there.
TEST_F(ExcelFileTest, AnExportOnAFullFolderReplacesNothingWithAPackageCutShort)
{
    F1Book g;
    buildSheetThatPacksSmall(g);
    const QString file = path("Out.xlsx");
    g.Write(file, SheetFileTypes::Excel);
    const QString small = path("small");
    ASSERT_TRUE(QDir().mkpath(small));
    // 24 KiB free: the sheet's scratch file fills it, its part packed short
    // still fits into the package.
    const qint64 free = 24 * 1024;

    const QString tempFull = inChild([&] {
        if (!mountSmallFileSystem(small, 1 << 20))
            return QStringLiteral("<no namespace>");
        if (!fillLeaving(small, QStringLiteral("filler"), free))
            return QStringLiteral("<not filled>");
        qputenv("TMPDIR", QFile::encodeName(small));
        QString said = writeOver(g, file, QByteArray()).section(u'\n', 0, 0);
        F1Book back;
        back.Read(file, SheetFileTypes::Excel);
        return said + QStringLiteral(", read back: %1 rows, A3000 = %2").arg(back.LastRow()).arg(back.TextRC(3000, 1));
    });
    if (tempFull == QStringLiteral("<no namespace>"))
        GTEST_SKIP() << "this system gives no user namespace to mount a small file system in";
    EXPECT_EQ(tempFull.toStdString(), "written, read back: 3000 rows, A3000 = 1");

    const QString targetFull = inChild([&] {
        if (!mountSmallFileSystem(small, 1 << 20))
            return QStringLiteral("<no namespace>");
        const QString target = small + QStringLiteral("/Out.xlsx");
        g.Write(target, SheetFileTypes::Excel);
        const QByteArray old = bytesOf(target);
        if (!fillLeaving(small, QStringLiteral("filler"), free))
            return QStringLiteral("<not filled>");
        qputenv("TMPDIR", QFile::encodeName(small));
        return writeOver(g, target, old);
    });
    EXPECT_EQ(targetFull.toStdString(), QStringLiteral("The file '%1/Out.xlsx' cannot be written: No space left on device.\n"
                                                       "old file kept\nOut.xlsx,filler")
                                            .arg(small)
                                            .toStdString());
}
