#include "FakePropertySet.h"
#include "TestSupport.h"

#include "propgrid/PropertyGrid.h"
#include "propgrid/PropertyGridModel.h"
#include "propgrid/PropertyItem.h"
#include "propgrid/UpDownEditor.h"
#include "propgrid/EditButtonListEditor.h"
#include "propgrid/MultiLineEditor.h"

#include "ui/VbConstants.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using namespace propgrid;

namespace {

class PropertyGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prop.load());
        grid.setDataSet(&prop.dataSet);
        grid.resize(420, 900);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.setGridActive(true);
    }

    // Shows one category only, as the inspector shows a page.
    void showPage(int category)
    {
        for (int n : {1, 16, 25, 27})
            prop.dataSet.item(n)->setVisible(n == category);
        prop.dataSet.refresh();
    }

    PropertyItem *item(int n) { return prop.dataSet.item(n); }
    QModelIndex valueIndex(int n) { return grid.propertyModel()->indexOf(item(n), PropertyGridModel::ValueColumn); }
    QString shown(int n) { return valueIndex(n).data().toString(); }
    QPoint centreOf(int n, int column = PropertyGridModel::ValueColumn)
    {
        return grid.visualRect(grid.propertyModel()->indexOf(item(n), column)).center();
    }
    void clickRow(int n) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(n, 0)); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, k, mods);
        // Enter in an editor stores and closes it through a queued call.
        QCoreApplication::processEvents();
    }
    template <typename Editor>
    Editor *editor()
    {
        return qobject_cast<Editor *>(grid.openEditor());
    }
    QStringList setCalls() const { return prop.log.filter("Set "); }

    FakePropertySet prop;
    PropertyGrid grid;
};

} // namespace

TEST_F(PropertyGridTest, ShowsCategoriesFoldedAndValuesFromTheBoundObject)
{
    prop.values["value"] = "42";
    prop.values["RowsCount"] = 12;
    prop.values["TabStop"] = true;
    prop.dataSet.refresh();

    QAbstractItemModel *model = grid.model();
    ASSERT_EQ(model->rowCount(), 4); // the categories
    const QModelIndex field = model->index(0, 0);
    EXPECT_EQ(field.data().toString(), "Properties Field");
    EXPECT_TRUE(field.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model->rowCount(field), 14);
    EXPECT_TRUE(grid.isExpanded(field));

    EXPECT_EQ(shown(6), "42"); // item "Value" reads the property spelled "value"
    EXPECT_EQ(shown(7), "12");
    EXPECT_EQ(valueIndex(14).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(grid.isRowHidden(13, field)); // HOrder, the last of the field's items, is never shown
    EXPECT_FALSE(grid.isRowHidden(12, field));

    // Pages: one category visible, and a refresh re-reads every value.
    showPage(25);
    EXPECT_TRUE(grid.isRowHidden(0, QModelIndex()));
    EXPECT_FALSE(grid.isRowHidden(2, QModelIndex()));
    prop.values["ModuleName"] = "modMain";
    prop.dataSet.refresh();
    EXPECT_EQ(shown(26), "modMain");

    // A category state without the expanded bit folds it; the user's folding survives a refresh.
    prop.categoryState = PropertyItem::Shown | PropertyItem::Enabled;
    prop.dataSet.refresh();
    EXPECT_FALSE(grid.isExpanded(field));
    grid.expand(field);
    prop.dataSet.refresh();
    EXPECT_TRUE(grid.isExpanded(field));
}

TEST_F(PropertyGridTest, NamesAndValuesShareANarrowPane)
{
    // The main window's left pane at its default width.
    showPage(1);
    grid.resize(200, 600);
    QApplication::processEvents();
    const int room = grid.viewport()->width();
    // Every name shown is whole: the column holds its text and the margins
    // the item view draws it with.
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    const QModelIndex field = grid.model()->index(0, 0);
    int names = 0;
    for (int row = 0; row < grid.model()->rowCount(field); ++row) {
        if (grid.isRowHidden(row, field))
            continue;
        const QModelIndex caption = grid.model()->index(row, PropertyGridModel::CaptionColumn, field);
        const QString text = caption.data().toString();
        EXPECT_GE(grid.visualRect(caption).width(), grid.fontMetrics().horizontalAdvance(text) + margins) << text.toStdString();
        ++names;
    }
    EXPECT_GT(names, 5);
    EXPECT_GE(grid.header()->sectionSize(PropertyGridModel::ValueColumn), room / 3);
    EXPECT_LE(grid.header()->length(), room) << grid.header()->sectionSize(0) << " + " << grid.header()->sectionSize(1) << " min " << grid.header()->minimumSectionSize() << " width " << grid.width();
    clickRow(3);
    ASSERT_TRUE(grid.editCurrent());
    QApplication::processEvents();
    QWidget *open = grid.openEditor();
    ASSERT_NE(open, nullptr);
    EXPECT_LE(open->geometry().right(), room) << "the value edited is wholly in sight";
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
}

TEST_F(PropertyGridTest, TheNamesColumnIsAsWideAsTheRowsShownNeedAfterEveryRefresh)
{
    const auto names = [this] { return grid.header()->sectionSize(PropertyGridModel::CaptionColumn); };
    const auto measured = [this] {
        // What the tree measures now, without remembering anything.
        const int needed = static_cast<QAbstractItemView &>(grid).sizeHintForColumn(PropertyGridModel::CaptionColumn);
        return qMax(grid.header()->minimumSectionSize(),
                    qMin(needed > 0 ? needed : 120, grid.viewport()->width() - grid.viewport()->width() / 3));
    };
    QFont larger = grid.font();
    larger.setPointSize(larger.pointSize() * 2);
    const std::function<void()> steps[] = {
        [&] { showPage(1); },
        [&] { showPage(25); },
        [&] { showPage(1); }, // a page shown again
        [&] {
            item(3)->setVisible(false);
            prop.dataSet.refresh();
        },
        [&] {
            grid.setFont(larger);
            prop.dataSet.refresh();
        },
    };
    int step = 0;
    for (const auto &run : steps) {
        run();
        EXPECT_EQ(names(), measured()) << "step " << step++;
    }
}

// A grid given its rows while hidden (as the main window is made hidden) fits
// the names column when it shows, and again after it was hidden and shown anew.
TEST(PropertyGridHidden, FitsTheNamesColumnWhenShown)
{
    FakePropertySet prop;
    ASSERT_TRUE(prop.load());
    QWidget window;
    window.resize(420, 900);
    auto *grid = new PropertyGrid(&window);
    grid->setGeometry(0, 0, 300, 600);
    const auto showPage = [&](int category) {
        for (int n : {1, 16, 25, 27})
            prop.dataSet.item(n)->setVisible(n == category);
        prop.dataSet.refresh();
    };
    const auto measured = [grid] {
        const int needed = static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(PropertyGridModel::CaptionColumn);
        const int room = grid->viewport()->width();
        return qMax(grid->header()->minimumSectionSize(), qMin(needed > 0 ? needed : 120, room - room / 3));
    };
    const auto names = [grid] { return grid->header()->sectionSize(PropertyGridModel::CaptionColumn); };

    grid->setDataSet(&prop.dataSet);
    showPage(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(names(), measured());
    EXPECT_EQ(grid->header()->sectionSize(PropertyGridModel::ValueColumn), grid->viewport()->width() - names());

    // Another page, with other names, while the grid is hidden.
    grid->hide();
    showPage(27);
    grid->show();
    EXPECT_EQ(names(), measured());
}

TEST_F(PropertyGridTest, TextEditsAreStoredCorrectedOrRefusedByTheObject)
{
    showPage(1);
    prop.values["DataField"] = "OrderID";
    prop.dataSet.refresh();
    prop.onSet = [](const QString &property, QVariant &v) {
        if (property == "DataField" && v.toString() == "bad")
            v = "OrderID"; // refused: the old value put back
        if (property == "DataField")
            v = v.toString().trimmed(); // corrected
    };

    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {{"  CustomerID ", "CustomerID"}, {"bad", "OrderID"}, {"", ""}};
    for (const auto &c : cases) {
        clickRow(3);
        key(Qt::Key_Return);
        auto *edit = editor<QLineEdit>();
        ASSERT_NE(edit, nullptr);

        edit->clear();
        QTest::keyClicks(edit, c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(grid.openEditor(), nullptr);
        EXPECT_EQ(prop.values["DataField"].toString(), c.stored) << c.typed;
        EXPECT_EQ(shown(3), c.stored) << c.typed;
    }
    EXPECT_EQ(setCalls(), (QStringList{"Set DataField=  CustomerID ", "Set DataField=bad", "Set DataField="}));

    // Esc drops the edit; an unchanged value is not stored again.
    prop.log.clear();
    key(Qt::Key_Return);
    QTest::keyClicks(editor<QLineEdit>(), "xyz");
    key(Qt::Key_Escape);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_TRUE(setCalls().isEmpty());
    EXPECT_EQ(shown(3), "");
}

TEST_F(PropertyGridTest, AMultiLineTextTakesSeveralLinesAndCtrlEnterStoresThem)
{
    showPage(16);
    item(22)->setMultiLine(true);
    prop.values["ObjItems"] = "Apple\r\nPear";
    prop.dataSet.refresh();
    EXPECT_EQ(shown(22), "Apple | Pear");

    clickRow(22);
    key(Qt::Key_Return);
    auto *lines = editor<MultiLineEditor>();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->toPlainText(), "Apple\nPear");
    EXPECT_GT(lines->height(), grid.visualRect(valueIndex(22)).height() * 3) << "several lines show at once";
    lines->moveCursor(QTextCursor::End);
    // Enter starts a line of its own, Ctrl+Enter stores the whole text.
    key(Qt::Key_Return);
    QTest::keyClicks(lines, "Plum");
    key(Qt::Key_Return);
    QTest::keyClicks(lines, "Fig");
    EXPECT_EQ(grid.openEditor(), lines);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_EQ(prop.values["ObjItems"].toString(), "Apple\nPear\nPlum\nFig");
    EXPECT_EQ(shown(22), "Apple | Pear | Plum | Fig");

    // Esc drops the lines typed.
    prop.log.clear();
    key(Qt::Key_Return);
    QTest::keyClicks(editor<MultiLineEditor>(), "x");
    key(Qt::Key_Escape);
    EXPECT_TRUE(setCalls().isEmpty());
}

TEST_F(PropertyGridTest, CommitEditStoresTheEditUnderWay)
{
    showPage(1);
    grid.commitEdit(); // no editor: nothing happens
    EXPECT_TRUE(setCalls().isEmpty());
    clickRow(3);
    key(Qt::Key_Return);
    auto *edit = editor<QLineEdit>();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, "Typed");
    grid.commitEdit();
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_EQ(prop.values["DataField"].toString(), "Typed");
    EXPECT_EQ(setCalls(), QStringList{"Set DataField=Typed"});
}

TEST_F(PropertyGridTest, NumbersMustFitTheirPropertyAndErrorsOfTheObjectAreReported)
{
    showPage(1);
    auto &responder = velmotest::responder();
    const struct {
        int item;
        const char *typed;
        const char *message; // "" when stored
    } cases[] = {
        {13, "7", ""},
        {13, "abc", "Invalid property value 'abc'"},
        {13, "40000", "Invalid property value '40000'"}, // TabIndex is 16-bit
        {7, "70000", ""},
        {7, "3000000000", "Invalid property value '3000000000'"},
    };
    for (const auto &c : cases) {
        if (*c.message)
            responder.expectMsgBox(ui::vbOK, c.message);
        const QVariant before = grid.propertyModel()->data(valueIndex(c.item), Qt::EditRole);
        EXPECT_EQ(grid.model()->setData(valueIndex(c.item), c.typed), !*c.message) << c.typed;
        EXPECT_EQ(shown(c.item), *c.message ? before.toString() : QString(c.typed));
    }
    EXPECT_EQ(prop.values["TabIndex"].typeId(), QMetaType::Short);
    EXPECT_EQ(prop.values["RowsCount"].toInt(), 70000);
    EXPECT_EQ(responder.pendingCount(), 0);

    // An error thrown by the object's handler is shown, never passed on; the old value stays.
    prop.values["DataField"] = "OrderID";
    prop.onSet = [](const QString &, QVariant &) { throw std::runtime_error("Name 'Btn 1' is not valid"); };
    responder.expectMsgBox(ui::vbOK, "Name 'Btn 1' is not valid");
    EXPECT_FALSE(grid.model()->setData(valueIndex(3), "Btn 1"));
    EXPECT_EQ(prop.values["DataField"].toString(), "OrderID");
    EXPECT_EQ(shown(3), "OrderID");
    EXPECT_EQ(responder.pendingCount(), 0);
}

TEST_F(PropertyGridTest, ChecksToggleWithSpaceEnterAndMouse)
{
    showPage(1);
    clickRow(14);
    key(Qt::Key_Space);
    EXPECT_TRUE(prop.values["TabStop"].toBool());
    key(Qt::Key_Return);
    EXPECT_FALSE(prop.values["TabStop"].toBool());

    // The mouse on the check box of another row.
    const QRect cell = grid.visualRect(valueIndex(14));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    EXPECT_TRUE(prop.values["TabStop"].toBool());

    // Refused by the object: the box shows the kept value.
    prop.onSet = [](const QString &, QVariant &v) { v = true; };
    key(Qt::Key_Space);
    EXPECT_TRUE(prop.values["TabStop"].toBool());
    EXPECT_EQ(valueIndex(14).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(setCalls().size(), 4);
}

TEST_F(PropertyGridTest, ListChoosesAnEntryNumberOfTwoLevels)
{
    showPage(1);
    PropertyItem *control = item(4);
    control->clearList();
    control->addEntry(1, 0, "<None>");
    control->addEntry(2, 0, "Form2");
    control->addEntry(3, 2, "fldTotal");
    control->addEntry(4, 2, "fldSum");
    control->setListOption(true);
    control->choose(1);
    EXPECT_EQ(shown(4), "<None>");
    EXPECT_TRUE(setCalls().isEmpty()); // the program's own choice stores nothing

    clickRow(4);
    key(Qt::Key_Return);
    auto *combo = editor<QComboBox>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(2), "    fldTotal");
    // A form's own entry is a heading, not a choice.
    EXPECT_FALSE(qobject_cast<QStandardItemModel *>(combo->model())->item(1)->isEnabled());
    EXPECT_FALSE(grid.model()->setData(valueIndex(4), 2, PropertyGridModel::EntryNumberRole));

    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_EQ(prop.values["Control"].toInt(), 3);
    EXPECT_EQ(control->chosen(), 3);
    EXPECT_EQ(shown(4), "fldTotal");

    // The object refuses: the list shows the entry it kept.
    prop.onSet = [](const QString &, QVariant &v) { v = 3; };
    EXPECT_TRUE(grid.model()->setData(valueIndex(4), 4, PropertyGridModel::EntryNumberRole));
    EXPECT_EQ(control->chosen(), 3);
    EXPECT_EQ(shown(4), "fldTotal");
}

TEST_F(PropertyGridTest, UpDownArrowsAskTheObjectAndStoreNothing)
{
    showPage(1);
    prop.values["RowsCount"] = 3;
    prop.dataSet.refresh();
    prop.onUpDown = [](const QString &, int dir, int &v) { v = dir > 0 ? 65536 : 1; };

    clickRow(7);
    key(Qt::Key_Return);
    auto *upDown = editor<UpDownEditor>();
    ASSERT_NE(upDown, nullptr);
    QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
    EXPECT_EQ(upDown->text(), "65536");
    EXPECT_EQ(shown(7), "65536");
    key(Qt::Key_Down); // the Down key is the down arrow while editing
    EXPECT_EQ(upDown->text(), "1");
    EXPECT_EQ(prop.log.filter("UpDown"), (QStringList{"UpDown RowsCount 1 3", "UpDown RowsCount -1 65536"}));

    // Leaving the editor with the value the arrow gave stores nothing.
    key(Qt::Key_Return);
    EXPECT_TRUE(setCalls().isEmpty());
    EXPECT_EQ(prop.values["RowsCount"].toInt(), 3);
    EXPECT_EQ(shown(7), "1");

    // Typing stores through the property; a refresh shows the stored value.
    key(Qt::Key_Return);
    editor<UpDownEditor>()->lineEdit()->selectAll();
    QTest::keyClicks(editor<UpDownEditor>()->lineEdit(), "8");
    key(Qt::Key_Return);
    EXPECT_EQ(setCalls(), QStringList{"Set RowsCount=8"});
    prop.dataSet.refresh();
    EXPECT_EQ(shown(7), "8");

    // Focus leaving the editor's inner line edit ends the edit and stores it.
    key(Qt::Key_Return);
    editor<UpDownEditor>()->lineEdit()->clear();
    QTest::keyClicks(editor<UpDownEditor>()->lineEdit(), "80");
    grid.setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_EQ(prop.values["RowsCount"].toInt(), 80);
}

TEST_F(PropertyGridTest, EditButtonCallsTheObjectsMethodAndTypedTextIsTheValue)
{
    showPage(1);
    PropertyItem *relRow = item(11);
    relRow->clearList();
    relRow->addEntry(1, 0, "<None>");
    relRow->addEntry(2, 0, "fldA");
    prop.values["RelFieldRow"] = "<None>";
    prop.dataSet.refresh();
    prop.onEdit = [](const QString &, QString &text) {
        if (text != "fldA")
            text = "<None>";
    };

    clickRow(11);
    key(Qt::Key_Return);
    auto *list = editor<EditButtonListEditor>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->comboBox()->count(), 2);
    list->comboBox()->setEditText("ghost");
    QTest::mouseClick(list->editButton(), Qt::LeftButton);
    EXPECT_EQ(list->text(), "<None>");
    EXPECT_EQ(prop.log.filter("Edit"), QStringList{"Edit RelFieldRow ghost"});
    EXPECT_TRUE(setCalls().isEmpty());

    list->comboBox()->setEditText("fldA");
    key(Qt::Key_Return);
    EXPECT_EQ(setCalls(), QStringList{"Set RelFieldRow=fldA"});
    EXPECT_EQ(shown(11), "fldA");
}

TEST_F(PropertyGridTest, AnInactiveGridLetsNoEditThrough)
{
    showPage(1);
    PropertyItem *relRow = item(11);
    relRow->addEntry(1, 0, "<None>");
    item(4)->addEntry(1, 0, "<None>");
    item(4)->addEntry(2, 0, "x");

    // An editor open when the grid goes inactive is closed without storing.
    clickRow(3);
    key(Qt::Key_Return);
    QTest::keyClicks(editor<QLineEdit>(), "typed");
    grid.setGridActive(false);
    EXPECT_EQ(grid.openEditor(), nullptr);

    clickRow(3);
    key(Qt::Key_Return);
    key(Qt::Key_F2);
    QTest::keyClicks(&grid, "abc");
    EXPECT_EQ(grid.openEditor(), nullptr);
    clickRow(14);
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    const QRect cell = grid.visualRect(valueIndex(14));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(3));

    PropertyGridModel *model = grid.propertyModel();
    EXPECT_FALSE(model->setData(valueIndex(3), "direct"));
    EXPECT_FALSE(model->setData(valueIndex(14), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model->setData(valueIndex(4), 2, PropertyGridModel::EntryNumberRole));
    EXPECT_FALSE(model->stepUpDown(valueIndex(7), 1, 1).has_value());
    QString text = "x";
    EXPECT_FALSE(model->pressEditButton(valueIndex(11), text));
    EXPECT_FALSE(model->flags(valueIndex(3)).testFlag(Qt::ItemIsEditable));

    EXPECT_TRUE(setCalls().isEmpty());
    EXPECT_TRUE(prop.log.filter("UpDown").isEmpty());
    EXPECT_TRUE(prop.log.filter("Edit").isEmpty());
    EXPECT_EQ(prop.values["DataField"].toString(), "");
    EXPECT_FALSE(prop.values["TabStop"].toBool());

    // Values stay on show, and edits pass again once active.
    prop.values["DataField"] = "shown";
    prop.dataSet.refresh();
    EXPECT_EQ(shown(3), "shown");
    grid.setGridActive(true);
    EXPECT_TRUE(model->setData(valueIndex(3), "direct"));
}

TEST_F(PropertyGridTest, ReadOnlyAndUnboundItemsCannotBeEdited)
{
    showPage(1);
    prop.values["Name"] = "fldTotal";
    prop.dataSet.refresh();
    clickRow(2);
    key(Qt::Key_Return);
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_FALSE(grid.model()->setData(valueIndex(2), "other"));
    EXPECT_EQ(shown(2), "fldTotal");

    item(3)->attach(nullptr);
    EXPECT_FALSE(grid.model()->setData(valueIndex(3), "x"));
    EXPECT_EQ(shown(3), "");
    EXPECT_TRUE(setCalls().isEmpty());
}

TEST_F(PropertyGridTest, RowChangesAreAskedBeforeAndReportedAfter)
{
    showPage(1);
    clickRow(3);
    EXPECT_EQ(grid.currentItem(), item(3));
    EXPECT_EQ(prop.log.filter("Sel").join(','), "WillChangeSel 0>3,ChangedSel 3");

    prop.log.clear();
    key(Qt::Key_Down);
    EXPECT_EQ(grid.currentItem(), item(4));
    EXPECT_EQ(prop.log.join(','), "WillChangeSel 3>4,ChangedSel 4");

    // Refused: neither the keyboard nor the mouse moves the row, nor the selection.
    prop.onWillChangeSel = [](PropertyItem *, PropertyItem *, bool &cancel) { cancel = true; };
    prop.log.clear();
    key(Qt::Key_Down);
    clickRow(6);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(6));
    EXPECT_EQ(grid.currentItem(), item(4));
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid.propertyModel()->itemAt(grid.selectionModel()->selectedRows().first()), item(4));
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_TRUE(prop.log.filter("ChangedSel").isEmpty());
    ASSERT_FALSE(prop.log.isEmpty());
    EXPECT_EQ(prop.log.filter("WillChangeSel 4>"), prop.log);

    // Tab out of an editor whose move is refused: the edit is stored, no editor opens elsewhere.
    prop.onWillChangeSel = nullptr;
    ASSERT_TRUE(grid.setCurrentItem(item(3)));
    ASSERT_TRUE(grid.editCurrent());
    prop.onWillChangeSel = [](PropertyItem *, PropertyItem *, bool &cancel) { cancel = true; };
    QTest::keyClicks(editor<QLineEdit>(), "Qty");
    key(Qt::Key_Tab);
    EXPECT_EQ(prop.values["DataField"].toString(), "Qty");
    EXPECT_EQ(grid.currentItem(), item(3));
    EXPECT_EQ(grid.openEditor(), nullptr);
}

TEST_F(PropertyGridTest, TabMovesBetweenEditablePropertiesAndOpensTheirEditors)
{
    showPage(1);
    clickRow(3);
    ASSERT_TRUE(grid.editCurrent());
    QTest::keyClicks(editor<QLineEdit>(), "a");
    key(Qt::Key_Tab); // DataField -> Control (a list)
    EXPECT_EQ(prop.values["DataField"].toString(), "a");
    EXPECT_EQ(grid.currentItem(), item(4));
    EXPECT_NE(editor<QComboBox>(), nullptr);
    key(Qt::Key_Tab); // -> ControlSet
    EXPECT_EQ(grid.currentItem(), item(5));
    ASSERT_NE(editor<QLineEdit>(), nullptr);
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab); // back over Control to DataField
    EXPECT_EQ(grid.currentItem(), item(3));
    key(Qt::Key_Backtab); // the read-only Name above is passed over: nothing before DataField
    EXPECT_EQ(grid.currentItem(), item(3));

    // Tab from an up-down editor keeps its value and moves on.
    ASSERT_TRUE(grid.setCurrentItem(item(10)));
    ASSERT_TRUE(grid.editCurrent());
    editor<UpDownEditor>()->lineEdit()->selectAll();
    QTest::keyClicks(editor<UpDownEditor>()->lineEdit(), "4");
    key(Qt::Key_Tab);
    EXPECT_EQ(prop.values["ColStep"].toInt(), 4);
    EXPECT_EQ(grid.currentItem(), item(11));
    EXPECT_NE(editor<EditButtonListEditor>(), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(grid.openEditor(), nullptr);

    // Left folds the category from its heading, Right unfolds it, Enter toggles.
    ASSERT_TRUE(grid.setCurrentItem(item(1)));
    key(Qt::Key_Left);
    EXPECT_FALSE(grid.isExpanded(grid.currentIndex()));
    key(Qt::Key_Right);
    EXPECT_TRUE(grid.isExpanded(grid.currentIndex()));
    key(Qt::Key_Return);
    EXPECT_FALSE(grid.isExpanded(grid.currentIndex()));
}

TEST_F(PropertyGridTest, ForgetsADataSetThatIsDestroyedOrReplaced)
{
    auto *other = new PropertyDataSet;
    ASSERT_TRUE(other->loadFromResource(101));
    grid.setDataSet(other);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    delete other;
    EXPECT_EQ(grid.dataSet(), nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 0);

    // A handler that reloads the set while the grid stores into it.
    grid.setDataSet(&prop.dataSet);
    prop.onSet = [this](const QString &, QVariant &) { prop.load(); };
    EXPECT_TRUE(grid.model()->setData(valueIndex(3), "x"));
    EXPECT_EQ(grid.model()->rowCount(), 4);

    // Reloading the shown set rebuilds the rows.
    ASSERT_TRUE(
        prop.dataSet.loadFromJson(R"({"identity": 1, "items": [{"caption": "A", "name": "A", "kind": "text"}]})"));
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "A");
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), ""); // not bound: nothing to show
}

// A click on the value of the row already current, then typing at once (as a
// quick hand does, before the double-click interval is over): every key lands
// in the value, none in the tree's type-ahead search, and the edit that the
// click asked for does not start again over what was typed.
TEST_F(PropertyGridTest, TypingRightAfterAClickOnTheCurrentValueKeepsEveryKey)
{
    showPage(1);
    clickRow(3);
    ASSERT_EQ(grid.currentItem(), item(3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(3));
    // Each key to what has the focus, as the keyboard sends it.
    for (const char c : std::string("Country"))
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, c);
    ASSERT_NE(editor<QLineEdit>(), nullptr);
    // Past the double-click interval the click's own edit would have begun.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_NE(editor<QLineEdit>(), nullptr);
    EXPECT_EQ(editor<QLineEdit>()->text(), QStringLiteral("Country"));
    key(Qt::Key_Return);
    EXPECT_EQ(prop.values["DataField"].toString(), QStringLiteral("Country"));
}
