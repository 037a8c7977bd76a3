// The language conformance scripts of conformance/: each script prints with
// Out.Echo, and every line that prints carries the expected text in a
// trailing "' => text" comment (a line holding only that comment expects
// one more printed line). The script must run to its end without an error.

#include "ScriptFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs while the test suites are being registered, since the INSTANTIATE line below takes its
// parameters from it. Sorting by name keeps the order of the tests stable.
std::vector<std::string> scripts()
{
    const QDir dir(QStringLiteral(VBS_CONFORMANCE_DIR));
    std::vector<std::string> names;
    for (const QString& name : dir.entryList({QStringLiteral("*.vbs")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// An unreadable file and an empty one both give an empty text, which the test refuses before it
// runs anything.
QString readScript(const QString& name)
{
    QFile file(QStringLiteral(VBS_CONFORMANCE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList expectedLines(const QString& text)
{
    // Splitting at LF leaves the CR of a CR LF pair on the line; the trimming below takes it off
    // together with outer blanks, so expected text cannot start or end in a space. A marker with
    // nothing after it expects an empty printed line.
    static const QRegularExpression marker(QStringLiteral("' => ?(.*)$"));
    QStringList expected;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = marker.match(line);
        if (match.hasMatch())
            expected.append(match.captured(1).trimmed());
    }
    return expected;
}

class Conformance : public ::testing::TestWithParam<std::string> {};

TEST_P(Conformance, PrintsWhatTheCommentsExpect)
{
    const QString text = readScript(QString::fromStdString(GetParam()));
    ASSERT_FALSE(text.isEmpty());
    const vbstest::Outcome outcome = vbstest::run(text);
    EXPECT_EQ(outcome.errorNumber, 0) << outcome.description.toStdString() << " at line " << outcome.line << ": "
                                      << outcome.text.toStdString();
    const QStringList expected = expectedLines(text);
    // Splitting an empty text would give one empty entry, so no output is turned into an empty
    // list first. A "|" printed by a script would count as a line break here.
    const QStringList printed = outcome.output.isEmpty() ? QStringList() : outcome.output.split(QLatin1Char('|'));
    // Running to the longer list catches missing and surplus lines alike: with three expected and
    // two printed, the third round compares "<nothing>" with the expected text.
    for (qsizetype i = 0; i < std::max(expected.size(), printed.size()); ++i)
        EXPECT_EQ(printed.value(i, QStringLiteral("<nothing>")).toStdString(),
                  expected.value(i, QStringLiteral("<nothing>")).toStdString())
            << "printed line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Conformance, ::testing::ValuesIn(scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the name ends before the first dot: "loops.vbs" would
                             // become "loops". Two scripts must not share that part.
                             return info.param.substr(0, info.param.find('.'));
                         });

// Error positions count LF, CR LF and lone CR as line ends.
struct LineCase {
    const char* name;
    const char* code;
    int line;
    // Lines count from 1, columns from 0: the z in "  z = 1 / 0" is at column 2. For "y = (1 +",
    // eight characters long, column 8 is the end of the line, where the operand is missing.
    int column;
};

class ErrorLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ErrorLines, CountEveryKindOfLineEnd)
{
    const LineCase& c = GetParam();
    const vbstest::Outcome outcome = vbstest::run(QString::fromUtf8(c.code));
    EXPECT_NE(outcome.errorNumber, 0);
    EXPECT_EQ(outcome.line, c.line);
    EXPECT_EQ(outcome.column, c.column);
}

const LineCase lineCases[] = {
    {"runtime lf", "x = 1\ny = 2\n  z = 1 / 0\n", 3, 2},
    {"runtime cr lf", "x = 1\r\ny = 2\r\n  z = 1 / 0\r\n", 3, 2},
    {"runtime lone cr", "x = 1\ry = 2\r  z = 1 / 0\r", 3, 2},
    {"compile lf", "x = 1\nIf x Then\ny = (1 +\nEnd If\n", 3, 8},
    {"compile cr lf", "x = 1\r\nIf x Then\r\ny = (1 +\r\nEnd If\r\n", 3, 8},
    {"in a procedure lf", "Sub S()\n  x = 1\n  Err.Raise 5\nEnd Sub\nS\n", 3, 2},
};

INSTANTIATE_TEST_SUITE_P(Lines, ErrorLines, ::testing::ValuesIn(lineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             std::string name = info.param.name;
                             // Turns "runtime cr lf" into "runtime_cr_lf". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
