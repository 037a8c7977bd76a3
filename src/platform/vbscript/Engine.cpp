/*
 * Runs script text: resolves names, compiles against a module, executes, and bounds the execution
 * by call depth, native stack, time and interrupts. The host entry points addCode, evalInModule
 * and run prepare their code first, then open a RunScope and turn Interrupted into an ordinary
 * Error. They must call finishRun before that scope closes, since closing the outermost one clears
 * the interrupt flag. evalInFrame and executeInFrame work inside a frame that is already running
 * and open no scope. Modules and symbols replaced during a run move to retired lists, because
 * running code may still hold raw pointers to them.
 */
#include "vbscript/Engine.h"

#include "vbscript/Builtins.h"
#include "vbscript/ClassInstance.h"
#include "vbscript/CompileError.h"
#include "vbscript/Compiler.h"
#include "vbscript/ErrObject.h"
#include "vbscript/Frame.h"
#include "vbscript/Nodes.h"
#include "vbscript/Parser.h"

#include "automation/Error.h"
#include "automation/StackHeadroom.h"

#include <algorithm>
#include <cstdint>
#include "automation/VariantArray.h"

namespace vbs {

using automation::Error;

namespace {

const QString GlobalName = QStringLiteral("Global");

// Counts the nesting of procedure calls; too deep, or too little native stack
// left for another level, fails with error 28 ("Out of stack space").
struct DepthGuard {
    // When enterCall() throws, this object was never built and its destructor does not run, so
    // refuseCall() itself takes the refused level back.
    explicit DepthGuard(Engine& e) : engine(e) { engine.enterCall(); }
    ~DepthGuard() { engine.leaveCall(); }
    Engine& engine;
};

} // namespace

RunScope::RunScope(Engine& engine) : m_engine(engine)
{
    // The clock and the flag belong to the outermost entry. A run started while another is active,
    // for example from a breakpoint listener, shares the time limit already running and must not
    // wipe an interrupt meant for the outer script.
    if (m_engine.m_runDepth++ == 0 && m_engine.m_depth == 0) {
        m_engine.m_runTimer.start();
        m_engine.m_pausedMs = 0;
        m_engine.clearInterrupt();
    }
}

RunScope::~RunScope()
{
    // Both counters must be back at 0 before anything retired is freed: until then a frame further
    // out may still use a module or symbol that reset() or addObject() replaced.
    if (--m_engine.m_runDepth == 0 && m_engine.m_depth == 0) {
        m_engine.clearInterrupt();
        m_engine.m_retired.clear();
        m_engine.m_retiredObjects.clear();
    }
}

Engine::Engine()
{
    m_errRef = automation::makeRef<ErrObject>();
    m_err = m_errRef.get();
    // Err is a symbol of its own, not an entry of m_objects, so it survives reset(), which only
    // clears the fields of the error object.
    m_errSymbol.kind = Symbol::Kind::Object;
    m_errSymbol.name = QStringLiteral("Err");
    m_errSymbol.value = Variant(m_errRef);
    m_global = std::make_shared<Module>(GlobalName, nullptr);
}

Engine::~Engine()
{
    // Objects of script classes that outlive the engine skip Class_Terminate
    // and fail their calls.
    m_alive.reset();
    m_global->retireClasses();
    for (auto& module : m_modules)
        module->retireClasses();
    for (auto& module : m_retired)
        module->retireClasses();
    m_modules.clear();
    m_global.reset();
    m_objects.clear();
}

void Engine::reset()
{
    // Everything is parked in the retired lists before the tables are emptied, so symbol pointers
    // handed out by resolve() stay valid for code that is still running.
    m_retired.push_back(m_global);
    for (auto& module : m_modules)
        m_retired.push_back(module);
    for (auto& object : m_objects)
        m_retiredObjects.push_back(object);
    for (auto& member : m_memberSymbols)
        m_retiredObjects.push_back(member);
    m_modules.clear();
    m_objects.clear();
    m_memberSymbols.clear();
    m_memberObjects.clear();
    m_global = std::make_shared<Module>(GlobalName, nullptr);
    m_err->clear();
    // A new generation tells the name caches that what they resolved earlier no longer holds.
    ++m_generation;
    // With no run active there is no RunScope whose end would free the retired items, so they are
    // freed at once.
    if (!isRunning()) {
        m_retired.clear();
        m_retiredObjects.clear();
    }
}

Module* Engine::findModule(const QString& name) const
{
    // The global module is not in m_modules, so its name is tested first. The other modules are
    // stored under lower-case keys, which makes the lookup ignore case.
    if (name.compare(GlobalName, Qt::CaseInsensitive) == 0)
        return m_global.get();
    auto it = m_modules.constFind(name.toLower());
    return it == m_modules.constEnd() ? nullptr : it->get();
}

Module& Engine::addModule(const QString& name)
{
    // A name already in use, in whatever letter case, gives the existing module with its contents.
    // "Global" therefore never becomes a second module.
    if (Module* existing = findModule(name))
        return *existing;
    auto module = std::make_shared<Module>(name, m_global);
    m_modules.insert(name.toLower(), module);
    return *module;
}

void Engine::addObject(const QString& name, const Variant& object, bool addMembers)
{
    if (addMembers)
        m_memberObjects.push_back(object.deref());
    auto symbol = std::make_shared<Symbol>();
    symbol->kind = Symbol::Kind::Object;
    symbol->name = name;
    symbol->value = object.deref();
    auto& slot = m_objects[name.toLower()];
    // A symbol replaced under the same name is kept until the outermost run ends, as resolve() may
    // have given its address to running code.
    if (slot)
        m_retiredObjects.push_back(slot);
    slot = symbol;
    ++m_generation;
}

// The search order decides which name hides which: the module itself, Global, added objects, Err,
// members of added objects, then the runtime library. An added object called "err" would thus hide
// the built-in one. lowerName must already be in lower case.
Symbol* Engine::resolve(Module* module, const QString& lowerName)
{
    for (Module* m = module; m; m = m->global()) {
        if (Symbol* symbol = m->find(lowerName)) {
            // Private names count only in the module the search starts from. A private name of
            // Global does not end the search for another module; it goes on to the added objects.
            if (m == module || symbol->isPublic)
                return symbol;
        }
    }
    auto object = m_objects.constFind(lowerName);
    if (object != m_objects.constEnd())
        return object->get();
    if (lowerName == QLatin1String("err"))
        return &m_errSymbol;
    if (Symbol* member = memberOfAddedObjects(lowerName))
        return member;
    return Builtins::find(lowerName);
}

Symbol* Engine::memberOfAddedObjects(const QString& lowerName)
{
    if (m_memberObjects.empty())
        return nullptr;
    auto known = m_memberSymbols.constFind(lowerName);
    if (known != m_memberSymbols.constEnd())
        return known->get();
    // The first added object that knows the name wins. Only hits are remembered; a miss is
    // searched again each time, so an object added later can still supply the name.
    for (const Variant& object : m_memberObjects) {
        if (object.rawObject() && object.rawObject()->memberId(lowerName) != automation::DispIdUnknown) {
            auto symbol = std::make_shared<Symbol>();
            symbol->kind = Symbol::Kind::ObjectMember;
            symbol->name = lowerName;
            symbol->value = object;
            m_memberSymbols.insert(lowerName, symbol);
            return symbol.get();
        }
    }
    return nullptr;
}

void Engine::attend()
{
    if (interruptRequested())
        throw Interrupted();
    // Reading the clock at every poll would be costly, so it is read when the low ten bits of the
    // counter are 0, at polls 1024, 2048 and so on. A time-out can therefore be noticed a little
    // late.
    if (m_timeoutMs >= 0 && (++m_pollCounter & 1023) == 0)
        checkTime();
}

void Engine::enterSlowly()
{
    // enterAndPoll() has already raised m_depth and gives one signal for three causes, so the
    // cause is sorted out here. Each way of failing must lower m_depth once, since no leaveCall()
    // follows a call that was not entered.
    if (m_depth > MaxDepth || stackLow())
        refuseCall();
    try {
        attend();
    } catch (...) {
        --m_depth;
        throw;
    }
}

void Engine::checkTime()
{
    // Time spent waiting at breakpoints is taken off. With a limit of 5000 ms, 9000 ms elapsed and
    // 4500 ms paused count as 4500, and the run goes on.
    if (m_timeoutMs >= 0 && m_runTimer.isValid() && m_runTimer.elapsed() - m_pausedMs > m_timeoutMs) {
        // Until the run ends, as an interrupt: every later poll stops the
        // code, also in a Class_Terminate whose errors nobody sees, which
        // else would go on making and releasing objects past the limit.
        m_attention.fetch_or(InterruptRequested, std::memory_order_relaxed);
        throw Interrupted();
    }
}

void Engine::finishRun() const
{
    // Stopped where its error went unseen (a Class_Terminate): the run
    // still ends as interrupted.
    if (interruptRequested())
        throw interruptedError();
}

void Engine::noteErrorAt(const Frame& frame, int offset)
{
    // The first report wins. As an error passes outwards through several statements, the innermost
    // one stays recorded.
    if (m_errorAt.valid())
        return;
    // The frame's text is kept by its procedure, or by the Execute running in it.
    const SourceText* source = frame.source;
    // Text owned by the procedure can be shared. Text of an Execute belongs to executeInFrame()
    // and ends with it, so it is copied for the location to outlive the call.
    if (frame.procedure.source.get() == source)
        m_errorAt.source = frame.procedure.source;
    else
        m_errorAt.source = std::make_shared<SourceText>(SourceText{source ? source->text : QString()});
    m_errorAt.offset = offset;
}

Variant Engine::callProcedure(const Procedure& procedure, std::span<Variant> args, ClassInstance* me, Frame* caller)
{
    // Declared before the frame, so the frame and the values in it are destroyed while this level
    // still counts.
    DepthGuard depth(*this);
    poll();
    const int count = procedure.paramCount();
    if (int(args.size()) != count)
        throw Error::standard(automation::ErrWrongNumberOfArguments);
    Frame frame(*this, procedure, caller);
    frame.me = me;
    // Binds each argument by the first rule that fits: a reference to a by-reference parameter
    // shares the caller's variable, a number is stored directly, another reference is copied for a
    // ByVal parameter, and a plain value is moved. The caller must not rely on its plain arguments
    // afterwards.
    for (int i = 0; i < count; ++i) {
        Variant& arg = args[size_t(i)];
        Number number;
        if (arg.isByRef() && !procedure.paramByVal[size_t(i)])
            frame.bind(i, &arg.target());
        else if (Number::from(arg, number))
            number.storeInto(frame.slot(i));
        else if (arg.isByRef())
            frame.slot(i) = arg.deref();
        else
            frame.slot(i) = std::move(arg);
    }
    runBlock(procedure.body, frame);
    // A negative slot means the procedure has no result, and the call then gives an empty Variant.
    if (procedure.resultSlot >= 0) {
        Variant& result = frame.slot(procedure.resultSlot);
        Number number;
        if (Number::from(result, number))
            return number.toVariant();
        return std::move(result);
    }
    return Variant();
}

std::uintptr_t Engine::findStackFloor()
{
    // 0 stands for "not looked up yet", so an unknown floor is stored as 1. That avoids a new
    // lookup at every call and makes the stack test pass.
    t_stackFloor = std::max<std::uintptr_t>(automation::stackFloor(), 1);
    return t_stackFloor;
}

void Engine::refuseCall()
{
    --m_depth;
    throw Error::standard(28);
}

std::vector<std::pair<int, int>> Engine::hookOffsets(const QString& text, const std::vector<int>& lines)
{
    std::vector<int> wanted(lines);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<std::pair<int, int>> hooks;
    auto next = wanted.begin();
    while (next != wanted.end() && *next < 0)
        ++next;
    if (next != wanted.end() && *next == 0) {
        if (!text.isEmpty())
            hooks.emplace_back(0, 0);
        ++next;
    }
    int line = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && next != wanted.end(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        // CR LF is one line break: stepping over the LF keeps it from counting as a second line
        // and puts the hook after both characters.
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        ++line;
        if (line == *next) {
            hooks.emplace_back(int(i + 1), line);
            ++next;
        }
    }
    return hooks;
}

void Engine::reachBreakpoint(Frame& frame, int line)
{
    if (!m_breakpointListener || m_watching)
        return;
    BreakpointStop stop{frame, frame.module ? frame.module->name() : GlobalName, frame.procedure.name, line};
    QElapsedTimer paused;
    paused.start();
    struct Account {
        Engine& engine;
        QElapsedTimer& paused;
        // Done in a destructor so that the pause is also counted when the listener throws.
        ~Account() { engine.m_pausedMs += paused.elapsed(); }
    } account{*this, paused};
    // A copy: the listener may install another one while it waits.
    const BreakpointListener listener = m_breakpointListener;
    listener(stop);
    if (interruptRequested())
        throw Interrupted();
}

WatchValue Engine::evaluateWatch(Frame& frame, const QString& text)
{
    struct Restore {
        Engine& engine;
        Frame& frame;
        ErrObject::Saved err;
        ErrorLocation errorAt;
        const SourceText* source;
        bool resumeNext;
        bool watching;
        // Runs on every way out, exceptions included. A nested watch finds watching already true
        // and leaves the scratch variables to the outermost one, which may still use them.
        ~Restore()
        {
            engine.m_err->restore(err);
            engine.m_errorAt = errorAt;
            frame.source = source;
            frame.resumeNext = resumeNext;
            engine.m_watching = watching;
            if (!watching)
                engine.m_scratch.clear();
        }
    } restore{*this, frame, m_err->save(), m_errorAt, frame.source, frame.resumeNext, m_watching};
    m_watching = true;
    WatchValue result;
    try {
        // deref() takes the value itself, because a reference could point into m_scratch, which is
        // emptied on return.
        result.value = evalInFrame(frame, text).deref();
        result.ok = true;
    } catch (const Interrupted&) {
        // Passed on instead of reported as text, so that the stop also reaches the script standing
        // at the breakpoint.
        throw;
    } catch (const Error& error) {
        result.error = error.description();
    } catch (const CompileError& error) {
        result.error = error.description;
    } catch (const std::exception& error) {
        result.error = QString::fromUtf8(error.what());
    }
    return result;
}

void Engine::addCode(Module& module, const QString& text, const std::vector<int>& breakpointLines)
{
    auto source = std::make_shared<SourceText>(SourceText{text});
    Parser parser(source->text, breakpointLines.empty() ? std::vector<std::pair<int, int>>{}
                                                        : hookOffsets(source->text, breakpointLines));
    ast::Program program = parser.parseProgram();
    Compiler compiler(*this, module, source, program.optionExplicit);
    ProcedurePtr top = compiler.compileProgram(program);
    // The module keeps the compiled code before it runs, so the code stays there even if a
    // statement fails.
    module.keep(top);
    // Text without top-level statements, such as declarations alone, starts no run and leaves the
    // clock and the interrupt flag untouched.
    if (top->body.empty())
        return;
    RunScope scope(*this);
    Frame frame(*this, *top, nullptr);
    try {
        runBlock(top->body, frame);
    } catch (const Interrupted&) {
        throw interruptedError();
    }
    finishRun();
}

Error Engine::interruptedError() const
{
    return Error(-2147467260, QStringLiteral("The script was interrupted"), runtimeErrorSource());
}

Variant Engine::evalInModule(Module& module, const QString& text)
{
    auto source = std::make_shared<SourceText>(SourceText{text});
    Parser parser(source->text);
    ast::ExprPtr expr = parser.parseExpressionOnly();
    Compiler compiler(*this, module, source, false);
    // An expression has no procedure of its own, yet a Frame needs one. This empty one supplies
    // the module and the source text.
    auto top = std::make_shared<Procedure>();
    top->source = source;
    top->module = &module;
    ExprCode code = compiler.compileExpression(*expr, nullptr);
    RunScope scope(*this);
    Frame frame(*this, *top, nullptr);
    Variant value;
    try {
        value = code->eval(frame);
    } catch (const Interrupted&) {
        throw interruptedError();
    } catch (const Error&) {
        // Has no effect if a statement in a called procedure has already recorded its position.
        noteErrorAt(frame, expr->offset);
        throw;
    }
    finishRun();
    return value;
}

void Engine::executeInModule(Module& module, const QString& text)
{
    addCode(module, text);
}

namespace {

// Code that is already running expects automation::Error, so a CompileError from Eval or Execute
// text is converted, keeping its number and description.
Error compileFailure(const CompileError& error)
{
    return Error(error.number, error.description, QStringLiteral("VBScript compilation error"));
}

} // namespace

Variant Engine::evalInFrame(Frame& frame, const QString& text)
{
    auto source = std::make_shared<SourceText>(SourceText{text});
    ExprCode code;
    try {
        Parser parser(source->text);
        ast::ExprPtr expr = parser.parseExpressionOnly();
        Compiler compiler(*this, *frame.module, source, false);
        code = compiler.compileExpression(*expr, &frame);
    } catch (const CompileError& error) {
        throw compileFailure(error);
    }
    // frame.source is left alone here, unlike in executeInFrame(), so an error in the expression
    // is placed at the statement that called Eval.
    return code->eval(frame);
}

void Engine::executeInFrame(Frame& frame, const QString& text)
{
    auto source = std::make_shared<SourceText>(SourceText{text});
    std::shared_ptr<BlockCode> block;
    try {
        Parser parser(source->text);
        ast::Program program = parser.parseProgram();
        Compiler compiler(*this, *frame.module, source, program.optionExplicit);
        block = compiler.compileInFrame(program, frame);
    } catch (const CompileError& error) {
        throw compileFailure(error);
    }
    const SourceText* outer = frame.source;
    const bool outerResume = frame.resumeNext;
    frame.source = source.get();
    // The executed text starts with error handling off, and whatever it sets ends with it, since
    // Restore puts the caller's setting back.
    frame.resumeNext = false;
    struct Restore {
        Frame& f;
        const SourceText* s;
        bool r;
        // restore is declared after source and so is destroyed first; frame.source never points to
        // text that is gone.
        ~Restore()
        {
            f.source = s;
            f.resumeNext = r;
        }
    } restore{frame, outer, outerResume};
    try {
        runBlock(*block, frame);
    } catch (const Error&) {
        // Report the Execute statement, not a line of the executed text.
        clearErrorLocation();
        throw;
    }
}

Variant Engine::run(Module& module, const QString& name, std::vector<Variant>& args)
{
    // Looks in this module alone, without the wider search of resolve(), and does not test
    // isPublic.
    Symbol* symbol = module.find(name.toLower());
    if (!symbol || symbol->kind != Symbol::Kind::Procedure) {
        Error error = Error::standard(35);
        error.setDescription(QStringLiteral("Sub or Function not defined: '") + name + QStringLiteral("'"));
        throw error;
    }
    // A shared copy keeps the procedure alive if the script redefines it or the engine is reset
    // during the call.
    const ProcedurePtr procedure = symbol->procedure;
    RunScope scope(*this);
    Variant result;
    try {
        result = callProcedure(*procedure, args, nullptr, nullptr);
    } catch (const Interrupted&) {
        throw interruptedError();
    }
    finishRun();
    return result;
}

} // namespace vbs
