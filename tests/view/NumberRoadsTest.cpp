// The roads a number takes through the program: script literals, the sheet,
// fields, the database and the files written. The suite runs these tests
// twice, under the C locale and under de_DE.UTF-8 (a decimal comma): what
// the user sees and types follows the desktop's locale (QLocale()), files,
// formulas and SQL stay locale-free.
#include "../project/RunTimeFixture.h"
#include "ViewTestAnswers.h"

#include "CNumericLocale.h"
#include "DefaultLocale.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "mainwindow/frmMain.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "sheet/F1Book.h"
#include "view/View.h"
#include "view/clsViewField.h"
#include "view/clsViewFields.h"

#include <QLabel>
#include <QLocale>
#include <QProcess>

using automation::Variant;

namespace {

// Form 1 on an SQLite file whose table Loans holds the fees 2.8, 0.35 and
// 123.456789012345 (more digits than a cell shows), shown in the field
// fldFee (A1:A3).
class NumberRoadsTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        file = path(QStringLiteral("loans.db"));
        auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE Loans (LoanID INTEGER PRIMARY KEY, Fee REAL)"));
        db->execute(QStringLiteral("INSERT INTO Loans VALUES (1, 2.8), (2, 0.35), (3, 123.456789012345)"));
        db->close();
        ASSERT_EQ(Globals::SQL().Connect(file, QStringLiteral(";")), 0);
    }

    static automation::Ref<View> view() { return form(1)->View(); }
    static sheet::F1Book &run() { return *Globals::frmMain().ctrDocument; }
    static sheet::F1Book &grid() { return *view()->Grid(); }
    static automation::Ref<clsViewField> fee() { return view()->Fields->Item(Variant(QStringLiteral("fldFee"))); }
    static QString eval(const QString &expression)
    {
        return Globals::ScriptHost().engine().eval(QStringLiteral("CStr(%1)").arg(expression)).toString();
    }
    // The fees shown in fldFee, read from the database.
    void showFees()
    {
        auto field = form(1)->Fields()->Add(QStringLiteral("fldFee"), QStringLiteral("$A$1:$A$3"));
        field->DataField = QStringLiteral("Fee");
        field->RowsCount = 3;
        ASSERT_TRUE(Globals::ScriptHost().LoadObj());
        ASSERT_TRUE(view()->Build());
        Variant sql(QStringLiteral("SELECT LoanID, Fee FROM Loans ORDER BY LoanID"));
        ASSERT_TRUE(view()->Query(sql, 0, 2));
        ASSERT_TRUE(fee()->Refresh());
    }
    QString fees() const { return viewtest::dbValues(file, QStringLiteral("SELECT Fee FROM Loans ORDER BY LoanID")); }

    QString file;
};

} // namespace

// A literal is written with "." whatever the locale, and Round rounds; the
// language's own conversions (CStr, CDbl) follow the user's locale, taken
// from Qt, even where the C library's conversions have a decimal comma.
TEST_F(NumberRoadsTest, ScriptLiteralsAndRoundReadAPointUnderEveryLocale)
{
    velmotest::CNumericLocale comma("de_DE.UTF-8");
    ASSERT_TRUE(comma.isSet()) << "the de_DE.UTF-8 locale is not generated (tools/install-deps.sh does it)";
    const velmotest::DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char *expression;
        const char *shown;
    } cases[] = {
        {"25.8", "25,8"},
        {"8 * 0.35", "2,8"},
        {"1.05", "1,05"},
        {"1.5E+3", "1500"},
        {".5", "0,5"},
        {"Round(1.2378, 2)", "1,24"},
        {"Round(0.285, 2)", "0,28"},
        {"CDbl(\"25,8\") * 2", "51,6"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(eval(QString::fromLatin1(c.expression)), QString::fromUtf8(c.shown)) << c.expression;
}

// Every .xlsx export is a workbook another reader opens with the numbers,
// row heights and column widths as they are, under every locale.
TEST_F(NumberRoadsTest, TheExcelExportHoldsItsNumbersUnderEveryLocale)
{
    ASSERT_TRUE(view()->Refresh(0));
    run().setEnableProtection(false);
    run().setNumberRC(1, 1, 2.8);
    run().setNumberRC(1, 2, 0.35);
    run().setRowHeight(1, 255);   // twips: 12.75 points
    run().setColWidth(1, 3000);
    const QString file = path(QStringLiteral("numbers.xlsx"));
    view()->ExportToExcel(file, false, false);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(repr(sheet.cell(1, 1).value), repr(sheet.cell(1, 2).value), sheet.row_dimensions[1].height)
)"), file});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("2.8 0.35 12.75"));
}

// A field shows its numbers the user's way and a script reads them back
// through CDbl and CCur as the numbers they are; one its cell cannot show
// whole (a text there, the user's way too) goes to the database as the same
// number.
TEST_F(NumberRoadsTest, AFieldsValueReadsBackThroughCDblAndCCur)
{
    showFees();
    const QLocale user;
    EXPECT_EQ(eval(QStringLiteral("ActiveForm.View.Fields(\"fldFee\").value(1)")), user.toString(2.8));
    EXPECT_EQ(eval(QStringLiteral("CCur(ActiveForm.View.Fields(\"fldFee\").value(2)) * 100")), QStringLiteral("35"));
    giveScript(1, QStringLiteral("Sub Twice()\r\n Set f = ActiveForm.View.Fields(\"fldFee\")\r\n"
                                 " For i = 1 To 3\r\n  f.value(i) = CDbl(f.value(i)) * 2\r\n Next\r\nEnd Sub\r\n"));
    ASSERT_TRUE(form(1)->Run(QStringLiteral("Twice")));
    EXPECT_EQ(grid().TextRC(1, 1) + QLatin1Char('|') + grid().TextRC(2, 1), QStringLiteral("5.6|0.7"));
    EXPECT_EQ(grid().ShownTextSRC(1, 1, 1), user.toString(5.6));
    EXPECT_EQ(grid().TextRC(3, 1), user.toString(246.91357802469, 'g', 15));
    EXPECT_TRUE(fee()->Update());
    EXPECT_EQ(fees(), QStringLiteral("5.6,0.7,246.91357802469"));
}

// A number typed the user's way ("1,10" under a decimal comma) is a number
// and is saved; a formula stays locale-free. A value the database refuses is
// never dropped without a word: with no Form_Error handler the user is told
// which field and why; a handler takes the report itself.
TEST_F(NumberRoadsTest, ATypedNumberIsSavedAndARefusedOneIsNamed)
{
    showFees();
    const QLocale user;
    grid().setEnableProtection(false);
    const auto type = [](int row, const QString &text) {
        grid().SetActiveCell(row, 1);
        ASSERT_TRUE(grid().StartEdit(text));
        grid().EndEdit();
    };
    type(1, QStringLiteral("1") + user.decimalPoint() + QStringLiteral("10"));
    type(2, QStringLiteral("=2*0.35"));
    EXPECT_EQ(grid().NumberRC(1, 1), 1.1);
    EXPECT_EQ(grid().NumberRC(2, 1), 0.7);
    EXPECT_EQ(grid().ShownTextSRC(1, 1, 1), user.toString(1.1));
    EXPECT_EQ(grid().TypedEntryRC(1, 1), user.toString(1.1));
    EXPECT_TRUE(view()->Fields->Update());
    EXPECT_EQ(fees(), QStringLiteral("1.1,0.7,123.456789012345"));

    type(1, QStringLiteral("1 Euro"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Error update field fldFee\r\nData type conversion error."));
    EXPECT_FALSE(view()->Fields->Update());
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    giveScript(1, QStringLiteral("Sub Form_Error(op, n, d, s, f, r, fr)\r\n Sys.Status op & \".\" & f\r\nEnd Sub\r\n"));
    EXPECT_FALSE(view()->Fields->Update());
    EXPECT_EQ(Globals::frmMain().sbStatusPanel1->text(), QStringLiteral("UpdateField.fldFee"));
    EXPECT_EQ(fees(), QStringLiteral("1.1,0.7,123.456789012345"));
}
