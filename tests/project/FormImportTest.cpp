#include "FormFixture.h"

#include "core/DesignView.h"
#include "core/ColProg.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "project/Components.h"
#include "sheet/F1Book.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProcess>

using automation::Variant;

namespace {
class FormImportTest : public FormFixture {
protected:
    // A two-sheet workbook written as .xlsx: values, widths, heights, a bold
    // cell and a merged block on the first sheet; the second is ignored.
    QString makeWorkbook(const QString &name)
    {
        sheet::F1Book book;
        book.setSheetCount(2);
        book.setSheet(1);
        book.setTextRC(1, 1, QStringLiteral("Title"));
        book.setEntryRC(2, 2, QStringLiteral("42"));
        book.setTextRC(4, 3, QStringLiteral("last"));
        book.setColWidth(2, 20 * 256);
        book.setRowHeight(1, 5000);   // the first row keeps a tall height
        book.setRowHeight(2, 600);
        book.setRowHeight(3, 4000);   // taller below the first: takes row 2's
        book.SetSelection(1, 1, 1, 1);
        book.setFontBold(true);
        book.SetSelection(3, 1, 3, 2);
        sheet::CellFormat merged = book.GetCellFormat();
        merged.mergeCells = true;
        book.SetCellFormat(merged);
        book.setSheet(2);
        book.setTextRC(9, 9, QStringLiteral("other sheet"));
        book.setSheet(1);
        const QString file = path(name);
        book.Write(file, 11);
        return file;
    }
};
} // namespace

TEST_F(FormImportTest, AddOfAnXlsxMakesANewFormOfItsFirstSheet)
{
    const QString file = makeWorkbook(QStringLiteral("book.xlsx"));
    const int before = forms()->Count();
    ASSERT_TRUE(forms()->Add(file));
    ASSERT_EQ(forms()->Count(), before + 1);
    auto imported = form(before + 1);
    sheet::F1Book &grid = *imported->Grid();
    EXPECT_EQ(grid.SheetCount(), 6);
    EXPECT_EQ(grid.SheetName(1), QStringLiteral("Form"));
    EXPECT_EQ(grid.TextSRC(1, 1, 1), QStringLiteral("Title"));
    EXPECT_EQ(grid.TextSRC(1, 2, 2), QStringLiteral("42"));
    EXPECT_EQ(grid.TextSRC(1, 4, 3), QStringLiteral("last"));
    EXPECT_EQ(grid.TextSRC(2, 9, 9), QString());   // the Excel file's second sheet stays out
    EXPECT_EQ(grid.SheetName(2), QStringLiteral("Fields"));
    grid.setSheet(1);
    EXPECT_NEAR(grid.ColWidth(2), 20 * 256, 64);
    EXPECT_NEAR(grid.RowHeight(1), 5000, 20);
    EXPECT_NEAR(grid.RowHeight(2), 600, 20);
    EXPECT_EQ(grid.RowHeight(3), grid.RowHeight(2));
    grid.SetActiveCell(1, 1);
    EXPECT_TRUE(grid.GetCellFormat().bold);
    grid.SetActiveCell(3, 2);
    EXPECT_TRUE(grid.GetCellFormat().mergeCells);
    grid.SetActiveCell(2, 2);
    EXPECT_FALSE(grid.GetCellFormat().mergeCells);
    EXPECT_FALSE(grid.Modified());
    EXPECT_EQ(imported->Settings()->text(QStringLiteral("Name")), imported->Name());
    EXPECT_EQ(ProgressBar().window() ? ProgressBar().window()->isVisible() : false, false);
}

TEST_F(FormImportTest, TheDesignSheetHidesItsTabsForTheImport)
{
    const QString file = makeWorkbook(QStringLiteral("tabs.xlsx"));
    sheet::F1Book *design = Globals::DesignPane().Grid();
    ASSERT_TRUE(design);
    design->setSheetOption(109, 1);
    ASSERT_TRUE(forms()->Add(file));
    EXPECT_EQ(Globals::DesignPane().Grid()->SheetOption(109), 0);
}

TEST_F(FormImportTest, AnOldXlsGivesItsValues)
{
    // python3-xlwt writes the old binary format, which nothing of ours writes.
    const QString file = path(QStringLiteral("old.xls"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, xlwt\n"
                                                       "wb = xlwt.Workbook()\n"
                                                       "ws = wb.add_sheet('Orders')\n"
                                                       "ws.write(0, 0, 'Name')\n"
                                                       "ws.write(1, 1, 42)\n"
                                                       "wb.add_sheet('Notes').write(0, 0, 'x')\n"
                                                       "wb.save(sys.argv[1])\n"),
                  file});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
    const int before = forms()->Count();
    ASSERT_TRUE(forms()->Add(file));
    sheet::F1Book &grid = *form(before + 1)->Grid();
    EXPECT_EQ(grid.TextSRC(1, 1, 1), QStringLiteral("Name"));
    EXPECT_EQ(grid.TextSRC(1, 2, 2), QStringLiteral("42"));
    EXPECT_EQ(grid.SheetName(2), QStringLiteral("Fields"));
}

TEST_F(FormImportTest, MissingOrUnreadableFilesGiveFalseWithoutAMessage)
{
    forms()->Create();
    auto f = form(forms()->Count());
    f->Grid()->setTextSRC(1, 1, 1, QStringLiteral("kept"));
    EXPECT_FALSE(f->Import(path(QStringLiteral("missing.xlsx"))));

    QFile junk(path(QStringLiteral("junk.xlsx")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    EXPECT_FALSE(f->Import(junk.fileName()));
    EXPECT_EQ(f->Grid()->TextSRC(1, 1, 1), QStringLiteral("kept"));
}

TEST_F(FormImportTest, AnEmptyFirstSheetStillCopiesTheFirstCell)
{
    sheet::F1Book book;
    const QString file = path(QStringLiteral("empty.xlsx"));
    book.Write(file, 11);
    forms()->Create();
    auto f = form(forms()->Count());
    f->Grid()->setTextSRC(1, 1, 1, QStringLiteral("old"));
    EXPECT_TRUE(f->Import(file));
    EXPECT_EQ(f->Grid()->TextSRC(1, 1, 1), QString());
}

TEST_F(FormImportTest, TheAddDialogOffersXlsxWithXls)
{
    velmotest::responder().expectCancel(ui::Prompt::Kind::OpenFile);
    EXPECT_FALSE(forms()->Add(QString()));
    EXPECT_TRUE(velmotest::responder().prompts().last().filter.endsWith(
        QStringLiteral("|Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx")));
}

// A used range over the whole sheet with two stored cells: both arrive with
// their formats, and no other cell is stored by the import.
TEST_F(FormImportTest, AUsedRangeOverTheWholeSheetImportsItsStoredCells)
{
    sheet::F1Book book;
    book.setTextRC(1, 1, QStringLiteral("first"));
    book.setTextRC(65536, 256, QStringLiteral("last"));
    book.SetSelection(65536, 256, 65536, 256);
    book.setFontBold(true);
    const QString file = path(QStringLiteral("corners.xlsx"));
    book.Write(file, 11);

    auto f = form(1);
    ASSERT_TRUE(f->Import(file));
    sheet::F1Book &grid = *f->Grid();
    EXPECT_EQ(grid.TextSRC(1, 1, 1), QStringLiteral("first"));
    EXPECT_EQ(grid.TextSRC(1, 65536, 256), QStringLiteral("last"));
    grid.setSheet(1);
    grid.SetActiveCell(65536, 256);
    EXPECT_TRUE(grid.GetCellFormat().bold);
    grid.SetActiveCell(1, 1);
    EXPECT_FALSE(grid.GetCellFormat().bold);
    EXPECT_EQ(grid.book().sheet(1).cells.size(), 2);
    EXPECT_TRUE(grid.PaintEnabled());
}

// A workbook the reader refuses: no half-made form is left behind, and the
// user is told which workbook and why.
TEST_F(FormImportTest, AFailedImportRemovesTheNewFormAndSaysWhy)
{
    QFile junk(path(QStringLiteral("junk.xlsx")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    Components &registry = Globals::ProjectComponents();
    registry.Modified = false;
    const int formsBefore = forms()->Count();
    const int recordsBefore = registry.Count();
    const QString current = forms()->CurId;
    velmotest::responder().expectMsgBox(
        ui::vbOK,
        QStringLiteral("The workbook '%1' could not be imported: '%1' is not an Excel workbook.").arg(junk.fileName()));
    EXPECT_FALSE(forms()->Add(junk.fileName()));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(forms()->Count(), formsBefore);
    EXPECT_EQ(registry.Count(), recordsBefore);
    EXPECT_FALSE(registry.Modified);
    EXPECT_EQ(forms()->CurId, current);
}

// A workbook as Excel writes it: a 12-point title merged across columns that
// hold no content, its row fitted to the font (a height not marked custom),
// and a block merged below and right of the last content. The merges and the
// height come into the form whole.
TEST_F(FormImportTest, MergedBlocksAndFittedRowHeightsComeIn)
{
    const QString file = path(QStringLiteral("library.xlsx"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws['A1'] = 'Lending library'
ws['A1'].font = Font(size=12, bold=True)
ws.merge_cells('A1:E1')
ws['A2'] = 'Member'
ws['B2'] = 'Book'
ws['A3'] = 'Ann'
ws['B3'] = 'Emma'
ws.merge_cells('B3:C4')
wb.save(sys.argv[1])
src = zipfile.ZipFile(sys.argv[1])
parts = {n: src.read(n) for n in src.namelist()}
parts['xl/worksheets/sheet1.xml'] = parts['xl/worksheets/sheet1.xml'].replace(b'<row r="1"', b'<row r="1" ht="15.75"')
with zipfile.ZipFile(sys.argv[1], 'w') as out:
    for n, data in parts.items():
        out.writestr(n, data)
)"),
                  file});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();

    auto f = form(1);
    ASSERT_TRUE(f->Import(file));
    sheet::F1Book &grid = *f->Grid();
    grid.setSheet(1);
    const char *const expected[] = {"MMMMM", // the title across A:E
                                    "-----",
                                    "-MM--", // the block B3:C4
                                    "-MM--"};
    for (int r = 1; r <= 4; ++r) {
        std::string merged;
        for (int c = 1; c <= 5; ++c) {
            grid.SetActiveCell(r, c);
            merged += grid.GetCellFormat().mergeCells ? 'M' : '-';
        }
        EXPECT_EQ(merged, expected[r - 1]) << "row " << r;
    }
    EXPECT_EQ(grid.TextSRC(1, 1, 1), QStringLiteral("Lending library"));
    EXPECT_EQ(grid.TextSRC(1, 3, 2), QStringLiteral("Emma"));
    EXPECT_EQ(grid.RowHeight(1), 315) << "15.75 points, fitted to the title's font";
    grid.SetActiveCell(1, 1);
    EXPECT_TRUE(grid.GetCellFormat().bold);
}

// A workbook from a newer spreadsheet program with a cell beyond row 65536
// or column IV: the import goes on with the cells a form's sheet holds and
// says how many it left out, naming the workbook.
TEST_F(FormImportTest, CellsBeyondTheSheetAreLeftOutWithAMessage)
{
    struct Case {
        const char *name;
        const char *beyond;
    };
    const Case cases[] = {{"row.xlsx", "A65537"}, {"column.xlsx", "IW1"}, {"corner.xlsx", "XFD1048576"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.beyond);
        const QString file = path(QString::fromLatin1(c.name));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QStringLiteral("import sys, openpyxl\n"
                                                           "wb = openpyxl.Workbook()\n"
                                                           "wb.active['A1'] = 'kept'\n"
                                                           "wb.active['B2'] = 42\n"
                                                           "wb.active[sys.argv[2]] = 'beyond'\n"
                                                           "wb.save(sys.argv[1])\n"),
                      file, QString::fromLatin1(c.beyond)});
        ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
            << python.readAllStandardError().toStdString();
        const int before = forms()->Count();
        velmotest::responder().expectMsgBox(
            ui::vbOK, QStringLiteral("The workbook '%1' has 1 cell beyond row 65536 or column IV, where a form's sheet "
                                     "ends: it was left out.")
                          .arg(file));
        ASSERT_TRUE(forms()->Add(file));
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "the message was shown";
        sheet::F1Book &grid = *form(before + 1)->Grid();
        EXPECT_EQ(grid.TextSRC(1, 1, 1), QStringLiteral("kept"));
        EXPECT_EQ(grid.TextSRC(1, 2, 2), QStringLiteral("42"));
        EXPECT_EQ(grid.book().sheet(1).cells.size(), 2);
    }
}

// The progress window keeps moving while a workbook is read: the read holds
// the one thread, so its bar and seconds are painted as the read advances,
// not once it is over.
TEST_F(FormImportTest, TheProgressWindowIsPaintedWhileTheWorkbookIsRead)
{
    const QString file = path(QStringLiteral("rows.xlsx"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile
NS = b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
rels = (b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship '
        b'Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
        b'Target="worksheets/sheet1.xml"/></Relationships>')
wb = (b'<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.'
      b'openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/>'
      b'</sheets></workbook>')
rows = b''.join(b'<row r="%d">' % r + b'<c><v>1</v></c>' * 20 + b'</row>' for r in range(1, 5001))
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/_rels/workbook.xml.rels', rels)
    z.writestr('xl/workbook.xml', wb)
    z.writestr('xl/worksheets/sheet1.xml', NS + rows + b'</sheetData></worksheet>')
)"),
                  file});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();

    // Counts the paints of the window's bar and timer while it is shown.
    struct PaintCounter : QObject {
        int bar = 0, timer = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                if (auto *window = ProgressBar().window()) {
                    if (watched == window->ctrProgressBar())
                        ++bar;
                    else if (watched == window->lblTimer())
                        ++timer;
                }
            }
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    const int before = forms()->Count();
    const bool added = forms()->Add(file);
    qApp->removeEventFilter(&counter);
    ASSERT_TRUE(added);
    EXPECT_EQ(form(before + 1)->Grid()->book().sheet(1).cells.size(), 100000);
    // The read reports each percent of the part inflated: the window is
    // painted with most of them (it was painted twice in all before).
    EXPECT_GE(counter.bar, 30);
    EXPECT_GE(counter.timer, 30);
}
