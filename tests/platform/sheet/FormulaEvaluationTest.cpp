/*
 * Checks formulas from entry to result. A fixed set of cells, a second sheet and two defined names
 * are laid out first, then each formula of a long table is written into one spare cell and its
 * value read back at once, by type and content. Separate tests cover the functions that depend on
 * the clock, and text that must be refused without touching the cell. The last also sets bounds on
 * nesting and length, with one long formula that has to pass.
 */
#include "SheetTestSupport.h"

#include <QDate>

#include <cmath>

using namespace sheet;

namespace {

// These four builders fix the type as well as the content of an expected result, so the text "3"
// and the number 3 cannot be confused in the table.
CellValue num(double n) { return CellValue::fromNumber(n); }
CellValue txt(const char *t) { return CellValue::fromText(QString::fromUtf8(t)); }
CellValue boolean(bool b) { return CellValue::fromBool(b); }
CellValue err(const char *e) { return CellValue::fromError(QString::fromLatin1(e)); }

// A1:A3 10 20 30, A4 "abc", A5 empty, A6 TRUE, B1 "3" as text, B2 -2.5;
// D1:E4 a lookup table (1 one … 4 four), G7:I8 the same across;
// sheet "Data" A1 100; the names Total = A1:A3 and Parts = A1;A3.
void fill(F1Book &g)
{
    // The second sheet has to exist before it can be named and filled below.
    g.setSheetCount(2);
    g.setSheetName(2, "Data");
    g.setNumberRC(1, 1, 10);
    g.setNumberRC(2, 1, 20);
    g.setNumberRC(3, 1, 30);
    g.setTextRC(4, 1, "abc");
    g.setLogicalRC(6, 1, true);
    // Stored as text on purpose: arithmetic converts it, so B1+1 is 4, while SUM(B1) skips it and
    // gives 0.
    g.setTextRC(1, 2, "3");
    g.setNumberRC(2, 2, -2.5);
    const char *names[] = {"one", "two", "three", "four"};
    // The keys in column D rise from 1 to 4, which the sorted lookups depend on; reordering them
    // would change what VLOOKUP and MATCH find.
    for (int i = 0; i < 4; ++i) {
        g.setNumberRC(i + 1, 4, i + 1);
        g.setTextRC(i + 1, 5, names[i]);
    }
    g.setNumberRC(7, 7, 10);
    g.setNumberRC(7, 8, 20);
    g.setNumberRC(7, 9, 30);
    g.setTextRC(8, 7, "x");
    g.setTextRC(8, 8, "y");
    g.setTextRC(8, 9, "z");
    // The arguments are sheet, row, column and value, so this sets A1 on "Data" and leaves A1 of
    // the first sheet at 10.
    g.setNumberSRC(2, 1, 1, 100);
    // A name for several cells works as an argument but not as a single value: SUM(Total) is 60,
    // whereas total*2 is #VALUE!. That second formula also shows that names ignore case.
    g.setDefinedName("Total", "$A$1:$A$3");
    g.setDefinedName("Parts", "$A$1;$A$3");
}

} // namespace

// Ranges and direct arguments differ: SUM(A1:A6) passes over "abc" and TRUE and gives 60, while
// SUM(A1:A3, "4", TRUE) counts them as 4 and 1 and gives 65. A sorted lookup takes the last key
// not above the one sought, so 2.5 finds the row of 2, and 0 finds nothing and gives #N/A. MOD
// takes the sign of the divisor: MOD(-3, 2) is 1. Months past December carry over, so DATE(2003,
// 14, 1) is 1 February 2004.
TEST(FormulaEvaluation, TableOfFormulasAndTheirValues)
{
    F1Book g;
    fill(g);
    // The leading equals sign is optional in a formula, and the table uses both spellings.
    struct Case {
        const char *formula;
        CellValue expected;
    };
    // Unary minus binds tighter than the power, so -2^2 is 4, and powers group from the left:
    // 2^3^2 is 8^2, which is 64. In comparisons numbers rank below texts and texts below Booleans,
    // hence "a">1 and TRUE>"z" are true. An error on the left is passed on before the right side
    // is converted: (1/0)+"x" gives #DIV/0! and not #VALUE!.
    const Case cases[] = {
        // Constants, operators and precedence.
        {"=1+2*3", num(7)},
        {"(1+2)*3", num(9)},
        {"=-2^2", num(4)},
        {"2^3^2", num(64)},
        {"=50%", num(0.5)},
        {"=10/4", num(2.5)},
        {"=\"a\"&\"b\"&1", txt("ab1")},
        {"=\"say \"\"hi\"\"\"", txt("say \"hi\"")},
        {"=1<2", boolean(true)},
        {"=\"abc\"=\"ABC\"", boolean(true)},
        {"=2<>2", boolean(false)},
        {"=\"a\">1", boolean(true)},
        {"=TRUE>\"z\"", boolean(true)},
        {"=a1>=20", boolean(false)},
        {"true", boolean(true)},
        {"=#N/A", err("#N/A")},
        // References: relative, absolute, mixed, sheet prefix, names, empty cells.
        {"=A1+$A$2+A$3+$A3", num(90)},
        {"=Data!A1*2", num(200)},
        {"='Data'!$A$1", num(100)},
        {"=A5", num(0)},
        {"=A5&\"x\"", txt("x")},
        {"=B1+1", num(4)},
        {"=A6+1", num(2)},
        {"=SUM(Total)", num(60)},
        {"=total*2", err("#VALUE!")},
        {"=SUM(Parts)", num(40)},
        {"=COUNT(Parts)", num(2)},
        {"=Parts+1", err("#VALUE!")},
        // Errors.
        {"=1/0", err("#DIV/0!")},
        {"=A4+1", err("#VALUE!")},
        {"=NoSuchName", err("#NAME?")},
        {"=NOSUCHFUNCTION(1)", err("#NAME?")},
        {"=Nowhere!A1", err("#REF!")},
        {"=(1/0)+\"x\"", err("#DIV/0!")},
        {"=SQRT(-1)", err("#NUM!")},
        // Aggregates: texts and Booleans in ranges are skipped; given directly they count.
        {"sum(A1:A6)", num(60)},
        {"SUM(A1:B2;5)", num(32.5)},
        {"=Sum(A1:A3, \"4\", TRUE)", num(65)},
        {"=SUM(A1, \"x\")", err("#VALUE!")},
        {"=SUM(B1)", num(0)},
        {"=AVERAGE(A1:A6)", num(20)},
        {"=AVERAGE(A5)", err("#DIV/0!")},
        {"=COUNT(A1:A6, 1, \"2\", \"x\")", num(5)},
        {"=COUNTA(A1:A6)", num(5)},
        {"=MIN(A1:A3, 5)", num(5)},
        {"=MAX(A1:A3)", num(30)},
        {"=MAX(A4:A5)", num(0)},
        {"=SUM(A1:A3, 1/0)", err("#DIV/0!")},
        // Rounding and arithmetic.
        {"=ROUND(2.675, 2)", num(2.68)},
        {"=ROUND(-2.5, 0)", num(-3)},
        {"=ROUND(1234.5, -2)", num(1200)},
        {"=ROUNDUP(3.2, 0)", num(4)},
        {"=ROUNDUP(-3.2, 0)", num(-4)},
        {"=ROUNDDOWN(3.9, 0)", num(3)},
        {"=ROUNDDOWN(-3.9, 0)", num(-3)},
        {"=INT(-3.5)", num(-4)},
        {"=ABS(B2)", num(2.5)},
        {"=MOD(-3, 2)", num(1)},
        {"=MOD(3, -2)", num(-1)},
        {"=MOD(1, 0)", err("#DIV/0!")},
        {"=SQRT(16)", num(4)},
        {"=POWER(2, 10)", num(1024)},
        {"=POWER(0, -1)", err("#DIV/0!")},
        // Logic and type tests.
        {"=IF(A1>5, \"big\", \"small\")", txt("big")},
        {"=IF(A1>50, \"big\")", boolean(false)},
        {"=IF(A1>5, 1, 1/0)", num(1)},
        {"=IF(A4, 1, 2)", err("#VALUE!")},
        {"=AND(TRUE, A1>5)", boolean(true)},
        {"=AND(A1:A6)", boolean(true)},
        {"=OR(FALSE, 0)", boolean(false)},
        {"=OR(A4:A5)", err("#VALUE!")},
        {"=NOT(A6)", boolean(false)},
        {"=ISBLANK(A5)", boolean(true)},
        {"=ISBLANK(A4)", boolean(false)},
        {"=ISNUMBER(A1)", boolean(true)},
        {"=ISNUMBER(B1)", boolean(false)},
        {"=ISTEXT(B1)", boolean(true)},
        {"=ISERROR(1/0)", boolean(true)},
        {"=ISERROR(A1)", boolean(false)},
        // Texts.
        {"=LEFT(\"Velmora\", 3)", txt("Vel")},
        {"=LEFT(\"Velmora\")", txt("V")},
        {"=RIGHT(\"Velmora\", 4)", txt("mora")},
        {"=MID(\"Velmora\", 2, 3)", txt("elm")},
        {"=MID(\"Velmora\", 0, 3)", err("#VALUE!")},
        {"=LEFT(\"x\", -1)", err("#VALUE!")},
        // Counts on their boundaries: 0 gives an empty text, past the end the rest.
        {"=LEFT(\"Velmora\", 0)", txt("")},
        {"=LEFT(\"Velmora\", 0.5)", txt("")},
        {"=RIGHT(\"Velmora\", 0)", txt("")},
        {"=RIGHT(\"x\", -1)", err("#VALUE!")},
        {"=MID(\"Velmora\", 2, 0)", txt("")},
        {"=MID(\"Velmora\", 2, -1)", err("#VALUE!")},
        {"=MID(\"Velmora\", 1, 3)", txt("Vel")},
        {"=MID(\"Velmora\", 7, 5)", txt("a")},
        {"=MID(\"Velmora\", 8, 1)", txt("")},
        {"=LEFT(\"Velmora\", 99)", txt("Velmora")},
        {"=LEN(A1)", num(2)},
        {"=UPPER(\"abc\")", txt("ABC")},
        {"=LOWER(\"ABC\")", txt("abc")},
        {"=TRIM(\"  a   b  \")", txt("a b")},
        {"=CONCATENATE(\"a\", 1, TRUE)", txt("a1TRUE")},
        {"=TEXT(1234.5, \"0.00\")", txt("1234.50")},
        {"=VALUE(\"12.5\")", num(12.5)},
        {"=VALUE(\"x\")", err("#VALUE!")},
        // Dates (day serial numbers from 1899-12-30).
        {"=DATE(2003, 1, 31)", num(37652)},
        {"=DATE(2003, 14, 1)", num(38018)},
        {"=YEAR(37652)", num(2003)},
        {"=MONTH(37652)", num(1)},
        {"=DAY(37652)", num(31)},
        {"=DAY(-1)", err("#NUM!")},
        // Lookups and conditional sums.
        {"=VLOOKUP(3, D1:E4, 2, FALSE)", txt("three")},
        {"=VLOOKUP(2.5, D1:E4, 2)", txt("two")},
        // A sorted lookup of a value in the table takes its own row, not the one before.
        {"=VLOOKUP(3, D1:E4, 2)", txt("three")},
        {"=VLOOKUP(1, D1:E4, 2, TRUE)", txt("one")},
        {"=VLOOKUP(4, D1:E4, 2)", txt("four")},
        {"=MATCH(3, D1:D4, 1)", num(3)},
        {"=MATCH(4, D1:D4)", num(4)},
        {"=VLOOKUP(0, D1:E4, 2)", err("#N/A")},
        {"=VLOOKUP(9, D1:E4, 2, FALSE)", err("#N/A")},
        {"=VLOOKUP(1, D1:E4, 3, FALSE)", err("#REF!")},
        {"=HLOOKUP(20, G7:I8, 2, FALSE)", txt("y")},
        {"=MATCH(\"THREE\", E1:E4, 0)", num(3)},
        {"=MATCH(3.5, D1:D4)", num(3)},
        {"=MATCH(\"zz\", E1:E4, 0)", err("#N/A")},
        {"=INDEX(D1:E4, 2, 2)", txt("two")},
        {"=INDEX(G7:I7, 3)", num(30)},
        {"=SUM(INDEX(D1:E4, 0, 1))", num(10)},
        {"=INDEX(D1:E4, 5, 1)", err("#REF!")},
        {"=SUMIF(D1:D4, \">2\")", num(7)},
        {"=SUMIF(E1:E4, \"t*\", D1:D4)", num(5)},
        {"=COUNTIF(A1:A6, \">=20\")", num(2)},
        {"=COUNTIF(E1:E4, \"<>two\")", num(3)},
        {"=COUNTIF(A1:A5, \"\")", num(1)},
        {"=COUNTIF(D1:D4, 3)", num(1)},
    };
    for (const Case &c : cases) {
        // C20 lies outside every range used in the table, so no formula refers to itself or picks
        // up an earlier result. New cases must keep clear of it.
        g.setFormulaRC(20, 3, QString::fromUtf8(c.formula));
        // Reads the typed value instead of the shown text, in which a number and a text could look
        // alike.
        const CellValue v = g.cellData(1, 20, 3).value;
        // An EXPECT lets the loop go on, so one run reports every wrong formula. The message adds
        // the text and number found, since either may hold the result.
        EXPECT_EQ(v.type, c.expected.type) << c.formula << " gave " << v.text.toStdString() << v.number;
        // Numbers are compared with a tolerance because results such as 2.68 have no exact binary
        // form. Texts, Booleans and error codes must match exactly.
        if (v.type == ValueType::Number)
            EXPECT_NEAR(v.number, c.expected.number, 1e-9) << c.formula;
        else
            EXPECT_EQ(v, c.expected) << c.formula << " gave " << v.text.toStdString();
    }
}

TEST(FormulaEvaluation, TodayAndNowFollowTheClock)
{
    F1Book g;
    g.setFormulaRC(1, 1, "TODAY()");
    // The difference is the part of the day gone by, from 0 up to but not including 1; at 18:00 it
    // is 0.75.
    g.setFormulaRC(1, 2, "NOW()-TODAY()");
    // Counts days from the same start as the serial numbers in the table, so it can be compared
    // with TODAY directly.
    const double today = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_NEAR(g.NumberRC(1, 1), today, 1); // a run over midnight may see the next day
    EXPECT_GE(g.NumberRC(1, 2), 0);
    EXPECT_LT(g.NumberRC(1, 2), 1);
}

TEST(FormulaEvaluation, TextThatIsNoFormulaIsRefusedAndTheCellKept)
{
    F1Book g;
    // The 5 is there to be lost: a refused formula must leave the old number and add no formula.
    g.setNumberRC(1, 1, 5);
    // Each text breaks off or goes wrong in another way: a missing operand, an open bracket or
    // quote, half a range, two values without an operator, an unknown error code, a quoted sheet
    // name without its exclamation mark.
    for (const char *bad : {"=1+", "=SUM(1,2", "=\"open", "=A1:", "=1 2", "=)", "=$", "=#BAD!", "='x'A1", "=@"}) {
        expectSheetError(SheetError::Refused, [&] { g.setFormulaRC(1, 1, QString::fromUtf8(bad)); });
        EXPECT_EQ(g.NumberRC(1, 1), 5) << bad;
        EXPECT_EQ(g.FormulaRC(1, 1), "") << bad;
    }
    // Text built to exhaust the stack is refused too.
    for (const QString &deep : {QString(5000, u'(') + "1" + QString(5000, u')'), QString(5000, u'-') + "1",
                                "=1" + QString("+1").repeated(5000)})
        expectSheetError(SheetError::Refused, [&] { g.setFormulaRC(1, 1, deep); });
    // The limits must still admit reasonable input: 90 nested brackets and a chain of 3000
    // additions pass, and 1 plus 3000 ones gives 3001. Chains of 5000 are refused above, so a
    // changed limit has to stay between the two.
    g.setFormulaRC(1, 2, QString(90, u'(') + "1" + QString(90, u')') + QString("+1").repeated(3000));
    EXPECT_EQ(g.NumberRC(1, 2), 3001);

    // Names that look like cells past the sheet's edge are names, not references.
    g.setFormulaRC(2, 1, "=IW1+A70000");
    EXPECT_EQ(g.TextRC(2, 1), "#NAME?");
}
