#include "../project/RunTimeFixture.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "designer/RunMenus.h"
#include "designer/clsDocument.h"
#include "mainwindow/frmMain.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "core/HostedControls.h"
#include "sheet/F1Book.h"
#include "sheet/widget/SheetControl.h"
#include "view/View.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using automation::Variant;

namespace {
void setSetting(const QString &name, const QString &value)
{
    Globals::App().Forms()->Item(Variant(int32_t(1)))->Settings()->Item(Variant(name))->setValue(Variant(value));
}
} // namespace

// The main window in run mode on an SQLite database: the form's script
// queries in Form_Show and writes the rows down column A; Go Next moves the
// active cell and fires Form_GoNext; F7 fires Form_Find, whose script asks
// for a value and the search stops at the first hit.
TEST_F(RunTimeFixture, RunModeNavigatesAndSearchesTheRunSheet)
{
    const QString file = path(QStringLiteral("run.db"));
    auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
    db->execute(QStringLiteral("CREATE TABLE Customers (Name TEXT)"));
    db->execute(QStringLiteral("INSERT INTO Customers VALUES ('Ann'), ('Bob'), ('Cy')"));
    db->close();
    ASSERT_EQ(Globals::SQL().Connect(file, QStringLiteral(";")), 0);
    for (const char *name : {"AllowGoNext", "AllowFind", "AllowAutoNavigating"})
        setSetting(QString::fromLatin1(name), QStringLiteral("1"));
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    Globals::ScriptHost().engine().addCode(
        QStringLiteral("Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"));
    giveScript(1, QStringLiteral(
                      "Sub Form_Show()\r\n"
                      " If ActiveForm.View.Query(\"SELECT Name FROM Customers ORDER BY Name\") Then\r\n"
                      "  Set rs = ActiveForm.View.RS(0)\r\n  i = 1\r\n"
                      "  Do Until rs.EOF\r\n   ActiveForm.View.Cell(i, 1) = rs.Fields(\"Name\").Value\r\n"
                      "   i = i + 1 : rs.MoveNext\r\n  Loop\r\n End If\r\nEnd Sub\r\n"
                      "Sub Form_GoNext()\r\n Rec \"Next\"\r\nEnd Sub\r\n"
                      "Sub Form_Find()\r\n Rec \"Find\" : ActiveForm.View.FindDlg\r\nEnd Sub\r\n"));

    frmMain &window = Globals::frmMain();
    RunMenus::setRunMode(window, true);
    Globals::RunDocument().Active = true;
    window.showView(window.ctrDocument);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(form(1)->View()->Refresh(0));
    sheet::F1Book &run = *window.ctrDocument;
    EXPECT_EQ(run.TextRC(3, 1), QStringLiteral("Cy"));

    run.SetActiveCell(1, 1);
    window.menuItem(QStringLiteral("mndDocumentGoNext"))->trigger();
    EXPECT_EQ(run.Row(), 2);
    EXPECT_EQ(log(), QStringLiteral("Next;"));

    velmotest::responder().expectInput(QStringLiteral("Cy"), QStringLiteral("Input value of search"));
    velmotest::responder().expectMsgBox(ui::vbCancel, QStringLiteral("Continue search?"));
    QTest::keyClick(&window, Qt::Key_F7);
    EXPECT_EQ(log(), QStringLiteral("Next;Find;"));
    EXPECT_EQ(run.Row(), 3);
    EXPECT_EQ(run.Col(), 1);

    // Out of run mode, the same key and entry reach nothing.
    RunMenus::setRunMode(window, false);
    Globals::RunDocument().Active = false;
    QTest::keyClick(&window, Qt::Key_F7);
    window.menuItem(QStringLiteral("mndDocumentGoNext"))->trigger();
    EXPECT_EQ(log(), QStringLiteral("Next;Find;"));
}

// A list field bound to a table in run mode: its button is copied onto each
// record, the user types into a record cell, Enter walks on to the next
// field, and Document > Update (F12, in edit mode) writes the list back.
TEST_F(RunTimeFixture, RunSheetFieldsFillWalkAndUpdate)
{
    const QString file = path(QStringLiteral("list.db"));
    auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
    db->execute(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name TEXT CHECK (length(Name) <= 5))"));
    db->execute(QStringLiteral("INSERT INTO Items VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Cy')"));
    db->close();
    ASSERT_EQ(Globals::SQL().Connect(file, QStringLiteral(";")), 0);
    for (const char *name : {"AllowUpdate", "AllowRefresh", "AllowModify"})
        setSetting(QString::fromLatin1(name), QStringLiteral("1"));
    auto list = form(1)->Fields()->Add(QStringLiteral("fldName"), QStringLiteral("$A$2:$A$4"));
    list->DataField = QStringLiteral("Name");
    list->RowsCount = 3;
    form(1)->Fields()->Add(QStringLiteral("fldNote"), QStringLiteral("$C$2"));
    const int32_t button = form(1)->Grid()->ObjCreate(7, 0.6, 1.1, 0.9, 1.9);
    form(1)->Grid()->setObjName(button, QStringLiteral("Btn"));
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    Globals::ScriptHost().engine().addCode(
        QStringLiteral("Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"));
    giveScript(1, QStringLiteral("Sub Form_Show()\r\n"
                                 " ActiveForm.View.Query \"SELECT Id, Name FROM Items ORDER BY Id\", 0, 2\r\n"
                                 " ActiveForm.View.Fields(\"fldName\").Refresh\r\nEnd Sub\r\n"
                                 "Sub Form_Update()\r\n Rec ActiveForm.View.Fields(\"fldName\").Update\r\nEnd Sub\r\n"
                                 "Sub Form_Error(op, num, desc, src, fld, rs, frs)\r\n Rec op & \".\" & fld\r\nEnd Sub\r\n"));

    frmMain &window = Globals::frmMain();
    RunMenus::setRunMode(window, true);
    Globals::RunDocument().Active = true;
    window.showView(window.ctrDocument);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(form(1)->View()->Refresh(0));
    sheet::F1Book &run = *window.ctrDocument;
    EXPECT_EQ(run.TextRC(4, 1), QStringLiteral("Cy"));
    EXPECT_NE(run.ObjNameToID(QStringLiteral("Btn:3")), 0);

    auto *control = qobject_cast<sheet::SheetControl *>(Globals::Controls().widgetOf(&run));
    ASSERT_NE(control, nullptr);
    control->setFocus();
    // Typing needs edit mode (Document > Modify), and the list's cells open:
    // the edit's change procedures put the sheet's protection back on.
    form(1)->EditEnabled = true;
    form(1)->View()->Fields->Item(Variant(QStringLiteral("fldName")))->setEnabled(true);
    auto target = [&]() -> QWidget * {
        return control->cellEditor()->isVisible() ? static_cast<QWidget *>(control->cellEditor()) : control;
    };
    auto type = [&](const QString &text) {
        run.SetActiveCell(3, 1);
        for (const QChar c : text)
            QTest::keyClick(target(), c.toLatin1());
        QTest::keyClick(target(), Qt::Key_Return);
        EXPECT_EQ(run.TextRC(3, 1), text);
    };
    type(QStringLiteral("Zed"));
    EXPECT_EQ(run.Row(), 2);   // on to fldNote
    EXPECT_EQ(run.Col(), 3);

    window.menuItem(QStringLiteral("mndDocumentUpdate"))->setEnabled(true);
    window.menuItem(QStringLiteral("mndDocumentUpdate"))->trigger();
    EXPECT_EQ(log(), QStringLiteral("True;"));
    auto check = dao::DBEngine::instance().workspaces(0)->openDatabase(file)->openRecordset(
        QStringLiteral("SELECT Name FROM Items WHERE Id = 2"), 4);
    EXPECT_EQ(check->fields()->item(0)->value().toString(), QStringLiteral("Zed"));

    // A text the table refuses: nothing is saved; the refused text stays in
    // its cell to be put right and the other rows keep the database's values
    // (emptied, the next update would write them all empty).
    type(QStringLiteral("Zedekiah"));
    window.menuItem(QStringLiteral("mndDocumentUpdate"))->trigger();
    EXPECT_EQ(log(), QStringLiteral("True;UpdateField.fldName;False;"));
    EXPECT_EQ(run.TextRC(2, 1), QStringLiteral("Ann"));
    EXPECT_EQ(run.TextRC(3, 1), QStringLiteral("Zedekiah"));
    EXPECT_EQ(run.TextRC(4, 1), QStringLiteral("Cy"));
    check->requery();
    EXPECT_EQ(check->fields()->item(0)->value().toString(), QStringLiteral("Zed"));
    EXPECT_EQ(form(1)->View()->RS(0)->absolutePosition(), 0);

    RunMenus::setRunMode(window, false);
    Globals::RunDocument().Active = false;
}
