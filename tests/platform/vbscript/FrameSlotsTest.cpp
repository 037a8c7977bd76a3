// Which names of a procedure take a slot in its frames: its parameters, its
// result, its variables and, without Option Explicit, names nothing else
// stands for. A name that always resolves (the module's, this text's, the
// runtime library's) takes none: every call would make and end it for
// nothing, and frames of more than sixteen slots are allocated.

#include "ScriptFixture.h"

#include "vbscript/Engine.h"
#include "vbscript/Module.h"
#include "vbscript/Procedure.h"
#include "vbscript/ScriptControl.h"
#include "vbscript/Symbol.h"

#include <gtest/gtest.h>

namespace {

QStringList slotsOf(vbs::ScriptControl& control, const char* procedure)
{
    vbs::Module* module = control.engine().findModule(QStringLiteral("Global"));
    vbs::Symbol* symbol = module ? module->find(QString::fromLatin1(procedure).toLower()) : nullptr;
    if (!symbol || !symbol->procedure)
        return {QStringLiteral("<no procedure>")};
    QStringList names = symbol->procedure->slotNames;
    names.sort();
    return names;
}

TEST(FrameSlots, OnlyNamesThatMayStandForNothingTakeASlot)
{
    vbs::ScriptControl control;
    control.addCode(QStringLiteral("Dim early\n"
                                   "Sub Helper(): End Sub\n"));
    control.addCode(QStringLiteral("Function Fib(n)\n"
                                   "    Dim local\n"
                                   "    Helper: Later\n"
                                   "    local = Len(\"ab\") + early + late + Err.Number + vbTab\n"
                                   "    undeclared = 1\n"
                                   "    Fib = Fib(n - 1) + Eval(\"n\") + notYetDefined\n"
                                   "End Function\n"
                                   "Sub Later(): End Sub\n"
                                   "Dim late\n"));
    EXPECT_EQ(slotsOf(control, "Fib").join(QLatin1Char(',')).toStdString(),
              "fib,local,n,notyetdefined,undeclared");
}

TEST(FrameSlots, ANameWithoutSlotStillReadsAndWritesWhatItStandsFor)
{
    const vbstest::Outcome outcome = vbstest::run(QStringLiteral(
        "Function Count(n)\n"
        "    If n > 0 Then total = total + n: Count = Count(n - 1) + 1 Else Count = Len(stamp)\n"
        "End Function\n"
        "Dim total, stamp: stamp = \"abc\"\n"
        "Sub Scratch(): q = 5: Out.Echo q: End Sub\n"
        "Out.Echo Count(4), total\n"
        "Scratch: Out.Echo IsEmpty(q)\n"));
    EXPECT_EQ(outcome.errorNumber, 0) << outcome.description.toStdString();
    EXPECT_EQ(outcome.output.toStdString(), "7 10|5|True");
}

} // namespace
