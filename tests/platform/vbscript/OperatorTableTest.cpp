// Every operator over every kind of operand, in each shape the compiled
// paths take (locals, array elements, constants, an assignment computed in
// place, a chain, a condition), gives the same value, type and error with
// the fast paths on as by the general rules alone.

#include "ScriptFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One operand of each kind, and values on the widening limits.
const char* const operands[] = {
    "Empty",        "Null",          "True",          "CByte(200)",     "CInt(30000)", "CInt(-7)",
    "CLng(2000000000)", "CLng(0)",   "CSng(1.5)",     "CDbl(-7.25)",    "CDbl(0)",     "CCur(12.3456)",
    "CDate(2.5)",   "\"12\"",        "\"ab\"",        "CInt(2)",
};

const char* const operators[] = {"+",  "-",   "*",   "/",   "\\",  "Mod", "^",  "&",
                                 "And", "Or", "Xor", "Eqv", "Imp", "=",   "<",  "<>"};

// The shapes, each a statement that leaves its result in r ($ stands for the
// operator): operands as locals, as elements of a local array, a constant on
// either side, inside an expression, a chain and a condition.
const char* const shapes[] = {
    "r = x $ y",
    "r = Array(x $ y)(0)",
    "r = e(0) $ e(1)",
    "r = x $ e(1)",
    "r = e(0) $ y",
    "r = x $ 3",
    "r = x $ 0.5",
    "r = 3 $ y",
    "r = (x $ y) - y",
    "r = y - (x $ y)",
    "r = (x $ y) * 2",
    "r = -(x $ y)",
    "r = Not (x $ y)",
    "If x $ y Then r = \"then\" Else r = \"else\"",
};

QString tableScript()
{
    QString code = QStringLiteral(
        "Function Shown(v)\n"
        " If IsNull(v) Then Shown = \"Null\" Else Shown = TypeName(v) & \" \" & CStr(v)\n"
        "End Function\n"
        "Sub Show(label, v)\n"
        " If Err.Number <> 0 Then Out.Echo label & \": error \" & Err.Number Else Out.Echo label & \": \" & Shown(v)\n"
        " Err.Clear\n"
        "End Sub\n");
    int number = 0;
    for (const char* op : operators) {
        code += QStringLiteral("Sub T%1(a, b, label)\n Dim x, y, r, e(1)\n x = a: y = b: e(0) = a: e(1) = b\n"
                               " On Error Resume Next\n")
                    .arg(number);
        int shape = 0;
        for (const char* text : shapes) {
            QString statement = QString::fromLatin1(text).replace(QLatin1Char('$'), QString::fromLatin1(op));
            code += QStringLiteral(" r = \"unset\": Err.Clear\n %1\n Show label & \" [%2]\", r\n")
                        .arg(statement)
                        .arg(shape++);
        }
        code += QStringLiteral("End Sub\n");
        ++number;
    }
    for (const char* left : operands)
        for (const char* right : operands)
            for (int op = 0; op < int(std::size(operators)); ++op)
                code += QStringLiteral("T%1 %2, %3, \"%4 %5 %6\"\n")
                            .arg(op)
                            .arg(QString::fromLatin1(left), QString::fromLatin1(right),
                                 QString::fromLatin1(left).replace(QLatin1Char('"'), QLatin1Char('\'')),
                                 QString::fromLatin1(operators[op]),
                                 QString::fromLatin1(right).replace(QLatin1Char('"'), QLatin1Char('\'')));
    return code;
}

TEST(OperatorTable, FastPathsGiveTheGeneralRulesValueAndType)
{
    const QString code = tableScript();
    const vbstest::Outcome fast = vbstest::runOnce(code, true);
    const vbstest::Outcome general = vbstest::runOnce(code, false);
    ASSERT_EQ(general.errorNumber, 0) << general.description.toStdString() << " at line " << general.line;
    ASSERT_EQ(fast.errorNumber, 0) << fast.description.toStdString() << " at line " << fast.line;
    const QStringList fastLines = fast.output.split(QLatin1Char('|'));
    const QStringList generalLines = general.output.split(QLatin1Char('|'));
    const qsizetype expected = qsizetype(std::size(operands)) * qsizetype(std::size(operands))
        * qsizetype(std::size(operators)) * qsizetype(std::size(shapes));
    ASSERT_EQ(generalLines.size(), expected);
    ASSERT_EQ(fastLines.size(), expected);
    int differences = 0;
    for (qsizetype i = 0; i < expected && differences < 20; ++i) {
        if (fastLines[i] != generalLines[i]) {
            ++differences;
            ADD_FAILURE() << "fast paths: " << fastLines[i].toStdString()
                          << "\ngeneral rules: " << generalLines[i].toStdString();
        }
    }
}

// A few rows of the table by value, so that the comparison above compares
// results that are right by the language.
TEST(OperatorTable, SampleRowsHoldTheLanguagesTypes)
{
    const vbstest::Outcome outcome = vbstest::run(QStringLiteral(
        "Dim x, y: x = CInt(30000): y = CInt(30000)\n"
        "Out.Echo TypeName(x + y), TypeName(CLng(2000000000) + CLng(2000000000)), TypeName(CByte(200) + CByte(100))\n"
        "Out.Echo TypeName(CCur(1.5) * 2.5), TypeName(CCur(1.5) * CSng(2.5)), TypeName(CCur(1) + 0.5)\n"
        "Out.Echo TypeName(Empty \\ CByte(7)), TypeName(CByte(7) And Empty), TypeName(CInt(1) / CSng(2))\n"));
    EXPECT_EQ(outcome.errorNumber, 0) << outcome.description.toStdString();
    EXPECT_EQ(outcome.output.toStdString(),
              "Long Double Integer|Double Currency Currency|Byte Integer Single");
}

} // namespace
