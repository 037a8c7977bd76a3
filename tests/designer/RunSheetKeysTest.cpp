#include "RunSheetFixture.h"

#include "core/modMain.h"
#include "mainwindow/KeyPreview.h"

#include "project/clsChart.h"
#include "sheet/widget/SheetControl.h"
#include "view/SheetProtection.h"
#include "view/clsModalForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using automation::Variant;

namespace {
std::pair<int, int> at()
{
    return {Globals::frmMain().ctrDocument->Row(), Globals::frmMain().ctrDocument->Col()};
}

// The main window shown and active with the run sheet current; the run
// sheet's control, nothing when the window did not become active.
sheet::SheetControl *showRunSheet()
{
    frmMain &w = Globals::frmMain();
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        return nullptr;
    // The empty form's used range is one cell: room for the cells used here.
    w.ctrDocument->setMaxRow(10);
    w.ctrDocument->setMaxCol(6);
    w.showView(w.ctrDocument);
    QApplication::processEvents();
    return qobject_cast<sheet::SheetControl *>(w.widgetOf(w.ctrDocument));
}
} // namespace

// Enter walks the tab order (fldCompany, fldCity TabStop, fldNote, fldCust):
// a field without TabStop is left by Enter for the next and by Shift+Enter
// for the previous, wrapping; a TabStop field keeps the cursor on Enter and
// is left forward by Shift+Enter. Tab and Shift+Tab are an Enter of the
// sheet's own, after the Tab; the key up after a chart range change does
// nothing else.
TEST_F(RunSheetFixture, EnterAndTabWalkTheTabOrder)
{
    run().setEnterMovesDown(false);
    struct Case {
        const char *what;
        int row;
        int key, shift;
        std::pair<int, int> to;
    };
    const Case cases[] = {
        {"Enter, no TabStop", 2, 13, 0, {3, 2}},
        {"Enter on the last wraps", 5, 13, 0, {2, 2}},
        {"Shift+Enter on the first wraps", 2, 13, 1, {5, 2}},
        {"Shift+Enter, no TabStop", 4, 13, 1, {3, 2}},
        {"Enter, TabStop stays", 3, 13, 0, {3, 2}},
        {"Shift+Enter, TabStop goes on", 3, 13, 1, {4, 2}},
        {"Ctrl+Enter, no TabStop goes on", 4, 13, 2, {5, 2}},
        {"Tab", 2, 9, 0, {3, 2}},
        {"Shift+Tab as Tab", 2, 9, 1, {3, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        goTo(c.row, 2);
        clearLog();
        run().SendKey(c.key, c.shift);
        QCoreApplication::processEvents();
        EXPECT_EQ(at(), c.to);
    }
    // Tab itself fires nothing: the Enter it gives runs the relay.
    goTo(2, 2);
    clearLog();
    run().SendKey(9, 0);
    EXPECT_TRUE(logged().filter(QStringLiteral("KeyDown")).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(line(logged().filter(QStringLiteral("KeyDown"))),
        line((QStringList{"Customers.Form_FieldKeyDown(fldCompany,13,0)", "App_FieldKeyDown(fldCompany,13,0)",
            "Customers.Form_KeyDown(13,0)", "App_KeyDown(13,0)"})));

    goTo(2, 2);
    Globals::Chart().RangeChange = true;
    run().SendKey(13, 0);
    EXPECT_EQ(at(), std::pair(2, 2));
    EXPECT_FALSE(Globals::Chart().RangeChange);
}

// Key down: the controlling form first, a refusal swallows; a procedure's
// new KeyCode is what acts (0 nothing, 46 a Delete in edit mode).
TEST_F(RunSheetFixture, KeyDownRelaysAndReadsTheKeyCodeBack)
{
    goTo(5, 2);
    clearLog();
    run().SendKey(65, 1);
    EXPECT_EQ(line(logged().filter(QStringLiteral("KeyDown"))),
        line((QStringList{"Orders.Form_FieldKeyDown(Customer,65,1)", "Customers.Form_FieldKeyDown(fldCust,65,1)",
            "App_FieldKeyDown(fldCust,65,1)", "Customers.Form_KeyDown(65,1)", "App_KeyDown(65,1)"})));

    refuse(QStringLiteral("Orders.Form_FieldKeyDown"));
    clearLog();
    run().SendKey(65, 0);
    EXPECT_EQ(line(logged()), line(QStringList{QStringLiteral("Orders.Form_FieldKeyDown(Customer,65,0)")}));
    refuse(QString());

    setEditMode(true);
    goTo(2, 2);
    run().setText(QStringLiteral("Ann"));
    newKey(46);
    run().SendKey(65, 0);
    EXPECT_EQ(run().TextRC(2, 2), QString());
    EXPECT_FALSE(run().isEditing());

    run().setText(QStringLiteral("Ann"));
    newKey(0);
    clearLog();
    run().SendKey(46, 0);
    EXPECT_EQ(run().TextRC(2, 2), QStringLiteral("Ann"));
    EXPECT_TRUE(logged().filter(QStringLiteral("Change")).isEmpty());
}

// Delete in edit mode empties the cell before the change procedures run; a
// refusal writes the former content back (value or formula) and swallows the
// key; a locked cell is left to the sheet.
TEST_F(RunSheetFixture, DeleteClearsAndReportsItsChange)
{
    setEditMode(true);
    struct Case {
        const char *what;
        int row, col;
        const char *refuse;
        QStringList changes;
        bool cleared;
    };
    const Case cases[] = {
        {"in a field", 2, 2, "",
            {"Customers.Form_FieldChange(,fldCompany)", "App_FieldChange(,fldCompany)", "Customers.Form_CellChange()",
                "App_CellChange()"},
            true},
        {"outside", 8, 4, "", {"Customers.Form_CellChange()", "App_CellChange()"}, true},
        {"controlled", 5, 2, "", {"Orders.Form_FieldChange(,Customer)"}, true},
        {"refused", 2, 2, "Customers.Form_FieldChange", {"Customers.Form_FieldChange(,fldCompany)"}, false},
        {"refused formula", 8, 4, "App_CellChange", {"Customers.Form_CellChange()", "App_CellChange()"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        goTo(c.row, c.col);
        // Cells outside fields are locked unless the designer opened them.
        if (c.col == 4)
            run().SetProtection(false, false);
        if (c.col == 4 && !c.cleared)
            run().setFormulaRC(c.row, c.col, QStringLiteral("=1+2"));
        else
            run().setTextRC(c.row, c.col, QStringLiteral("Ann"));
        const QString before = run().FormulaRC(c.row, c.col);
        refuse(QString::fromLatin1(c.refuse));
        clearLog();
        run().SendKey(46, 0);
        EXPECT_EQ(line(logged().filter(QStringLiteral("Change"))), line(c.changes));
        if (c.cleared)
            EXPECT_EQ(run().TextRC(c.row, c.col), QString());
        else if (before.isEmpty())
            EXPECT_EQ(run().TextRC(c.row, c.col), QStringLiteral("Ann"));
        else
            EXPECT_EQ(run().FormulaRC(c.row, c.col), before);
    }
    refuse(QString());
    // A locked cell: the keyboard procedures run, no change does.
    goTo(4, 2);
    run().setText(QStringLiteral("Ann"));
    fields_()->Item(Variant(QStringLiteral("fldNote")))->setEnabled(false);
    Globals::SheetProtected = true;
    run().setEnableProtection(true);
    goTo(4, 2);
    clearLog();
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Locked cells cannot be changed."));
    run().SendKey(46, 0);
    EXPECT_TRUE(logged().filter(QStringLiteral("Change")).isEmpty());
    EXPECT_TRUE(logged().contains(QStringLiteral("Customers.Form_KeyDown(46,0)")));
    EXPECT_EQ(run().TextRC(4, 2), QStringLiteral("Ann"));
}

// F4 runs Popup Menu once after the keyboard procedures; Esc on the help
// page returns to the form; a pick list takes Enter and Ctrl+Enter.
TEST_F(RunSheetFixture, F4EscAndPickListKeys)
{
    setEditMode(true);
    window().menuItem(QStringLiteral("mndDocumentPopup"))->setVisible(true);
    window().menuItem(QStringLiteral("mndDocumentPopup"))->setEnabled(true);
    goTo(8, 4);
    clearLog();
    run().SendKey(115, 0);
    EXPECT_EQ(line(logged()),
        line((QStringList{"Customers.Form_KeyDown(115,0)", "App_KeyDown(115,0)", "Customers.Form_Popup()"})));

    Globals::ActiveForm().ShowHelp();
    ASSERT_EQ(run().Sheet(), 5);
    clearLog();
    run().SendKey(27, 0);
    EXPECT_EQ(run().Sheet(), 1);
    EXPECT_TRUE(logged().isEmpty());

    clsModalForm &modal = Globals::ModalForm();
    modal.setMode(clsModalForm::vmMenu);
    modal.ParamCount = 0;
    goTo(3, 1);
    run().SendKey(13, 2);
    EXPECT_EQ(modal.ParamCount, 1);
    run().SendKey(13, 2);
    EXPECT_EQ(modal.ParamCount, 0);
    run().SendKey(13, 0);
    EXPECT_EQ(modal.ParamCount, 1);
    modal.setMode(0);
}

// The user's road on the real window: typing refused until Modify (Ctrl+F2),
// then typed text and Enter, Tab, Delete; F4 gives the key-down relay and
// one "Form_Popup"; F7 swallowed by "Form_KeyDown" runs no "Form_Find"; a
// right click shows the Document menu.
TEST_F(RunSheetFixture, WidgetRoadOnTheRunSheet)
{
    frmMain &w = window();
    for (const char *name : {"mndDocumentModify", "mndDocumentFind", "mndDocumentPopup"})
        w.menuItem(QString::fromLatin1(name))->setVisible(true);
    sheet::SheetControl *control = showRunSheet();
    ASSERT_NE(control, nullptr);
    control->setFocus();
    const auto target = [&]() -> QWidget * {
        return control->cellEditor()->isVisible() ? static_cast<QWidget *>(control->cellEditor()) : control;
    };
    QMenu *menu = w.menuBar()->findChild<QMenu *>(QStringLiteral("mndDocument"));
    ASSERT_NE(menu, nullptr);
    goTo(4, 1);
    clearLog();
    QTest::mousePress(control->viewport(), Qt::RightButton, {}, control->cellRect(4, 1).center());
    EXPECT_EQ(line(logged()), "Customers.Form_RClick(4,1)");
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    goTo(2, 2);
    QTest::keyClick(target(), Qt::Key_Z);
    EXPECT_FALSE(run().isEditing());
    EXPECT_EQ(run().TextRC(2, 2), QString());

    QTest::keyClick(target(), Qt::Key_F2, Qt::ControlModifier);
    ASSERT_TRUE(form(1)->EditEnabled);
    goTo(2, 2);
    clearLog();
    for (const QChar c : QStringLiteral("Zed"))
        QTest::keyClick(target(), c.toLatin1());
    QTest::keyClick(target(), Qt::Key_Return);
    EXPECT_EQ(run().TextRC(2, 2), QStringLiteral("Zed"));
    EXPECT_TRUE(logged().contains(QStringLiteral("Customers.Form_FieldChange(Zed,fldCompany)")));
    EXPECT_EQ(at(), std::pair(3, 2));

    QTest::keyClick(target(), Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_EQ(at(), std::pair(3, 2)); // fldCity keeps the cursor on Enter
    goTo(2, 2);
    QTest::keyClick(target(), Qt::Key_Delete);
    EXPECT_EQ(run().TextRC(2, 2), QString());

    goTo(8, 4);
    clearLog();
    QTest::keyClick(target(), Qt::Key_F4);
    EXPECT_EQ(line(logged()),
        line((QStringList{"Customers.Form_KeyDown(115,0)", "App_KeyDown(115,0)", "Customers.Form_Popup()"})));

    refuse(QStringLiteral("Customers.Form_KeyDown"));
    clearLog();
    QTest::keyClick(target(), Qt::Key_F7);
    EXPECT_EQ(line(logged()), line(QStringList{QStringLiteral("Customers.Form_KeyDown(118,0)")}));
    refuse(QString());
    // Let pass, the key runs Find once.
    clearLog();
    QTest::keyClick(target(), Qt::Key_F7);
    EXPECT_EQ(line(logged()), line({"Customers.Form_KeyDown(118,0)", "App_KeyDown(118,0)", "Customers.Form_Find()"}));

    w.hide();
}

// An Enter whose key down switched the current form (here: renamed it) moves
// nothing in the form on its key up.
TEST_F(RunSheetFixture, EnterThatSwitchedFormsDoesNotWalk)
{
    run().setEnterMovesDown(false);
    goTo(2, 2);
    Globals::ScriptHost().engine().addCode(
        QStringLiteral("Function App_KeyDown(k, s)\r\n ActiveForm.Name = \"Elsewhere\"\r\nEnd Function\r\n"));
    run().SendKey(13, 0);
    EXPECT_EQ(at(), std::pair(2, 2));
}

// Text typed into a field and not ended with Enter, then a command that
// leaves the record: the text is ended as Enter would first, so the form
// hears of the change before its command runs; a change the form refuses
// stops the command and the cell keeps its content.
TEST_F(RunSheetFixture, ACommandThatLeavesTheRecordEndsTheTypingFirst)
{
    frmMain &w = window();
    QString commands;
    for (const char *name : {"GoTop", "GoPrevious", "GoNext", "GoBottom", "Refresh", "New", "Delete"})
        commands += QStringLiteral("Sub Form_%1()\r\n Rec \"%1\"\r\nEnd Sub\r\n").arg(QString::fromLatin1(name));
    giveScript(1, procedures(QStringLiteral("Customers")) + commands);
    for (const char *name : {"mndDocumentGoTop", "mndDocumentGoPrevious", "mndDocumentGoNext", "mndDocumentGoBottom",
                             "mndDocumentFind", "mndDocumentRefresh", "mndDocumentNew", "mndDocumentDelete",
                             "mndDocumentExportToExcel", "mndHome", "mndViewProject"}) {
        w.menuItem(QString::fromLatin1(name))->setVisible(true);
        w.menuItem(QString::fromLatin1(name))->setEnabled(true);
    }
    sheet::SheetControl *control = showRunSheet();
    ASSERT_NE(control, nullptr);
    setEditMode(true);
    struct Case {
        const char *entry, *typed, *refuse;
        QStringList log;
        const char *cell;
    };
    // The change procedures of a text typed into fldCompany, then what the command fired.
    const auto ended = [](const char *typed, const char *fired) {
        const QString t = QString::fromLatin1(typed);
        return QStringList{"Customers.Form_FieldChange(" + t + ",fldCompany)", "App_FieldChange(" + t + ",fldCompany)",
                           "Customers.Form_CellChange(" + t + ")", "App_CellChange(" + t + ")",
                           QString::fromLatin1(fired)};
    };
    const Case cases[] = {
        {"mndDocumentGoNext", "Zed", "", {"Customers.Form_FieldChange(Zed,fldCompany)", "App_FieldChange(Zed,fldCompany)",
                                          "Customers.Form_CellChange(Zed)", "App_CellChange(Zed)", "GoNext"}, "Zed"},
        {"mndDocumentRefresh", "Amy", "", {"Customers.Form_FieldChange(Amy,fldCompany)", "App_FieldChange(Amy,fldCompany)",
                                           "Customers.Form_CellChange(Amy)", "App_CellChange(Amy)", "Refresh"}, "Amy"},
        {"mndDocumentGoNext", "Bad", "Customers.Form_FieldChange", {"Customers.Form_FieldChange(Bad,fldCompany)"}, "Amy"},
        {"mndDocumentGoTop", "Top", "", ended("Top", "GoTop"), "Top"},
        {"mndDocumentGoPrevious", "Prev", "", ended("Prev", "GoPrevious"), "Prev"},
        {"mndDocumentGoBottom", "Bot", "", ended("Bot", "GoBottom"), "Bot"},
        {"mndDocumentFind", "Fin", "", ended("Fin", "Customers.Form_Find()"), "Fin"},
        {"mndDocumentNew", "Neu", "", ended("Neu", "New"), "Neu"},
        {"mndDocumentDelete", "Del", "", ended("Del", "Delete"), "Del"},
        // The card is written to a workbook: a refused text stops the export.
        {"mndDocumentExportToExcel", "Xls", "Customers.Form_FieldChange", {"Customers.Form_FieldChange(Xls,fldCompany)"},
         "Del"},
        // The ways out of the form and of run mode, each stopped by a refused text.
        {"mndHome", "Hom", "Customers.Form_FieldChange", {"Customers.Form_FieldChange(Hom,fldCompany)"}, "Del"},
        {"mndViewProject", "Prj", "Customers.Form_FieldChange", {"Customers.Form_FieldChange(Prj,fldCompany)"}, "Del"},
        {"Ctrl+F11", "Dsg", "Customers.Form_FieldChange", {"Customers.Form_FieldChange(Dsg,fldCompany)"}, "Del"},
        {"Shift+F11", "Cod", "Customers.Form_FieldChange", {"Customers.Form_FieldChange(Cod,fldCompany)"}, "Del"},
    };
    // A menu entry, or one of the keys back to the designer as the key preview takes it.
    const auto command = [&w](const QString &entry) {
        if (entry.endsWith(QLatin1String("+F11"))) {
            const int shift = entry.startsWith(QLatin1String("Ctrl")) ? 2 : 1;
            KeyPreview::perform(w, KeyPreview::decide(KeyPreview::currentState(w), Qt::Key_F11, shift));
            return;
        }
        w.menuItem(entry)->trigger();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.typed);
        refuse(QString::fromLatin1(c.refuse));
        goTo(2, 2);
        control->setFocus();
        for (const char *key = c.typed; *key; ++key)
            QTest::keyClick(control->cellEditor()->isVisible() ? static_cast<QWidget *>(control->cellEditor()) : control,
                            *key);
        ASSERT_TRUE(run().isEditing());
        clearLog();
        const bool designMode = modMain::DesignMode;
        command(QString::fromLatin1(c.entry));
        EXPECT_EQ(modMain::DesignMode, designMode) << "a refused text keeps run mode as it was";
        QStringList seen = logged(); // the recalculation Enter starts and a move's selection aside
        seen.removeIf([](const QString &entry) {
            return entry.contains(QLatin1String("Recalc")) || entry.contains(QLatin1String("FieldSelection"));
        });
        EXPECT_EQ(line(seen), line(c.log));
        EXPECT_FALSE(run().isEditing());
        EXPECT_EQ(run().TextRC(2, 2), QString::fromLatin1(c.cell));
    }
}
