#include "../project/RunTimeFixture.h"

#include "core/clsINI.h"
#include "mainwindow/frmMain.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "sheet/F1Book.h"
#include "sheet/SheetObject.h"
#include "view/AppIniFile.h"
#include "view/SheetProtection.h"
#include "view/View.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"
#include "script/clsScript.h"
#include "vbscript/ScriptControl.h"

#include <cmath>

using automation::Variant;

namespace {
// Form 1 with the field fldW over $B$3:$D$7 stepping 2 rows and 2 columns:
// value cells B3 (1), B5, B7, D3 (4), D5, D7 (6).
class ViewFieldsTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        auto field = form(1)->Fields()->Add(QStringLiteral("fldW"), QStringLiteral("$B$3:$D$7"));
        field->RowStep = 2;
        field->ColStep = 2;
        form(1)->Fields()->Add(QStringLiteral("fldNum"), QStringLiteral("$F$1:$F$4"));
        ASSERT_TRUE(form(1)->View()->Build());
        w = form(1)->View()->Fields->Item(Variant(QStringLiteral("fldW")));
        num = form(1)->View()->Fields->Item(Variant(QStringLiteral("fldNum")));
        for (int r = 3; r <= 7; ++r)
            for (int c = 2; c <= 4; ++c)
                grid().setTextRC(r, c, QStringLiteral("%1%2").arg(QChar('A' + c - 1)).arg(r));
    }
    static sheet::F1Book &grid() { return *form(1)->View()->Grid(); }
    static sheet::F1Book &run() { return *Globals::frmMain().ctrDocument; }

    automation::Ref<clsViewField> w, num;
};
} // namespace

TEST_F(ViewFieldsTest, ValueCellsWalkColumnByColumn)
{
    EXPECT_EQ(w->RowsCount(), 3);
    EXPECT_EQ(w->ColsCount(), 2);
    EXPECT_EQ(w->ValuesCount().toLong(), 6);
    EXPECT_FALSE(w->HOrientation());
    EXPECT_EQ(w->value(Variant(4)).toString(), QStringLiteral("D3"));
    EXPECT_TRUE(w->value(Variant(7)).isEmpty());
    int32_t r = 5, c = 4;
    EXPECT_EQ(w->GetIndex(r, c), 5);
    r = 4, c = 2;
    EXPECT_EQ(w->GetIndex(r, c), 0);
    run().SetActiveCell(5, 3);
    EXPECT_TRUE(w->value(Variant(0)).isEmpty());
    run().SetActiveCell(5, 4);
    EXPECT_EQ(w->value(Variant(0)).toString(), QStringLiteral("D5"));

    // A write keeps the protection it found; Clear leaves the form's own.
    grid().setEnableProtection(true);
    w->setValue(Variant(2), Variant(int32_t(5)));
    EXPECT_EQ(grid().TextRC(5, 2), QStringLiteral("5"));
    EXPECT_TRUE(grid().EnableProtection());
    Globals::SheetProtected = false;
    w->Clear();
    EXPECT_FALSE(grid().EnableProtection());
    EXPECT_EQ(grid().TextRC(3, 2), QString());
    EXPECT_EQ(grid().TextRC(7, 4), QString());
    EXPECT_EQ(grid().TextRC(4, 2), QStringLiteral("B4"));   // between value cells
    EXPECT_EQ(grid().TextRC(3, 3), QStringLiteral("C3"));
}

// An object names the field whose value cell it stands on: the cells of the
// last row and the last column count as the first ones do; a cell between
// the value cells or past the range names none.
TEST_F(ViewFieldsTest, LinkFieldNamesTheFieldUnderAnObject)
{
    const struct {
        double x, y;
        int32_t row, col;
        const char *field;
    } cases[] = {
        {1.2, 2.2, 3, 2, "fldW"}, // B3, the first value cell
        {3.2, 2.2, 3, 4, "fldW"}, // D3, the last column
        {1.2, 6.2, 7, 2, "fldW"}, // B7, the last row
        {3.2, 6.2, 7, 4, "fldW"}, // D7, the last of all
        {2.2, 4.2, 5, 3, ""},     // C5, between value cells
        {1.2, 7.2, 8, 2, ""},     // B8, below the range
        {4.2, 6.2, 7, 5, ""},     // E7, beside it
    };
    auto view = form(1)->View();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row * 100 + c.col);
        const int32_t id = grid().ObjCreate(sheet::ObjButton, c.x, c.y, c.x + 0.5, c.y + 0.5);
        Variant row, col;
        EXPECT_EQ(view->LinkField(Variant(id), row, col), QString::fromLatin1(c.field));
        EXPECT_EQ(row.toLong(), c.row);
        EXPECT_EQ(col.toLong(), c.col);
    }
}

// The record keys walk the run sheet's used rows and stop at the first and
// at the last.
TEST_F(ViewFieldsTest, GoNextAndGoPreviousStopAtTheFirstAndTheLastRow)
{
    sheet::F1Book &sheet = run();
    sheet.setTextRC(9, 1, QStringLiteral("last"));
    const int last = sheet.LastRow();
    ASSERT_GE(last, 9);
    auto view = form(1)->View();
    sheet.SetActiveCell(last - 1, 2);
    view->GoNext();
    EXPECT_EQ(sheet.Row(), last);
    view->GoNext();
    EXPECT_EQ(sheet.Row(), last);
    sheet.SetActiveCell(2, 2);
    view->GoPrevious();
    EXPECT_EQ(sheet.Row(), 1);
    view->GoPrevious();
    EXPECT_EQ(sheet.Row(), 1);
    view->GoBottom();
    EXPECT_EQ(sheet.Row(), last);
    view->GoTop();
    EXPECT_EQ(sheet.Row(), 1);
    EXPECT_EQ(sheet.Col(), 2);
}

TEST_F(ViewFieldsTest, CalcSkipsHiddenCellsAndSumsInDouble)
{
    const double values[] = {1234567.89, 0.01, 5, 1};
    for (int i = 0; i < 4; ++i)
        grid().setNumberSRC(1, i + 1, 6, values[i]);
    Variant sum = num->Calc(0);
    EXPECT_EQ(sum.type(), automation::VarType::Double);
    EXPECT_NEAR(sum.toDouble(), 1234573.90, 1e-7);
    grid().setRowHidden(3, true);
    EXPECT_NEAR(num->Calc(0).toDouble(), 1234568.90, 1e-7);
    EXPECT_EQ(num->Calc(4).toLong(), 3);
    EXPECT_FLOAT_EQ(num->Calc(2).toDouble(), 0.01f);
    grid().setColHidden(6, true);
    EXPECT_TRUE(num->Calc(1).isEmpty());   // no cell: no average
    EXPECT_EQ(num->Calc(4).toLong(), 0);
    EXPECT_FLOAT_EQ(num->Calc(2).toDouble(), 1E10f);
    EXPECT_FLOAT_EQ(num->Calc(3).toDouble(), -1E10f);
}

TEST_F(ViewFieldsTest, SavedValuesSurviveTheFileWhole)
{
    num->setValue(Variant(1), Variant(QStringLiteral("a;b")));
    num->setValue(Variant(2), Variant(QString()));
    num->setValue(Variant(3), Variant(QStringLiteral("\"q\"")));
    num->setValue(Variant(4), Variant(QStringLiteral("d")));
    const QString file = path(QStringLiteral("app.ini"));
    Globals::AppINIFile().setFileName(file);
    QString name, section;
    ASSERT_TRUE(num->SaveValues(name, section));
    EXPECT_EQ(name, QStringLiteral("fldNum"));
    EXPECT_EQ(section, QStringLiteral("FIELDS.VALUES"));
    ASSERT_TRUE(Globals::AppINIFile().UpdateFile());

    clsINI reread;
    reread.setFileName(file);
    Globals::AppINIFile() = reread;
    for (int i = 1; i <= 4; ++i)
        num->setValue(Variant(i), Variant(QStringLiteral("keep")));
    name.clear();
    section.clear();
    ASSERT_TRUE(num->LoadValues(name, section));
    EXPECT_EQ(num->value(Variant(1)).toString(), QStringLiteral("a;b"));
    EXPECT_EQ(num->value(Variant(2)).toString(), QStringLiteral("keep"));   // an empty token leaves its cell
    EXPECT_EQ(num->value(Variant(3)).toString(), QStringLiteral("\"q\""));
    EXPECT_EQ(num->value(Variant(4)).toString(), QStringLiteral("d"));
}

TEST_F(ViewFieldsTest, ScriptsWriteTheActiveCellOrAnIndexedOne)
{
    automation::Object &field = *num;
    std::vector<Variant> active{Variant(QStringLiteral("z"))};
    run().SetActiveCell(2, 6);
    field.invoke(field.memberId(u"value"), automation::PropertyLet, active);
    EXPECT_EQ(grid().TextRC(2, 6), QStringLiteral("z"));
    std::vector<Variant> third{Variant(int32_t(3)), Variant(QStringLiteral("y"))};
    field.invoke(field.memberId(u"value"), automation::PropertyLet, third);
    EXPECT_EQ(grid().TextRC(3, 6), QStringLiteral("y"));
}

TEST_F(ViewFieldsTest, TabOrderAndLookups)
{
    auto fields = form(1)->View()->Fields;
    EXPECT_EQ(fields->GetFieldByTab(2), QStringLiteral("fldNum"));
    EXPECT_EQ(fields->GetFieldByTab(3), QString());
    int16_t index = 0;
    fields->SelectTab(index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(run().Row(), 3);
    EXPECT_EQ(run().Col(), 2);
    EXPECT_EQ(fields->Selected(), QStringLiteral("fldW"));
    EXPECT_EQ(fields->Item(Variant(int32_t(2)))->Name, QStringLiteral("fldNum"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Field 'nope' not found"));
    EXPECT_FALSE(fields->Item(Variant(QStringLiteral("nope"))));
}

// The design field behind a run-time field went away: the design fields say
// so, and the error 91 the script gets for it adds no second message, whether
// the script traps it or the script host reports it.
TEST_F(ViewFieldsTest, AMissingDesignFieldIsOneMessageAndError91)
{
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    Globals::ScriptHost().engine().addCode(QStringLiteral("Dim Log\r\nSub Rec(s)\r\n Log = Log & s & \";\"\r\nEnd Sub\r\n"));
    giveScript(1, QStringLiteral("Sub Form_Trap()\r\n On Error Resume Next\r\n"
                                 " Rec ActiveForm.View.Fields(\"fldNum\").TabIndex\r\n Rec Err.Number\r\nEnd Sub\r\n"
                                 "Sub Form_Probe()\r\n Rec ActiveForm.View.Fields(\"fldNum\").TabIndex\r\nEnd Sub\r\n"));
    form(1)->Fields()->Delete(Variant(QStringLiteral("fldNum")));

    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Field 'fldNum' not found"));
    Globals::ScriptHost().Run(form(1)->ID, QStringLiteral("Form_Trap"));
    EXPECT_EQ(log(), QStringLiteral("91;"));

    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Field 'fldNum' not found"));
    Globals::ScriptHost().Run(form(1)->ID, QStringLiteral("Form_Probe"));
    EXPECT_TRUE(Globals::ScriptHost().ErrFound);
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}
