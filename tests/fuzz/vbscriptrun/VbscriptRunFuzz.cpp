// Runs arbitrary text in the VBScript engine with a short time-out: every
// input ends normally or with a script error, never with a crash. Each text
// runs twice, with the engine's fast paths on and off: the two runs must
// end alike (each procedure's value, or the error that stopped the run), or
// a fast path departed from the general rules and the input is a finding.

#include "vbscript/ScriptControl.h"

#include "automation/Error.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Interrupted = -2147467260;   // the time-out
constexpr int OutOfStack = 28;
constexpr int OutOfMemory = 7;

// What a value reads as: its type and, where it has one, its text.
QString described(const automation::Variant& value)
{
    QString text;
    try {
        if (!value.isArray() && !value.isObject())
            text = value.toString();
    } catch (const automation::Error&) {
    }
    return value.typeName() + QLatin1Char(':') + text;
}

// One run of the text: each step's outcome in order. `comparable` is false
// when the run ended on a limit of time, stack or memory, where two runs may
// stop at different places.
QStringList run(const QString& text, bool fastPaths, bool& comparable)
{
    vbs::ScriptControl control;
    control.setFastPaths(fastPaths);
    control.setTimeout(50);
    QStringList steps;
    try {
        control.addCode(text);
        steps << QStringLiteral("added");
        const vbs::ScriptProcedures procedures = control.procedures();
        for (const vbs::ScriptProcedure& procedure : procedures.list()) {
            if (procedure.numArgs == 0)
                steps << described(control.run(procedure.name));
        }
    } catch (const automation::Error& error) {
        const int number = error.number();
        if (number == Interrupted || number == OutOfStack || number == OutOfMemory)
            comparable = false;
        steps << QStringLiteral("error %1").arg(number);
    }
    return steps;
}

// Texts whose runs may differ whatever the engine does: the clock, random
// numbers, objects from outside.
bool dependsOnTheWorld(const QString& text)
{
    static const QRegularExpression names(QStringLiteral("timer|now|date|time|rnd|randomize|createobject|getobject"),
                                          QRegularExpression::CaseInsensitiveOption);
    return names.match(text).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    bool comparable = !dependsOnTheWorld(text);
    const QStringList fast = run(text, true, comparable);
    const QStringList general = run(text, false, comparable);
    if (comparable && fast != general) {
        std::fprintf(stderr, "fast paths:    %s\ngeneral rules: %s\n", qPrintable(fast.join(QLatin1String(" | "))),
                     qPrintable(general.join(QLatin1String(" | "))));
        std::abort();
    }
    return 0;
}
