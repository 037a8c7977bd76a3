#pragma once

// The nodes of names (constants, locals, fields and members of the running
// object, module-level names, the names of Eval/Execute text) and what the
// files of expression nodes share: NameNodes.cpp, MemberNodes.cpp,
// CallNodes.cpp and OperatorNodes.cpp. Internal to the engine.

#include "vbscript/Nodes.h"

#include "vbscript/Builtins.h"
#include "vbscript/ClassInstance.h"
#include "vbscript/Engine.h"
#include "vbscript/Frame.h"
#include "vbscript/ModuleName.h"
#include "vbscript/ObjectCalls.h"
#include "vbscript/Ops.h"
#include "vbscript/Operand.h"
#include "vbscript/TextLimit.h"
#include "vbscript/TextOps.h"

#include "automation/ArrayLock.h"
#include "automation/Error.h"
#include "automation/VariantOps.h"
#include "automation/VariantArray.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vbs {

using automation::Error;

inline Error namedError(int number, const QString& name)
{
    Error error = Error::standard(number);
    error.setDescription(error.description() + QStringLiteral(": '") + name + QStringLiteral("'"));
    return error;
}

namespace nodes {

// A stored Boolean as 0 or 1, -1 for any other value.
inline int storedBoolean(const Variant& value)
{
    return value.type() == automation::VarType::Boolean ? int(value.rawBool()) : -1;
}

// An argument list borrowed from the engine for one call.
struct Arguments {
    explicit Arguments(Engine& e) : engine(e), list(e.takeArgumentList()) {}
    ~Arguments() { engine.giveArgumentList(std::move(list)); }
    Engine& engine;
    std::vector<Variant> list;
};

// Arguments in order: a variable by reference, anything else by value.
void evalArgs(Frame& frame, const std::vector<ExprCode>& nodes, std::vector<Variant>& out);

// What the other node files ask of a node they do not know the class of.
// A call or an element a(i …) (CallNodes.cpp).
bool isCall(const ExprNode& node);
// A member o.m of an object (MemberNodes.cpp).
bool isMember(const ExprNode& node);
// How the index of an element a(i) reads (OperatorNodes.cpp: it knows the
// operators an index may be).
ElementIndex indexShape(const ExprNode& index);

class ConstantNode final : public ExprNode {
public:
    ConstantNode(int offset, Variant value, const QString& name)
        : ExprNode(offset), m_value(std::move(value)), m_name(name)
    {
        m_isNumber = Number::from(m_value, m_number);
    }
    Variant eval(Frame&) const override { return m_value; }
    const Variant* peek(Frame&) const override { return &m_value; }
    const Variant& value() const { return m_value; }
    Number numberValue(Frame&) const override { return m_isNumber ? m_number : Number{}; }
    Number evalNumber(Frame&, Variant& value) const override
    {
        if (m_isNumber)
            return m_number;
        value = m_value;
        return {};
    }
    bool constantNumber(Number& out) const override
    {
        out = m_number;
        return m_isNumber;
    }
    int booleanValue(Frame&) const override { return storedBoolean(m_value); }
    const Variant* constantValue() const override { return &m_value; }
    void checkAssignable(Frame&) const override
    {
        throw m_name.isEmpty() ? Error::standard(501) : namedError(501, m_name);
    }
    void assignIndexed(Frame& frame, std::vector<Variant>&, const Variant&, bool) const override
    {
        checkAssignable(frame);
    }

private:
    Variant m_value;
    Number m_number;
    bool m_isNumber = false;
    QString m_name;   // the constant's, empty for a literal
};

class LocalNode final : public ExprNode {
public:
    LocalNode(int offset, int slot) : ExprNode(offset), m_slot(slot) {}
    Variant eval(Frame& frame) const override { return frame.slot(m_slot); }
    const Variant* peek(Frame& frame) const override { return &frame.slot(m_slot); }
    Number numberValue(Frame& frame) const override
    {
        Number out;
        Number::from(frame.slot(m_slot), out);
        return out;
    }
    Number evalNumber(Frame& frame, Variant& value) const override
    {
        Number out;
        const Variant& variable = frame.slot(m_slot);
        if (!Number::from(variable, out))
            value = variable;
        return out;
    }
    bool isVariable() const override { return true; }
    bool hasFixedRef() const override { return true; }
    int localSlot() const override { return m_slot; }
    int booleanValue(Frame& frame) const override { return storedBoolean(frame.slot(m_slot)); }
    Variant* ref(Frame& frame) const override { return &frame.slot(m_slot); }
    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        store(frame.slot(m_slot), std::move(value), isSet);
    }
    void checkAssignable(Frame&) const override {}
    Variant call(Frame& frame, std::vector<Variant>& args, bool) const override
    {
        return objectcalls::indexed(frame.slot(m_slot), args);
    }
    void assignIndexed(Frame& frame, std::vector<Variant>& args, const Variant& value, bool isSet) const override
    {
        objectcalls::assignIndexed(frame.slot(m_slot), args, value, isSet);
    }

private:
    int m_slot;
};

inline ClassInstance& meOf(Frame& frame)
{
    if (!frame.me)
        throw Error::standard(424);
    return *frame.me;
}

class FieldNode final : public ExprNode {
public:
    FieldNode(int offset, int index) : ExprNode(offset), m_index(index) {}
    Variant eval(Frame& frame) const override { return meOf(frame).field(m_index); }
    const Variant* peek(Frame& frame) const override { return &meOf(frame).field(m_index); }
    Number numberValue(Frame& frame) const override
    {
        Number out;
        if (frame.me)
            Number::from(frame.me->field(m_index), out);
        return out;
    }
    bool isVariable() const override { return true; }
    int fieldIndex() const override { return m_index; }
    int booleanValue(Frame& frame) const override { return frame.me ? storedBoolean(frame.me->field(m_index)) : -1; }
    Variant* ref(Frame& frame) const override { return &meOf(frame).field(m_index); }
    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        store(meOf(frame).field(m_index), std::move(value), isSet);
    }
    void checkAssignable(Frame&) const override {}
    Variant call(Frame& frame, std::vector<Variant>& args, bool) const override
    {
        return objectcalls::indexed(meOf(frame).field(m_index), args);
    }
    void assignIndexed(Frame& frame, std::vector<Variant>& args, const Variant& value, bool isSet) const override
    {
        objectcalls::assignIndexed(meOf(frame).field(m_index), args, value, isSet);
    }

private:
    int m_index;
};

class MeMemberNode final : public ExprNode {
public:
    MeMemberNode(int offset, int index) : ExprNode(offset), m_index(index) {}
    const Procedure* method(Frame& frame, ClassInstance*& me) const override
    {
        if (!frame.me || frame.me->liveSerial() == ClassDef::GoneSerial)
            return nullptr;
        const ClassDef::Member& found = frame.me->def().members[size_t(m_index)];
        if (!found.method)
            return nullptr;
        me = frame.me;
        return found.method.get();
    }
    const ClassDef::Member& member(Frame& frame) const { return meOf(frame).def().members[size_t(m_index)]; }
    Variant eval(Frame& frame) const override
    {
        std::vector<Variant> none;
        return meOf(frame).get(member(frame), none, false);
    }
    Variant call(Frame& frame, std::vector<Variant>& args, bool wantValue) const override
    {
        return meOf(frame).get(member(frame), args, !wantValue);
    }
    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        std::vector<Variant> none;
        meOf(frame).put(member(frame), none, isSet ? objectcalls::setValue(value) : objectcalls::letValue(value),
                        isSet);
    }
    void checkAssignable(Frame&) const override {}
    void assignIndexed(Frame& frame, std::vector<Variant>& args, const Variant& value, bool isSet) const override
    {
        meOf(frame).put(member(frame), args, isSet ? objectcalls::setValue(value) : objectcalls::letValue(value),
                        isSet);
    }

private:
    int m_index;
};

// A name outside the procedure: the module, Global, added objects, the
// runtime library; an implicit variable when none has it.
class GlobalNode : public ExprNode {
public:
    GlobalNode(int offset, const QString& name, int fallbackSlot, bool explicitNames)
        : ExprNode(offset), m_name(name), m_lower(name.toLower()), m_fallback(fallbackSlot),
          m_explicit(explicitNames), m_resolved(m_lower)
    {
    }

    Symbol* lookup(Frame& frame) const { return m_resolved.find(frame); }
    const ModuleName* moduleName() const override { return &m_resolved; }
    const QString& name() const { return m_name; }

    // The variable to use when no symbol exists (creating it for writes).
    Variant* implicitVariable(Frame& frame, bool create) const
    {
        if (m_fallback >= 0)
            return &frame.slot(m_fallback);
        if (m_explicit)
            throw namedError(500, m_name);
        if (!create)
            return nullptr;
        if (frame.engine.watching()) [[unlikely]]
            return frame.engine.scratchVariable();
        Symbol* symbol = frame.module->define(m_name, Symbol::Kind::Variable);
        frame.engine.namesChanged();
        return &symbol->value;
    }

    Variant eval(Frame& frame) const override
    {
        if (Symbol* symbol = lookup(frame)) {
            switch (symbol->kind) {
            case Symbol::Kind::Variable:
            case Symbol::Kind::Constant:
            case Symbol::Kind::Object:
                return symbol->value;
            case Symbol::Kind::ObjectMember: {
                std::vector<Variant> none;
                return objectcalls::callMember(symbol->value, symbol->name, none, false);
            }
            default: {
                std::vector<Variant> none;
                return callSymbol(frame, *symbol, none, true);
            }
            }
        }
        if (Variant* variable = implicitVariable(frame, false))
            return *variable;
        return Variant();
    }

    Variant* ref(Frame& frame) const override
    {
        if (Variant* variable = m_resolved.variable<true>(frame)) [[likely]]
            return variable;
        return refLookedUp(frame);
    }
    [[gnu::noinline]] Variant* refLookedUp(Frame& frame) const
    {
        if (Symbol* symbol = lookup(frame)) {
            if (symbol->kind == Symbol::Kind::Variable)
                return &symbol->value;
            return nullptr;
        }
        return implicitVariable(frame, true);
    }

    const Variant* peek(Frame& frame) const override
    {
        // As the last look-up found it, without a call for the look-up.
        if (Symbol* symbol = m_resolved.found(frame)) [[likely]]
            return storedValue(*symbol);
        return peekLookedUp(frame);
    }
    [[gnu::always_inline]] static const Variant* storedValue(Symbol& symbol)
    {
        const Symbol::Kind kind = symbol.kind;
        return kind == Symbol::Kind::Variable || kind == Symbol::Kind::Constant || kind == Symbol::Kind::Object
            ? &symbol.value
            : nullptr;
    }
    [[gnu::noinline]] const Variant* peekLookedUp(Frame& frame) const
    {
        if (Symbol* symbol = lookup(frame))
            return storedValue(*symbol);
        return m_fallback >= 0 ? &frame.slot(m_fallback) : nullptr;
    }

    bool isVariable() const override { return true; }
    const Procedure* procedure(Frame& frame) const override
    {
        Symbol* symbol = lookup(frame);
        return symbol && symbol->kind == Symbol::Kind::Procedure ? symbol->procedure.get() : nullptr;
    }
    Variant* existing(Frame& frame) const override
    {
        if (Symbol* symbol = lookup(frame))
            return symbol->kind == Symbol::Kind::Variable ? &symbol->value : nullptr;
        return m_fallback >= 0 ? &frame.slot(m_fallback) : nullptr;
    }
    // A variable or a constant as the name's last look-up found it is read
    // without a call, so that the read saves no registers; anything else
    // (names that changed, an implicit variable) out of line.
    Number numberValue(Frame& frame) const override
    {
        Number out;
        if (const Variant* stored = m_resolved.storedAsFound(frame)) [[likely]] {
            Number::from(*stored, out);
            return out;
        }
        return numberLookedUp(frame);
    }
    [[gnu::noinline]] Number numberLookedUp(Frame& frame) const
    {
        Number out;
        if (Symbol* symbol = lookup(frame)) {
            if (symbol->kind == Symbol::Kind::Variable || symbol->kind == Symbol::Kind::Constant)
                Number::from(symbol->value, out);
        } else if (m_fallback >= 0) {
            Number::from(frame.slot(m_fallback), out);
        }
        return out;
    }

    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        if (Symbol* symbol = lookup(frame)) {
            switch (symbol->kind) {
            case Symbol::Kind::Variable:
                store(symbol->value, std::move(value), isSet);
                return;
            case Symbol::Kind::Object:
                if (!isSet) {
                    // A Let to a named object sets its default property.
                    objectcalls::letDefault(symbol->value, value);
                    return;
                }
                throw namedError(501, m_name);
            case Symbol::Kind::ObjectMember: {
                std::vector<Variant> none;
                objectcalls::assignMember(symbol->value, symbol->name, none, value, isSet);
                return;
            }
            default:
                throw namedError(501, m_name);
            }
        }
        store(*implicitVariable(frame, true), std::move(value), isSet);
    }
    // The kinds assign() refuses whatever the value: a constant, a procedure, a class.
    void checkAssignable(Frame& frame) const override
    {
        Symbol* symbol = lookup(frame);
        if (symbol && symbol->kind != Symbol::Kind::Variable && symbol->kind != Symbol::Kind::Object
            && symbol->kind != Symbol::Kind::ObjectMember)
            throw namedError(501, m_name);
    }

    // The function of the runtime library this name stands for, if any.
    Symbol* native(Frame& frame) const
    {
        Symbol* symbol = lookup(frame);
        return symbol && symbol->kind == Symbol::Kind::Native ? symbol : nullptr;
    }

    // A function of the runtime library called with its arguments: their
    // count and the way it is called checked first.
    static Variant callNative(Frame& frame, Symbol& symbol, std::vector<Variant>& args, bool wantValue)
    {
        if (int(args.size()) < symbol.minArgs || (symbol.maxArgs >= 0 && int(args.size()) > symbol.maxArgs))
            throw Error::standard(automation::ErrWrongNumberOfArguments);
        if (symbol.use != Symbol::Use::Any && (symbol.use == Symbol::Use::ValueOnly) != wantValue) [[unlikely]]
            return misusedNative(frame, symbol, args);
        return symbol.native(frame, args);
    }

    // A conversion called as a statement, or a statement-only function used
    // for a value: the function runs first, so its own errors come first.
    static Variant misusedNative(Frame& frame, Symbol& symbol, std::vector<Variant>& args)
    {
        symbol.native(frame, args);
        throw Error::standard(symbol.use == Symbol::Use::ValueOnly ? 458 : automation::ErrTypeMismatch);
    }

    Variant callSymbol(Frame& frame, Symbol& symbol, std::vector<Variant>& args, bool wantValue) const
    {
        switch (symbol.kind) {
        case Symbol::Kind::Procedure:
            // The module keeps every procedure it compiled alive; no copy of the pointer needed.
            return frame.engine.callProcedure(*symbol.procedure, args, nullptr, &frame);
        case Symbol::Kind::Native:
            return callNative(frame, symbol, args, wantValue);
        case Symbol::Kind::Class:
            throw namedError(13, m_name);
        case Symbol::Kind::ObjectMember:
            return objectcalls::callMember(symbol.value, symbol.name, args, !wantValue);
        default:
            Q_UNUSED(wantValue);
            return objectcalls::indexed(symbol.value, args);
        }
    }

    Variant call(Frame& frame, std::vector<Variant>& args, bool wantValue) const override
    {
        if (Symbol* symbol = lookup(frame))
            return callSymbol(frame, *symbol, args, wantValue);
        Variant* variable = implicitVariable(frame, false);
        if (!variable || (args.empty() && variable->isEmpty() && !wantValue))
            throw namedError(13, m_name);
        return objectcalls::indexed(*variable, args);
    }

    void assignIndexed(Frame& frame, std::vector<Variant>& args, const Variant& value, bool isSet) const override
    {
        if (Symbol* symbol = lookup(frame)) {
            if (symbol->kind == Symbol::Kind::Variable) {
                objectcalls::assignIndexed(symbol->value, args, value, isSet);
                return;
            }
            if (symbol->kind == Symbol::Kind::Object) {
                Variant copy = symbol->value;
                objectcalls::assignIndexed(copy, args, value, isSet);
                return;
            }
            if (symbol->kind == Symbol::Kind::ObjectMember) {
                objectcalls::assignMember(symbol->value, symbol->name, args, value, isSet);
                return;
            }
            throw namedError(501, m_name);
        }
        Variant* variable = implicitVariable(frame, false);
        if (!variable)
            throw namedError(13, m_name);
        objectcalls::assignIndexed(*variable, args, value, isSet);
    }

private:
    QString m_name;
    QString m_lower;
    int m_fallback;
    bool m_explicit;
    ModuleName m_resolved;
};

// A name in Eval/Execute text run inside a procedure: the procedure's slots
// by name first, then the variables Execute declared in the call, then the
// running object's fields and members (inside a class), then what lookup()
// finds (the call's other names, module-level names). Named with arguments,
// a function's own name is the function, as in its own code.
class DynamicNameNode final : public GlobalNode {
public:
    using Use = DynamicUse;
    DynamicNameNode(int offset, const QString& name, bool explicitNames, Use use, ExprCode inClass)
        : GlobalNode(offset, name, -1, explicitNames), m_lower(name.toLower()), m_use(use),
          m_inClass(std::move(inClass))
    {
    }
    // The procedure's own names come first: no module-level name alone.
    const ModuleName* moduleName() const override { return nullptr; }

    Variant* own(Frame& frame, bool create) const
    {
        auto slot = frame.procedure.slotIndex.constFind(m_lower);
        if (slot != frame.procedure.slotIndex.constEnd()
            && !(m_use == Use::Callee && *slot == frame.procedure.resultSlot)
            && (!frame.procedure.implicitNames.contains(m_lower) || !lookup(frame)))
            return &frame.slot(*slot);
        if (frame.names) {
            if (Symbol* symbol = frame.names->find(m_lower); symbol && symbol->kind == Symbol::Kind::Variable)
                return &symbol->value;
        }
        if (!create || frame.procedure.name.isEmpty())
            return nullptr;
        if (frame.engine.watching()) [[unlikely]]
            return frame.engine.scratchVariable();
        return &frame.ownNames().define(name(), Symbol::Kind::Variable).value;
    }
    // The running object's field or member of this name, when the procedure
    // has no variable of it.
    const ExprNode* inClass(Frame& frame) const { return m_inClass && !own(frame, false) ? m_inClass.get() : nullptr; }

    Variant eval(Frame& frame) const override
    {
        if (Variant* variable = own(frame, false))
            return *variable;
        if (m_inClass)
            return m_inClass->eval(frame);
        return GlobalNode::eval(frame);
    }
    Variant* existing(Frame& frame) const override
    {
        if (Variant* variable = own(frame, false))
            return variable;
        if (m_inClass)
            return m_inClass->existing(frame);
        return GlobalNode::existing(frame);
    }
    // The reads without a copy (numbers, texts compared in place) find the
    // procedure's own variable first, as eval() does.
    const Variant* peek(Frame& frame) const override
    {
        if (const Variant* variable = own(frame, false))
            return variable;
        if (m_inClass)
            return m_inClass->peek(frame);
        return GlobalNode::peek(frame);
    }
    Number numberValue(Frame& frame) const override
    {
        if (const Variant* variable = own(frame, false)) {
            Number out;
            Number::from(*variable, out);
            return out;
        }
        if (m_inClass)
            return m_inClass->numberValue(frame);
        return GlobalNode::numberValue(frame);
    }
    const Procedure* procedure(Frame& frame) const override
    {
        return own(frame, false) || m_inClass ? nullptr : GlobalNode::procedure(frame);
    }
    const Procedure* method(Frame& frame, ClassInstance*& me) const override
    {
        const ExprNode* member = inClass(frame);
        return member ? member->method(frame, me) : nullptr;
    }
    Variant* ref(Frame& frame) const override
    {
        // Dim: the call's own variable, whatever else has the name.
        if (m_use == Use::Declared)
            return own(frame, true);
        if (Variant* variable = own(frame, false))
            return variable;
        if (m_inClass)
            return m_inClass->ref(frame);
        if (lookup(frame))
            return GlobalNode::ref(frame);
        if (Variant* variable = own(frame, true))
            return variable;
        return GlobalNode::ref(frame);
    }
    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        if (const ExprNode* member = inClass(frame)) {
            member->assign(frame, std::move(value), isSet);
            return;
        }
        if (Variant* variable = ref(frame)) {
            store(*variable, std::move(value), isSet);
            return;
        }
        GlobalNode::assign(frame, value, isSet);
    }
    void checkAssignable(Frame& frame) const override
    {
        if (own(frame, false))
            return;
        if (m_inClass)
            m_inClass->checkAssignable(frame);
        else
            GlobalNode::checkAssignable(frame);
    }
    Variant call(Frame& frame, std::vector<Variant>& args, bool wantValue) const override
    {
        if (Variant* variable = own(frame, false))
            return objectcalls::indexed(*variable, args);
        if (m_inClass)
            return m_inClass->call(frame, args, wantValue);
        return GlobalNode::call(frame, args, wantValue);
    }
    void assignIndexed(Frame& frame, std::vector<Variant>& args, const Variant& value, bool isSet) const override
    {
        if (Variant* variable = own(frame, false)) {
            objectcalls::assignIndexed(*variable, args, value, isSet);
            return;
        }
        if (m_inClass) {
            m_inClass->assignIndexed(frame, args, value, isSet);
            return;
        }
        GlobalNode::assignIndexed(frame, args, value, isSet);
    }

private:
    QString m_lower;
    Use m_use;
    ExprCode m_inClass;   // the class's field or member of this name (inside a class), else null
};

} // namespace nodes
} // namespace vbs
