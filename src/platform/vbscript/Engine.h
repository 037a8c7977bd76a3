#pragma once

#include "vbscript/Module.h"
#include "vbscript/Symbol.h"

#include "automation/Error.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vbs {

class ErrObject;
class ClassInstance;
struct ClassDef;
struct Frame;

// Where a run-time error happened: the text and the position in it.
struct ErrorLocation {
    std::shared_ptr<const SourceText> source;
    int offset = -1;
    bool valid() const { return source && offset >= 0; }
};

// A script standing at a breakpoint hook: the running frame, its module
// ("Global" for the global one), its procedure ("" for top-level code) and
// the editor line (0-based; CR LF, CR or LF end a line) the hook stands in
// front of, counted in the text as it was added.
struct BreakpointStop {
    Frame& frame;
    QString module;
    QString procedure;
    int line;
};
using BreakpointListener = std::function<void(BreakpointStop&)>;

// A watch expression's value, or the text of its failure.
struct WatchValue {
    bool ok = false;
    automation::Variant value;
    QString error;
};

// Thrown when the interrupt flag or the time-out stops a script; no
// "On Error Resume Next" catches it.
struct Interrupted {};

// The interpreter: modules, added objects, the runtime library, Err, and
// the running state (depth, interrupt, error position).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Discards all modules and objects. Code still running keeps what it
    // uses until the outermost run returns.
    void reset();

    Module& globalModule() { return *m_global; }
    // The named module ("Global" names the global one); null when missing.
    Module* findModule(const QString& name) const;
    Module& addModule(const QString& name);

    // With addMembers the object's members are reachable without its name.
    void addObject(const QString& name, const Variant& object, bool addMembers = false);
    // What Me is outside a class: the first object added with its members, else Nothing.
    Variant hostObject() const { return m_memberObjects.empty() ? Variant::nothing() : m_memberObjects.front(); }

    // Compiles `text` into `module` and runs its top-level statements.
    // Throws CompileError or automation::Error (see lastErrorLocation()).
    // With breakpoint lines (editor lines of `text`) a hook stands in front of
    // each; reaching one calls the breakpoint listener.
    void addCode(Module& module, const QString& text, const std::vector<int>& breakpointLines = {});
    // (text offset, line) of the hooks for those lines: line 0 at the start of
    // a text that is not empty, line n after the n-th line break; lines the
    // text does not have give none. Sorted by offset, each line once.
    static std::vector<std::pair<int, int>> hookOffsets(const QString& text, const std::vector<int>& lines);

    // Called at every hook reached outside a watch evaluation; it may wait
    // (a nested event loop): runs, Reset and AddCode stay safe meanwhile, the
    // time it takes does not count against the time-out, and an interrupt
    // during it ends the script when it returns.
    void setBreakpointListener(BreakpointListener listener) { m_breakpointListener = std::move(listener); }
    // Called by interrupt() on the interrupting thread, so a waiting listener can wake.
    void setInterruptHandler(std::function<void()> handler) { m_interruptHandler = std::move(handler); }
    void reachBreakpoint(Frame& frame, int line);
    // Evaluates an expression in a stopped frame leaving no trace: no variable
    // is declared (names that would be get a throw-away variable), Err, the
    // error position and the frame's statement stay as they were, hooks do
    // not stop, and a failure comes back as its text, never raised.
    WatchValue evaluateWatch(Frame& frame, const QString& text);
    bool watching() const { return m_watching; }
    // While watching: a variable that lives until the evaluation ends.
    Variant* scratchVariable() { return &m_scratch.emplace_back(); }
    // Evaluates an expression / runs statements at the module's level.
    Variant evalInModule(Module& module, const QString& text);
    void executeInModule(Module& module, const QString& text);
    // Eval / Execute / ExecuteGlobal from running code.
    Variant evalInFrame(Frame& frame, const QString& text);
    void executeInFrame(Frame& frame, const QString& text);

    // Calls a procedure; args may hold by-reference Variants.
    Variant callProcedure(const Procedure& procedure, std::span<Variant> args, ClassInstance* me, Frame* caller);
    Variant callProcedure(const Procedure& procedure, std::vector<Variant>& args, ClassInstance* me, Frame* caller)
    {
        return callProcedure(procedure, std::span<Variant>(args.data(), args.size()), me, caller);
    }
    // Runs the body of a frame whose parameters are bound already; the
    // result stays in the frame's result slot. Defined in Frame.h.
    [[gnu::always_inline]] inline void runFrame(Frame& frame);
    // One more level of procedure calls: error 28 ("Out of stack space")
    // when too deep, or when too little native stack is left for another.
    [[gnu::always_inline]] void enterCall()
    {
        if (++m_depth > MaxDepth || stackLow()) [[unlikely]]
            refuseCall();
    }
    // enterCall() and poll() in one test, for the calls of script procedures.
    [[gnu::always_inline]] void enterAndPoll()
    {
        if (++m_depth > MaxDepth || stackLow() || m_attention.load(std::memory_order_relaxed)) [[unlikely]]
            enterSlowly();
    }
    void leaveCall() { --m_depth; }
    // Runs a module's procedure from the host (re-entrant).
    Variant run(Module& module, const QString& name, std::vector<Variant>& args);

    // Name lookup from a module: the module, Global, added objects, the runtime library.
    Symbol* resolve(Module* module, const QString& lowerName);
    quint64 generation() const { return m_generation; }
    void namesChanged() { ++m_generation; }
    // Whether a running procedure holds names that Execute declared in it
    // (FrameNames): the names' caches then keep nothing, as a name may mean
    // something else in each frame. Their coming and going changes the names.
    bool framesHoldNames() const { return m_framesWithNames != 0; }
    void frameNamesMade()
    {
        ++m_framesWithNames;
        namesChanged();
    }
    void frameNamesGone()
    {
        --m_framesWithNames;
        namesChanged();
    }

    // Err, the script-visible error object.
    ErrObject& err() { return *m_err; }
    const automation::Ref<ErrObject>& errRef() const { return m_errRef; }

    // Stops running scripts at their next statement; safe from any thread.
    void interrupt()
    {
        m_attention.fetch_or(InterruptRequested, std::memory_order_relaxed);
        if (m_interruptHandler)
            m_interruptHandler();
    }
    // Whether code compiled from now on takes the compiled form's fast
    // paths (on by default). Off, every operator, call, element, loop and
    // assignment runs by the general rules alone: tests run their scripts
    // both ways and compare, so that a fast path never departs from a rule.
    bool fastPaths() const { return m_fastPaths; }
    void setFastPaths(bool on) { m_fastPaths = on; }
    // Milliseconds a run may take; -1 = no limit.
    int timeout() const { return m_timeoutMs; }
    void setTimeout(int milliseconds)
    {
        m_timeoutMs = milliseconds;
        if (milliseconds >= 0)
            m_attention.fetch_or(TimeLimited, std::memory_order_relaxed);
        else
            m_attention.fetch_and(~TimeLimited, std::memory_order_relaxed);
    }
    // At each loop turn: stops an interrupted or timed-out run.
    inline void poll();

    bool isRunning() const { return m_depth > 0 || m_runDepth > 0; }
    int depth() const { return m_depth; }

    // The first statement a pending run-time error passed through.
    void noteErrorAt(const Frame& frame, int offset);
    const ErrorLocation& lastErrorLocation() const { return m_errorAt; }
    void clearErrorLocation() { m_errorAt = {}; }
    void setErrorLocation(const ErrorLocation& location) { m_errorAt = location; }

    // Argument lists are reused between calls to spare allocations.
    std::vector<Variant> takeArgumentList()
    {
        if (m_argumentLists.empty())
            return {};
        std::vector<Variant> list = std::move(m_argumentLists.back());
        m_argumentLists.pop_back();
        return list;
    }
    void giveArgumentList(std::vector<Variant>&& list)
    {
        list.clear();
        if (m_argumentLists.size() < 64 && list.capacity() <= 16)
            m_argumentLists.push_back(std::move(list));
    }

    // Expires when the engine is destroyed (objects that outlive it skip
    // their Class_Terminate).
    std::weak_ptr<int> lifeToken() const { return m_alive; }

    static constexpr int MaxDepth = 2000;

    // The error a stopped script fails with.
    automation::Error interruptedError() const;
    // At the end of a run that returned normally: raises interruptedError()
    // when an interrupt or the time-out came during it.
    void finishRun() const;

private:
    friend class RunScope;
    [[gnu::always_inline]] static bool stackLow()
    {
        std::uintptr_t floor = t_stackFloor;
        if (floor == 0) [[unlikely]]
            floor = findStackFloor();
        return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < floor;
    }
    static std::uintptr_t findStackFloor();
    [[noreturn]] void refuseCall();
    void enterSlowly();
    // What poll() must look at: nothing in the common case, so that it
    // costs one test. Bits: an interrupt was asked for; a time limit is set.
    enum Attention : unsigned { InterruptRequested = 1, TimeLimited = 2 };
    [[gnu::noinline]] void attend();
    bool interruptRequested() const { return m_attention.load(std::memory_order_relaxed) & InterruptRequested; }
    void clearInterrupt() { m_attention.fetch_and(~InterruptRequested, std::memory_order_relaxed); }
    // This thread's stack floor (see automation::stackFloor); 0 until known,
    // 1 when the bounds are unknown.
    static inline thread_local std::uintptr_t t_stackFloor = 0;
    void checkTime();
    Symbol* memberOfAddedObjects(const QString& lowerName);
    std::shared_ptr<Module> m_global;
    QHash<QString, std::shared_ptr<Module>> m_modules;
    QHash<QString, std::shared_ptr<Symbol>> m_objects;
    std::vector<Variant> m_memberObjects;
    QHash<QString, std::shared_ptr<Symbol>> m_memberSymbols;
    std::vector<std::shared_ptr<Module>> m_retired;
    std::vector<std::shared_ptr<Symbol>> m_retiredObjects;
    quint64 m_generation = 1;
    int m_framesWithNames = 0;
    ErrObject* m_err = nullptr;
    automation::Ref<ErrObject> m_errRef;
    Symbol m_errSymbol;
    std::atomic<unsigned> m_attention{0};
    int m_timeoutMs = -1;
    bool m_fastPaths = true;
    QElapsedTimer m_runTimer;
    qint64 m_pausedMs = 0;   // time of the current run spent stopped at breakpoints
    BreakpointListener m_breakpointListener;
    std::function<void()> m_interruptHandler;
    bool m_watching = false;
    std::deque<Variant> m_scratch;
    unsigned m_pollCounter = 0;
    int m_depth = 0;
    int m_runDepth = 0;
    ErrorLocation m_errorAt;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::vector<std::vector<Variant>> m_argumentLists;
};

// Marks a host-started run: the outermost one starts the time-out clock and,
// when it ends, clears the interrupt flag and frees retired modules.
class RunScope {
public:
    explicit RunScope(Engine& engine);
    ~RunScope();

private:
    Engine& m_engine;
};

inline void Engine::poll()
{
    if (m_attention.load(std::memory_order_relaxed)) [[unlikely]]
        attend();
}

} // namespace vbs
