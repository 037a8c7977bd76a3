/*
 * Drives the property inspector inside the real main window with synthetic keys and menu commands,
 * then checks the field or list object behind the grid. The tests reach an item's editor by one
 * sequence: focus the grid, make the item current, call editCurrent and fetch openEditor. The
 * steps after the focus are asserted, since key clicks without an open editor would prove nothing.
 * The last test also writes a project to disk and loads it again, so the value it compares comes
 * from the saved form and not from memory.
 */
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
    // Activation is granted by the platform some time after the request, and keyboard focus
    // depends on it, so the test waits and stops if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    selectCell(2, 1);
    QWidget *sheet = window.widgetOf(window.ctrTemplate);
    sheet->setFocus();
    // The key press itself must bring the cursor to column 2 and switch the inspector page; no
    // refresh is called by hand.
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
    // The text is selected first, so the digits replace the old count instead of joining it. 70000
    // lies above the limit, and Return hands it over to be cut to 65536.
    QTest::keyClicks(editor->lineEdit(), "70000");
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();

    // The grid's own value is read besides the field's: a correction that reached only the field
    // would leave 70000 on the screen.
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
    // Plain Return adds a line, so only Ctrl+Return ends the edit. Two Returns give two CR LF
    // breaks, with none after Plum.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(design().ObjItems(list), QStringLiteral("Apple\r\nPear\r\nPlum"));
}

// A value still being typed in the inspector belongs to the form that a
// command writes: Save Project (Ctrl+S) and Save Form write it, and closing
// the window counts it as a change, asks, and saves it on Yes. Opened again,
// the form holds it.
TEST_F(MainWindowInspectorTest, AValueStillBeingTypedIsSavedByTheCommandsThatWriteTheForm)
{
    const QString project = path(QStringLiteral("Shop.vmp"));
    // Saved as the user saves it: the project's name asked, then the new form's.
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, project);
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("Form1.vmf")));
    QString file;
    qint16 type = 12;
    ASSERT_TRUE(Globals::App().SaveAs(file, type, false));

    // Starts the program again on the saved project. The form and its fields are fetched anew,
    // because those held from the run before do not belong to the newly loaded project.
    const auto open = [&] {
        reset();
        writeIni("");
        ASSERT_EQ(modMain::Main({project}), 0);
        f = form(1);
        fields = f->Fields();
    };
    enum class Command { SaveProjectKey, SaveForm, Exit };
    struct Case {
        const char *name;
        Command command;
        const char *typed;
    };
    const Case cases[] = {
        {"Ctrl+S", Command::SaveProjectKey, "7"},
        {"File > Save Form", Command::SaveForm, "8"},
        {"File > Exit, Yes", Command::Exit, "9"},
    };
    // The rounds share one project file, so each types a different digit: a 7 left by the first
    // round cannot pass for the 8 of the second.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        frmMain &window = Globals::frmMain();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        showField(2);
        grid().setFocus();
        ASSERT_TRUE(grid().setCurrentItem(set().RowsCountItem()));
        ASSERT_TRUE(grid().editCurrent());
        auto *editor = qobject_cast<propgrid::UpDownEditor *>(grid().openEditor());
        ASSERT_NE(editor, nullptr);
        editor->lineEdit()->setFocus();
        editor->lineEdit()->selectAll();
        QTest::keyClicks(editor->lineEdit(), c.typed);
        // No Return is sent before the command, so the command itself has to take over the text in
        // the open editor.
        switch (c.command) {
        case Command::SaveProjectKey:
            QTest::keyClick(editor->lineEdit(), Qt::Key_S, Qt::ControlModifier);
            break;
        case Command::SaveForm:
            window.menuItem(QStringLiteral("mnpFileSaveForm"))->trigger();
            break;
        case Command::Exit:
            // The answer is queued before the trigger, as the question comes up while the command
            // runs. The pending count of 0 below shows that it was asked.
            velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Save Project "));
            window.menuItem(QStringLiteral("mnpFileExit"))->trigger();
            break;
        }
        QCoreApplication::processEvents();
        if (c.command == Command::Exit)
            EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        open();
        EXPECT_EQ(field("fldA")->RowsCount, QByteArray(c.typed).toInt());
    }
}
