#pragma once

// Executable code: the compiler turns the syntax tree into these nodes, with
// names already resolved to frame slots where the language allows.

#include "vbscript/Ast.h"

#include "automation/Error.h"
#include "automation/Variant.h"

#include <QString>
#include <memory>
#include <new>
#include <vector>

namespace vbs {

using automation::Variant;
struct Frame;
struct LocalElement;
class ClassInstance;
class ModuleName;

// How a statement ended: normally, or leaving a loop or the procedure.
enum class Flow { Normal, ExitDo, ExitFor, ExitProcedure };

// Whether a variable holds a value of its own with nothing to share or
// release (Empty, Null, a number, a date, a Boolean) and is no reference
// to another: such a value is written over in place and copied as it is.
[[gnu::always_inline]] inline bool holdsPlainValue(const Variant& variable)
{
    using automation::VarType;
    constexpr unsigned plain = 1u << unsigned(VarType::Empty) | 1u << unsigned(VarType::Null)
        | 1u << unsigned(VarType::Integer) | 1u << unsigned(VarType::Long) | 1u << unsigned(VarType::Single)
        | 1u << unsigned(VarType::Double) | 1u << unsigned(VarType::Currency) | 1u << unsigned(VarType::Date)
        | 1u << unsigned(VarType::Boolean) | 1u << unsigned(VarType::Byte);
    if (variable.isByRef())
        return false;
    const unsigned type = unsigned(variable.type());
    return type < 32 && (plain >> type & 1u);
}

// A plain number read without building a Variant: the fast path of
// arithmetic on Integer, Long and Double values.
struct Number {
    // The kinds are the Variant types of the numbers; a Currency's amount is
    // held in `whole`, in ten-thousandths.
    enum Kind : unsigned char { None = 0, Integer = 2, Long = 3, Double = 5, Currency = 6 };
    Kind kind = None;
    union {
        qint64 whole = 0;
        double real;
    };

    bool isWhole() const { return kind == Integer || kind == Long; }
    double asDouble() const
    {
        if (kind == Currency) [[unlikely]]
            return automation::Currency{whole}.toDouble();
        return isWhole() ? double(whole) : real;
    }
    // From a Variant of one of those subtypes; false for anything else.
    [[gnu::always_inline]] static bool from(const Variant& value, Number& out)
    {
        // A reference never points at another reference; checking it here
        // lets the reads below skip the chain walk.
        const Variant& v = value.deref();
        if (v.isByRef()) [[unlikely]]
            return false;
        switch (v.type()) {
        case automation::VarType::Integer: out.kind = Integer; out.whole = v.rawInteger(); return true;
        case automation::VarType::Long: out.kind = Long; out.whole = v.rawLong(); return true;
        case automation::VarType::Double: out.kind = Double; out.real = v.rawDouble(); return true;
        case automation::VarType::Currency: [[unlikely]] out.kind = Currency; out.whole = v.rawCurrency().scaled; return true;
        default: return false;
        }
    }
    // A number's 64 bits are what its Variant stores: no switch on the kind.
    [[gnu::always_inline]] Variant toVariant() const
    {
        static_assert(int(Integer) == int(automation::VarType::Integer) && int(Long) == int(automation::VarType::Long)
                      && int(Double) == int(automation::VarType::Double)
                      && int(Currency) == int(automation::VarType::Currency));
        return Variant::fromNumberBits(automation::VarType(kind), whole);
    }
    // Stores the number into a variable; a variable that holds a number is
    // overwritten in place (nothing to release).
    [[gnu::always_inline]] void storeInto(Variant& variable) const
    {
        switch (variable.isByRef() ? automation::VarType::Object : variable.type()) {
        case automation::VarType::Empty: case automation::VarType::Integer: case automation::VarType::Long:
        case automation::VarType::Double: case automation::VarType::Currency: case automation::VarType::Boolean:
            new (&variable) Variant(toVariant());
            return;
        default:
            storeOver(variable, *this);
        }
    }
    // The other variables (a text, object or array to let go, or a
    // reference), out of line: the callers' numbers stay in registers.
    [[gnu::noinline]] static void storeOver(Variant& variable, Number number) { variable = number.toVariant(); }
};

[[gnu::noinline]] inline void storeBooleanOver(Variant& variable, bool value) { variable = Variant(value); }

// Stores a Boolean into a variable as Number::storeInto stores a number: a
// variable that holds a number or a Boolean is overwritten in place.
[[gnu::always_inline]] inline void storeBoolean(Variant& variable, bool value)
{
    switch (variable.isByRef() ? automation::VarType::Object : variable.type()) {
    case automation::VarType::Empty: case automation::VarType::Integer: case automation::VarType::Long:
    case automation::VarType::Double: case automation::VarType::Boolean:
        new (&variable) Variant(value);
        return;
    default:
        storeBooleanOver(variable, value);
    }
}

// A comparison of a local variable with a constant (rightSlot -1) or with
// another local, as known when compiling: statements that branch on one
// compare the numbers in place.
struct SlotComparison {
    ast::Op op = ast::Op::None;
    int leftSlot = -1;
    int rightSlot = -1;
    Number constant;
};

class ExprNode {
public:
    explicit ExprNode(int offset) : m_offset(offset) {}
    virtual ~ExprNode() = default;
    // The value, objects kept as objects.
    virtual Variant eval(Frame& frame) const = 0;
    // The variable this expression names, for passing by reference and for
    // assignment; null when it names none (a value, a property, a call).
    virtual Variant* ref(Frame& /*frame*/) const { return nullptr; }
    // Let-assignment; the default raises "illegal assignment".
    virtual void assign(Frame& frame, Variant value, bool isSet) const;
    // Raises what assign() raises where it names nothing that can take a
    // value (a constant, a procedure); returns where an assignment stores
    // (a variable, a property, an object's default member).
    virtual void checkAssignable(Frame& frame) const;
    // Calls it as a statement or with arguments (a call or an index).
    virtual Variant call(Frame& frame, std::vector<Variant>& args, bool wantValue) const;
    // target(args) = value.
    virtual void assignIndexed(Frame& frame, std::vector<Variant>& args, const Variant& value, bool isSet) const;
    // The value as a plain number, when it is one and reading it has no
    // side effects; false sends the caller the general way (eval).
    bool number(Frame& frame, Number& out) const
    {
        out = numberValue(frame);
        return out.kind != Number::None;
    }
    // What number() reads, kind None for no number. Returned by value, so
    // that the number travels in registers through chains of operators.
    virtual Number numberValue(Frame& /*frame*/) const { return {}; }
    // Evaluates it once, side effects included: a plain number comes back as
    // the result (no Variant built); anything else comes back in `value`,
    // the result's kind then None. On a number `value` may hold anything.
    virtual Number evalNumber(Frame& frame, Variant& value) const;
    // The stored value a name stands for, read without a copy; null when it
    // is no stored value (a call, a property) or not known.
    virtual const Variant* peek(Frame& /*frame*/) const { return nullptr; }
    // Runs it as a statement (a call whose result is dropped).
    virtual void execute(Frame& frame) const;
    // The value as a condition (If, loops): Null counts as False.
    virtual bool truth(Frame& frame) const;
    // The script procedure a name stands for, when it stands for one.
    virtual const struct Procedure* procedure(Frame& /*frame*/) const { return nullptr; }
    // The method of a script object a member names, found without side
    // effects, and the object in `me`; null when that is not known.
    virtual const struct Procedure* method(Frame& /*frame*/, ClassInstance*& /*me*/) const { return nullptr; }
    // The variable a name stands for when it exists already (never creates one).
    virtual Variant* existing(Frame& frame) const { return isVariable() ? ref(frame) : nullptr; }
    // The frame slot of a local variable, -1 for anything else.
    virtual int localSlot() const { return -1; }
    // The value as a Boolean when it is one and reading it has no side
    // effects: 0 or 1; -1 sends the caller the general way (eval).
    virtual int booleanValue(Frame& /*frame*/) const { return -1; }
    // An `a Is b` (always a Boolean, never Null).
    virtual bool isIdentity() const { return false; }
    // The field of the running object a name inside a class stands for, -1 for anything else.
    virtual int fieldIndex() const { return -1; }
    // A literal number known when compiling.
    virtual bool constantNumber(Number& /*out*/) const { return false; }
    // A literal value known when compiling (a number, a Boolean, a text).
    virtual const Variant* constantValue() const { return nullptr; }
    // a(i) on a local a: where the element is, for reading it in place.
    virtual const LocalElement* elementShape() const { return nullptr; }
    // A comparison of a local with a constant or a local (see SlotComparison).
    virtual bool slotComparison(SlotComparison& /*out*/) const { return false; }
    // Whether ref() gives the same variable for the whole run of a frame.
    virtual bool hasFixedRef() const { return false; }
    // A name whose ref() only finds (or creates) a variable, never calls.
    virtual bool isVariable() const { return false; }
    // A name outside the procedure, found through the module's names alone
    // (see ModuleName); null for anything else.
    virtual const ModuleName* moduleName() const { return nullptr; }
    int offset() const { return m_offset; }

private:
    int m_offset;
};

class StmtNode {
public:
    explicit StmtNode(int offset) : m_offset(offset) {}
    virtual ~StmtNode() = default;
    virtual Flow exec(Frame& frame) const = 0;
    int offset() const { return m_offset; }

private:
    int m_offset;
};

using ExprCode = std::unique_ptr<ExprNode>;
using StmtCode = std::unique_ptr<StmtNode>;
using BlockCode = std::vector<StmtCode>;

// Counts how often a number fast path failed in a row at one node; after
// a few it is no longer tried there (the general path handles numbers too),
// so calls and texts do not pay for it.
struct FastPathMisses {
    mutable unsigned char count = 0;
    bool worthTrying() const { return count < 8; }
    void hit() const { count = 0; }
    void miss() const
    {
        if (count < 8)
            ++count;
    }
};

// Called inside the handler of an error a statement raised: records it in
// Err under "On Error Resume Next", else notes where it happened and
// rethrows it.
void recoverOrRethrow(Frame& frame, const StmtNode& stmt, const automation::Error& error);
// The same for an exception of any other kind (out of memory becomes the
// language's error 7; anything else is rethrown).
void recoverOrRethrow(Frame& frame, const StmtNode& stmt);

// Runs one statement, handles "On Error Resume Next" and records where an
// error happened: Normal after an error it recovered from.
[[gnu::always_inline]] inline Flow runStatement(const StmtNode& stmt, Frame& frame)
{
    try {
        return stmt.exec(frame);
    } catch (const automation::Error& error) {
        // Caught by type: a rethrow to find out would unwind once more.
        recoverOrRethrow(frame, stmt, error);
    } catch (...) {
        recoverOrRethrow(frame, stmt);
    }
    return Flow::Normal;
}

// Runs statements in order as runStatement runs one. Inline: every block
// of every call runs through it.
[[gnu::always_inline]] inline Flow runBlock(const BlockCode& block, Frame& frame)
{
    for (const StmtCode& stmt : block) {
        try {
            const Flow flow = stmt->exec(frame);
            if (flow != Flow::Normal)
                return flow;
        } catch (const automation::Error& error) {
            recoverOrRethrow(frame, *stmt, error);
        } catch (...) {
            recoverOrRethrow(frame, *stmt);
        }
    }
    return Flow::Normal;
}

// The statement of a block that holds one, else null: a branch or a
// procedure of one statement runs it without the loop over the block.
inline const StmtNode* onlyStatement(const BlockCode& block)
{
    return block.size() == 1 ? block.front().get() : nullptr;
}

// runBlock(block) where `only` is onlyStatement(block), known beforehand.
[[gnu::always_inline]] inline Flow runBlock(const BlockCode& block, const StmtNode* only, Frame& frame)
{
    return only ? runStatement(*only, frame) : runBlock(block, frame);
}

// The text one AddCode (or Execute) call added; errors point into it.
struct SourceText {
    QString text;
};

} // namespace vbs
