// `s = s & a & b …` appends to the text where s stores it, so that building
// a text piece by piece copies each piece once instead of the whole text
// each time; pieces that are numbers, Booleans, Empty, Null or objects'
// default values too, as `s = s & i & ","` is how scripts build lists.

#include "vbscript/Engine.h"
#include "vbscript/Module.h"
#include "vbscript/ScriptControl.h"
#include "vbscript/Symbol.h"

#include <gtest/gtest.h>

namespace {

const automation::Variant& globalVariable(vbs::ScriptControl& control, const char* name)
{
    vbs::Module* module = control.engine().findModule(QStringLiteral("Global"));
    vbs::Symbol* symbol = module ? module->find(QString::fromLatin1(name)) : nullptr;
    if (!symbol)
        throw std::runtime_error("no such variable");
    return symbol->value;
}

TEST(TextAppend, PlainValuePiecesAppendWhereTheTextIsStored)
{
    vbs::ScriptControl control;
    control.addCode(QStringLiteral("Class Named\n"
                                   "    Public Default Property Get Value(): Value = \"v\": End Property\n"
                                   "End Class\n"
                                   "Dim s, n, o: s = String(2000, \"x\"): n = 7: Set o = New Named"));
    QString expected(2000, QLatin1Char('x'));
    const QChar* data = globalVariable(control, "s").rawString().constData();
    int moves = 0;
    for (int i = 0; i < 100; ++i) {
        // A variable's number, literals of each kind, Empty and Null
        // (nothing after a text), a number computed by an operator, an
        // object's default value.
        control.addCode(QStringLiteral("s = s & n & 2.5 & True & Empty & Null & (n * 2) & o & \";\""));
        expected += QStringLiteral("72.5True14v;");
        const QString& text = globalVariable(control, "s").rawString();
        if (text.constData() != data)
            ++moves;
        data = text.constData();
    }
    EXPECT_EQ(globalVariable(control, "s").rawString(), expected);
    // Copied into a new text every time, it would move at every statement;
    // appended in place, only when its room runs out.
    EXPECT_LE(moves, 8);
}

} // namespace
