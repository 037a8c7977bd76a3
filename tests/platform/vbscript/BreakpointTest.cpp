#include "vbscript/Engine.h"
#include "vbscript/Frame.h"
#include "vbscript/ScriptControl.h"

#include "automation/Error.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

using automation::Variant;

namespace {

// Records every stop as "module,procedure,line" and runs `atStop` there.
struct Recorder {
    QStringList stops;
    std::function<void(vbs::BreakpointStop &)> atStop;
    void install(vbs::ScriptControl &control)
    {
        control.engine().setBreakpointListener([this](vbs::BreakpointStop &stop) {
            stops.append(stop.module + QLatin1Char(',') + stop.procedure + QLatin1Char(',') +
                         QString::number(stop.line));
            if (atStop)
                atStop(stop);
        });
    }
};

QString text(const char *lines)
{
    return QString::fromLatin1(lines).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

// Where a breakpoint on each line stops: in front of that line's statement,
// or at the next statement where no hook line could stand.
TEST(Breakpoints, HookPositions)
{
    const QString script = text("Sub Main()\n"             // 0
                                "  Dim a\n"                // 1
                                "  ' a comment\n"          // 2
                                "\n"                       // 3
                                "  For i = 1 To 1\n"       // 4
                                "    a = i\n"              // 5
                                "  Next\n"                 // 6
                                "  If a = 1 Then\n"        // 7
                                "    a = 2\n"              // 8
                                "  Else\n"                 // 9
                                "    a = 3\n"              // 10
                                "  End If\n"               // 11
                                "  Select Case a\n"        // 12
                                "    Case 2\n"             // 13
                                "      a = 4 + _\n"        // 14
                                "        1\n"              // 15
                                "  End Select\n"           // 16
                                "End Sub\n");              // 17
    struct Row {
        int line;
        QStringList expected;
    } rows[] = {
        {1, {QStringLiteral("Global,Main,1")}},   // before Dim
        {2, {QStringLiteral("Global,Main,2")}},   // a comment
        {3, {QStringLiteral("Global,Main,3")}},   // a blank line
        {6, {QStringLiteral("Global,Main,6")}},   // before Next: inside the loop body
        {9, {QStringLiteral("Global,Main,9")}},   // before Else: end of the Then branch
        {10, {}},                                  // the Else branch does not run
        {13, {QStringLiteral("Global,Main,13")}}, // before the first Case: the next statement
        {15, {QStringLiteral("Global,Main,15")}}, // inside a continued line: the next statement
        {17, {QStringLiteral("Global,Main,17")}}, // before End Sub
        {0, {QStringLiteral("Global,,0")}},       // the Sub line: top-level code when the text is added
    };
    for (const Row &row : rows) {
        vbs::ScriptControl control;
        Recorder recorder;
        recorder.install(control);
        control.addCode(script + QStringLiteral("Main\r\n"), {row.line});
        EXPECT_EQ(recorder.stops, row.expected) << "line " << row.line;
    }
}

TEST(Breakpoints, LinesAsTheEditorCountsThem)
{
    struct Row {
        QString text;
        std::vector<int> lines;
        std::vector<std::pair<int, int>> hooks;
    } rows[] = {
        {QStringLiteral("a\r\nb\r\nc"), {0, 2}, {{0, 0}, {6, 2}}},
        {QStringLiteral("a\nb\nc"), {1}, {{2, 1}}},            // LF alone
        {QStringLiteral("a\rb"), {1}, {{2, 1}}},               // CR alone
        {QStringLiteral("a\r\nb"), {5, -1}, {}},               // beyond the text
        {QString(), {0}, {}},                                  // an empty text gets none
        {QStringLiteral("a\r\nb\r\nc"), {2, 1, 2}, {{3, 1}, {6, 2}}}, // set order, twice
    };
    for (const Row &row : rows)
        EXPECT_EQ(vbs::Engine::hookOffsets(row.text, row.lines), row.hooks) << row.text.toStdString();
}

TEST(Breakpoints, NoBreakpointsNoListenerCall)
{
    vbs::ScriptControl control;
    Recorder recorder;
    recorder.install(control);
    control.addCode(QStringLiteral("x = 1\nx = x + 1\n"));
    EXPECT_TRUE(recorder.stops.isEmpty());
    EXPECT_EQ(control.eval(QStringLiteral("x")).toLong(), 2);
}

// Watches read the stopped procedure's variables and leave nothing behind.
TEST(Breakpoints, WatchEvaluationLeavesNoTrace)
{
    vbs::ScriptControl control;
    Recorder recorder;
    std::vector<vbs::WatchValue> values;
    recorder.atStop = [&](vbs::BreakpointStop &stop) {
        vbs::Engine &engine = stop.frame.engine;
        for (const char *watch : {"x * 2", "qqa", "Len(undeclared)", "1 / 0", "\"a\"\" & x", "Err.Number"})
            values.push_back(engine.evaluateWatch(stop.frame, QString::fromLatin1(watch)));
    };
    recorder.install(control);
    control.addCode(text("Option Explicit\n"
                         "Dim result\n"
                         "Sub Main()\n"
                         "  Dim x\n"
                         "  On Error Resume Next\n"
                         "  Err.Raise 7\n"
                         "  x = 21\n"
                         "  result = Err.Number & \",\" & x\n"
                         "End Sub\n"),
                    {7});
    control.run(QStringLiteral("Main"));
    ASSERT_EQ(values.size(), 6u);
    EXPECT_TRUE(values[0].ok);
    EXPECT_EQ(values[0].value.toLong(), 42);
    // Reading a name the script never declared gives Empty and declares nothing.
    EXPECT_TRUE(values[1].ok);
    EXPECT_TRUE(values[1].value.isEmpty());
    EXPECT_EQ(values[2].value.toLong(), 0);
    EXPECT_FALSE(values[3].ok);
    EXPECT_EQ(values[3].error, QStringLiteral("Division by zero"));
    EXPECT_FALSE(values[4].ok); // a quote cannot break out of the expression
    EXPECT_EQ(values[5].value.toLong(), 7);
    // The script went on with Err and its variables as they were.
    EXPECT_EQ(control.eval(QStringLiteral("result")).toString(), QStringLiteral("7,21"));
}

TEST(Breakpoints, WatchDeclaresNothingWithoutOptionExplicit)
{
    vbs::ScriptControl control;
    Recorder recorder;
    recorder.atStop = [&](vbs::BreakpointStop &stop) {
        stop.frame.engine.evaluateWatch(stop.frame, QStringLiteral("Len(fresh) + Len(modfresh)"));
    };
    recorder.install(control);
    control.addCode(text("Function Probe()\n"
                         "  Probe = IsEmpty(fresh)\n"
                         "End Function\n"
                         "Sub Main()\n"
                         "  Execute \"y = 1\"\n"
                         "End Sub\n"),
                    {4});
    control.run(QStringLiteral("Main"));
    ASSERT_EQ(recorder.stops.size(), 1);
    EXPECT_TRUE(control.procedures().item(QStringLiteral("Main")).name.size() > 0);
    // Nothing named "modfresh" exists at module level after the watch.
    EXPECT_EQ(control.eval(QStringLiteral("VarType(modfresh)")).toLong(), 0);
}

// A stop waits in its own event loop; meanwhile other runs go on; an inner
// stop ends before the outer one; the time stopped does not count as run time.
TEST(Breakpoints, PauseInNestedLoop)
{
    vbs::ScriptControl control;
    control.setTimeout(200);
    Recorder recorder;
    int depth = 0;
    recorder.atStop = [&](vbs::BreakpointStop &) {
        ++depth;
        QEventLoop loop;
        if (depth == 1) {
            // Another run while stopped: it stops too, and ends first.
            QTimer::singleShot(0, &loop, [&] { control.run(QStringLiteral("Inner")); });
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
        } else {
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
        }
        loop.exec();
    };
    recorder.install(control);
    control.addCode(text("Dim trail\n"
                         "Sub Inner()\n"
                         "  trail = trail & \"i\"\n"
                         "End Sub\n"
                         "Sub Outer()\n"
                         "  trail = trail & \"a\"\n"
                         "  trail = trail & \"b\"\n"
                         "End Sub\n"),
                    {2, 6});
    control.run(QStringLiteral("Outer"));
    EXPECT_EQ(recorder.stops, (QStringList{QStringLiteral("Global,Outer,6"), QStringLiteral("Global,Inner,2")}));
    EXPECT_EQ(control.eval(QStringLiteral("trail")).toString(), QStringLiteral("aib"));
}

TEST(Breakpoints, InterruptEndsThePause)
{
    vbs::ScriptControl control;
    QEventLoop *waiting = nullptr;
    control.engine().setInterruptHandler([&] {
        if (waiting)
            QMetaObject::invokeMethod(waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    Recorder recorder;
    recorder.atStop = [&](vbs::BreakpointStop &) {
        QEventLoop loop;
        waiting = &loop;
        QTimer::singleShot(0, &loop, [&] { control.interrupt(); });
        loop.exec();
        waiting = nullptr;
    };
    recorder.install(control);
    control.addCode(text("Dim after\nSub Main()\n  after = 1\nEnd Sub\n"), {2});
    try {
        control.run(QStringLiteral("Main"));
        FAIL() << "the interrupted script went on";
    } catch (const automation::Error &error) {
        EXPECT_EQ(error.number(), -2147467260);
    }
    EXPECT_TRUE(control.eval(QStringLiteral("IsEmpty(after)")).toBool());
    // Reset while nothing runs, and a new run is not interrupted.
    control.addCode(QStringLiteral("after = 2"));
    EXPECT_EQ(control.eval(QStringLiteral("after")).toLong(), 2);
}

TEST(Breakpoints, ResetWhileStoppedIsSafe)
{
    vbs::ScriptControl control;
    Recorder recorder;
    recorder.atStop = [&](vbs::BreakpointStop &) {
        control.reset();
        control.addCode(QStringLiteral("Dim other"));
    };
    recorder.install(control);
    control.addCode(text("Sub Main()\n  Dim s\n  s = \"still\" & \"here\"\n  Main2 = s\nEnd Sub\n"), {2});
    EXPECT_NO_THROW(control.run(QStringLiteral("Main")));
    EXPECT_EQ(recorder.stops.size(), 1);
}

// A module variable the procedure assigns without declaring it: the watch
// reads the module's, not the procedure's stand-in slot.
TEST(Breakpoints, WatchReadsModuleVariablesTheProcedureAssigns)
{
    vbs::ScriptControl control;
    Recorder recorder;
    QString seen;
    recorder.atStop = [&](vbs::BreakpointStop &stop) {
        seen = stop.frame.engine.evaluateWatch(stop.frame, QStringLiteral("x")).value.toString();
    };
    recorder.install(control);
    // Lines counted after many leading CRs, as the script host's Global text has.
    control.addCode(QString(10000, QLatin1Char('\r')) + text("Dim x, y\nSub App_Load\n  x = 5\n  y = x + 1\nEnd Sub\n"),
                    {10003});
    control.run(QStringLiteral("App_Load"));
    EXPECT_EQ(recorder.stops, QStringList{QStringLiteral("Global,App_Load,10003")});
    EXPECT_EQ(seen, QStringLiteral("5"));
}
