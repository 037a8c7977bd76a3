// Changes made to the demo's Customers form in the designer, in the real
// program on its own X server: markers rewritten by Edit > Replace and a
// chart sized with the mouse and undone. Results are read from the saved
// form file with the program's own workbook reader.
#include "XSession.h"

#include "core/ProjectWorkbook.h"
#include "core/modCommonFunctions.h"
#include "sheet/F1Book.h"
#include "sheet/SheetObject.h"

#include <QFile>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>


namespace {

constexpr int Width = 1200;
constexpr int Height = 900;
// An empty cell of the design sheet at that size.
const QPoint D12(737, 309);

struct Chart {
    int count = 0; // charts on the form's sheet
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class DesignerFormEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        project = x.makeDemo();
        ASSERT_FALSE(project.isEmpty()) << "the demo could not be made";
    }

    // The demo opened in the designer on its Customers form.
    qulonglong openDemo()
    {
        const qulonglong window = x.startAt({project}, title, {Width, Height});
        EXPECT_NE(window, 0u) << x.errorOutput().toStdString();
        return window;
    }
    QString formFile() const { return x.path(QStringLiteral("demo/Customers.vmf")); }
    QByteArray form() const
    {
        QFile file(formFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Ctrl+S, and the wait until the form's file is written anew.
    bool save(qulonglong window)
    {
        const QByteArray before = form();
        x.keys(window, {QStringLiteral("ctrl+s")});
        return XSession::waitUntil([&] { return form() != before; }, XSession::StepTimeoutMs);
    }
    // Waits for the program's message ("Velmora"), copies its text and
    // answers it with Return; the text, "" when none came.
    QString acknowledge()
    {
        const qulonglong box = x.dialog(QStringLiteral("Velmora"));
        if (!box)
            return {};
        x.keys(box, {QStringLiteral("ctrl+c")});
        const QString text = x.clipboard();
        x.keys(box, {QStringLiteral("Return")});
        x.closed(QStringLiteral("Velmora"));
        return text;
    }
    // Edit > Replace (Ctrl+R) with the two texts, taken with Return.
    bool replace(qulonglong window, const QString &what, const QString &with)
    {
        x.keys(window, {QStringLiteral("ctrl+r")});
        const qulonglong dialog = x.dialog(QStringLiteral("Replace"));
        if (!dialog)
            return false;
        x.type(dialog, what);
        x.keys(dialog, {QStringLiteral("Tab")});
        x.type(dialog, with);
        x.keys(dialog, {QStringLiteral("Return")});
        return x.closed(QStringLiteral("Replace"));
    }

    // The saved form's first sheet: every marker cell's field name, and
    // those of them the workbook defines no field for.
    void markers(QStringList &named, QStringList &missing) const
    {
        sheet::F1Book book;
        book.Read(formFile(), ProjectWorkbook::FileType);
        book.setSheet(1);
        for (int row = 1; row <= book.LastRow(); ++row)
            for (int col = 1; col <= book.LastCol(); ++col) {
                const QString text = book.TextRC(row, col);
                if (!modCommonFunctions::HasBrackets(text) || !book.FormulaRC(row, col).isEmpty())
                    continue;
                const QString name = modCommonFunctions::RemoveBrackets(text);
                named << name;
                if (!book.tryDefinedName(name))
                    missing << name;
            }
    }
    // The charts of the saved form's first sheet, the place of the last one.
    Chart chart() const
    {
        Chart found;
        sheet::F1Book book;
        book.Read(formFile(), ProjectWorkbook::FileType);
        book.setSheet(1);
        for (const sheet::SheetObject &o : book.book().current().objects) {
            if (o.kind != sheet::ObjChart)
                continue;
            ++found.count;
            found.x1 = o.x1, found.y1 = o.y1, found.x2 = o.x2, found.y2 = o.y2;
        }
        return found;
    }

    XSession x;
    QString project;
    const QString title = QStringLiteral("^Velmora - Demo .* - Customers \\(Customers.vmf\\)$");
};

// Replace rewrites a marker as typing into its cell would: a name another
// field has is refused with the program's message and the marker stays; a
// free name renames the field. The saved form names only fields it has, and
// it opens again without a word.
TEST_F(DesignerFormEdits, ReplaceRenamesTheFieldsOfTheMarkersItChanges)
{
    const qulonglong window = openDemo();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(replace(window, QStringLiteral("Company"), QStringLiteral("Contact")));
    const QString refusal = acknowledge();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Name 'fldCustomersContactName' conflicts with existing field")))
        << refusal.toStdString();
    ASSERT_TRUE(replace(window, QStringLiteral("Company"), QStringLiteral("Firm")));
    ASSERT_TRUE(save(window)) << "Ctrl+S wrote nothing";

    QStringList named, missing;
    markers(named, missing);
    EXPECT_TRUE(named.contains(QStringLiteral("fldCustomersFirmName"))) << named.join(u' ').toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("fldCustomersContactName"))) << named.join(u' ').toStdString();
    EXPECT_FALSE(named.contains(QStringLiteral("fldCustomersCompanyName")));
    EXPECT_TRUE(missing.isEmpty()) << "markers without a field: " << missing.join(u' ').toStdString();

    x.stop();
    ASSERT_TRUE(x.start({project}));
    EXPECT_NE(x.waitForWindow(title), 0u) << x.errorOutput().toStdString();
    EXPECT_EQ(x.waitForWindow(QStringLiteral("^Velmora$"), 0), 0u) << "opening the saved project said something";
}

// A chart inserted over one cell and sized with its lower-right handle:
// Ctrl+Z takes the sizing back and leaves the chart where it was inserted.
TEST_F(DesignerFormEdits, UndoAfterSizingAChartRestoresItsSize)
{
    const qulonglong window = openDemo();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(x.clickAndSee(window, D12.x(), D12.y())) << "D12 was not chosen";
    const QString before = x.path(QStringLiteral("before.png"));
    ASSERT_TRUE(x.screenshot(window, before));
    // Format > Object > Insert Chart.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("alt+r"), QStringLiteral("o"), QStringLiteral("h")}))
        << "no chart was inserted";
    const QString inserted = x.path(QStringLiteral("inserted.png"));
    ASSERT_TRUE(x.screenshot(window, inserted));
    ASSERT_TRUE(save(window)) << "Ctrl+S wrote nothing";
    const Chart atOneCell = chart();
    ASSERT_EQ(atOneCell.count, 1);

    // What the insertion changed around D12 is the chart and its handles.
    const QImage a(before), b(inserted);
    ASSERT_FALSE(a.isNull() || b.isNull());
    QRect changed;
    for (int py = D12.y() - 60; py <= D12.y() + 60; ++py)
        for (int px = D12.x() - 150; px <= D12.x() + 150; ++px)
            if (a.pixel(px, py) != b.pixel(px, py))
                changed |= QRect(px, py, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    // The changed area ends half a handle beyond the chart's corner: the
    // press goes just inside the chart, on its handle.
    const QPoint corner = changed.bottomRight() - QPoint(5, 5);
    ASSERT_TRUE(x.dragAndSee(window, corner, corner + QPoint(150, 140))) << "the handle did not move";
    ASSERT_TRUE(save(window)) << "Ctrl+S wrote nothing";
    const Chart sized = chart();
    ASSERT_EQ(sized.count, 1);
    EXPECT_GT(sized.x2, atOneCell.x2);
    EXPECT_GT(sized.y2, atOneCell.y2);

    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+z")})) << "Undo showed nothing";
    ASSERT_TRUE(save(window)) << "Ctrl+S wrote nothing";
    const Chart undone = chart();
    ASSERT_EQ(undone.count, 1) << "Undo removed the chart";
    EXPECT_DOUBLE_EQ(undone.x1, atOneCell.x1);
    EXPECT_DOUBLE_EQ(undone.y1, atOneCell.y1);
    EXPECT_DOUBLE_EQ(undone.x2, atOneCell.x2);
    EXPECT_DOUBLE_EQ(undone.y2, atOneCell.y2);
}

} // namespace
