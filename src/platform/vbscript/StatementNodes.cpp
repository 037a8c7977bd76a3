#include "vbscript/Nodes.h"

#include "vbscript/ClassInstance.h"
#include "vbscript/Engine.h"
#include "vbscript/ErrObject.h"
#include "vbscript/Frame.h"
#include "vbscript/ModuleName.h"
#include "vbscript/ObjectCalls.h"
#include "vbscript/Ops.h"
#include "vbscript/Operand.h"
#include "vbscript/TextOps.h"

#include "automation/ArrayLock.h"
#include "automation/Enumerator.h"
#include "automation/Error.h"
#include "automation/FixedArrays.h"
#include "automation/VariantArray.h"

#include <QVarLengthArray>

#include <new>
#include <span>
#include <type_traits>

namespace vbs {

using automation::Error;

void recoverOrRethrow(Frame& frame, const StmtNode& stmt, const Error& error)
{
    Engine& engine = frame.engine;
    if (!frame.resumeNext) {
        engine.noteErrorAt(frame, stmt.offset());
        throw;
    }
    engine.err().set(error);
    engine.clearErrorLocation();
}

void recoverOrRethrow(Frame& frame, const StmtNode& stmt)
{
    Engine& engine = frame.engine;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        const Error error = Error::standard(automation::ErrOutOfMemory);
        if (!frame.resumeNext) {
            engine.noteErrorAt(frame, stmt.offset());
            throw error;
        }
        engine.err().set(error);
        engine.clearErrorLocation();
    }
}

namespace nodes {


namespace {

// Arrays larger than this fail with "Out of memory" instead of exhausting it.
constexpr qint64 MaxArrayElements = 64 * 1024 * 1024;

// Bounds from upper bounds (lower bound 0); -1 makes an empty dimension.
// Held inline for the usual few dimensions: a ReDim in a loop allocates
// nothing for them.
using UpperBounds = QVarLengthArray<int, 4>;
using Bounds = QVarLengthArray<automation::ArrayBound, 4>;
Bounds arrayBounds(std::span<const int> upperBounds)
{
    Bounds bounds;
    qint64 total = 1;
    for (int u : upperBounds) {
        if (u < -1)
            throw Error::standard(automation::ErrSubscriptOutOfRange);
        bounds.push_back({0, u + 1});
        total *= qint64(u) + 1;
        if (total > MaxArrayElements)
            throw Error::standard(automation::ErrOutOfMemory);
    }
    return bounds;
}

// Under On Error Resume Next an error in the test of a compound statement
// (If, loops, Select Case, a For header) is recorded in Err and execution
// goes on inside the construct, as VBScript does. Returns false when the
// action failed that way.
template <typename Action>
[[gnu::always_inline]] inline bool guarded(Frame& frame, Action action)
{
    try {
        action();
        return true;
    } catch (const Error& error) {
        if (!frame.resumeNext)
            throw;
        frame.engine.err().set(error);
        frame.engine.clearErrorLocation();
        return false;
    }
}

// A condition; true (go on into the body) when it fails under Resume Next.
[[gnu::always_inline]] inline bool guardedTruth(Frame& frame, const ExprNode& condition)
{
    bool value = true;
    guarded(frame, [&] { value = condition.truth(frame); });
    return value;
}

// What a For loop does with its body's flow: true = leave the loop with `result`.
bool leavesFor(Flow flow, Flow& result)
{
    if (flow == Flow::Normal)
        return false;
    result = flow == Flow::ExitFor ? Flow::Normal : flow;
    return true;
}

// A For counter whose name holds no variable: refused as an assignment to
// the name is refused (a constant: "Illegal assignment"), else the name is
// no variable a loop can count in.
[[noreturn, gnu::noinline, gnu::cold]] void refuseCounter(Frame& frame, const ExprNode& counter)
{
    counter.checkAssignable(frame);
    throw Error::standard(automation::ErrObjectRequired);
}

// A target that is a module-level name (beside the OperandKinds).
constexpr int ModuleTarget = 100;

// An assignment by the general rules alone (the engine's fast paths off):
// the value evaluated, then stored through the target's node.
class GeneralAssignNode : public StmtNode {
public:
    GeneralAssignNode(int offset, ExprCode target, ExprCode value, bool isSet)
        : StmtNode(offset), m_target(std::move(target)), m_value(std::move(value)), m_isSet(isSet)
    {
    }
    Flow exec(Frame& frame) const override
    {
        m_target->assign(frame, m_value->eval(frame), m_isSet);
        return Flow::Normal;
    }

private:
    ExprCode m_target, m_value;
    bool m_isSet;
};

// An assignment. T (OperandKind: a local or any; or ModuleTarget) says
// where the target is and V how the value is read as a number, both fixed
// when compiling, so that a number reaches a local or a module-level
// variable without calls through the nodes (elements a(i) have their own
// node, ElementAssignNode.cpp).
template <int T, int V>
class AssignNode : public StmtNode, private FastForm {
public:
    AssignNode(int offset, ExprCode target, ExprCode value, bool isSet)
        : StmtNode(offset), m_target(std::move(target)), m_value(std::move(value)), m_isSet(isSet),
          m_targetSlot(m_target->localSlot()), m_valueOperand(*m_value)
    {
    }
    Flow exec(Frame& frame) const override
    {
        // A local target is never Set (see assign()).
        if constexpr (V == AnyOperand) {
            if (!m_misses.worthTrying()) {
                // A value that keeps failing as a plain number read (a
                // condition, a call, an operator over calls): a Boolean read
                // as such while values keep being Booleans; else, into a
                // local, evaluated here without another call.
                if ((T != AnyOperand || !m_isSet) && m_booleanMisses.worthTrying()) {
                    if (const int truth = m_value->booleanValue(frame); truth >= 0) {
                        m_booleanMisses.hit();
                        return storeTruth(frame, truth != 0);
                    }
                    m_booleanMisses.miss();
                }
                if constexpr (T == LocalOperand) {
                    Variant value;
                    if (const Number number = m_value->evalNumber(frame, value); number.kind != Number::None)
                        number.storeInto(frame.slot(m_targetSlot));
                    else
                        nodes::store(frame.slot(m_targetSlot), std::move(value), false);
                    return Flow::Normal;
                }
                if constexpr (T == ModuleTarget) {
                    if (!m_isSet)
                        return evalIntoModuleVariable(frame);
                }
                return execGeneral(frame);
            }
        }
        if (T != AnyOperand || !m_isSet) {
            if constexpr (T == LocalOperand && V == LocalOperand) {
                // local = local: a value with nothing to share or release
                // copied over one that holds nothing either, as the general
                // copy would.
                const Variant& source = frame.slot(m_valueOperand.slot).deref();
                Variant& target = frame.slot(m_targetSlot);
                if (holdsPlainValue(source) && holdsPlainValue(target)) [[likely]] {
                    new (&target) Variant(source);
                    return Flow::Normal;
                }
            }
            if constexpr (V == LocalOperand || V == ElementOperand) {
                // A stored number or Boolean, read where it is stored.
                const Variant* source = V == LocalOperand ? &frame.slot(m_valueOperand.slot)
                                                          : m_valueOperand.element.find(frame, false);
                if (V == LocalOperand || source) {
                    if (Number number; Number::from(*source, number)) {
                        if (storeNumber(frame, number))
                            return Flow::Normal;
                    } else if (source->type() == automation::VarType::Boolean) {
                        return storeTruth(frame, source->rawBool());
                    }
                }
            } else if (Number number; m_valueOperand.template number<V>(frame, number)) {
                if constexpr (V == AnyOperand)
                    m_misses.hit();
                if (storeNumber(frame, number))
                    return Flow::Normal;
            } else if constexpr (V == AnyOperand) {
                m_misses.miss();
            }
        }
        return execGeneral(frame);
    }

private:
    // Stores a number straight into its target; false when the target
    // takes the general way.
    [[gnu::always_inline]] bool storeNumber(Frame& frame, const Number& number) const
    {
        if constexpr (T == LocalOperand) {
            number.storeInto(frame.slot(m_targetSlot));
            return true;
        } else if (Variant* target = numberTarget(frame)) {
            number.storeInto(*target);
            return true;
        }
        return false;
    }
    // A Boolean value stored where a number would go, else the general way.
    // Out of line for a local target, so that its number path stays short.
    [[gnu::always_inline]] Flow storeTruth(Frame& frame, bool truth) const
    {
        if constexpr (T == LocalOperand)
            return storeTruthOutOfLine(frame, truth);
        else
            return storeTruthInline(frame, truth);
    }
    [[gnu::always_inline]] Flow storeTruthInline(Frame& frame, bool truth) const
    {
        if (Variant* target = numberTarget(frame)) {
            storeBoolean(*target, truth);
            return Flow::Normal;
        }
        return execGeneral(frame);
    }
    [[gnu::noinline]] Flow storeTruthOutOfLine(Frame& frame, bool truth) const
    {
        return storeTruthInline(frame, truth);
    }
    // Out of line, so that the fast path above sets up no Variants.
    [[gnu::noinline]] Flow execGeneral(Frame& frame) const
    {
        // A stored Boolean (a constant, a variable) is copied straight into
        // a local: nothing to convert, nothing to release.
        if constexpr (T == LocalOperand) {
            if (const Variant* value = m_isSet ? nullptr : m_value->peek(frame);
                value && value->type() == automation::VarType::Boolean) {
                frame.slot(m_targetSlot) = Variant(value->rawBool());
                return Flow::Normal;
            }
        }
        if (m_targetSlot >= 0 && !m_isSet) {
            Variant value;
            if (const Number number = m_value->evalNumber(frame, value); number.kind != Number::None)
                number.storeInto(frame.slot(m_targetSlot));
            else
                nodes::store(frame.slot(m_targetSlot), std::move(value), false);
        } else if (m_targetSlot >= 0) {
            nodes::store(frame.slot(m_targetSlot), m_value->eval(frame), m_isSet);
        } else {
            m_target->assign(frame, m_value->eval(frame), m_isSet);
        }
        return Flow::Normal;
    }

    // A value that is no plain read (a call, an operator over calls)
    // evaluated once, a number result stored without a Variant of its own.
    [[gnu::noinline]] Flow evalIntoModuleVariable(Frame& frame) const
    {
        Variant value;
        if (const Number number = m_value->evalNumber(frame, value); number.kind != Number::None) {
            if (Variant* target = numberTarget(frame)) {
                number.storeInto(*target);
                return Flow::Normal;
            }
            value = number.toVariant();
        }
        m_target->assign(frame, std::move(value), false);
        return Flow::Normal;
    }

private:
    // Where a Let of a number or a Boolean goes, when it goes straight into
    // a variable (a local, an element in range, an existing variable); null
    // sends it the general way.
    [[gnu::always_inline]] Variant* numberTarget(Frame& frame) const
    {
        if constexpr (T == LocalOperand)
            return &frame.slot(m_targetSlot);
        else if constexpr (T == ModuleTarget) {
            // The variable as the name's last look-up found it.
            if (Variant* variable = m_targetName->variable<true>(frame)) [[likely]]
                return variable;
            return m_target->ref(frame);
        } else
            return m_targetIsVariable ? m_target->ref(frame) : m_target->existing(frame);
    }

    ExprCode m_target, m_value;
    bool m_isSet;
    int m_targetSlot;
    bool m_targetIsVariable = m_target->isVariable();
    const ModuleName* m_targetName = m_target->moduleName();   // ModuleTarget
    Operand m_valueOperand;
    FastPathMisses m_misses, m_booleanMisses;
};

// Set to a local variable (parameters included). From a stored object (a
// variable, a field, an element): one copy, made before the slot lets go of
// what it held (which may own the source).
class SetLocalNode : public StmtNode, private FastForm {
public:
    SetLocalNode(int offset, int slot, ExprCode value) : StmtNode(offset), m_slot(slot), m_value(std::move(value)) {}
    Flow exec(Frame& frame) const override
    {
        if (const Variant* value = m_value->peek(frame); value && value->deref().isObject()) {
            // The reference is taken before the slot lets go of the old one.
            frame.slot(m_slot) = value->deref();
            return Flow::Normal;
        }
        nodes::store(frame.slot(m_slot), m_value->eval(frame), true);
        return Flow::Normal;
    }

private:
    int m_slot;
    ExprCode m_value;
};

class CallStatementNode : public StmtNode {
public:
    CallStatementNode(int offset, ExprCode call) : StmtNode(offset), m_call(std::move(call)) {}
    Flow exec(Frame& frame) const override
    {
        m_call->execute(frame);
        return Flow::Normal;
    }

private:
    ExprCode m_call;
};

class IfNode : public StmtNode {
public:
    IfNode(int offset, std::vector<std::pair<ExprCode, BlockCode>> branches)
        : StmtNode(offset), m_branches(std::move(branches)), m_firstOnly(onlyStatement(m_branches.front().second))
    {
    }
    Flow exec(Frame& frame) const override
    {
        // The first test and its body in line: most Ifs have one branch.
        const auto& [condition, body] = m_branches.front();
        if (!condition || guardedTruth(frame, *condition))
            return runBlock(body, m_firstOnly, frame);
        return m_branches.size() == 1 ? Flow::Normal : runFrom(frame, 1);
    }

protected:
    // Tests the branches from `first` on and runs the first that holds.
    Flow runFrom(Frame& frame, size_t first) const
    {
        for (size_t i = first; i < m_branches.size(); ++i) {
            const auto& [condition, body] = m_branches[i];
            if (!condition || guardedTruth(frame, *condition))
                return runBlock(body, frame);
        }
        return Flow::Normal;
    }
    std::vector<std::pair<ExprCode, BlockCode>> m_branches;
    const StmtNode* m_firstOnly;   // the first branch's one statement (onlyStatement)
};

// An If whose first test compares (Op) a local with a constant (Constant)
// or with another local: plain numbers are compared in place; anything else
// takes the general way through the condition's node.
template <ast::Op Op, bool Constant>
class CompareIfNode : public IfNode, private FastForm {
public:
    CompareIfNode(int offset, std::vector<std::pair<ExprCode, BlockCode>> branches, const SlotComparison& test)
        : IfNode(offset, std::move(branches)), m_test(test)
    {
        if (m_branches.size() == 2 && !m_branches.back().first) {
            m_otherwise = &m_branches.back().second;
            m_otherwiseOnly = onlyStatement(*m_otherwise);
        }
    }
    Flow exec(Frame& frame) const override
    {
        Number a, b;
        bool holds;
        if constexpr (Constant) {
            // A whole constant and an Integer or a Long (a counter, a
            // parameter): the whole numbers compared as they are stored.
            if (m_wholeConstant) {
                const Variant& left = frame.slot(m_test.leftSlot);
                const automation::VarType type = left.type();
                if (type == automation::VarType::Integer || type == automation::VarType::Long) [[likely]] {
                    const qint64 value = type == automation::VarType::Integer ? left.rawInteger() : left.rawLong();
                    ops::compareValues(Op, value, m_test.constant.whole, holds);
                    return branch(frame, holds);
                }
            }
        }
        if (Number::from(frame.slot(m_test.leftSlot), a)
            && (Constant ? (b = m_test.constant, true) : Number::from(frame.slot(m_test.rightSlot), b))
            && ops::compare(Op, a, b, holds)) [[likely]]
            return branch(frame, holds);
        return runFrom(frame, 0);
    }

private:
    [[gnu::always_inline]] Flow branch(Frame& frame, bool holds) const
    {
        if (holds)
            return runBlock(m_branches.front().second, m_firstOnly, frame);
        if (m_otherwise)
            return runBlock(*m_otherwise, m_otherwiseOnly, frame);
        return m_branches.size() == 1 ? Flow::Normal : runFrom(frame, 1);
    }

    SlotComparison m_test;
    bool m_wholeConstant = m_test.constant.isWhole();
    const BlockCode* m_otherwise = nullptr;   // the Else of an If with no ElseIf
    const StmtNode* m_otherwiseOnly = nullptr;   // its one statement (onlyStatement)
};

class SelectNode : public StmtNode {
public:
    SelectNode(int offset, ExprCode subject, std::vector<CaseCode> cases)
        : StmtNode(offset), m_subject(std::move(subject)), m_cases(std::move(cases)), m_fast(fastPaths())
    {
        // Literal numbers are known now: a number subject meets them without
        // a call through their nodes.
        for (const CaseCode& clause : m_cases) {
            for (const CaseTest& test : clause.tests) {
                ConstantTest constant;
                constant.op = test.isOp == ast::Op::None ? ast::Op::Eq : test.isOp;
                constant.known = m_fast && test.value->constantNumber(constant.value)
                    && (!test.rangeEnd || test.rangeEnd->constantNumber(constant.end));
                constant.range = bool(test.rangeEnd);
                m_constants.push_back(constant);
                m_numberCases = m_numberCases || constant.known;
            }
        }
    }
    Flow exec(Frame& frame) const override
    {
        Variant subject;
        Number number;
        // A subject that fails under Resume Next runs no Case: execution goes on after End Select.
        // Read as a number only where a Case is one (texts, mostly, are not).
        if (!guarded(frame, [&] {
                if (!m_numberCases) {
                    subject = objectcalls::letValue(m_subject->eval(frame));
                    return;
                }
                number = m_subject->evalNumber(frame, subject);
                subject = number.kind != Number::None ? number.toVariant() : objectcalls::letValue(std::move(subject));
            }))
            return Flow::Normal;
        const ConstantTest* constant = m_constants.data();
        for (const CaseCode& clause : m_cases) {
            bool hit = clause.tests.empty();
            for (const CaseTest& test : clause.tests) {
                bool matched = true;
                if (number.kind == Number::None || !constant->known || !constant->matches(number, matched))
                    guarded(frame, [&] { matched = matches(frame, subject, number, test); });
                ++constant;
                if (matched) {
                    hit = true;
                    break;
                }
            }
            if (hit)
                return runBlock(clause.body, frame);
        }
        return Flow::Normal;
    }

private:
    // A Case value (or range) that is a literal number.
    struct ConstantTest {
        bool known = false;
        bool range = false;
        ast::Op op = ast::Op::Eq;
        Number value, end;
        [[gnu::always_inline]] bool matches(const Number& subject, bool& hit) const
        {
            if (!range)
                return ops::compare(op, subject, value, hit);
            bool fromStart = false, toEnd = false;
            ops::compare(ast::Op::Ge, subject, value, fromStart);
            ops::compare(ast::Op::Le, subject, end, toEnd);
            hit = fromStart && toEnd;
            return true;
        }
    };
    // A number subject meets number values read without side effects
    // (variables) as numbers; false sends the test the general way.
    static bool numberMatch(Frame& frame, const Number& subject, const CaseTest& test, bool& hit)
    {
        ConstantTest read;
        read.op = test.isOp == ast::Op::None ? ast::Op::Eq : test.isOp;
        read.range = bool(test.rangeEnd);
        if (!test.value->number(frame, read.value) || (read.range && !test.rangeEnd->number(frame, read.end)))
            return false;
        return read.matches(subject, hit);
    }
    bool matches(Frame& frame, const Variant& subject, const Number& number, const CaseTest& test) const
    {
        if (!m_fast)
            return generalMatch(frame, subject, test);
        if (bool hit; number.kind != Number::None && numberMatch(frame, number, test, hit))
            return hit;
        // A stored text (a constant, a variable) meets a text subject where it is stored.
        if (!test.rangeEnd && test.isOp == ast::Op::None) {
            if (const Variant* stored = test.value->peek(frame)) {
                if (bool same; ops::compareTexts(ast::Op::Eq, subject, *stored, same))
                    return same;
            }
        }
        const Variant value = objectcalls::letValue(test.value->eval(frame));
        if (test.rangeEnd) {
            const Variant end = objectcalls::letValue(test.rangeEnd->eval(frame));
            return ops::truth(ops::binary(ast::Op::Ge, subject, value))
                && ops::truth(ops::binary(ast::Op::Le, subject, end));
        }
        if (test.isOp != ast::Op::None)
            return ops::truth(ops::binary(test.isOp, subject, value));
        return ops::truth(ops::binary(ast::Op::Eq, subject, value));
    }
    // A Case by the general rules alone (fast paths off).
    [[gnu::noinline, gnu::cold]] static bool generalMatch(Frame& frame, const Variant& subject, const CaseTest& test)
    {
        const Variant value = objectcalls::letValue(test.value->eval(frame));
        if (test.rangeEnd) {
            const Variant end = objectcalls::letValue(test.rangeEnd->eval(frame));
            return ops::truth(ops::generalBinary(ast::Op::Ge, subject, value))
                && ops::truth(ops::generalBinary(ast::Op::Le, subject, end));
        }
        return ops::truth(ops::generalBinary(test.isOp == ast::Op::None ? ast::Op::Eq : test.isOp, subject, value));
    }

    ExprCode m_subject;
    std::vector<CaseCode> m_cases;
    std::vector<ConstantTest> m_constants;   // per test, in order
    bool m_numberCases = false;              // some Case is a literal number
    FastSwitch m_fast;                       // fast paths on (see Engine::setFastPaths)
};

class ForNextNode : public StmtNode {
public:
    ForNextNode(int offset, ExprCode variable, ExprCode from, ExprCode to, ExprCode step, BlockCode body)
        : StmtNode(offset), m_variable(std::move(variable)), m_from(std::move(from)), m_to(std::move(to)),
          m_step(std::move(step)), m_body(std::move(body)), m_fast(fastPaths())
    {
    }
    Flow exec(Frame& frame) const override
    {
        if (!m_fast)
            return execGeneral(frame);
        Variant from, to, step;
        double end = 0, stepValue = 0;
        Variant* counter = nullptr;
        const bool started = guarded(frame, [&] {
            // Plain numbers (the common header) are read and converted
            // without the general conversions, with the same results.
            Number start, last, by;
            from = headerValue(frame, *m_from, start);
            to = headerValue(frame, *m_to, last);
            if (m_step) {
                step = headerValue(frame, *m_step, by);
            } else {
                by.kind = Number::Integer;
                by.whole = 1;
                step = by.toVariant();
            }
            end = last.kind != Number::None ? last.asDouble() : to.toDouble();
            stepValue = by.kind != Number::None ? by.asDouble() : step.toDouble();
            counter = m_variable->ref(frame);
            if (!counter)
                refuseCounter(frame, *m_variable);
            Number zero, first;
            zero.kind = Number::Integer;
            zero.whole = 0;
            if (start.kind != Number::None && ops::arithmetic(ast::Op::Add, start, zero, first))
                first.storeInto(*counter);
            else
                *counter = ops::binary(ast::Op::Add, from, Variant(std::int16_t(0)));
        });
        if (!started) {
            // A failed header under Resume Next runs the body once.
            Flow result;
            return leavesFor(runBlock(m_body, frame), result) ? result : Flow::Normal;
        }
        const bool wholeNumbers = isWhole(from) && isWhole(step) && isWhole(to);
        const bool fixed = m_variable->hasFixedRef();
        // After the whole-number loop below gave up on a counter the body
        // changed: go on with the general increment, never repeat the body.
        bool bodyRan = false;
        if (wholeNumbers) {
            // The common loop: a Long or Integer counter counted in whole
            // steps, with the types the general addition gives.
            Flow result;
            const bool longStep = step.type() == automation::VarType::Long;
            const Counted counted = fixed
                ? countWhole<false>(frame, counter->target(), qint64(end), qint64(stepValue), longStep, result)
                : countWhole<true>(frame, counter->target(), qint64(end), qint64(stepValue), longStep, result);
            switch (counted) {
            case Counted::Finished:
                return result;
            case Counted::BodyRan:
                bodyRan = true;
                break;
            case Counted::NotStarted:
                break;
            }
        }
        for (;;) {
            if (!bodyRan) {
                // A counter that is no local may be rebound by the body; look it up again.
                if (!fixed) {
                    counter = m_variable->ref(frame);
                    if (!counter)
                        refuseCounter(frame, *m_variable);
                }
                const Variant& current = counter->deref();
                double now;
                if (wholeNumbers && current.type() == automation::VarType::Long)
                    now = current.rawLong();
                else if (wholeNumbers && current.type() == automation::VarType::Integer)
                    now = current.rawInteger();
                else if (current.type() == automation::VarType::Double)
                    now = current.rawDouble();
                else
                    now = objectcalls::letValue(current).toDouble();
                if (Flow result; turnEnds(frame, now, end, stepValue, result))
                    return result;
            }
            bodyRan = false;
            if (!fixed) {
                counter = m_variable->ref(frame);
                if (!counter)
                    refuseCounter(frame, *m_variable);
            }
            Variant& c = counter->target();
            if (wholeNumbers && c.type() == automation::VarType::Long && step.type() != automation::VarType::Double) {
                const qint64 next = qint64(c.rawLong()) + qint64(stepValue);
                if (next >= INT32_MIN && next <= INT32_MAX) {
                    Number n;
                    n.kind = Number::Long;
                    n.whole = next;
                    n.storeInto(c);
                    continue;
                }
            }
            // A number counter and step (a Double loop): added as numbers,
            // as the general addition adds them.
            if (Number now, by, next; Number::from(c, now) && Number::from(step, by)
                && ops::arithmetic(ast::Op::Add, now, by, next)) {
                next.storeInto(c);
                continue;
            }
            c = ops::binary(ast::Op::Add, objectcalls::letValue(c), step);
        }
    }

private:
    // The loop by the general rules alone (fast paths off): the header's
    // values converted as values, the counter compared as a Double and
    // stepped by the general addition, looked up again at each turn. Out of
    // line: exec() keeps its header read inline.
    [[gnu::noinline, gnu::cold]] Flow execGeneral(Frame& frame) const
    {
        Variant to, step;
        double end = 0, stepValue = 0;
        const bool started = guarded(frame, [&] {
            const Variant from = objectcalls::letValue(m_from->eval(frame));
            to = objectcalls::letValue(m_to->eval(frame));
            step = m_step ? objectcalls::letValue(m_step->eval(frame)) : Variant(std::int16_t(1));
            end = to.toDouble();
            stepValue = step.toDouble();
            Variant* counter = m_variable->ref(frame);
            if (!counter)
                refuseCounter(frame, *m_variable);
            counter->target() = ops::generalBinary(ast::Op::Add, from, Variant(std::int16_t(0)));
        });
        if (!started) {
            Flow result;
            return leavesFor(runBlock(m_body, frame), result) ? result : Flow::Normal;
        }
        for (;;) {
            const double now = objectcalls::letValue(counterOf(frame)).toDouble();
            if (Flow result; turnEnds(frame, now, end, stepValue, result))
                return result;
            Variant& c = counterOf(frame);
            c = ops::generalBinary(ast::Op::Add, objectcalls::letValue(c), step);
        }
    }
    // The counter's variable, looked up through its node.
    Variant& counterOf(Frame& frame) const
    {
        Variant* counter = m_variable->ref(frame);
        if (!counter)
            refuseCounter(frame, *m_variable);
        return counter->target();
    }
    // One turn with the counter at `now`: true when the loop ends there
    // (past its end, or the body leaves it), with the flow it ends with.
    bool turnEnds(Frame& frame, double now, double end, double step, Flow& result) const
    {
        if (step >= 0 ? now > end : now < end) {
            result = Flow::Normal;
            return true;
        }
        frame.engine.poll();
        return leavesFor(runBlock(m_body, frame), result);
    }
    enum class Counted { Finished, NotStarted, BodyRan };
    // Runs the loop while the counter stays a Long or Integer within Long's
    // range. Finished: the loop ended with `result`. NotStarted: the counter
    // holds no whole number. BodyRan: the body ran and left a counter this
    // loop cannot step (another type, the step would overflow a Long, or
    // the variable is gone); the general way steps it next. Rebound: the
    // counter is no local (a module-level variable, say) and the body may
    // rebind its name: it is looked up again after each turn, as the
    // general way looks it up.
    template <bool Rebound>
    Counted countWhole(Frame& frame, Variant& first, qint64 end, qint64 step, bool longStep, Flow& result) const
    {
        Variant* counter = &first;
        [[maybe_unused]] const ModuleName* counterName = Rebound ? m_variable->moduleName() : nullptr;
        qint64 now;
        if (counter->type() == automation::VarType::Long)
            now = counter->rawLong();
        else if (counter->type() == automation::VarType::Integer)
            now = counter->rawInteger();
        else
            return Counted::NotStarted;
        for (;;) {
            if (step >= 0 ? now > end : now < end) {
                result = Flow::Normal;
                return Counted::Finished;
            }
            frame.engine.poll();
            if (leavesFor(runBlock(m_body, frame), result))
                return Counted::Finished;
            if constexpr (Rebound) {
                // A module-level variable found in place; anything else
                // (a name Execute made, an implicit one) through its node.
                Variant* variable = counterName ? counterName->variable(frame) : nullptr;
                if (!variable)
                    variable = m_variable->ref(frame);
                if (!variable)
                    return Counted::BodyRan;
                counter = &variable->target();
            }
            const auto type = counter->type();
            if (type == automation::VarType::Long)
                now = qint64(counter->rawLong()) + step;
            else if (type == automation::VarType::Integer)
                now = qint64(counter->rawInteger()) + step;
            else
                return Counted::BodyRan;
            if (type == automation::VarType::Integer && !longStep && now >= INT16_MIN && now <= INT16_MAX)
                new (counter) Variant(std::int16_t(now));
            else if (now >= INT32_MIN && now <= INT32_MAX)
                new (counter) Variant(std::int32_t(now));
            else
                return Counted::BodyRan;
        }
    }
    // A bound or step evaluated once: its number in `number` (kind None
    // for anything else) and its value as the general way reads it.
    static Variant headerValue(Frame& frame, const ExprNode& node, Number& number)
    {
        Variant value;
        number = node.evalNumber(frame, value);
        if (number.kind != Number::None)
            return number.toVariant();
        return objectcalls::letValue(std::move(value));
    }
    static bool isWhole(const Variant& v)
    {
        const auto t = v.type();
        return t == automation::VarType::Integer || t == automation::VarType::Long || t == automation::VarType::Byte;
    }
    ExprCode m_variable, m_from, m_to, m_step;
    BlockCode m_body;
    FastSwitch m_fast;   // fast paths on (see Engine::setFastPaths)
};

class ForEachNode : public StmtNode {
public:
    ForEachNode(int offset, ExprCode variable, ExprCode collection, BlockCode body)
        : StmtNode(offset), m_variable(std::move(variable)), m_collection(std::move(collection)),
          m_body(std::move(body))
    {
    }
    Flow step(Frame& frame, const Variant& element) const
    {
        frame.engine.poll();
        m_variable->assign(frame, element, element.isObject());
        const Flow flow = runBlock(m_body, frame);
        return flow;
    }
    Flow exec(Frame& frame) const override
    {
        Variant collection;
        const bool usable = guarded(frame, [&] {
            collection = m_collection->eval(frame);
            if (!collection.isArray()
                && (!collection.isObject() || !collection.rawObject()
                    || dynamic_cast<ClassInstance*>(collection.rawObject())))
                throw Error::standard(451);
        });
        if (!usable) {
            // Not a collection, under Resume Next: the body runs once.
            Flow result;
            return leavesFor(runBlock(m_body, frame), result) ? result : Flow::Normal;
        }
        if (collection.isArray()) {
            const std::vector<Variant> elements = collection.array().elements();
            // The variable walked keeps its array while the loop runs: ReDim
            // and Erase of it refuse (error 10).
            collection = Variant();
            automation::ArrayLock walked;
            if (m_collection->isVariable()) {
                if (Variant* variable = m_collection->existing(frame); variable && variable->deref().isArray())
                    walked = automation::ArrayLock(*variable);
            }
            for (const Variant& element : elements) {
                Flow result;
                if (leavesFor(step(frame, element), result))
                    return result;
            }
            return Flow::Normal;
        }
        if (!collection.isObject() || !collection.rawObject() || dynamic_cast<ClassInstance*>(collection.rawObject()))
            throw Error::standard(451);
        return enumerate(frame, collection);
    }
    Flow enumerate(Frame& frame, const Variant& collection) const;

private:
    ExprCode m_variable, m_collection;
    BlockCode m_body;
};

class DoNode : public StmtNode {
public:
    DoNode(int offset, ast::LoopTest pre, ast::LoopTest post, ExprCode condition, BlockCode body, bool isWhileWend)
        : StmtNode(offset), m_pre(pre), m_post(post), m_condition(std::move(condition)), m_body(std::move(body)),
          m_isWhileWend(isWhileWend)
    {
    }
    // Whether to go on looping. A test that fails under Resume Next goes on
    // with the statement after it: the body for a test at the top, the
    // statement after the loop for one at the bottom.
    bool test(Frame& frame, ast::LoopTest kind, bool failedGoesOn) const
    {
        bool value = false;
        if (!guarded(frame, [&] { value = m_condition->truth(frame); }))
            return failedGoesOn;
        return kind == ast::LoopTest::While ? value : !value;
    }
    Flow exec(Frame& frame) const override
    {
        for (;;) {
            if (m_pre != ast::LoopTest::None && !test(frame, m_pre, true))
                return Flow::Normal;
            frame.engine.poll();
            const Flow flow = runBlock(m_body, frame);
            // Exit Do inside While...Wend belongs to an enclosing Do.
            if (flow == Flow::ExitDo && !m_isWhileWend)
                return Flow::Normal;
            if (flow != Flow::Normal)
                return flow;
            if (m_post != ast::LoopTest::None && !test(frame, m_post, false))
                return Flow::Normal;
        }
    }

private:
    ast::LoopTest m_pre, m_post;
    ExprCode m_condition;
    BlockCode m_body;
    bool m_isWhileWend;
};

class WithNode : public StmtNode {
public:
    WithNode(int offset, ExprCode object, BlockCode body)
        : StmtNode(offset), m_object(std::move(object)), m_body(std::move(body))
    {
    }
    Flow exec(Frame& frame) const override
    {
        struct Entry : WithEntry {
            Frame& frame;
            Entry(Frame& f, Variant object) : WithEntry{std::move(object), f.withTop}, frame(f) { f.withTop = this; }
            ~Entry() { frame.withTop = outer; }
        } entry(frame, m_object->eval(frame));
        return runBlock(m_body, frame);
    }

private:
    ExprCode m_object;
    BlockCode m_body;
};

class ExitNode : public StmtNode {
public:
    ExitNode(int offset, Flow flow) : StmtNode(offset), m_flow(flow) {}
    Flow exec(Frame&) const override { return m_flow; }

private:
    Flow m_flow;
};

class OnErrorNode : public StmtNode {
public:
    OnErrorNode(int offset, bool resumeNext) : StmtNode(offset), m_resumeNext(resumeNext) {}
    Flow exec(Frame& frame) const override
    {
        frame.resumeNext = m_resumeNext;
        // Both forms clear Err.
        frame.engine.err().clear();
        return Flow::Normal;
    }

private:
    bool m_resumeNext;
};

class ReDimNode : public StmtNode {
public:
    ReDimNode(int offset, bool preserve, std::vector<ReDimCode> arrays)
        : StmtNode(offset), m_preserve(preserve), m_arrays(std::move(arrays))
    {
        for (const ReDimCode& array : m_arrays) {
            for (const ExprCode& bound : array.upperBounds)
                m_boundSlots.push_back(bound->localSlot());
        }
    }
    Flow exec(Frame& frame) const override
    {
        const int* boundSlot = m_boundSlots.data();
        for (const ReDimCode& array : m_arrays) {
            // A fixed-size array (also one passed by reference) refuses:
            // ReDim before it reads the new bounds, ReDim Preserve after it
            // has read and converted them.
            // So does an array locked while a reference into it is out.
            const auto refuseFixed = [&](const Variant* variable) {
                if (array.fixed
                    || (variable && (automation::hasFixedArray(*variable) || automation::ArrayLock::holds(*variable))))
                    throw Error::standard(automation::ErrArrayFixedOrLocked);
            };
            if (!m_preserve)
                refuseFixed(array.fixed ? nullptr : array.variable->ref(frame));
            UpperBounds upper;
            for (const ExprCode& bound : array.upperBounds)
                upper.push_back(upperBound(frame, *bound, *boundSlot++));
            // The variable is found after the bounds, which may change what
            // its name stands for.
            Variant* variable = array.fixed ? nullptr : array.variable->ref(frame);
            if (m_preserve)
                refuseFixed(variable);
            if (!variable)
                throw Error::standard(501);
            Variant& target = variable->target();
            // Preserve keeps elements of an array; any other value but Empty cannot be kept.
            if (m_preserve && !target.isArray() && !target.isEmpty())
                throw Error::standard(automation::ErrTypeMismatch);
            if (m_preserve && target.isArray()) {
                const Bounds bounds = arrayBounds(upper);
                target.array().redim(bounds, true);
            } else {
                target = makeArray(upper);
            }
        }
        return Flow::Normal;
    }

private:
    // A whole number is taken as it is (a local's read where it is stored);
    // anything else (a Double to round, a text, an object's default value)
    // converts by the general rules.
    static int upperBound(Frame& frame, const ExprNode& bound, int slot)
    {
        if (Number number; slot >= 0 && Number::from(frame.slot(slot), number) && number.isWhole())
            return int(number.whole);
        Variant value;
        const Number number = bound.evalNumber(frame, value);
        if (number.isWhole())
            return int(number.whole);
        if (number.kind != Number::None)
            value = number.toVariant();
        return objectcalls::letValue(std::move(value)).toLong();
    }

    bool m_preserve;
    std::vector<ReDimCode> m_arrays;
    std::vector<int> m_boundSlots;   // each bound's local slot (-1: none), array by array
};

class EraseNode : public StmtNode {
public:
    EraseNode(int offset, std::vector<ExprCode> arrays) : StmtNode(offset), m_arrays(std::move(arrays)) {}
    Flow exec(Frame& frame) const override
    {
        for (const ExprCode& array : m_arrays) {
            Variant* variable = array->ref(frame);
            if (!variable || !variable->deref().isArray())
                throw Error::standard(automation::ErrTypeMismatch);
            if (automation::ArrayLock::holds(*variable))
                throw Error::standard(automation::ErrArrayFixedOrLocked);
            // A size given in the declaration stays; the elements go.
            automation::VariantArray& elements = variable->target().array();
            if (automation::hasFixedArray(*variable))
                elements.emptyElements();
            else
                elements.erase();
        }
        return Flow::Normal;
    }

private:
    std::vector<ExprCode> m_arrays;
};

class NothingNode : public StmtNode {
public:
    using StmtNode::StmtNode;
    Flow exec(Frame&) const override { return Flow::Normal; }
};

class BreakpointNode : public StmtNode {
public:
    BreakpointNode(int offset, int line) : StmtNode(offset), m_line(line) {}
    Flow exec(Frame& frame) const override
    {
        frame.engine.reachBreakpoint(frame, m_line);
        return Flow::Normal;
    }

private:
    int m_line;
};

} // namespace

// Host collections: the enumerator member (id -4) when the object has one,
// giving an array or another collection; else Count and Item(1..Count).
Flow ForEachNode::enumerate(Frame& frame, const Variant& collection) const
{
    automation::Object* object = collection.rawObject();
    automation::Ref<automation::Object> keep(object);
    Variant source = collection;
    if (object->classInfo().hasEnumerator()) {
        source = object->invoke(automation::DispIdNewEnum, automation::Method | automation::PropertyGet, {}).deref();
        if (source.isArray()) {
            const std::vector<Variant> elements = source.array().elements();
            for (const Variant& element : elements) {
                Flow result;
                if (leavesFor(step(frame, element), result))
                    return result;
            }
            return Flow::Normal;
        }
        if (!source.isObject() || !source.rawObject())
            throw Error::standard(451);
        if (auto* enumerator = dynamic_cast<automation::Enumerator*>(source.rawObject())) {
            automation::Ref<automation::Enumerator> keepEnumerator(enumerator);
            Variant element;
            while (enumerator->next(element)) {
                Flow result;
                if (leavesFor(step(frame, element), result))
                    return result;
            }
            return Flow::Normal;
        }
    }
    automation::Object* items = source.rawObject();
    automation::Ref<automation::Object> keepItems(items);
    const automation::DispId countId = items->memberId(u"Count");
    const automation::DispId itemId = items->memberId(u"Item");
    if (countId == automation::DispIdUnknown || itemId == automation::DispIdUnknown)
        throw Error::standard(451);
    const int count = items->invoke(countId, automation::PropertyGet | automation::Method, {}).deref().toLong();
    for (int i = 1; i <= count; ++i) {
        Variant index{std::int32_t(i)};
        Variant element = items->invoke(itemId, automation::PropertyGet | automation::Method,
                                        automation::Args(&index, 1)).deref();
        Flow result;
        if (leavesFor(step(frame, element), result))
            return result;
    }
    return Flow::Normal;
}

Variant makeArray(std::span<const int> upperBounds)
{
    const Bounds bounds = arrayBounds(upperBounds);
    return Variant(automation::VariantArray(std::vector<automation::ArrayBound>(bounds.begin(), bounds.end())));
}

namespace {

StmtCode assignNode(int offset, ExprCode target, ExprCode value, bool isSet);

} // namespace

StmtCode assign(int offset, ExprCode target, ExprCode value, bool isSet)
{
    const int slot = isSet ? -1 : target->localSlot();
    const ExprNode& assigned = *value;
    StmtCode general = assignNode(offset, std::move(target), std::move(value), isSet);
    return slot >= 0 ? assignToLocal(std::move(general), slot, assigned) : std::move(general);
}

namespace {

StmtCode assignNode(int offset, ExprCode target, ExprCode value, bool isSet)
{
    if (!fastPaths())
        return std::make_unique<GeneralAssignNode>(offset, std::move(target), std::move(value), isSet);
    if (const int slot = target->localSlot(); isSet && slot >= 0)
        return std::make_unique<SetLocalNode>(offset, slot, std::move(value));
    if (!isSet && target->elementShape())
        return assignElement(offset, std::move(target), std::move(value));
    const Operand to(*target), from(*value);
    const int targetKind = isSet ? AnyOperand
        : to.kind == LocalOperand ? LocalOperand
        : target->moduleName()    ? ModuleTarget
                                  : AnyOperand;
    auto build = [&](auto t) -> StmtCode {
        constexpr int T = decltype(t)::value;
        switch (from.kind) {
        case LocalOperand:
            return std::make_unique<AssignNode<T, LocalOperand>>(offset, std::move(target), std::move(value), isSet);
        case ConstantOperand:
            return std::make_unique<AssignNode<T, ConstantOperand>>(offset, std::move(target), std::move(value), isSet);
        case ElementOperand:
            return std::make_unique<AssignNode<T, ElementOperand>>(offset, std::move(target), std::move(value), isSet);
        default:
            return std::make_unique<AssignNode<T, AnyOperand>>(offset, std::move(target), std::move(value), isSet);
        }
    };
    switch (targetKind) {
    case LocalOperand: return build(std::integral_constant<int, LocalOperand>());
    case ModuleTarget: return build(std::integral_constant<int, ModuleTarget>());
    default: return build(std::integral_constant<int, AnyOperand>());
    }
}

} // namespace

StmtCode callStatement(int offset, ExprCode call) { return std::make_unique<CallStatementNode>(offset, std::move(call)); }
StmtCode ifStatement(int offset, std::vector<std::pair<ExprCode, BlockCode>> branches)
{
    SlotComparison test;
    if (!fastPaths() || branches.empty() || !branches.front().first || !branches.front().first->slotComparison(test))
        return std::make_unique<IfNode>(offset, std::move(branches));
    auto build = [&](auto op) -> StmtCode {
        constexpr ast::Op Op = decltype(op)::value;
        if (test.rightSlot < 0)
            return std::make_unique<CompareIfNode<Op, true>>(offset, std::move(branches), test);
        return std::make_unique<CompareIfNode<Op, false>>(offset, std::move(branches), test);
    };
    using ast::Op;
    switch (test.op) {
    case Op::Lt: return build(std::integral_constant<Op, Op::Lt>());
    case Op::Le: return build(std::integral_constant<Op, Op::Le>());
    case Op::Gt: return build(std::integral_constant<Op, Op::Gt>());
    case Op::Ge: return build(std::integral_constant<Op, Op::Ge>());
    case Op::Eq: return build(std::integral_constant<Op, Op::Eq>());
    default: return build(std::integral_constant<Op, Op::Ne>());
    }
}
StmtCode select(int offset, ExprCode subject, std::vector<CaseCode> cases)
{
    return std::make_unique<SelectNode>(offset, std::move(subject), std::move(cases));
}
StmtCode forNext(int offset, ExprCode variable, ExprCode from, ExprCode to, ExprCode step, BlockCode body)
{
    return std::make_unique<ForNextNode>(offset, std::move(variable), std::move(from), std::move(to), std::move(step),
                                         std::move(body));
}
StmtCode forEach(int offset, ExprCode variable, ExprCode collection, BlockCode body)
{
    return std::make_unique<ForEachNode>(offset, std::move(variable), std::move(collection), std::move(body));
}
StmtCode doLoop(int offset, ast::LoopTest preTest, ast::LoopTest postTest, ExprCode condition, BlockCode body)
{
    return std::make_unique<DoNode>(offset, preTest, postTest, std::move(condition), std::move(body), false);
}
StmtCode whileWend(int offset, ExprCode condition, BlockCode body)
{
    return std::make_unique<DoNode>(offset, ast::LoopTest::While, ast::LoopTest::None, std::move(condition),
                                    std::move(body), true);
}
StmtCode with(int offset, ExprCode object, BlockCode body)
{
    return std::make_unique<WithNode>(offset, std::move(object), std::move(body));
}
StmtCode exit(int offset, Flow flow) { return std::make_unique<ExitNode>(offset, flow); }
StmtCode onError(int offset, bool resumeNext) { return std::make_unique<OnErrorNode>(offset, resumeNext); }
StmtCode reDim(int offset, bool preserve, std::vector<ReDimCode> arrays)
{
    return std::make_unique<ReDimNode>(offset, preserve, std::move(arrays));
}
StmtCode erase(int offset, std::vector<ExprCode> arrays) { return std::make_unique<EraseNode>(offset, std::move(arrays)); }
StmtCode nothing(int offset) { return std::make_unique<NothingNode>(offset); }
StmtCode breakpoint(int offset, int line) { return std::make_unique<BreakpointNode>(offset, line); }

} // namespace nodes
} // namespace vbs
