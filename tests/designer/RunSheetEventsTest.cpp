#include "RunSheetFixture.h"

#include "core/modErrorHandling.h"
#include "project/clsChart.h"
#include "script/clsPubFunc.h"
#include "ui/DesktopServices.h"
#include "view/RunState.h"
#include "view/clsModalForm.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using automation::Variant;

namespace {
QStringList only(const QStringList &entries, const QString &part)
{
    return entries.filter(part);
}
} // namespace

// A finished edit of the active cell: which change procedures run, in order,
// and whether the sheet keeps the text.
TEST_F(RunSheetFixture, EndOfEditRelaysChangesAndRefusalsKeepTheFormerText)
{
    struct Case {
        const char *what;
        int row, col;
        const char *before, *typed;
        const char *refuse;
        const char *control; // nullptr: as set up
        QStringList changes;
        bool accepted;
    };
    const Case cases[] = {
        {"unchanged", 2, 2, "Ann", "Ann", "", nullptr, {}, true},
        {"case only", 2, 2, "Ann", "ann", "", nullptr,
            {"Customers.Form_FieldChange(ann,fldCompany)", "App_FieldChange(ann,fldCompany)",
                "Customers.Form_CellChange(ann)", "App_CellChange(ann)"},
            true},
        {"outside fields", 8, 4, "x", "y", "", nullptr, {"Customers.Form_CellChange(y)", "App_CellChange(y)"}, true},
        {"controlled", 5, 2, "c1", "c2", "", nullptr, {"Orders.Form_FieldChange(c2,Customer)"}, true},
        {"controlled refusal", 5, 2, "c1", "c2", "Orders.Form_FieldChange", nullptr,
            {"Orders.Form_FieldChange(c2,Customer)"}, false},
        {"field refusal", 2, 2, "Ann", "Bo", "Customers.Form_FieldChange", nullptr,
            {"Customers.Form_FieldChange(Bo,fldCompany)"}, false},
        {"application refusal", 2, 2, "Ann", "Bo", "App_FieldChange", nullptr,
            {"Customers.Form_FieldChange(Bo,fldCompany)", "App_FieldChange(Bo,fldCompany)"}, false},
        {"cell refusal", 8, 4, "x", "y", "App_CellChange", nullptr,
            {"Customers.Form_CellChange(y)", "App_CellChange(y)"}, false},
        {"script error", 2, 2, "Ann", "Bo", "!Customers.Form_FieldChange", nullptr,
            {"Customers.Form_FieldChange(Bo,fldCompany)"}, false},
        {"missing controlling form", 5, 2, "c1", "c2", "", "Nowhere\\Customer", {}, false},
        {"Control without a backslash", 5, 2, "c1", "c2", "", "Orders", {}, false},
    };
    setEditMode(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.control)
            form(1)->Fields()->Item(Variant(QStringLiteral("fldCust")))->Control = QString::fromLatin1(c.control);
        goTo(c.row, c.col);
        run().setText(QString::fromLatin1(c.before));
        refuse(QString::fromLatin1(c.refuse));
        clearLog();
        velmotest::responder().expectMsgBox(ui::vbOK); // a script error or a missing form reports itself
        ASSERT_TRUE(run().StartEdit());
        run().setEditText(QString::fromLatin1(c.typed));
        run().EndEdit();
        velmotest::responder().clear();
        EXPECT_EQ(line(only(logged(), QStringLiteral("Change"))), line(c.changes));
        EXPECT_EQ(run().TextRC(c.row, c.col), QString::fromLatin1(c.accepted ? c.typed : c.before));
        form(1)->Fields()->Item(Variant(QStringLiteral("fldCust")))->Control = QStringLiteral("Orders\\Customer");
    }
    EXPECT_TRUE(window().sbStatusPanel1->text().contains(QStringLiteral("fldCust")));
    QFile log(modErrorHandling::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Field fldCust: Control \"Orders\"")));
}

// Outside edit mode typing is refused; an abandoned edit reports nothing;
// a recalculation runs the form's recalc procedures.
TEST_F(RunSheetFixture, EditStartsOnlyInEditModeAndRecalcIsRelayed)
{
    goTo(2, 2);
    clearLog();
    EXPECT_FALSE(run().StartEdit());
    EXPECT_TRUE(logged().isEmpty());
    setEditMode(true);
    ASSERT_TRUE(run().StartEdit());
    run().setEditText(QStringLiteral("Zed"));
    run().CancelEdit();
    EXPECT_TRUE(logged().isEmpty());
    ASSERT_TRUE(run().StartEdit());
    run().setEditText(QStringLiteral("Zed"));
    run().EndEdit();
    clearLog();
    run().Recalc();
    EXPECT_TRUE(logged().contains(QStringLiteral("Customers.Form_StartRecalc()")));
    EXPECT_TRUE(logged().contains(QStringLiteral("Customers.Form_EndRecalc()")));
}

// VMApplication.EndEdit (window and script): no edit → False; an edit is
// committed without change procedures; a validation refusal → True.
TEST_F(RunSheetFixture, EndEditCommitsWithoutChangeProceduresAndReportsValidation)
{
    EXPECT_FALSE(window().EndEdit());
    setEditMode(true);
    goTo(2, 2);
    ASSERT_TRUE(run().StartEdit());
    run().setEditText(QStringLiteral("Zed"));
    clearLog();
    EXPECT_FALSE(Globals::ScriptHost().engine().eval(QStringLiteral("VMApplication.EndEdit")).toBool());
    EXPECT_EQ(run().TextRC(2, 2), QStringLiteral("Zed"));
    EXPECT_TRUE(only(logged(), QStringLiteral("Change")).isEmpty());

    run().SetValidationRule(QStringLiteral("LEN(B2)<3"), QStringLiteral("Too long"));
    ASSERT_TRUE(run().StartEdit());
    run().setEditText(QStringLiteral("Zedekiah"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Too long"));
    EXPECT_TRUE(window().EndEdit());
    EXPECT_EQ(run().TextRC(2, 2), QStringLiteral("Zed"));
}

// Selection changes: a controlled field asks both forms and the application;
// outside fields and in locked ones the cursor goes back to the last enabled
// field entered, and stays where it is before any was entered.
TEST_F(RunSheetFixture, SelectionRelaysAndKeepsTheCursorInEnabledFields) {
    run().SetActiveCell(8, 8);
    EXPECT_EQ(run().Row(), 8);
    clearLog();
    run().SetActiveCell(5, 2);
    EXPECT_EQ(line(logged()),
        line((QStringList{"Orders.Form_FieldSelection(Customer)", "Customers.Form_FieldSelection(fldCust)",
            "App_FieldSelection(fldCust)"})));
    EXPECT_EQ(fields_()->LastField, QStringLiteral("fldCust"));

    run().SetActiveCell(2, 2);
    run().SetActiveCell(8, 8);
    EXPECT_EQ(std::pair(run().Row(), run().Col()), std::pair(2, 2));

    // setEnabled selects the field's cells itself: the cursor leaves first.
    fields_()->Item(Variant(QStringLiteral("fldNote")))->setEnabled(false);
    run().SetActiveCell(2, 2);
    clearLog();
    run().SetActiveCell(4, 2);
    EXPECT_TRUE(logged().contains(QStringLiteral("Customers.Form_FieldSelection(fldNote)")));
    EXPECT_EQ(std::pair(run().Row(), run().Col()), std::pair(2, 2));

    // A refusal ends the handler: the cursor stays, the last field too.
    refuse(QStringLiteral("App_FieldSelection"));
    run().SetActiveCell(3, 2);
    EXPECT_EQ(run().Row(), 3);
    EXPECT_EQ(fields_()->LastField, QStringLiteral("fldCompany"));
    // A last field locked meanwhile does not send the cursor round for ever.
    refuse(QString());
    run().SetActiveCell(2, 2);
    fields_()->Item(Variant(QStringLiteral("fldCompany")))->setEnabled(false);
    run().SetActiveCell(8, 8);
    EXPECT_EQ(run().Row(), 2);
}

// In a list, a locked cell or one outside every field sends the cursor to the
// list's cell in the row clicked (or keeps it where it was), never to the
// list's first row, whose record the user did not choose.
TEST_F(RunSheetFixture, ALockedCellBesideAListKeepsTheCursorInTheRowClicked) {
    auto fields = form(1)->Fields();
    for (const char *name : {"fldOrderNo", "fldQuantity"})
        fields->Add(QString::fromLatin1(name), name[3] == 'O' ? QStringLiteral("$D$2:$D$6") : QStringLiteral("$E$2:$E$6"), 0, true)
            ->RowsCount = 5;
    // The view's fields are taken when it is made: it takes the new ones afresh.
    form(1)->View()->Fields = automation::makeRef<clsViewFields>(form(1)->View()->ID);
    ASSERT_TRUE(form(1)->View()->Build());
    run().setEnableProtection(false);
    for (const char *name : {"fldCompany", "fldQuantity"})
        fields_()->Item(Variant(QString::fromLatin1(name)))->setEnabled(true);
    fields_()->Item(Variant(QStringLiteral("fldOrderNo")))->setEnabled(false);
    run().SetActiveCell(3, 5);
    ASSERT_EQ(fields_()->LastField, QStringLiteral("fldQuantity"));

    struct Case {
        int row, col;     // the cell clicked
        int toRow, toCol; // where the cursor lands
    } const cases[] = {
        {5, 4, 5, 5}, // the locked order number of the fourth row: its quantity
        {2, 4, 2, 5}, // of the first row
        {8, 8, 2, 5}, // outside every field, below the list: the cursor stays
        {4, 1, 4, 5}, // outside every field, in a row of the list
    };
    for (const Case &c : cases) {
        run().SetActiveCell(c.row, c.col);
        EXPECT_EQ(std::pair(run().Row(), run().Col()), std::pair(c.toRow, c.toCol)) << c.row << "," << c.col;
    }
    // A field of one cell keeps the cursor on that cell.
    run().SetActiveCell(2, 2);
    run().SetActiveCell(5, 4);
    EXPECT_EQ(std::pair(run().Row(), run().Col()), std::pair(2, 2));
}

// Clicks: "URL:" cells open through Sys.URL (web and mail links; the bare
// prefix and a program open nothing); "Form_Click" may refuse the opening.
TEST_F(RunSheetFixture, ClicksOpenUrlCellsSafely) {
    run().setEnableProtection(false);
    QList<QUrl> opened;
    ui::DesktopServices::setLauncher([&](const ui::DesktopServices::Launch &l) {
        opened << l.url;
        return true;
    });
    struct Case {
        const char *text;
        const char *refuse;
        const char *opens; // "" nothing
    };
    const Case cases[] = {
        {"URL:https://example.org/a", "", "https://example.org/a"},
        {"url:mailto:ann@example.org", "", "mailto:ann@example.org"},
        {"URL:", "", ""},
        {"URL:/bin/sh", "", ""},
        {"URL:https://example.org/b", "Customers.Form_Click", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        opened.clear();
        run().setTextRC(7, 3, QString::fromLatin1(c.text));
        refuse(QString::fromLatin1(c.refuse));
        clearLog();
        run().raise([](sheet::F1BookListener &l) { l.click(run(), 7, 3); });
        EXPECT_EQ(line(logged()), line(QStringList{QStringLiteral("Customers.Form_Click(7,3)")}));
        if (*c.opens)
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromLatin1(c.opens))});
        else
            EXPECT_TRUE(opened.isEmpty());
    }
    ui::DesktopServices::setLauncher({});
}

// Right clicks: the Document menu at the pointer on the form sheet; the help
// page is left for the form sheet; a refusal does neither.
TEST_F(RunSheetFixture, RightClickShowsTheDocumentMenuOrLeavesTheHelpPage) {
    QMenu *menu = window().menuBar()->findChild<QMenu *>(QStringLiteral("mndDocument"));
    ASSERT_NE(menu, nullptr);
    refuse(QStringLiteral("Customers.Form_RClick"));
    run().raise([](sheet::F1BookListener &l) { l.rClick(run(), 2, 2); });
    EXPECT_FALSE(menu->isVisible());
    refuse(QString());
    run().raise([](sheet::F1BookListener &l) { l.rClick(run(), 2, 2); });
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_EQ(line(logged()), line((QStringList{"Customers.Form_RClick(2,2)", "Customers.Form_RClick(2,2)"})));

    Globals::ActiveForm().ShowHelp();
    ASSERT_EQ(run().Sheet(), 5);
    run().raise([](sheet::F1BookListener &l) { l.rClick(run(), 2, 2); });
    EXPECT_EQ(run().Sheet(), 1);
    EXPECT_FALSE(menu->isVisible());
}

// A search hit asks "Continue search?"; Cancel stops it and sets SearchStopped.
TEST_F(RunSheetFixture, CancelAtASearchHitStopsTheSearch) {
    Globals::SearchStopped = false;
    int cancel = 0;
    velmotest::responder().expectMsgBox(ui::vbCancel, QStringLiteral("Continue search?"));
    run().raise([&](sheet::F1BookListener &l) { l.findHit(run(), 0, 4, 2, cancel); });
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(Globals::SearchStopped);
    EXPECT_EQ(std::pair(run().Row(), run().Col()), std::pair(4, 2));
    Globals::SearchStopped = false;
}

// Object clicks keep the object's rectangle and report its name, ID, copy
// number and field.
TEST_F(RunSheetFixture, ObjectClickKeepsItsPlaceAndRelays) {
    // An object of the run sheet alone: the design lookup of its field fails
    // (reported by the design objects) and the events go on without a field.
    const int32_t id = run().ObjCreate(7, 1.25, 1.5, 2.75, 3.5);
    run().setObjName(id, QStringLiteral("Btn"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Object Btn not found"));
    run().raise([&](sheet::F1BookListener &l) { l.objClick(run(), QStringLiteral("Btn"), id); });
    EXPECT_FLOAT_EQ(window().LastObjX1, 1.25f);
    EXPECT_FLOAT_EQ(window().LastObjY1, 1.5f);
    EXPECT_FLOAT_EQ(window().LastObjX2, 2.75f);
    EXPECT_FLOAT_EQ(window().LastObjY2, 3.5f);
    const QStringList entries = logged();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Customers.Form_ObjClick(Btn,%1,").arg(id)));
    EXPECT_TRUE(entries[1].startsWith(QStringLiteral("App_ObjClick(Btn,%1,").arg(id)));
    refuse(QStringLiteral("Customers.Form_ObjChange"));
    clearLog();
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Object Btn not found"));
    run().raise([&](sheet::F1BookListener &l) { l.objValueChanged(run(), QStringLiteral("Btn"), id); });
    EXPECT_EQ(logged().size(), 1);
}

// A check box and a list box set by a script: their linked cells hold the
// values (a number, or the item's text), as after a click, but no change
// procedure runs, for no user changed them.
TEST_F(RunSheetFixture, ObjectValuesSetByAScriptReachTheirLinkedCellsWithoutChangeEvents)
{
    sheet::F1Book &view = *form(1)->View()->Grid();
    const int32_t box = view.ObjCreate(sheet::ObjCheckBox, 4, 1, 6, 2);
    view.setObjName(box, QStringLiteral("chkActive"));
    view.ObjSetCell(box, sheet::LinkValue, 7, 3);
    const int32_t list = view.ObjCreate(sheet::ObjListBox, 4, 3, 6, 6);
    view.setObjName(list, QStringLiteral("lstCity"));
    view.setObjItems(list, QStringLiteral("Oslo\r\nRome\r\nLima"));
    view.ObjSetCell(list, sheet::LinkText, 8, 3);
    // The cells as the record shown before left them.
    view.setNumberRC(7, 3, 0);
    view.setTextRC(8, 3, QStringLiteral("Oslo"));
    clearLog();
    Globals::ScriptHost().engine().executeStatement(
        QStringLiteral("ActiveForm.View.Objs.Item(\"chkActive\").value = 1"));
    Globals::ScriptHost().engine().executeStatement(QStringLiteral("ActiveForm.View.Objs.Item(\"lstCity\").value = 3"));
    EXPECT_EQ(view.ObjValue(box), 1);
    EXPECT_EQ(view.NumberRC(7, 3), 1);
    EXPECT_EQ(view.TextRC(8, 3), QStringLiteral("Lima"));
    view.setObjCellType(list, sheet::LinkValue);
    Globals::ScriptHost().engine().executeStatement(QStringLiteral("ActiveForm.View.Objs.Item(\"lstCity\").value = 2"));
    EXPECT_EQ(view.NumberRC(8, 3), 2);
    EXPECT_EQ(line(logged()), "");
}

// A pick list by mouse: a double click with no row picked picks the active
// row and closes with 1; after two right clicks it closes with 2 without
// adding its own row; a second right click on a row unpicks it.
TEST_F(RunSheetFixture, PickListTakesPicksByMouse)
{
    clsModalForm &modal = Globals::ModalForm();
    const auto rightClick = [](int row) { run().raise([&](sheet::F1BookListener &l) { l.rClick(run(), row, 1); }); };
    const auto doubleClick = [](int row) { run().raise([&](sheet::F1BookListener &l) { l.dblClick(run(), row, 1); }); };

    modal.setMode(clsModalForm::vmMenu);
    modal.ParamCount = 0;
    doubleClick(3);
    EXPECT_EQ(modal.RetCode, 1);
    EXPECT_EQ(modal.Mode(), 0);

    modal.setMode(clsModalForm::vmMenu);
    modal.ParamCount = 0;
    rightClick(2);
    rightClick(4);
    rightClick(3);
    rightClick(3);
    EXPECT_EQ(modal.ParamCount, 2);
    doubleClick(3);
    EXPECT_EQ(modal.RetCode, 2);
    EXPECT_EQ(modal.ParamCount, 2);
    // The Document menu stays shut while picking.
    EXPECT_FALSE(window().menuBar()->findChild<QMenu *>(QStringLiteral("mndDocument"))->isVisible());
}
