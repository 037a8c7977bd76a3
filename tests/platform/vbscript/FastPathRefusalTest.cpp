// The longest text a script can build holds on every road that joins texts:
// the compiled paths that join stored texts where they lie, append in place
// or join a chain refuse a text one character past the limit with error 7
// (and leave the target as it was), as the general rule does.

#include "ScriptFixture.h"

#include "vbscript/TextLimit.h"

#include "automation/Error.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLimit, TheLongestTextIsAllowedOneMoreIsNot)
{
    EXPECT_NO_THROW(vbs::checkTextLength(vbs::MaxTextLength));
    EXPECT_THROW(vbs::checkTextLength(vbs::MaxTextLength + 1), automation::Error);
    QString text(16, u'a');
    EXPECT_THROW(vbs::appendText(text, QString(vbs::MaxTextLength - 15, u'b')), automation::Error);
    EXPECT_EQ(text.size(), 16) << "a refused append leaves the text alone";
}

struct JoinCase {
    const char* name;
    const char* code;       // `s` holds half the longest text and one character more
    const char* expected;   // Err.Number, and what the target holds afterwards
};

const JoinCase joins[] = {
    {"two stored texts, module level", "t = \"-\": t = s & s: Out.Echo Err.Number, Len(t)", "7 1"},
    {"two stored texts, parameter",
     "Function J(x)\n On Error Resume Next\n Dim t: t = \"-\"\n t = x & x\n J = Err.Number & \" \" & Len(t)\nEnd Function\n"
     "Out.Echo J(s)", "7 1"},
    {"two stored texts, locals",
     "Function L(n)\n On Error Resume Next\n Dim a, t: a = String(n, \"a\"): t = \"-\"\n t = a & a\n"
     " L = Err.Number & \" \" & Len(t)\nEnd Function\nOut.Echo L(Len(s))", "7 1"},
    {"appended in place", "s = s & s: Out.Echo Err.Number, Len(s) - 134217729", "7 0"},
    {"appended in place, local",
     "Sub A(n)\n On Error Resume Next\n Dim a: a = String(n, \"a\")\n a = a & a\n Out.Echo Err.Number, Len(a) - n\nEnd Sub\n"
     "A Len(s)", "7 0"},
    {"a chain", "t = \"-\": t = s & \"\" & s: Out.Echo Err.Number, Len(t)", "7 1"},
    {"two texts added", "t = \"-\": t = s + s: Out.Echo Err.Number, Len(t)", "7 1"},
    // Each & refuses before the next piece runs.
    {"appended in place, a piece after",
     "Dim ran: ran = 0\nFunction Mark(): ran = 1: Mark = \"\": End Function\n"
     "s = s & s & Mark(): Out.Echo Err.Number, Len(s) - 134217729, ran", "7 0 0"},
};

class TextLimitRefusal : public ::testing::TestWithParam<JoinCase> {};

TEST_P(TextLimitRefusal, RaisesOutOfMemoryAndLeavesTheTarget)
{
    const JoinCase& c = GetParam();
    const QString code = QStringLiteral("On Error Resume Next\nDim s, t, u: s = String(134217729, \"a\")\n")
                       + QString::fromLatin1(c.code);
    const vbstest::Outcome outcome = vbstest::run(code);
    EXPECT_EQ(outcome.errorNumber, 0) << outcome.description.toStdString();
    EXPECT_EQ(outcome.output.toStdString(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Joins, TextLimitRefusal, ::testing::ValuesIn(joins),
                         [](const ::testing::TestParamInfo<JoinCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
