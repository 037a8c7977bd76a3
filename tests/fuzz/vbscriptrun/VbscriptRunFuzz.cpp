// Runs arbitrary text in the VBScript engine with a short time-out: every
// input ends normally or with a script error, never with a crash. Each text
// runs twice, with the engine's fast paths on and off: the two runs must
// end alike (each procedure's value, called with fixed arguments, or the
// error it ended with), or a fast path departed from the general rules and
// the input is a finding. Both runs read one fixed clock and start the
// random numbers from one seed, so dates, times and Rnd are compared too;
// only objects from outside are not. The run with fast paths off must make
// no node in a fast form (else both runs would take the same shortcut).

#include "vbscript/Nodes.h"
#include "vbscript/ScriptControl.h"
#include "vbscript/runtime/Clock.h"
#include "vbscript/runtime/VbRandom.h"

#include "automation/Error.h"

#include <QDateTime>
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

// The arguments procedure parameters get, in turn: numbers of each kind, texts
// (one that reads as a number), Empty, Null, a Boolean and a date.
std::vector<automation::Variant> argumentsFor(int count)
{
    static const std::vector<automation::Variant> values = {
        automation::Variant(std::int16_t(3)),   automation::Variant(QStringLiteral("12")),
        automation::Variant(2.5),               automation::Variant(),
        automation::Variant(std::int32_t(-70000)), automation::Variant(true),
        automation::Variant(QStringLiteral("ab")), automation::Variant::null(),
        automation::Variant(automation::OleDate{45351.5}),
    };
    std::vector<automation::Variant> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(values[size_t(i) % values.size()]);
    return arguments;
}

// An error's step; false when it ended on a limit of time, stack or memory,
// where two runs may stop at different places.
bool noteError(const automation::Error& error, QStringList& steps)
{
    const int number = error.number();
    steps << QStringLiteral("error %1").arg(number);
    return number != Interrupted && number != OutOfStack && number != OutOfMemory;
}

// One run of the text: each step's outcome in order (each procedure's value
// or error). `comparable` is false when a run stopped on a limit.
QStringList run(const QString& text, bool fastPaths, bool& comparable)
{
    vbs::runtime::VbRandom::shared() = vbs::runtime::VbRandom();
    vbs::ScriptControl control;
    control.setFastPaths(fastPaths);
    control.setTimeout(50);
    QStringList steps;
    try {
        control.addCode(text);
        steps << QStringLiteral("added");
    } catch (const automation::Error& error) {
        comparable = noteError(error, steps) && comparable;
        return steps;
    }
    const vbs::ScriptProcedures procedures = control.procedures();
    for (const vbs::ScriptProcedure& procedure : procedures.list()) {
        try {
            steps << described(control.run(procedure.name, argumentsFor(procedure.numArgs)));
        } catch (const automation::Error& error) {
            if (!noteError(error, steps)) {
                comparable = false;
                break;
            }
        }
    }
    return steps;
}

// Texts whose runs may differ whatever the engine does: objects from outside.
bool dependsOnTheWorld(const QString& text)
{
    static const QRegularExpression names(QStringLiteral("createobject|getobject"),
                                          QRegularExpression::CaseInsensitiveOption);
    return names.match(text).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    vbs::runtime::Clock::setFixed(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)));
    bool comparable = !dependsOnTheWorld(text);
    const QStringList fast = run(text, true, comparable);
    const std::uint64_t fastForms = vbs::nodes::fastFormsMade();
    const QStringList general = run(text, false, comparable);
    if (vbs::nodes::fastFormsMade() != fastForms) {
        std::fprintf(stderr, "fast forms made with fast paths off: %llu\n",
                     static_cast<unsigned long long>(vbs::nodes::fastFormsMade() - fastForms));
        std::abort();
    }
    if (comparable && fast != general) {
        std::fprintf(stderr, "fast paths:    %s\ngeneral rules: %s\n", qPrintable(fast.join(QLatin1String(" | "))),
                     qPrintable(general.join(QLatin1String(" | "))));
        std::abort();
    }
    return 0;
}
