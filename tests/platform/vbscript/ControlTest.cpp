/*
 * Drives script controls from the host's side: adding code, modules and objects, running
 * procedures, evaluating expressions, and reading back results and error fields. Tests on the
 * Control fixture share the pattern of a fresh control with a recording host object named Out,
 * whose collected lines show what the script did. Failures pass through the fixture's failure(),
 * which also compares the thrown error with the one the control keeps. Small host classes call
 * back into the control while a script is running, or pose as script objects. Later tests cover
 * limits on time, stack and memory, and objects that outlive the engine that made them.
 */
#include "ScriptFixture.h"

#include "vbscript/ScriptControl.h"

#include "automation/Dispatch.h"
#include "automation/Error.h"

#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <thread>

using automation::Variant;
using vbstest::Host;

namespace {

// Resets the engine from inside a running procedure.
class Resetter : public automation::Object {
    // The macro has to declare staticClassInfo(), because the class body does not and the
    // definition follows below.
    VELMO_AUTOMATION_OBJECT
public:
    // Not owned, and Go() uses it unchecked, so a test must set it before a script can reach the
    // object.
    vbs::ScriptControl* control = nullptr;
    void Go()
    {
        control->reset();
        control->addCode(QStringLiteral("Sub Other()\r\nEnd Sub"));
    }
};

const automation::ClassInfo& Resetter::staticClassInfo()
{
    // Built on the first call and kept for the whole process, so the returned reference stays
    // valid.
    static const automation::ClassInfo info =
        automation::ClassBuilder<Resetter>(QStringLiteral("Resetter")).method<&Resetter::Go>(QStringLiteral("Go")).build();
    return info;
}

// Runs a script procedure from inside a host call.
class Caller : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    vbs::ScriptControl* control = nullptr;
    // Starts a new run while the script that called Fire is still in its own, so the control has
    // to cope with nested runs.
    int Fire(int n) { return control->run(QStringLiteral("Inner"), {Variant(std::int32_t(n))}).toLong(); }
};

const automation::ClassInfo& Caller::staticClassInfo()
{
    static const automation::ClassInfo info = automation::ClassBuilder<Caller>(QStringLiteral("Caller"))
        .method<&Caller::Fire>(QStringLiteral("Fire"), {"n"}).build();
    return info;
}

// A host object that reports another object's class information as its
// own (as a wrapper may) and answers every member itself.
class Mimic : public automation::Object {
public:
    // Keeps only a reference, so whatever owns the class information must outlive this object.
    explicit Mimic(const automation::ClassInfo& info) : m_info(info) {}
    const automation::ClassInfo& classInfo() const override { return m_info; }
    automation::DispId memberId(QStringView name) const override
    {
        return name.compare(u"Size", Qt::CaseInsensitive) == 0 ? 1 : automation::DispIdUnknown;
    }
    // Ignores the member id and the kind of access. Reading gives 7, and an assignment is accepted
    // without changing anything.
    Variant invoke(automation::DispId, unsigned, automation::Args) override { return Variant(std::int32_t(7)); }

private:
    const automation::ClassInfo& m_info;
};

class Control : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = automation::makeRef<Host>();
        control.addObject(QStringLiteral("Out"), Variant(host));
    }
    // The number of the error `action` raised, 0 when none.
    template <typename F>
    int failure(F&& action)
    {
        try {
            action();
        } catch (const automation::Error& error) {
            // The exception and the control's stored error must carry the same number, so every
            // test that goes through here checks both. Exceptions of other types pass through and
            // fail the test.
            EXPECT_EQ(error.number(), control.error().number);
            return error.number();
        }
        return 0;
    }
    vbs::ScriptControl control;
    automation::Ref<Host> host;
};

TEST_F(Control, RunWritesTenByReferenceArgumentsBack)
{
    vbs::ScriptModule form = control.addModule(QStringLiteral("_ABCDE12345"));
    form.addCode(QStringLiteral(
        "Function Form_KeyDown(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10)\r\n"
        "a1 = 0: a2 = a2 & \"!\": a10 = a10 * 2\r\n"
        "Form_KeyDown = True\r\n"
        "End Function\r\n"));
    std::vector<Variant> values;
    for (int i = 1; i <= 10; ++i)
        values.emplace_back(std::int32_t(i));
    // Pointers are taken only once the vector is complete, because growing it could move the
    // elements and leave earlier pointers dangling.
    std::vector<Variant*> refs;
    for (auto& v : values)
        refs.push_back(&v);
    // The name is given in lower case to show that lookup ignores case. Afterwards a1 is 0, a2 is
    // 2 & "!" = "2!", a10 is 10 * 2 = 20, and a5, which the function leaves alone, is still 5.
    const Variant result = form.run(QStringLiteral("form_keydown"), refs);
    EXPECT_TRUE(result.toBool());
    EXPECT_EQ(values[0].toLong(), 0);
    EXPECT_EQ(values[1].toString(), QStringLiteral("2!"));
    EXPECT_EQ(values[9].toLong(), 20);
    EXPECT_EQ(values[4].toLong(), 5);
}

TEST_F(Control, SubReturnsEmptyAndGlobalRunPassesByValue)
{
    control.addCode(QStringLiteral("Sub AddIn_Start(p)\r\np = 5\r\nEnd Sub\r\nFunction Twice(x)\r\nTwice = x * 2\r\nEnd Function"));
    // The control's own run takes values, not pointers as in the module test above, so the
    // script's p = 5 must not show up in param.
    Variant param(std::int32_t(1));
    EXPECT_TRUE(control.run(QStringLiteral("AddIn_Start"), {param}).isEmpty());
    EXPECT_EQ(param.toLong(), 1);
    EXPECT_EQ(control.run(QStringLiteral("twice"), {Variant(std::int32_t(21))}).toLong(), 42);
}

TEST_F(Control, ProceduresInDeclarationOrderAndMissingOnes)
{
    // Hidden belongs to class K and is therefore not a procedure of the module, which leaves a
    // count of 2. Items are numbered from 1 in the order of the text, not of the alphabet.
    control.addCode(QStringLiteral("Sub B()\r\nEnd Sub\r\nFunction A(x, y)\r\nEnd Function\r\nClass K\r\nSub Hidden: End Sub\r\nEnd Class"));
    const vbs::ScriptProcedures procedures = control.procedures();
    ASSERT_EQ(procedures.count(), 2);
    EXPECT_EQ(procedures.item(1).name, QStringLiteral("B"));
    EXPECT_FALSE(procedures.item(1).hasReturnValue);
    EXPECT_EQ(procedures.item(2).name, QStringLiteral("A"));
    EXPECT_TRUE(procedures.item(2).hasReturnValue);
    EXPECT_EQ(procedures.item(QStringLiteral("a")).numArgs, 2);
    EXPECT_THROW(procedures.item(QStringLiteral("Missing")), automation::Error);
    // Running an unknown name is a script error with number 35, recorded in the control, whereas
    // the lookups around it are only required to throw.
    EXPECT_EQ(failure([&] { control.run(QStringLiteral("Missing")); }), 35);
    EXPECT_THROW(control.module(QStringLiteral("_NOTADDED")), automation::Error);
    EXPECT_TRUE(control.hasModule(QStringLiteral("global")));
}

TEST_F(Control, CompileErrorFieldsCountCarriageReturnsAfterPadding)
{
    QString text(10000, QChar(u'\r'));
    text += QStringLiteral("Sub A()\r\nx = 1\r\nEnd Sub\r\nSub B()\r\n  y = (1 +\r\nEnd Sub\r\n");
    EXPECT_EQ(failure([&] { control.addCode(text); }), 1023);
    const vbs::ScriptError& error = control.error();
    EXPECT_EQ(error.line, 10005);
    EXPECT_EQ(error.column, 10);
    EXPECT_EQ(error.text, QStringLiteral("  y = (1 +"));
    EXPECT_EQ(error.description, QStringLiteral("Expected expression"));
    EXPECT_FALSE(error.source.isEmpty());
    // Nothing of the failed text was declared, and the engine still works.
    EXPECT_EQ(control.procedures().count(), 0);
    control.addCode(QStringLiteral("Sub C()\r\nEnd Sub"));
    EXPECT_EQ(control.procedures().count(), 1);
}

TEST_F(Control, RuntimeErrorFieldsPointAtTheFailingStatement)
{
    QString text(10000, QChar(u'\r'));
    // A hook spliced between CR and LF keeps the later line numbers.
    text += QStringLiteral("Function F(a)\r\nF = 1\r:x = 0\n  F = a / x\r\nEnd Function\r\n");
    control.addCode(text);
    Variant a(std::int32_t(1));
    EXPECT_EQ(failure([&] { control.module(QStringLiteral("Global")).run(QStringLiteral("F"), {&a}); }), 11);
    // In a text with CRs a lone LF does not raise the line number: F = 1 is on 10002, the CR
    // before the colon starts 10003, and the statement after the LF is still on 10003. Column and
    // text, however, are taken from behind that LF.
    EXPECT_EQ(control.error().line, 10003);
    EXPECT_EQ(control.error().column, 2);
    EXPECT_EQ(control.error().text, QStringLiteral("  F = a / x"));
    EXPECT_EQ(control.error().description, QStringLiteral("Division by zero"));
}

TEST_F(Control, LoneLineFeedsCountLinesInTextsWithoutCarriageReturns)
{
    EXPECT_EQ(failure([&] { control.addCode(QStringLiteral("x = 1\ny = 2\nz = 1 / 0")); }), 11);
    EXPECT_EQ(control.error().line, 3);
    EXPECT_EQ(control.error().text, QStringLiteral("z = 1 / 0"));
}

TEST_F(Control, HostErrorsKeepNumberSourceAndDescription)
{
    control.addCode(QStringLiteral("Sub Go()\r\nOut.Fail\r\nEnd Sub"));
    EXPECT_EQ(failure([&] { control.run(QStringLiteral("Go")); }), 5003);
    EXPECT_EQ(control.error().source, QStringLiteral("Larkspur Registry"));
    EXPECT_EQ(control.error().description, QStringLiteral("Key not found"));
    // The position is that of the script statement that called the host, Out.Fail on the second
    // line, although the error arose in host code.
    EXPECT_EQ(control.error().line, 2);
}

TEST_F(Control, NamedModulesSeeGlobalButNotTheOtherWay)
{
    vbs::ScriptModule form = control.addModule(QStringLiteral("_FORM1"));
    form.addCode(QStringLiteral("Function Form_Load()\r\nForm_Load = Helper(2)\r\nEnd Function\r\nSub OnlyHere()\r\nEnd Sub"));
    // Global is added after the form, as the host does.
    control.addCode(QStringLiteral("Function Helper(x)\r\nHelper = x + 1\r\nEnd Function\r\nSub CallForm()\r\nOnlyHere\r\nEnd Sub"));
    // Helper did not exist when the form's code was added, so the name must be resolved when the
    // call runs. Helper(2) gives 2 + 1 = 3.
    EXPECT_EQ(form.run(QStringLiteral("Form_Load")).toLong(), 3);
    // OnlyHere is declared in the form's module alone. Seen from Global it is no procedure, and
    // the call ends in error 13.
    EXPECT_EQ(failure([&] { control.run(QStringLiteral("CallForm")); }), 13);
    EXPECT_FALSE(form.procedures().contains(QStringLiteral("Helper")));
}

TEST_F(Control, LetToANamedObjectSetsItsDefaultProperty)
{
    // Assigning without Set must not rebind the name Out. The text goes to the object's KeyName,
    // and passing Out as an argument to Echo reads the same property back.
    control.addCode(QStringLiteral("Out = \"SOFTWARE\\X\"\r\nOut.Echo Out"));
    EXPECT_EQ(host->KeyName, QStringLiteral("SOFTWARE\\X"));
    EXPECT_EQ(host->lines, QStringList{QStringLiteral("SOFTWARE\\X")});
}

TEST_F(Control, ResetDiscardsCodeModulesAndObjects)
{
    control.addModule(QStringLiteral("_M"));
    control.addCode(QStringLiteral("Sub S()\r\nEnd Sub"));
    control.reset();
    EXPECT_EQ(control.procedures().count(), 0);
    EXPECT_FALSE(control.hasModule(QStringLiteral("_M")));
    // Reset also took the name Out away, so the script finds no object behind it and gets error
    // 424.
    EXPECT_EQ(failure([&] { control.addCode(QStringLiteral("Out.Echo 1")); }), 424);
}

TEST_F(Control, ResetAndAddCodeWhileRunningKeepRunningCode)
{
    automation::Ref<Resetter> resetter = automation::makeRef<Resetter>();
    resetter->control = &control;
    control.addObject(QStringLiteral("R"), Variant(resetter));
    control.addCode(QStringLiteral("Function F()\r\nDim s: s = \"before\"\r\nR.Go\r\nF = s & \" after\"\r\nEnd Function"));
    // The procedure and its local s must survive the loss of their own module in the middle of the
    // run. Only after the run do the lists show that F has gone and Other has taken its place.
    EXPECT_EQ(control.run(QStringLiteral("F")).toString(), QStringLiteral("before after"));
    EXPECT_TRUE(control.procedures().contains(QStringLiteral("Other")));
    EXPECT_FALSE(control.procedures().contains(QStringLiteral("F")));
}

TEST_F(Control, RunsNestThroughTheHost)
{
    automation::Ref<Caller> caller = automation::makeRef<Caller>();
    caller->control = &control;
    control.addObject(QStringLiteral("Host2"), Variant(caller));
    control.addCode(QStringLiteral("Function Inner(n)\r\nIf n > 0 Then Inner = n + Host2.Fire(n - 1) Else Inner = 0\r\nEnd Function"));
    // Each level adds its n and lets the host run the next one: 4 + 3 + 2 + 1 + 0 = 10, with five
    // runs of Inner open at the deepest point.
    EXPECT_EQ(control.run(QStringLiteral("Inner"), {Variant(std::int32_t(4))}).toLong(), 10);
}

TEST_F(Control, InterruptFromAnotherThreadStopsARunawayLoop)
{
    // On Error Resume Next is there on purpose: an interruption must end the run even where the
    // script ignores ordinary errors.
    control.addCode(QStringLiteral("Sub Spin()\r\nOn Error Resume Next\r\nDo\r\nLoop\r\nEnd Sub"));
    std::thread stopper([this] {
        // Gives the main thread time to enter the loop before the interruption arrives.
        QThread::msleep(50);
        control.interrupt();
    });
    const int number = failure([&] { control.run(QStringLiteral("Spin")); });
    // The thread uses the control and must be joined before its object is destroyed, or the
    // program would terminate.
    stopper.join();
    EXPECT_NE(number, 0);
    EXPECT_FALSE(control.isRunning());
    // The flag is cleared for the next run.
    control.addCode(QStringLiteral("Out.Echo \"again\""));
    EXPECT_EQ(host->lines.last(), QStringLiteral("again"));
}

TEST_F(Control, TimeoutStopsLongRuns)
{
    EXPECT_EQ(control.timeout(), -1);
    control.setTimeout(30);
    // The endless loop is top-level code, so the limit must apply to addCode itself and not only
    // to run.
    EXPECT_NE(failure([&] { control.addCode(QStringLiteral("Do: x = x + 1: Loop")); }), 0);
    control.setTimeout(-1);
}

// Each Class_Terminate replaces the object whose release runs the next
// one, so releases nest and multiply; the errors of Class_Terminate, the
// time-out's too, are not reported. Past the limit no more of them run
// (without a limit this one would run until `made` reaches its cap), and
// the run ends as interrupted, whichever road started it.
TEST_F(Control, TimeoutStopsClassTerminateChains)
{
    // The second Set in Start releases the first Chain and so sets off its Class_Terminate. That
    // fills list(4) and list(5) anew, releasing what they held, and so on. Start zeroes made, so
    // each road begins with the full distance to the cap.
    control.addCode(QStringLiteral("Dim list(5), made\r\n"
                                   "Class Chain\r\n"
                                   "Private Sub Class_Terminate()\r\n"
                                   "made = made + 1\r\n"
                                   "If made < 3000000 Then Set list(4) = New Chain: Set list(5) = New Chain\r\n"
                                   "End Sub\r\n"
                                   "End Class\r\n"
                                   "Sub Start()\r\n"
                                   "made = 0\r\n"
                                   "Set list(4) = New Chain\r\n"
                                   "Set list(4) = New Chain\r\n"
                                   "End Sub\r\n"
                                   "Function Begin()\r\n"
                                   "Start\r\n"
                                   "End Function"));
    // The four ways into the engine that can start script code. eval needs an expression, which is
    // why the function Begin wraps the Sub.
    const struct {
        const char* road;
        std::function<void()> start;
    } roads[] = {
        {"run", [&] { control.run(QStringLiteral("Start")); }},
        {"eval", [&] { control.eval(QStringLiteral("Begin()")); }},
        {"addCode", [&] { control.addCode(QStringLiteral("Start")); }},
        {"executeStatement", [&] { control.executeStatement(QStringLiteral("Start")); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        control.setTimeout(100);
        EXPECT_EQ(failure(road.start), -2147467260);
        // The limit is lifted before made is read, so that the eval below is not measured against
        // it.
        control.setTimeout(-1);
        EXPECT_FALSE(control.isRunning());
        EXPECT_LT(control.eval(QStringLiteral("made")).toLong(), 3000000);
    }
}

// Recursion through expressions costs more native stack per level than a
// plain call; on a small stack it must still end in error 28, not a crash.
TEST(ControlStack, DeepRecursionOnASmallStackFailsWithError28)
{
    // Stays -1 if the worker never gets to store a result; 0 would mean that the endless recursion
    // returned normally.
    int number = -1;
    QThread* worker = QThread::create([&] {
        // Created inside the worker, so that compiling and running both use the small stack and
        // the control is destroyed on the thread that made it.
        vbs::ScriptControl control;
        control.addCode(QStringLiteral("Function D(n)\r\nD = n + D(n + 1) + 1\r\nEnd Function"));
        try {
            control.run(QStringLiteral("D"), {Variant(std::int32_t(0))});
            number = 0;
        } catch (const automation::Error& e) {
            number = e.number();
        }
    });
    // Takes effect only if set before start(). The wait() below must finish before number is read,
    // as nothing else synchronises the two threads.
    worker->setStackSize(1024 * 1024);
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(number, 28);
}

// A member site that met a script class knows it by the class itself, not
// by where its class information lies: a host object with the same class
// information is asked for its own member.
TEST_F(Control, MemberSitesTellScriptObjectsFromHostObjectsOfTheSameClassInformation)
{
    control.addCode(QStringLiteral("Class Shape\r\nPublic Size\r\nEnd Class\r\n"
                                   "Function Make()\r\nSet Make = New Shape\r\nMake.Size = 3\r\nEnd Function\r\n"
                                   "Function SizeOf(o)\r\nSizeOf = o.Size\r\nEnd Function\r\n"
                                   "Sub Grow(o)\r\no.Size = 4\r\nEnd Sub"));
    const Variant shape = control.run(QStringLiteral("Make"));
    // Declared after shape and so destroyed before it, which keeps the borrowed class information
    // alive for as long as the mimic needs it.
    const Variant mimic(automation::makeRef<Mimic>(shape.rawObject()->classInfo()));
    // The single o.Size in SizeOf meets the script object, the mimic and the script object again.
    // The second round repeats this when the site has already seen both kinds.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(control.run(QStringLiteral("SizeOf"), {shape}).toLong(), 3);
        EXPECT_EQ(control.run(QStringLiteral("SizeOf"), {mimic}).toLong(), 7);
        control.run(QStringLiteral("Grow"), {mimic});
        // Grow assigned 4 to the mimic only. A 4 here would mean that the assignment had reached
        // the script object.
        EXPECT_EQ(control.run(QStringLiteral("SizeOf"), {shape}).toLong(), 3);
    }
}

TEST_F(Control, ResourceExhaustionFailsWithScriptErrors)
{
    control.addCode(QStringLiteral("Function Deep(n)\r\nDeep = Deep(n + 1)\r\nEnd Function"));
    EXPECT_EQ(failure([&] { control.run(QStringLiteral("Deep"), {Variant(std::int32_t(0))}); }), 28);
    // Both bounds are inclusive, so this asks for 100001 * 100001, about ten thousand million
    // elements, and must fail with error 7 instead of exhausting the machine. The negative bound
    // below is a range error, 9.
    EXPECT_EQ(failure([&] { control.addCode(QStringLiteral("ReDim a(100000, 100000)")); }), 7);
    EXPECT_EQ(failure([&] { control.addCode(QStringLiteral("ReDim a(-5)")); }), 9);
    // A chain of & refuses a text past the longest one at the & that would
    // make it, before building it.
    EXPECT_EQ(failure([&] { control.addCode(QStringLiteral("s = String(135000000, \"a\"): t = s & s & \"x\"")); }), 7);
    // The first statement of the failed text had already run, so s still holds 135 million
    // characters. Emptying it frees them for the checks that follow.
    control.addCode(QStringLiteral("s = Empty"));
    // Deeply nested text is refused at compile time.
    EXPECT_NE(failure([&] { control.addCode(QStringLiteral("x = ") + QString(5000, u'(') + QStringLiteral("1")); }), 0);
    control.addCode(QStringLiteral("Out.Echo \"alive\""));
    EXPECT_EQ(host->lines.last(), QStringLiteral("alive"));
}

TEST_F(Control, WatchTestCompilesAProcedureThroughExecuteStatement)
{
    control.addCode(QStringLiteral("Dim total: total = 4"));
    control.executeStatement(QStringLiteral("Execute \"Sub Proc00: temp00 = total * 2: End Sub\""));
    // Declaring Proc00 a second time replaces it without an error. Execute only declares the Sub
    // and does not call it.
    control.executeStatement(QStringLiteral("Execute \"Sub Proc00: temp00 = total + 1: End Sub\""));
    EXPECT_TRUE(control.procedures().contains(QStringLiteral("Proc00")));
    EXPECT_NE(failure([&] { control.executeStatement(QStringLiteral("Execute \"Sub Proc00: temp00 = (: End Sub\"")); }), 0);
    // The failed declaration left the engine usable and total at 4, so the result is 40.
    EXPECT_EQ(control.eval(QStringLiteral("total * 10")).toLong(), 40);
    EXPECT_NE(failure([&] { control.executeStatement(QStringLiteral("If")); }), 0);
}

TEST_F(Control, ModuleNamesAreAnyText)
{
    // Names need not be identifiers. Each module has its own function called Name, and since all
    // three modules stay loaded, a mix-up between them would return the wrong text. Upper-casing
    // the name checks that module lookup ignores case.
    for (const QString& name : {QStringLiteral("_ABCDE12345"), QStringLiteral("with space"), QStringLiteral("1")}) {
        vbs::ScriptModule module = control.addModule(name);
        module.addCode(QStringLiteral("Function Name()\r\nName = \"") + name + QStringLiteral("\"\r\nEnd Function"));
        EXPECT_EQ(control.module(name.toUpper()).run(QStringLiteral("Name")).toString(), name);
    }
}

} // namespace

namespace {

TEST_F(Control, AddedMembersAreGlobalAfterEveryOtherName)
{
    // The last argument makes the object's members callable without a prefix. Tools is a second
    // Host with a list of its own, so the bare Echo writes there and host sees only the line sent
    // through Out.
    control.addObject(QStringLiteral("Tools"), Variant(automation::makeRef<Host>()), true);
    control.addCode(QStringLiteral("Echo Bump(1)\r\nKeyName = \"k\"\r\nOut.Echo KeyName"));
    EXPECT_EQ(host->lines, QStringList{QStringLiteral("k")});
}

TEST_F(Control, ProcedureListsUseAThrowAwayEngine)
{
    control.addCode(QStringLiteral("Sub Running()\r\nEnd Sub"));
    vbs::ScriptError error;
    const auto list = vbs::ScriptControl::listProcedures(QStringLiteral("Function F(a)\r\nEnd Function\r\nSub S\r\nEnd Sub"), error);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->at(0).name, QStringLiteral("F"));
    EXPECT_TRUE(list->at(0).hasReturnValue);
    EXPECT_FALSE(list->at(1).hasReturnValue);
    EXPECT_FALSE(vbs::ScriptControl::listProcedures(QStringLiteral("\r\nSub S(\r\nEnd Sub"), error).has_value());
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.description, QStringLiteral("Expected identifier"));
    // The running engine kept its code.
    EXPECT_TRUE(control.procedures().contains(QStringLiteral("Running")));
}

TEST_F(Control, HugeTextsFailWithOutOfMemory)
{
    // The text doubles each round, passing a million characters after 20, so the loop soon meets
    // the length limit and needs no time-out to end.
    EXPECT_EQ(failure([&] { control.addCode(QStringLiteral("s = \"x\"\r\nDo\r\ns = s & s\r\nLoop")); }), 7);
}

} // namespace

namespace {

TEST_F(Control, ScriptObjectsKeptByTheHostFailCleanlyAfterReset)
{
    // GetRef names G before its declaration in the text, which works because procedures are
    // declared before the top-level statements run.
    control.addCode(QStringLiteral("Class K\r\nFunction F(): F = 7: End Function\r\nEnd Class\r\nSet o = New K\r\nSet r = GetRef(\"G\")\r\nFunction G(): G = 8: End Function"));
    const Variant object = control.eval(QStringLiteral("o"));
    const Variant reference = control.eval(QStringLiteral("r"));
    EXPECT_EQ(automation::dispatch::get(object, u"F").toLong(), 7);
    EXPECT_EQ(automation::dispatch::getDefault(reference).toLong(), 8);
    control.reset();
    // The host's Variants still hold the objects, but their code went with the reset. Using them
    // must raise an error, not run what has been discarded.
    EXPECT_THROW(automation::dispatch::get(object, u"F"), automation::Error);
    EXPECT_THROW(automation::dispatch::getDefault(reference), automation::Error);
}

} // namespace

namespace {

// A member site of one engine that has met a class of another keeps failing
// with error 440 once that class's module, or its whole engine, has gone.
TEST(ControlSites, MembersOfObjectsWhoseEngineOrModuleWentFailWith440)
{
    vbs::ScriptControl reader;
    reader.addCode(QStringLiteral("Function SizeOf(o)\r\nSizeOf = o.Size\r\nEnd Function\r\n"
                                  "Function Twice(o)\r\nTwice = o.Twice()\r\nEnd Function"));
    // The reader's error number, or 0 if the call succeeded. The reader lives through both rounds,
    // so the second one uses member sites that have already failed once.
    const auto errorOf = [&](const QString& procedure, const Variant& object) {
        try {
            reader.run(procedure, {object});
        } catch (const automation::Error& error) {
            return error.number();
        }
        return 0;
    };
    for (const bool wholeEngine : {false, true}) {
        auto owner = std::make_unique<vbs::ScriptControl>();
        owner->addCode(QStringLiteral("Class K\r\nPublic Size\r\nFunction Twice(): Twice = 2 * Size: End Function\r\n"
                                      "End Class\r\nSet o = New K\r\no.Size = 3"));
        const Variant object = owner->eval(QStringLiteral("o"));
        // These calls must come before the owner goes: they make the reader's two member sites
        // meet the class while it still works, giving 3 and 2 * 3 = 6.
        EXPECT_EQ(reader.run(QStringLiteral("SizeOf"), {object}).toLong(), 3);
        EXPECT_EQ(reader.run(QStringLiteral("Twice"), {object}).toLong(), 6);
        // The two resets differ: with a dot the unique_ptr destroys the whole control, with an
        // arrow the control stays and only drops its modules.
        if (wholeEngine)
            owner.reset();
        else
            owner->reset();
        EXPECT_EQ(errorOf(QStringLiteral("SizeOf"), object), 440) << wholeEngine;
        EXPECT_EQ(errorOf(QStringLiteral("Twice"), object), 440) << wholeEngine;
    }
}

TEST_F(Control, LongObjectChainsAreReleasedWithoutDeepRecursion)
{
    // Each link holds the one before it, so releasing the head frees 300000 objects in a row, and
    // one nested call for each could overflow the stack. n is cleared first because it refers to
    // the same link as head; otherwise the chain would survive the last assignment.
    control.addCode(QStringLiteral("Class Link\r\nPublic Nxt\r\nEnd Class\r\nSet head = Nothing\r\n"
                                   "For i = 1 To 300000\r\nSet n = New Link: Set n.Nxt = head: Set head = n\r\nNext\r\n"
                                   "Set n = Nothing: Set head = Nothing\r\nOut.Echo \"released\""));
    EXPECT_EQ(host->lines.last(), QStringLiteral("released"));
}

} // namespace

namespace {

TEST(ExpressionCheck, ParsesWithoutRunningOrDeclaring)
{
    vbs::ScriptError error;
    // Nothing named a exists. The text passes because it is only parsed, and success leaves the
    // error number at 0.
    EXPECT_TRUE(vbs::ScriptControl::isExpression(QStringLiteral("a.b(1) + Len(\"x\") * -2"), error));
    EXPECT_EQ(error.number, 0);
    // A quote cannot smuggle statements in: the text must be one expression.
    EXPECT_FALSE(vbs::ScriptControl::isExpression(QStringLiteral("1\": Out.Fail: x = \""), error));
    // A complete expression followed by anything more is refused, even by a bare colon as in the
    // next check, and reports 1025. An empty text lacks the expression itself and reports 1023.
    EXPECT_FALSE(vbs::ScriptControl::isExpression(QStringLiteral("1: Out.Fail"), error));
    EXPECT_EQ(error.number, 1025);
    EXPECT_FALSE(vbs::ScriptControl::isExpression(QStringLiteral("x:"), error));
    EXPECT_FALSE(vbs::ScriptControl::isExpression(QString(), error));
    EXPECT_EQ(error.number, 1023);
}

} // namespace
