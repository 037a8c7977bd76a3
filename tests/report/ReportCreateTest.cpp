/*
 * Runs report creation against a small SQLite database and checks the rows it writes into the
 * view's sheet. A test gives the design rows their band headings, places fields in cells, copies
 * the design to the view and then passes a query to create(). Results are compared as cell texts
 * joined by bars, and the row heading EndPrintReport marks the last output row. The cases cover
 * grouping, failures, aggregates, page breaks, script access and value types.
 */
#include "ReportFixture.h"

#include "sheet/CellText.h"

#include "script/clsScript.h"
#include "ui/VbConstants.h"
#include "vbscript/ScriptControl.h"

using automation::Variant;

namespace {
class ReportCreateTest : public ReportFixture {
protected:
    // A report by country: header, group header, detail, group footer with
    // the closing group's country and sum, summary with count and total, and
    // a note two rows below the bands.
    void countryReport()
    {
        // A heading names the band of its row. The first Group1, with a field after the equals
        // sign, is the group header in row 2; the second, without one, is the footer in row 4. The
        // field addresses below must match these rows.
        headings({"Header", "Group1=fldCountry", "Detail", "Group1", "Summary"});
        design().setTextRC(1, 1, QStringLiteral("Customers"));
        field("fldCountry", "$A$2", "Country");
        field("fldName", "$B$3", "CompanyName");
        field("fldAmount", "$C$3", "Amount");
        field("fldLast", "$A$4", "Country");
        field("fldSum?SUM", "$C$4", "Amount");
        field("fldCount?CNT", "$B$5", "CompanyName");
        field("fldTotal?SUM", "$C$5", "Amount");
        design().setTextRC(7, 1, QStringLiteral("Note below"));
        copyDesignToView();
    }

    // Reads rows first to last, both included. An empty cell still gives its bar, so Argentina's
    // footer reads Argentina||10.
    QStringList rows(int first, int last, int cols = 3)
    {
        QStringList texts;
        for (int r = first; r <= last; ++r) {
            QStringList cells;
            for (int c = 1; c <= cols; ++c)
                cells << out(r, c);
            texts << cells.join(QLatin1Char('|'));
        }
        return texts;
    }

    const QString byCountry = QStringLiteral("SELECT Country, CompanyName, Amount FROM Customers ORDER BY Country, CompanyName");
};
} // namespace

TEST_F(ReportCreateTest, GroupsByCountryWithTotalsAndKeepsWhatStandsBelow)
{
    countryReport();
    // One header, five countries with a header and a footer each, six customers and the summary
    // make 1 + 10 + 6 + 1 = 18 rows. Germany's footer adds 30 and 40 to 70.
    const QStringList expected = {
        "Customers||",   "Argentina||", "|Rancho|10",   "Argentina||10", "France||",       "|Bon app|20",
        "France||20",    "Germany||",   "|Alfreds|30",  "|Blauer See|40", "Germany||70",   "Mexico||",
        "|Ana Trujillo|50", "Mexico||50", "UK||",        "|Around the Horn|60", "UK||60",   "|6|210",
    };
    // The second run meets a sheet that already holds output. It must replace those rows, not add
    // to them.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(create(byCountry));
        EXPECT_EQ(rows(1, 18), expected);
        EXPECT_EQ(heading(18), QStringLiteral("EndPrintReport"));
        EXPECT_EQ(output().RowTexts(1).keys(QStringLiteral("EndPrintReport")), QList<int>{18});
        // The note keeps its place below the output, once.
        EXPECT_EQ(rows(19, 21, 1), QStringList({"", "Note below", ""}));
    }
}

TEST_F(ReportCreateTest, FailuresLeaveTheSheetAsItWas)
{
    countryReport();
    ASSERT_TRUE(create(byCountry));
    const QStringList before = rows(1, 21);

    EXPECT_FALSE(create(QStringLiteral("SELECT Country, CompanyName, Amount FROM Customers WHERE 1 = 0")));

    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Field GroupNo:1 (fldCountry) not found"));
    EXPECT_FALSE(create(QStringLiteral("SELECT CompanyName, Amount FROM Customers")));

    // A value filled into the query stays data: it cannot widen the selection.
    output().setDefinedName(QStringLiteral("fldWanted"), QStringLiteral("$H$1"));
    output().setTextRC(1, 8, QStringLiteral("x' OR '1'='1"));
    // Create writes the filled-in query back into its argument, so the test keeps a Variant of its
    // own instead of calling create(). The quotes from H1 are doubled and the text becomes one SQL
    // literal, which no country equals.
    Variant sql(QStringLiteral("SELECT Country, CompanyName, Amount FROM Customers WHERE Country = {fldWanted}"));
    EXPECT_FALSE(report().Create(sql));
    EXPECT_EQ(sql.toString(),
              QStringLiteral("SELECT Country, CompanyName, Amount FROM Customers WHERE Country = 'x'' OR ''1''=''1'"));
    output().setTextRC(1, 8, QString());
    EXPECT_EQ(rows(1, 21), before);
}

TEST_F(ReportCreateTest, GroupValuesCompareCaseAndTreatNullAsEmpty)
{
    // K gives the reading order. The rows a and A form two groups of one, while NULL, empty text
    // and NULL again form one group of three: 3 + 3 + 5 = 11 output rows.
    execute(QStringLiteral("INSERT INTO Nums VALUES (1, 'a', 1), (2, 'A', 1), (3, NULL, 1), (4, '', 1), (5, NULL, 1)"));
    headings({"Group1=fldG", "Detail", "Group1"});
    field("fldG", "$A$1", "G");
    field("fldV", "$B$2", "V");
    field("fldN?CNT", "$B$3", "V");
    copyDesignToView();
    ASSERT_TRUE(create(QStringLiteral("SELECT G, V FROM Nums ORDER BY K")));
    EXPECT_EQ(rows(1, 11, 2), QStringList({"a|", "|1", "|1", "A|", "|1", "|1", "|", "|1", "|1", "|1", "|3"}));
}

TEST_F(ReportCreateTest, OuterChangeClosesAndReopensInnerGroupsWithPageBreaks)
{
    // Group2 is the outer level. Its header comes before that of Group1 and its footer after, so
    // the bands nest.
    headings({"Group2=fldRegion", "Group1=fldCountry", "Detail", "Group1", "Group2"});
    field("fldRegion", "$A$1", "Region");
    field("fldCountry", "$A$2", "Country");
    field("fldName", "$B$3", "CompanyName");
    field("fldC?CNT", "$B$4", "CompanyName");
    field("fldR?CNT", "$B$5", "CompanyName");
    design().AddRowPageBreak(1);
    copyDesignToView();
    ASSERT_TRUE(create(QStringLiteral("SELECT * FROM Customers ORDER BY Region, Country, CompanyName")));
    // Europe fills rows 1 to 12: its header, three countries with header and footer, four
    // customers and its footer. Row 11 counts the UK, row 12 the region, and North begins at 13.
    EXPECT_EQ(rows(11, 18, 2), QStringList({"|1", "|4", "North|", "Mexico|", "|Ana Trujillo", "|1", "|1", "South|"}));
    // The break on design row 1 is repeated with each region header. The searches start at 2 and
    // 14 to step past the headers in rows 1 and 13.
    EXPECT_EQ(output().NextRowPageBreak(2), 13);
    EXPECT_EQ(output().NextRowPageBreak(14), 18);
    EXPECT_EQ(heading(22), QStringLiteral("EndPrintReport"));
}

TEST_F(ReportCreateTest, AggregatesStartEmptyAtEveryReport)
{
    // Set 2 is all negative, so a maximum that began at 0 would stay there instead of giving -2.
    // In set 3 the NULL is left out of the count and the average, which is 6 / 1.
    execute(QStringLiteral("INSERT INTO Nums VALUES (1, '', 5), (1, '', 0), (1, '', 3), (1, '', 4),"
                           " (2, '', -4), (2, '', -2), (2, '', -7), (3, '', NULL), (3, '', 6)"));
    headings({"Detail", "Summary"});
    field("fldV", "$A$1", "V");
    field("fldMin?MIN", "$A$2", "V");
    field("fldMax?MAX", "$B$2", "V");
    field("fldSum?SUM", "$C$2", "V");
    field("fldAvg?AVG", "$D$2", "V");
    field("fldCnt?cnt", "$E$2", "V");
    copyDesignToView();
    struct Case {
        int set;
        int summaryRow;
        const char *totals; // MIN|MAX|SUM|AVG|CNT
    } cases[] = {
        {1, 5, "0|5|12|3|4"},
        {2, 4, "-7|-2|-13|" /* AVG */ "-4.33333333|3"},
        {3, 3, "6|6|6|6|1"},
    };
    // The sets run one after another, so a total carried over would show: 12 from set 1 would turn
    // -13 into -1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(create(QStringLiteral("SELECT V FROM Nums WHERE K = %1 ORDER BY rowid").arg(c.set)));
        EXPECT_EQ(rows(c.summaryRow, c.summaryRow, 5).join(QString()), QString::fromLatin1(c.totals));
    }
}

TEST_F(ReportCreateTest, ScriptsReachTheReportOfTheFormAndOfItsView)
{
    countryReport();
    // The form and its view give out the same report object, so it does not matter which way a
    // script takes.
    EXPECT_EQ(form->Report().get(), form->View()->Report().get());
    ASSERT_TRUE(Globals::ScriptHost().LoadObj());
    const Variant made = Globals::ScriptHost().engine().eval(
        QStringLiteral("ActiveForm.View.Report.Create(\"SELECT Country, CompanyName, Amount FROM Customers"
                       " ORDER BY Country, CompanyName\")"));
    EXPECT_TRUE(made.toBool());
    EXPECT_EQ(out(11, 1), QStringLiteral("Germany"));
    EXPECT_EQ(Globals::ScriptHost().engine().eval(QStringLiteral("ActiveForm.View.Report.Groups(1).GroupField")).toString(),
              QStringLiteral("fldCountry"));
    EXPECT_EQ(Globals::ScriptHost().engine().eval(QStringLiteral("ActiveForm.View.Report.Details.StartRow")).toLong(), 3);
}

// Numbers and dates land as values, for the band cells' formats to show and
// for sums and exports to take; texts stay texts. A Double total loses the
// binary noise of its adding.
TEST_F(ReportCreateTest, NumbersAndDatesAreValuesAndTotalsCarryNoNoise)
{
    execute(QStringLiteral("CREATE TABLE Sales (Day DATE, Code TEXT, Amount REAL)"));
    execute(QStringLiteral("INSERT INTO Sales VALUES ('2026-01-12', '007', 0.1), ('2026-02-03', 'x', 0.2),"
                           " ('2026-03-30', '8', 0.4)"));
    headings({"Detail", "Summary"});
    field("fldDay", "$A$1", "Day");
    field("fldCode", "$B$1", "Code");
    field("fldAmount", "$C$1", "Amount");
    field("fldTotal?SUM", "$C$2", "Amount");
    // This second sum of Amount lies outside the formatted range: C2 shows 0.70 through its
    // format, D2 plain 0.7.
    field("fldFirst?SUM", "$D$2", "Amount");
    design().setSelection(QStringLiteral("$C$1:$C$2"));
    design().setNumberFormat(QStringLiteral("#,##0.00"));
    copyDesignToView();
    ASSERT_TRUE(create(QStringLiteral("SELECT Day, Code, Amount FROM Sales ORDER BY Day")));

    EXPECT_EQ(rows(1, 4, 4),
              QStringList({"12 Jan 2026|007|0.10|", "3 Feb 2026|x|0.20|", "30 Mar 2026|8|0.40|", "||0.70|0.7"}));
    // Type 1 is expected for dates and amounts, 2 for texts. The codes 007 and 8 look like numbers
    // but must stay texts.
    struct Cell {
        int row, col, type;
    } cells[] = {{1, 1, 1}, {1, 2, 2}, {3, 2, 2}, {1, 3, 1}, {4, 3, 1}};
    for (const Cell &c : cells)
        EXPECT_EQ(output().TypeRC(c.row, c.col), c.type) << c.row << "," << c.col;
    EXPECT_EQ(output().NumberSRC(1, 4, 3), 0.7);   // 0.1 + 0.2 + 0.4 adds up to 0.7000000000000001
    EXPECT_EQ(output().NumberSRC(1, 1, 1), sheet::CellText::dateSerial(2026, 1, 12));
}
