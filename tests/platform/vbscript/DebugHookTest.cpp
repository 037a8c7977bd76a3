/*
 * Plays the debugger's side of a breakpoint hook spliced into script source. hook() builds a piece
 * of script that talks to an object named ScriptEditor, and Debugger is that object: it hands out
 * watch expressions, takes back their values and releases the wait loop. The test puts one hook at
 * module level and one inside a procedure; as test and script share the object, its records show
 * when each hook ran and which variables its eval could see.
 */
#include "vbscript/ScriptControl.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"

#include <QStringList>
#include <gtest/gtest.h>

using automation::Variant;

namespace {

// The members the debugger's injected hook calls, recording what it saw.
class Debugger : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    bool AllowDebug = true;
    bool Suspend = false;
    QStringList names;
    // Needs at least as many entries as names, because the hook stores one result per name through
    // at(), which never grows the vector.
    std::vector<Variant> values;
    QStringList shown;
    int waits = 0;

    int DebugVarsCount() const { return int(names.size()); }
    // Script indexes start at 1, so index 1 reads names[0]. An index out of range gives a null
    // string here, whereas at() in the value accessors throws.
    QString debugVarsName(int index) const { return names.value(index - 1); }
    Variant debugVarsValue(int index) const { return values.at(size_t(index - 1)); }
    void setDebugVarsValue(int index, const Variant& value) { values.at(size_t(index - 1)) = value; }
    void DebugShow(const QString& name, int kind, int line)
    {
        shown.append(name + QLatin1Char(',') + QString::number(kind) + QLatin1Char(',') + QString::number(line));
    }
    // One wait and the user presses F5.
    void DebugDoEvents()
    {
        // The hook sets Suspend before its loop, so clearing it here ends the loop after one pass;
        // without that the script would never return.
        ++waits;
        Suspend = false;
    }
    void ShowDebugVars() {}
    void DebugHide() {}
};

const automation::ClassInfo& Debugger::staticClassInfo()
{
    static const automation::ClassInfo info = automation::ClassBuilder<Debugger>(QStringLiteral("ScriptEditor"))
        .field<&Debugger::AllowDebug>(QStringLiteral("AllowDebug"))
        .field<&Debugger::Suspend>(QStringLiteral("Suspend"))
        .method<&Debugger::DebugVarsCount>(QStringLiteral("DebugVarsCount"))
        .property<&Debugger::debugVarsName>(QStringLiteral("DebugVarsName"), {"Index"})
        .property<&Debugger::debugVarsValue, &Debugger::setDebugVarsValue>(QStringLiteral("DebugVarsValue"), {"Index"})
        .method<&Debugger::DebugShow>(QStringLiteral("DebugShow"), {"Name", "Kind", "Line"})
        .method<&Debugger::DebugDoEvents>(QStringLiteral("DebugDoEvents"))
        .method<&Debugger::ShowDebugVars>(QStringLiteral("ShowDebugVars"))
        .method<&Debugger::DebugHide>(QStringLiteral("DebugHide"))
        .build();
    return info;
}

QString hook(const QString& script, int kind, int line)
{
    // Holds no line break, so a failure anywhere in it is reported on one line, and ends in a
    // colon so that a statement can follow directly.
    return QStringLiteral("if ScriptEditor.AllowDebug then:ScriptEditor.Suspend=true:For qqa=1 to ScriptEditor.DebugVarsCount:"
                          "ScriptEditor.DebugVarsValue(qqa)=eval(ScriptEditor.DebugVarsName(qqa)):Next:ScriptEditor.DebugShow \"")
        + script + QStringLiteral("\",") + QString::number(kind) + QLatin1Char(',') + QString::number(line)
        + QStringLiteral(":Do While ScriptEditor.Suspend:ScriptEditor.DebugDoEvents:For qqa=1 to ScriptEditor.DebugVarsCount:"
                         "ScriptEditor.DebugVarsValue(qqa)=eval(ScriptEditor.DebugVarsName(qqa)):Next:ScriptEditor.ShowDebugVars:"
                         "Loop:ScriptEditor.DebugHide:end if:");
}

TEST(DebugHook, StopsInTheProcedureAndReadsItsLocals)
{
    vbs::ScriptControl control;
    automation::Ref<Debugger> debugger = automation::makeRef<Debugger>();
    debugger->names = {QStringLiteral("total * 2"), QStringLiteral("UCaseLess")};
    debugger->values.resize(2);
    control.addObject(QStringLiteral("ScriptEditor"), Variant(debugger));
    // Hooks at line 0 (before the first character) and after the 2nd CR,
    // between the CR and the LF, as the debugger inserts them.
    QString script = QStringLiteral("Function Form_Load()\r\nDim total: total = 20\r\nUCaseLess = 1\r\nForm_Load = total\r\nEnd Function\r\n");
    const int second = script.indexOf(QLatin1Char('\r'), script.indexOf(QLatin1Char('\r')) + 1) + 1;
    script.insert(second, hook(QStringLiteral("Form1"), 1, 2));
    script.prepend(hook(QStringLiteral("Form1"), 1, 0));
    vbs::ScriptModule form = control.addModule(QStringLiteral("_KEY0000001"));
    form.addCode(script);
    // Adding the code has already run the module-level hook, while the one inside Form_Load waits
    // for the call.
    EXPECT_EQ(debugger->shown, QStringList{QStringLiteral("Form1,1,0")});
    EXPECT_EQ(form.run(QStringLiteral("Form_Load")).toLong(), 20);
    EXPECT_EQ(debugger->shown.last(), QStringLiteral("Form1,1,2"));
    // The hook runs after total = 20, so the watch gives 20 * 2 = 40, but before UCaseLess = 1, so
    // that name is still Empty.
    EXPECT_EQ(debugger->values[0].toLong(), 40);
    EXPECT_TRUE(debugger->values[1].isEmpty());
    EXPECT_EQ(debugger->waits, 2);
    // A failing watch is an error of the running script, on the hook's line.
    debugger->names = {QStringLiteral("1 / 0")};
    debugger->values.resize(1);
    EXPECT_THROW(form.run(QStringLiteral("Form_Load")), automation::Error);
    EXPECT_EQ(control.error().number, 11);
    EXPECT_EQ(control.error().line, 3);
    // With debugging off the hook does nothing.
    debugger->AllowDebug = false;
    debugger->names.clear();
    debugger->values.clear();
    EXPECT_EQ(form.run(QStringLiteral("Form_Load")).toLong(), 20);
}

} // namespace
