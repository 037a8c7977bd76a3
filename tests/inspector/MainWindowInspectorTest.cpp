#include "InspectorFixture.h"

#include "propgrid/PropertyGridModel.h"
#include "propgrid/UpDownEditor.h"
#include "sheet/SheetObject.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {
class MainWindowInspectorTest : public InspectorFixture {};
} // namespace

TEST_F(MainWindowInspectorTest, KeysOntoAMarkerShowTheFieldPageAndTypedCountsAreCorrected)
{
    frmMain &window = Globals::frmMain();
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    selectCell(2, 1);
    QWidget *sheet = window.widgetOf(window.ctrTemplate);
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_Right);
    QCoreApplication::processEvents();
    ASSERT_EQ(design().Col(), 2);
    EXPECT_EQ(page(), QStringLiteral("Properties Field"));
    EXPECT_EQ(set().x_Name, QStringLiteral("fldA"));
    ASSERT_TRUE(grid().gridActive());

    grid().setFocus();
    ASSERT_TRUE(grid().setCurrentItem(set().RowsCountItem()));
    ASSERT_TRUE(grid().editCurrent());
    auto *editor = qobject_cast<propgrid::UpDownEditor *>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    editor->lineEdit()->selectAll();
    QTest::keyClicks(editor->lineEdit(), "70000");
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();

    const QModelIndex value =
        grid().propertyModel()->indexOf(set().RowsCountItem(), propgrid::PropertyGridModel::ValueColumn);
    EXPECT_EQ(value.data().toString(), QStringLiteral("65536"));
    EXPECT_EQ(field("fldA")->RowsCount, 65536);
}

TEST_F(MainWindowInspectorTest, AListBoxTakesSeveralItemsTypedOnePerLine)
{
    frmMain &window = Globals::frmMain();
    window.resize(1000, 700);
    window.show();
    const int32_t list = design().ObjCreate(sheet::ObjListBox, 6, 6, 7, 9);
    quietly([&] { design().ObjSetSelection(list); });
    inspector().RefreshProperties();
    ASSERT_EQ(page(), QStringLiteral("Properties Object"));

    grid().setFocus();
    ASSERT_TRUE(grid().setCurrentItem(set().ObjItemsItem()));
    ASSERT_TRUE(grid().editCurrent());
    QPointer<QWidget> editor = grid().openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    for (const char *line : {"Apple", "Pear"}) {
        QTest::keyClicks(editor, line);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(grid().openEditor(), editor) << "Enter starts a new line, the edit goes on";
    }
    QTest::keyClicks(editor, "Plum");
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(design().ObjItems(list), QStringLiteral("Apple\r\nPear\r\nPlum"));
}
