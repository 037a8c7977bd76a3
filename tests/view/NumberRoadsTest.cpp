// The roads a number takes through the program: script literals, the sheet,
// fields, the database and the files written. The suite runs these tests
// twice, under the C locale and under de_DE.UTF-8 (a decimal comma).
#include "../project/RunTimeFixture.h"

#include "CNumericLocale.h"
#include "DefaultLocale.h"
#include "mainwindow/frmMain.h"
#include "sheet/F1Book.h"
#include "view/View.h"

#include <QLocale>
#include <QProcess>

using automation::Variant;

namespace {

class NumberRoadsTest : public RunTimeFixture {
protected:
    static automation::Ref<View> view() { return form(1)->View(); }
    static sheet::F1Book &run() { return *Globals::frmMain().ctrDocument; }
    static QString eval(const QString &expression)
    {
        return Globals::ScriptHost().engine().eval(QStringLiteral("CStr(%1)").arg(expression)).toString();
    }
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
