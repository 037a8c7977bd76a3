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
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <cmath>

namespace vbs {

using automation::Error;

namespace {

Error namedError(int number, const QString& name)
{
    Error error = Error::standard(number);
    error.setDescription(error.description() + QStringLiteral(": '") + name + QStringLiteral("'"));
    return error;
}

} // namespace

bool ExprNode::truth(Frame& frame) const
{
    const Variant value = eval(frame);
    // Only an object has a default value to read first.
    if (value.type() != automation::VarType::Object)
        return ops::truth(value);
    return ops::truth(objectcalls::letValue(value));
}

void ExprNode::assign(Frame&, Variant, bool) const
{
    throw Error::standard(501);
}

Variant ExprNode::call(Frame& frame, std::vector<Variant>& args, bool) const
{
    Variant value = eval(frame);
    return objectcalls::indexed(value, args);
}

Number ExprNode::evalNumber(Frame& frame, Variant& value) const
{
    value = eval(frame);
    Number number;
    Number::from(value, number);
    return number;
}

void ExprNode::execute(Frame& frame) const
{
    std::vector<Variant> none;
    call(frame, none, false);
}

void ExprNode::assignIndexed(Frame&, std::vector<Variant>&, const Variant&, bool) const
{
    throw Error::standard(501);
}

namespace nodes {

namespace {

// A stored Boolean as 0 or 1, -1 for any other value.
int storedBoolean(const Variant& value)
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
void evalArgs(Frame& frame, const std::vector<ExprCode>& nodes, std::vector<Variant>& out)
{
    out.reserve(nodes.size() + 1);
    for (const ExprCode& node : nodes) {
        if (node->isVariable()) {
            if (Variant* variable = node->ref(frame)) {
                out.push_back(Variant::byRef(*variable));
                continue;
            }
        }
        out.push_back(node->eval(frame));
    }
}

} // namespace

void store(Variant& variable, Variant value, bool isSet)
{
    Number number;
    if (!isSet && Number::from(value, number)) {
        number.storeInto(variable);
        return;
    }
    if (isSet)
        variable = objectcalls::setValue(std::move(value));
    else if (value.isByRef() || value.isObject())
        variable = objectcalls::letValue(value);
    else
        variable = std::move(value);
}

namespace {

class ConstantNode : public ExprNode {
public:
    ConstantNode(int offset, Variant value) : ExprNode(offset), m_value(std::move(value))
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

private:
    Variant m_value;
    Number m_number;
    bool m_isNumber = false;
};

class LocalNode : public ExprNode {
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

ClassInstance& meOf(Frame& frame)
{
    if (!frame.me)
        throw Error::standard(424);
    return *frame.me;
}

class FieldNode : public ExprNode {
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

class MeMemberNode : public ExprNode {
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

    // The variable to use when no symbol exists (creating it for writes).
    Variant* implicitVariable(Frame& frame, bool create) const
    {
        if (m_fallback >= 0)
            return &frame.slot(m_fallback);
        if (frame.dynamicVariables) {
            auto it = frame.dynamicVariables->find(m_lower);
            if (it != frame.dynamicVariables->end())
                return &it->second;
        }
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
// by name first, then its Execute-made variables, then module-level names.
class DynamicNameNode : public GlobalNode {
public:
    DynamicNameNode(int offset, const QString& name, bool explicitNames)
        : GlobalNode(offset, name, -1, explicitNames), m_lower(name.toLower())
    {
    }
    // The procedure's own names come first: no module-level name alone.
    const ModuleName* moduleName() const override { return nullptr; }

    Variant* own(Frame& frame, bool create) const
    {
        auto slot = frame.procedure.slotIndex.constFind(m_lower);
        if (slot != frame.procedure.slotIndex.constEnd()
            && (!frame.procedure.implicitNames.contains(m_lower) || !lookup(frame)))
            return &frame.slot(*slot);
        if (frame.dynamicVariables) {
            auto it = frame.dynamicVariables->find(m_lower);
            if (it != frame.dynamicVariables->end())
                return &it->second;
        }
        if (!create || frame.procedure.name.isEmpty())
            return nullptr;
        if (frame.engine.watching()) [[unlikely]]
            return frame.engine.scratchVariable();
        if (!frame.dynamicVariables)
            frame.dynamicVariables = std::make_unique<std::map<QString, Variant>>();
        return &(*frame.dynamicVariables)[m_lower];
    }

    Variant eval(Frame& frame) const override
    {
        if (Variant* variable = own(frame, false))
            return *variable;
        return GlobalNode::eval(frame);
    }
    Variant* existing(Frame& frame) const override
    {
        if (Variant* variable = own(frame, false))
            return variable;
        return GlobalNode::existing(frame);
    }
    // The reads without a copy (numbers, texts compared in place) find the
    // procedure's own variable first, as eval() does.
    const Variant* peek(Frame& frame) const override
    {
        if (const Variant* variable = own(frame, false))
            return variable;
        return GlobalNode::peek(frame);
    }
    Number numberValue(Frame& frame) const override
    {
        if (const Variant* variable = own(frame, false)) {
            Number out;
            Number::from(*variable, out);
            return out;
        }
        return GlobalNode::numberValue(frame);
    }
    const Procedure* procedure(Frame& frame) const override
    {
        return own(frame, false) ? nullptr : GlobalNode::procedure(frame);
    }
    Variant* ref(Frame& frame) const override
    {
        if (Variant* variable = own(frame, false))
            return variable;
        if (lookup(frame))
            return GlobalNode::ref(frame);
        if (Variant* variable = own(frame, true))
            return variable;
        return GlobalNode::ref(frame);
    }
    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        if (Variant* variable = ref(frame)) {
            store(*variable, std::move(value), isSet);
            return;
        }
        GlobalNode::assign(frame, value, isSet);
    }
    Variant call(Frame& frame, std::vector<Variant>& args, bool wantValue) const override
    {
        if (Variant* variable = own(frame, false))
            return objectcalls::indexed(*variable, args);
        return GlobalNode::call(frame, args, wantValue);
    }
    void assignIndexed(Frame& frame, std::vector<Variant>& args, const Variant& value, bool isSet) const override
    {
        if (Variant* variable = own(frame, false)) {
            objectcalls::assignIndexed(*variable, args, value, isSet);
            return;
        }
        GlobalNode::assignIndexed(frame, args, value, isSet);
    }

private:
    QString m_lower;
};

class MemberNode : public ExprNode {
public:
    MemberNode(int offset, ExprCode object, const QString& name)
        : ExprNode(offset), m_object(std::move(object)), m_name(name),
          m_objectSlot(m_object ? m_object->localSlot() : -1),
          m_objectField(m_object && m_objectSlot < 0 ? m_object->fieldIndex() : -1)
    {
    }
    // The object as stored, read in place when it is a local or a field of
    // the running object; null when it is no stored value.
    [[gnu::always_inline]] const Variant* heldObject(Frame& frame) const
    {
        if (m_objectSlot >= 0)
            return &frame.slot(m_objectSlot);
        if (m_objectField >= 0)
            return frame.me ? &frame.me->field(m_objectField) : nullptr;
        return m_object ? m_object->peek(frame) : frame.withTop ? &frame.withTop->object : nullptr;
    }
    Variant object(Frame& frame) const
    {
        if (m_object)
            return m_object->eval(frame);
        if (!frame.withTop)
            throw Error::standard(505);
        return frame.withTop->object;
    }
    // The member this names, when the object is a stored value (read
    // without side effects) of a script class this site has met, whose
    // module is still there: the site's inline cache, checked against the
    // object's class. Null when that does not apply (the general way then
    // decides, errors included).
    [[gnu::always_inline]] ClassInstance* cachedMember(Frame& frame, const ClassDef::Member*& member) const
    {
        if (!m_cache.scripted)
            return nullptr;
        const Variant* held = heldObject(frame);
        if (!held)
            return nullptr;
        const Variant& value = held->deref();
        if (!value.isObject())
            return nullptr;
        automation::Object* target = value.rawObject();
        if (!target)
            return nullptr;
        ClassInstance* instance = ClassInstance::of(target);
        if (!instance)
            return nullptr;
        // One compare tells the class and that its module is still there.
        const objectcalls::MemberCache::Entry* known = m_cache.findScript(instance->liveSerial());
        if (!known)
            return nullptr;
        member = static_cast<const ClassDef::Member*>(known->member);
        return instance;
    }
    [[gnu::always_inline]] Variant* cachedField(Frame& frame) const
    {
        const ClassDef::Member* member;
        ClassInstance* instance = cachedMember(frame, member);
        return instance && member->field >= 0 ? &instance->field(member->field) : nullptr;
    }
    // The method this names on an object of the class the site knows.
    const Procedure* method(Frame& frame, ClassInstance*& me) const override
    {
        const ClassDef::Member* member;
        ClassInstance* instance = cachedMember(frame, member);
        if (!instance || !member->method)
            return nullptr;
        me = instance;
        return member->method.get();
    }
    // A Property Get or a Function without parameters of a script object the
    // site knows, called without an argument list, the procedure ClassInstance::get
    // calls; false when that does not apply. The object stays alive while it
    // runs, as the general way keeps it.
    [[gnu::noinline]] bool getCached(Frame& frame, Variant& result) const
    {
        const ClassDef::Member* member;
        ClassInstance* instance = cachedMember(frame, member);
        if (!instance || member->field >= 0)
            return false;
        const ProcedurePtr& procedure = member->reader();
        if (!procedure || procedure->paramCount() != 0)
            return false;
        automation::Ref<automation::Object> keep(instance);
        result = frame.engine.callProcedure(*procedure, {}, instance, nullptr);
        return true;
    }
    // The same for a Let of a plain value (no object, whose default value
    // would be read first) to a procedure of one parameter, the one
    // ClassInstance::put calls.
    [[gnu::noinline]] bool letCached(Frame& frame, Variant& value) const
    {
        const ClassDef::Member* member;
        ClassInstance* instance = cachedMember(frame, member);
        if (!instance || member->field >= 0)
            return false;
        const ProcedurePtr& procedure = member->writer(false);
        if (!procedure || procedure->paramCount() != 1)
            return false;
        automation::Ref<automation::Object> keep(instance);
        frame.engine.callProcedure(*procedure, std::span<Variant>(&value, 1), instance, nullptr);
        return true;
    }
    Variant eval(Frame& frame) const override
    {
        if (const Variant* field = cachedField(frame))
            return *field;
        if (Variant result; m_cache.scripted && getCached(frame, result))
            return result;
        std::vector<Variant> none;
        if (const Variant* held = m_object ? m_object->peek(frame) : nullptr)
            return objectcalls::callMember(*held, m_name, none, false, &m_cache);
        return objectcalls::callMember(object(frame), m_name, none, false, &m_cache);
    }
    const Variant* peek(Frame& frame) const override { return cachedField(frame); }
    int booleanValue(Frame& frame) const override
    {
        const Variant* field = cachedField(frame);
        return field ? storedBoolean(*field) : -1;
    }
    Number numberValue(Frame& frame) const override
    {
        Number out;
        if (const Variant* field = cachedField(frame))
            Number::from(*field, out);
        return out;
    }
    Number evalNumber(Frame& frame, Variant& value) const override
    {
        if (const Variant* field = cachedField(frame)) {
            Number out;
            if (!Number::from(*field, out))
                value = *field;
            return out;
        }
        return ExprNode::evalNumber(frame, value);
    }
    // A field to store a number into (see AssignNode): found only through the cache.
    Variant* existing(Frame& frame) const override { return cachedField(frame); }
    Variant call(Frame& frame, std::vector<Variant>& args, bool wantValue) const override
    {
        // The object as stored, without a copy: callMember holds it for the call.
        if (const Variant* held = m_object ? m_object->peek(frame) : nullptr)
            return objectcalls::callMember(*held, m_name, args, !wantValue, &m_cache);
        return objectcalls::callMember(object(frame), m_name, args, !wantValue, &m_cache);
    }
    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        // A value whose default member would run first takes the general way.
        if (Variant* field = isSet || (!value.isObject() && !value.isByRef()) ? cachedField(frame) : nullptr) {
            if (isSet)
                *field = objectcalls::setValue(std::move(value));
            else if (Number number; Number::from(value, number))
                number.storeInto(*field);
            else
                *field = objectcalls::letValue(std::move(value));
            return;
        }
        if (!isSet && !value.isObject() && !value.isByRef() && m_cache.scripted && letCached(frame, value))
            return;
        std::vector<Variant> none;
        objectcalls::assignMember(object(frame), m_name, none, value, isSet, &m_cache);
    }
    void assignIndexed(Frame& frame, std::vector<Variant>& args, const Variant& value, bool isSet) const override
    {
        objectcalls::assignMember(object(frame), m_name, args, value, isSet);
    }

private:
    ExprCode m_object;
    QString m_name;
    int m_objectSlot;    // the object is this local, -1 for anything else
    int m_objectField;   // the object is this field of the running object, -1 for anything else
    mutable objectcalls::MemberCache m_cache;
};

// Where an array element is: the indices of a(i, j).
struct ElementPosition {
    int at[4];
    size_t count = 0;
    std::span<const int> indices() const { return {at, count}; }
};

class CallNode;

// How the index of an element a(i) reads (see ElementIndex).
ElementIndex indexShape(const ExprNode& index);

// The arrays whose elements a call passes by reference, locked while the
// call holds a reference to the element itself (ReDim and Erase of them
// refuse meanwhile). A call passes a few at most: they stay on the stack,
// more go to the heap.
// Every call of a host member or a runtime function makes one: it costs
// nothing until an element is passed.
class ElementLocks {
public:
    ElementLocks() {}
    ElementLocks(const ElementLocks&) = delete;
    ElementLocks& operator=(const ElementLocks&) = delete;
    ~ElementLocks()
    {
        for (int i = 0; i < m_count; ++i)
            m_inline[i].~ArrayLock();
    }
    void add(automation::ArrayLock&& lock)
    {
        if (m_count < Inline) {
            new (&m_inline[m_count++]) automation::ArrayLock(std::move(lock));
            return;
        }
        if (!m_more)
            m_more = std::make_unique<std::vector<automation::ArrayLock>>();
        m_more->push_back(std::move(lock));
    }

private:
    static constexpr int Inline = 4;
    // Left unconstructed until used.
    union {
        automation::ArrayLock m_inline[Inline];
    };
    int m_count = 0;
    std::unique_ptr<std::vector<automation::ArrayLock>> m_more;
};

class CallNode : public ExprNode {
public:
    CallNode(int offset, ExprCode callee, std::vector<ExprCode> args)
        : ExprNode(offset), m_callee(std::move(callee)), m_args(std::move(args)), m_fast(fastPaths())
    {
        for (const ExprCode& arg : m_args) {
            m_argIsVariable.push_back(arg->isVariable());
            m_argSlot.push_back(arg->isVariable() ? arg->localSlot() : -1);
            auto* call = dynamic_cast<const CallNode*>(arg.get());
            m_elementArgs.push_back(call && call->m_callee->isVariable() ? call : nullptr);
            m_hasElementArgs = m_hasElementArgs || m_elementArgs.back();
        }
        if (!m_fast) {
            // Fast paths off: every call and element the general way.
        } else if (m_args.size() == 1) {
            m_local.placeAt(*m_callee);
            m_local.index = indexShape(*m_args.front());
        } else if (m_args.size() >= 2 && m_args.size() <= size_t(GridElement::MaxIndices)) {
            auto grid = std::make_unique<GridElement>();
            if (grid->placeAt(*m_callee)) {
                for (const ExprCode& index : m_args)
                    grid->indices[grid->count++] = indexShape(*index);
                m_grid = std::move(grid);
            }
        }
        // What a module-level name stands for changes only with the names
        // and the module it runs in (Eval's names also with the frame).
        m_callsByName = typeid(*m_callee) == typeid(GlobalNode);
        m_argCount = int(m_args.size());
        // A method called inside its class or on a stored object: its slots
        // filled like a procedure's (the object read again after arguments
        // that may run code, see callScript).
        for (const ExprCode& arg : m_args) {
            const std::type_info& type = typeid(*arg);
            m_argsRunCode = m_argsRunCode
                || !(type == typeid(LocalNode) || type == typeid(ConstantNode) || type == typeid(FieldNode));
        }
        m_callsMethod = typeid(*m_callee) == typeid(MeMemberNode) || typeid(*m_callee) == typeid(MemberNode);
        // a(i)(j): an element of an array held in an element, read in place.
        if (auto* inner = dynamic_cast<const CallNode*>(m_callee.get()); m_fast && inner && inner->m_callee->isVariable()
            && m_argCount >= 1 && m_argCount <= 4)
            m_inner = inner;
    }
    // The script procedure the callee names, if any; for a method of a
    // script object, `me` is the object (else null).
    [[gnu::always_inline]] const Procedure* calledProcedure(Frame& frame, ClassInstance*& me) const
    {
        me = nullptr;
        if (m_callsMethod) {
            const Procedure* method = m_callee->method(frame, me);
            // obj.Items(i) where Items takes no index: the general way.
            if (method && method->paramCount() == m_argCount)
                return method;
            me = nullptr;
            return nullptr;
        }
        if (!m_callsByName)
            return m_callee->procedure(frame);
        if (m_procedureGeneration != frame.engine.generation() || m_procedureModule != frame.module) {
            m_procedure = m_callee->procedure(frame);
            m_native = m_procedure ? nullptr : static_cast<const GlobalNode&>(*m_callee).native(frame);
            m_procedureGeneration = frame.engine.generation();
            m_procedureModule = frame.module;
        }
        return m_procedure;
    }
    // The function of the runtime library a module-level name stands for;
    // known once calledProcedure() has looked.
    Symbol* calledNative() const { return m_callsByName ? m_native : nullptr; }
    // A function of the runtime library: its arguments evaluated into a
    // borrowed list, no array element looked for first.
    Variant callNative(Frame& frame, Symbol& native, bool wantValue) const
    {
        m_procedureSeen = frame.engine.generation();
        ElementLocks locks;
        Arguments args(frame.engine);
        evalArguments(frame, args.list, locks);
        return GlobalNode::callNative(frame, native, args.list, wantValue);
    }
    // A function of the runtime library with a path for a plain number
    // (Sqr, Abs, Int…), called with one argument: a number argument gives a
    // number without an argument list; anything else, or what the path
    // leaves to the function, calls the function with the value already
    // evaluated (once).
    [[gnu::noinline]] Number callNumberNative(Frame& frame, Symbol& native, Variant& value) const
    {
        m_procedureSeen = frame.engine.generation();
        Variant argument;
        const Number in = m_args.front()->evalNumber(frame, argument);
        if (Number out; in.kind != Number::None && native.numberPath(in, out))
            return out;
        if (native.valuePath && in.kind == Number::None && plainValue(argument)) {
            value = native.valuePath(argument);
            Number out;
            Number::from(value, out);
            return out;
        }
        Arguments args(frame.engine);
        args.list.push_back(in.kind != Number::None ? in.toVariant() : std::move(argument));
        value = GlobalNode::callNative(frame, native, args.list, true);
        Number out;
        Number::from(value, out);
        return out;
    }
    bool takesNumberPath(const Symbol& native) const { return native.numberPath && m_argCount == 1; }
    bool takesValuePath(const Symbol& native) const { return native.valuePath && m_argCount == 1; }
    // What a function's value path takes: no object (its default member, or
    // the object itself, is the function's to read), reference or missing
    // argument.
    static bool plainValue(const Variant& value)
    {
        return !value.isObject() && !value.isByRef() && !value.isMissing();
    }
    // A function of the runtime library with a path for a plain value (Len,
    // LCase, UBound…), called with one argument: the argument read where it
    // is stored (a variable, an element) or evaluated once, and given to the
    // path without an argument list; anything else goes to the function as
    // the general way passes it.
    [[gnu::noinline]] Variant callValueNative(Frame& frame, Symbol& native) const
    {
        m_procedureSeen = frame.engine.generation();
        const ExprNode& argument = *m_args.front();
        if (const Variant* stored = argument.peek(frame)) {
            if (const Variant& value = stored->deref(); plainValue(value))
                return native.valuePath(value);
            // Reading it had no side effects: the general way reads it again.
            return callNative(frame, native, true);
        }
        Variant value = argument.eval(frame);
        if (plainValue(value))
            return native.valuePath(value);
        Arguments args(frame.engine);
        args.list.push_back(std::move(value));
        return GlobalNode::callNative(frame, native, args.list, true);
    }
    // a(i) with a local a: an element of a local array, when a holds one.
    bool isLocalElement() const { return m_local.applies(); }
    const LocalElement* elementShape() const override { return isLocalElement() ? &m_local : nullptr; }
    // a(i, j) on a variable holding an array, indices plain numbers: the
    // variable and the indices. False when that does not apply.
    bool position(Frame& frame, Variant*& variable, ElementPosition& where) const
    {
        const size_t count = m_args.size();
        // A module-level name that stood for a procedure while the names
        // are what they were then still does: an argument f(x) is no
        // element and skips the lookup.
        if (count == 0 || count > 4 || (m_callsByName && m_procedureSeen == frame.engine.generation()))
            return false;
        variable = m_callee->isVariable() ? m_callee->existing(frame) : nullptr;
        if (!variable || !variable->isArray())
            return false;
        return indicesOf(frame, where) && int(count) == variable->deref().array().dimensions();
    }
    // The indices as whole numbers read without side effects; false when one is not.
    bool indicesOf(Frame& frame, ElementPosition& where) const
    {
        const size_t count = m_args.size();
        for (size_t i = 0; i < count; ++i) {
            Number n;
            if (!m_args[i]->number(frame, n) || !n.isWhole())
                return false;
            where.at[i] = int(n.whole);
        }
        where.count = count;
        return true;
    }
    // a(i)(j) read where the inner array is held: no copy of it, no argument
    // lists. Null when that does not apply (a call, an object, other indices).
    [[gnu::noinline]] const Variant* innerElementToRead(Frame& frame) const
    {
        const Variant* held = m_inner->elementToRead(frame);
        if (!held || !held->isArray())
            return nullptr;
        // One index: read by its shape, as a(i) reads it.
        if (m_argCount == 1) {
            qint64 at;
            return m_local.index.read(frame, at) ? LocalElement::in(const_cast<Variant&>(*held), at, false) : nullptr;
        }
        ElementPosition where;
        if (!indicesOf(frame, where))
            return nullptr;
        const automation::VariantArray& array = held->array();
        return int(where.count) == array.dimensions() ? &array.at(where.indices()) : nullptr;
    }
    // element(frame, false) with a(i) read in place (no call) where it
    // applies: the reads of conditions and numbers.
    [[gnu::always_inline]] const Variant* elementToRead(Frame& frame) const
    {
        if (isLocalElement())
            return m_local.find(frame, false);
        return elementOfGridToRead(frame);
    }
    // element(frame, false) for any other shape, a grid's element first
    // (out of line: the one-dimensional reads above keep their registers).
    [[gnu::noinline]] const Variant* elementOfGridToRead(Frame& frame) const
    {
        if (m_grid) {
            if (const Variant* found = m_grid->find(frame, false))
                return found;
        }
        return element(frame, false);
    }
    // The element without building argument lists. Null when that does not apply.
    Variant* element(Frame& frame, bool forWrite) const
    {
        if (isLocalElement())
            return m_local.find(frame, forWrite);
        if (m_grid) {
            if (Variant* found = m_grid->find(frame, forWrite))
                return found;
        }
        // Only read: a store into a(i)(j) takes the general way.
        if (m_inner)
            return forWrite ? nullptr : const_cast<Variant*>(innerElementToRead(frame));
        if (!m_fast)
            return nullptr;
        Variant* variable;
        ElementPosition where;
        if (!position(frame, variable, where))
            return nullptr;
        Variant& array = variable->target();
        if (!forWrite)
            return const_cast<Variant*>(&std::as_const(array).array().at(where.indices()));
        return &array.array().at(where.indices());
    }
    // An argument a(i) passed by reference: the element itself, its array
    // locked while the call holds it, found in place when a holds a
    // one-dimensional array and i reads by its shape as a whole number
    // inside it; else through position(). Null when a(i) is no element.
    [[gnu::always_inline]] Variant* elementArgument(Frame& frame, ElementLocks& locks) const
    {
        // f(x) naming a procedure while the names are what they were then: no element.
        if (m_callsByName && m_procedureSeen == frame.engine.generation())
            return nullptr;
        return foundElementArgument(frame, locks);
    }
    [[gnu::noinline]] Variant* foundElementArgument(Frame& frame, ElementLocks& locks) const
    {
        if (isLocalElement()) {
            if (Variant* found = m_local.arrayVariable(frame); found && found->isArray()) {
                Variant& array = found->target();
                // Found for a write: a shared array gets its own copy first.
                if (qint64 at; m_local.index.quickRead(frame, at)) {
                    if (Variant* element = LocalElement::in(array, at, true)) {
                        locks.add(automation::ArrayLock(array));
                        return element;
                    }
                }
            }
        }
        Variant* variable;
        ElementPosition where;
        if (!position(frame, variable, where))
            return evaluatedElement(frame, locks);
        Variant& array = variable->target();
        Variant* element = &array.array().at(where.indices());
        locks.add(automation::ArrayLock(array));
        return element;
    }
    // a(i …) whose indices are no plain reads (a call, an operator over
    // calls, a fraction): when a holds an array of that many dimensions,
    // each index is evaluated once, converted as the general way converts
    // it, and the element itself is passed. Null (nothing evaluated) when a
    // holds no such array: the argument is then evaluated as it stands.
    [[gnu::noinline]] Variant* evaluatedElement(Frame& frame, ElementLocks& locks) const
    {
        const size_t count = m_args.size();
        if (count == 0 || count > 4 || !m_callee->isVariable())
            return nullptr;
        const Variant* before = m_callee->existing(frame);
        if (!before || !before->isArray() || int(count) != before->deref().array().dimensions())
            return nullptr;
        ElementPosition where;
        for (size_t i = 0; i < count; ++i)
            where.at[i] = objectcalls::letValue(m_args[i]->eval(frame)).toLong();
        where.count = count;
        // The indices may have run code that changed the variable.
        Variant* variable = m_callee->existing(frame);
        if (!variable || !variable->isArray())
            throw Error::standard(automation::ErrTypeMismatch);
        Variant& array = variable->target();
        if (int(count) != std::as_const(array).array().dimensions())
            throw Error::standard(automation::ErrSubscriptOutOfRange);
        Variant* element = &array.array().at(where.indices());
        locks.add(automation::ArrayLock(array));
        return element;
    }
    // Arguments in order: a variable or an array element by reference,
    // anything else by value.
    void evalArguments(Frame& frame, std::vector<Variant>& out, ElementLocks& locks) const
    {
        if (!m_hasElementArgs) {
            evalArgs(frame, m_args, out);
            return;
        }
        out.reserve(m_args.size() + 1);
        for (size_t i = 0; i < m_args.size(); ++i) {
            if (const CallNode* element = m_elementArgs[i]) {
                if (Variant* found = element->elementArgument(frame, locks)) {
                    out.push_back(Variant::byRef(*found));
                    continue;
                }
            }
            const ExprCode& node = m_args[i];
            if (node->isVariable()) {
                if (Variant* variable = node->ref(frame)) {
                    out.push_back(Variant::byRef(*variable));
                    continue;
                }
            }
            out.push_back(node->eval(frame));
        }
    }
    Number numberValue(Frame& frame) const override
    {
        // A call of a procedure is no plain read: skip the element lookup
        // while the names are those it was last found with.
        Number out;
        if (m_procedureSeen == frame.engine.generation())
            return out;
        if (const Variant* value = elementToRead(frame))
            Number::from(*value, out);
        return out;
    }
    // An element a(i) as stored, where a is a local, a field or a
    // module-level variable: what eval() copies (an object whose member is
    // called on it, an operand of Is or of a comparison of texts). A
    // module-level name that stood for a procedure while the names are what
    // they were then still does, and holds no array to look in.
    const Variant* peek(Frame& frame) const override
    {
        if (m_procedureSeen == frame.engine.generation() || !(m_local.heldInPlace() || m_local.arrayName))
            return nullptr;
        return m_local.find(frame, false);
    }
    // The array element to overwrite, when the target is one (see element()).
    Variant* existing(Frame& frame) const override
    {
        return isLocalElement() ? m_local.find(frame, true) : element(frame, true);
    }
    // A call of a script procedure: the arguments are evaluated straight
    // into the callee's frame (a variable bound by reference, a number
    // stored as one), and a number result comes back without a Variant.
    [[gnu::always_inline]] Number callScript(Frame& frame, const Procedure& procedure, Variant& value,
                                             ClassInstance* me = nullptr, bool wantValue = true) const
    {
        if (m_argCount != procedure.paramCount()) [[unlikely]]
            return callWithList(frame, procedure, value);
        if (m_hasElementArgs) [[unlikely]]
            return callScriptWithElements(frame, procedure, value, me, wantValue);
        return callScriptAs<false>(frame, procedure, value, me, wantValue);
    }
    [[gnu::noinline]] Number callScriptWithElements(Frame& frame, const Procedure& procedure, Variant& value,
                                                    ClassInstance* me, bool wantValue) const
    {
        return callScriptAs<true>(frame, procedure, value, me, wantValue);
    }
    // Elements: some argument a(i) may be an array element (see m_elementArgs).
    template <bool Elements>
    [[gnu::always_inline]] Number callScriptAs(Frame& frame, const Procedure& procedure, Variant& value,
                                               ClassInstance* me, bool wantValue) const
    {
        const int count = m_argCount;
        // The object stays alive while its method runs, whatever the method
        // does to its variable (taken once the arguments have run; it lets go
        // after the callee's slots).
        automation::Ref<ClassInstance> keep;
        // The arrays of elements passed by reference, locked until the
        // callee's slots bound to them are gone.
        [[maybe_unused]] std::conditional_t<Elements, ElementLocks, std::nullptr_t> locks{};
        Frame callee(frame.engine, procedure, &frame);
        for (int i = 0; i < count; ++i) {
            const ExprNode& node = *m_args[size_t(i)];
            if constexpr (Elements) {
                // An argument a(i) may be an element (bound in place, its
                // array locked) or a call; which, only the running names tell.
                if (const CallNode* element = m_elementArgs[size_t(i)]) {
                    if (Variant* found = element->elementArgument(frame, locks)) {
                        callee.bind(i, found);
                        continue;
                    }
                }
            }
            // A local is bound in place (no call through its node).
            if (const int slot = m_argSlot[size_t(i)]; slot >= 0) {
                callee.bind(i, &frame.slot(slot).target());
                continue;
            }
            if (m_argIsVariable[size_t(i)]) {
                if (Variant* variable = node.ref(frame)) {
                    callee.bind(i, &variable->target());
                    continue;
                }
            }
            // The slot is still the frame's own.
            Variant& slot = callee.own(i);
            if (const Number number = node.evalNumber(frame, slot); number.kind != Number::None)
                number.storeInto(slot);
            else if (slot.isByRef())
                callee.bind(i, &slot.target());
        }
        // A method found before arguments that may run code: the object its
        // member names is read again, as the general way reads it after
        // them (they may have changed or freed it).
        if (me && m_argsRunCode) {
            ClassInstance* now = nullptr;
            if (m_callee->method(frame, now) != &procedure || !now) [[unlikely]]
                return callChanged(frame, callee, value, wantValue);
            me = now;
        }
        if (me)
            keep = automation::Ref<ClassInstance>(me);
        callee.me = me;
        // ByVal parameters copy their value once every argument is evaluated.
        if (procedure.anyByVal) {
            for (int i = 0; i < count; ++i) {
                if (procedure.paramByVal[size_t(i)])
                    callee.copyIn(i);
            }
        }
        frame.engine.runFrame(callee);
        if (procedure.resultSlot < 0)
            return {};
        // The result slot is never bound to a caller's variable.
        Variant& result = callee.own(procedure.resultSlot);
        Number number;
        if (!Number::from(result, number))
            value = std::move(result);
        return number;
    }

    // A method whose object changed while its arguments ran: the arguments
    // already evaluated into the callee's slots go as an argument list to
    // whatever the member names now, as the general way passes them.
    [[gnu::noinline]] Number callChanged(Frame& frame, Frame& callee, Variant& value, bool wantValue) const
    {
        std::vector<Variant> list;
        list.reserve(size_t(m_argCount) + 1);
        for (int i = 0; i < m_argCount; ++i) {
            Variant* bound = &callee.slot(i);
            if (bound != &callee.own(i))
                list.push_back(Variant::byRef(*bound));
            else
                list.push_back(std::move(callee.own(i)));
        }
        value = m_callee->call(frame, list, wantValue);
        Number number;
        Number::from(value, number);
        return number;
    }

    // The general way: an argument list, checked by the callee.
    [[gnu::noinline]] Number callWithList(Frame& frame, const Procedure& procedure, Variant& value) const
    {
        ElementLocks locks;
        std::vector<Variant> list;
        evalArguments(frame, list, locks);
        value = frame.engine.callProcedure(procedure, list, nullptr, &frame);
        Number number;
        Number::from(value, number);
        return number;
    }

    // The call or element by the general way alone (fast paths off, see
    // GeneralCallNode): the arguments into a list, given to whatever the
    // callee names.
    Variant callGeneral(Frame& frame, bool wantValue) const
    {
        ElementLocks locks;
        Arguments args(frame.engine);
        evalArguments(frame, args.list, locks);
        return m_callee->call(frame, args.list, wantValue);
    }
    Variant eval(Frame& frame) const override
    {
        ClassInstance* me;
        if (const Procedure* procedure = calledProcedure(frame, me)) {
            m_procedureSeen = frame.engine.generation();
            Variant value;
            if (const Number number = callScript(frame, *procedure, value, me); number.kind != Number::None)
                return number.toVariant();
            return value;
        }
        if (Symbol* native = calledNative()) {
            if (takesNumberPath(*native)) {
                Variant value;
                if (const Number number = callNumberNative(frame, *native, value); number.kind != Number::None)
                    return number.toVariant();
                return value;
            }
            if (takesValuePath(*native))
                return callValueNative(frame, *native);
            return callNative(frame, *native, true);
        }
        if (const Variant* value = element(frame, false))
            return *value;
        ElementLocks locks;
        Arguments args(frame.engine);
        evalArguments(frame, args.list, locks);
        return m_callee->call(frame, args.list, true);
    }
    Number evalNumber(Frame& frame, Variant& value) const override
    {
        ClassInstance* me;
        if (const Procedure* procedure = calledProcedure(frame, me)) {
            m_procedureSeen = frame.engine.generation();
            return callScript(frame, *procedure, value, me);
        }
        Number number;
        if (Symbol* native = calledNative()) {
            if (takesNumberPath(*native))
                return callNumberNative(frame, *native, value);
            value = takesValuePath(*native) ? callValueNative(frame, *native) : callNative(frame, *native, true);
            Number::from(value, number);
            return number;
        }
        // An element: its number, or a copy of what it holds (eval()'s
        // value), found once.
        if (const Variant* element = elementToRead(frame)) {
            if (!Number::from(*element, number))
                value = *element;
            return number;
        }
        return ExprNode::evalNumber(frame, value);
    }
    int booleanValue(Frame& frame) const override
    {
        if (m_procedureSeen == frame.engine.generation())
            return -1;
        const Variant* value = elementToRead(frame);
        return value ? storedBoolean(*value) : -1;
    }
    // An element holding a Boolean or a whole number tested in place.
    bool truth(Frame& frame) const override
    {
        if (m_procedureSeen != frame.engine.generation()) {
            if (const Variant* value = elementToRead(frame)) {
                switch (value->type()) {
                case automation::VarType::Boolean: return value->rawBool();
                case automation::VarType::Integer: return value->rawInteger() != 0;
                case automation::VarType::Long: return value->rawLong() != 0;
                default: break;
                }
            }
        }
        return ExprNode::truth(frame);
    }
    Variant call(Frame& frame, std::vector<Variant>& extra, bool wantValue) const override
    {
        // f(a)(b): call f(a), then index or call its result.
        Arguments args(frame.engine);
        evalArgs(frame, m_args, args.list);
        Variant result = m_callee->call(frame, args.list, wantValue || !extra.empty());
        if (extra.empty())
            return result;
        return objectcalls::indexed(result, extra);
    }
    void assign(Frame& frame, Variant value, bool isSet) const override
    {
        // An element found in place: its index is valid, so the only error
        // left is Set's of a value that is no object, as the general way.
        if (isSet || (!value.isObject() && !value.isByRef())) {
            if (Variant* target = element(frame, true)) {
                *target = isSet ? objectcalls::setValue(std::move(value)) : std::move(value);
                return;
            }
        }
        Arguments args(frame.engine);
        evalArgs(frame, m_args, args.list);
        m_callee->assignIndexed(frame, args.list, value, isSet);
    }
    // Runs as a statement: results are dropped.
    void execute(Frame& frame) const override
    {
        ClassInstance* me;
        if (const Procedure* procedure = calledProcedure(frame, me)) {
            Variant value;
            callScript(frame, *procedure, value, me, false);
            return;
        }
        if (Symbol* native = calledNative()) {
            callNative(frame, *native, false);
            return;
        }
        ElementLocks locks;
        Arguments args(frame.engine);
        evalArguments(frame, args.list, locks);
        m_callee->call(frame, args.list, false);
    }

private:
    ExprCode m_callee;
    std::vector<ExprCode> m_args;
    std::vector<const CallNode*> m_elementArgs;   // per argument: an a(i) that may be an array element
    std::vector<char> m_argIsVariable;            // per argument: names a variable (by reference)
    std::vector<int> m_argSlot;                   // per argument: the local it names, -1 for anything else
    bool m_hasElementArgs = false;
    bool m_fast;                                  // fast paths on (see Engine::setFastPaths)
    LocalElement m_local;                         // a(i) with a local a
    std::unique_ptr<GridElement> m_grid;          // a(i, j …) with two to four indices, when a may hold one
    const CallNode* m_inner = nullptr;            // a(i)(j …): the element a(i) that may hold the array
    mutable quint64 m_procedureSeen = 0;
    bool m_callsByName = false;
    bool m_callsMethod = false;
    bool m_argsRunCode = false;                   // some argument is no plain read (it may run code)
    int m_argCount = 0;
    mutable const Procedure* m_procedure = nullptr;
    mutable Symbol* m_native = nullptr;
    mutable quint64 m_procedureGeneration = 0;
    mutable Module* m_procedureModule = nullptr;
};

// A call or an element a(i) with the engine's fast paths off: the general
// way alone, no element read in place, no number or Boolean read of it.
class GeneralCallNode final : public CallNode {
public:
    using CallNode::CallNode;
    Variant eval(Frame& frame) const override { return callGeneral(frame, true); }
    Number evalNumber(Frame& frame, Variant& value) const override { return ExprNode::evalNumber(frame, value); }
    Number numberValue(Frame&) const override { return {}; }
    const Variant* peek(Frame&) const override { return nullptr; }
    int booleanValue(Frame&) const override { return -1; }
    bool truth(Frame& frame) const override { return ExprNode::truth(frame); }
    void execute(Frame& frame) const override { callGeneral(frame, false); }
};

class ParenNode : public ExprNode {
public:
    ParenNode(int offset, ExprCode inner) : ExprNode(offset), m_inner(std::move(inner)) {}
    Variant eval(Frame& frame) const override { return m_inner->eval(frame); }
    // (f)(x), Call ((f)): a procedure that takes that many arguments is called
    // with them, as without the parentheses; anything else is evaluated, and
    // its value indexed or called ((GetList)(1) indexes what GetList returns).
    Variant call(Frame& frame, std::vector<Variant>& args, bool wantValue) const override
    {
        const ExprNode* inner = m_inner.get();
        while (const auto* paren = dynamic_cast<const ParenNode*>(inner))
            inner = paren->m_inner.get();
        const Procedure* procedure = inner->procedure(frame);
        if (procedure && int(args.size()) == procedure->paramCount())
            return inner->call(frame, args, wantValue);
        return ExprNode::call(frame, args, wantValue);
    }

private:
    ExprCode m_inner;
};

// A unary or binary operator.
class OperatorNode : public ExprNode {
public:
    using ExprNode::ExprNode;
    // An assignment of this operator's value to local `slot` that computes
    // the value in the statement itself; `general` (the assignment as
    // compiled) where that does not apply.
    virtual StmtCode assignedTo(int /*slot*/, StmtCode general) const { return general; }
    // local = (this operator's value) op right, computed in the statement
    // itself; null where that does not apply (`general` then stays as it is).
    virtual StmtCode assignedThrough(int /*slot*/, ast::Op /*op*/, const Operand& /*right*/,
                                     StmtCode& /*general*/) const
    {
        return nullptr;
    }
};

class UnaryNode : public OperatorNode {
public:
    UnaryNode(int offset, ast::Op op, ExprCode operand)
        : OperatorNode(offset), m_op(op), m_operand(std::move(operand)),
          m_notIdentity(op == ast::Op::Not && m_operand->isIdentity())
    {
    }
    Variant eval(Frame& frame) const override
    {
        Variant value;
        if (const Number number = evalNumber(frame, value); number.kind != Number::None)
            return number.toVariant();
        return value;
    }
    Number numberValue(Frame& frame) const override
    {
        Number a, out;
        if (m_operand->number(frame, a) && ops::unaryArithmetic(m_op, a, out))
            return out;
        return {};
    }
    // Not (a Is b): the identity is a Boolean, never Null, so its negation
    // holds exactly when the identity does not.
    bool truth(Frame& frame) const override
    {
        if (m_notIdentity)
            return !m_operand->truth(frame);
        if (const int value = booleanValue(frame); value >= 0)
            return value;
        return ExprNode::truth(frame);
    }
    int booleanValue(Frame& frame) const override
    {
        if (m_op != ast::Op::Not)
            return -1;
        const int value = m_operand->booleanValue(frame);
        return value < 0 ? -1 : 1 - value;
    }
    // The operand evaluated once: a number stays unboxed, anything else
    // takes the general rules.
    Number evalNumber(Frame& frame, Variant& value) const override
    {
        // Not of a stored Boolean or a comparison, as a Boolean.
        if (const int truth = booleanValue(frame); truth >= 0) {
            value = Variant(truth != 0);
            return {};
        }
        const Number a = m_operand->evalNumber(frame, value);
        if (Number out; a.kind != Number::None && ops::unaryArithmetic(m_op, a, out))
            return out;
        if (a.kind != Number::None)
            value = a.toVariant();
        value = ops::unary(m_op, objectcalls::letValue(std::move(value)));
        Number out;
        Number::from(value, out);
        return out;
    }

private:
    ast::Op m_op;
    ExprCode m_operand;
    bool m_notIdentity;   // Not (a Is b)
};

// An operator by the general rules alone (the engine's fast paths off):
// the operands evaluated in order as values, then their default values
// read, left first; no number, Boolean or text taken in place.
class GeneralOperatorNode : public ExprNode {
public:
    GeneralOperatorNode(int offset, ast::Op op, ExprCode left, ExprCode right, bool literalOperand)
        : ExprNode(offset), m_op(op), m_left(std::move(left)), m_right(std::move(right)), m_literal(literalOperand)
    {
    }
    Variant eval(Frame& frame) const override
    {
        if (!m_right)
            return ops::unary(m_op, objectcalls::letValue(m_left->eval(frame)));
        Variant left = m_left->eval(frame);
        Variant right = m_right->eval(frame);
        if (m_op == ast::Op::Is)
            return Variant(ops::same(left, right));
        if (left.isObject())
            left = left.value();
        if (right.isObject())
            right = right.value();
        return ops::generalBinary(m_op, left, right, m_literal);
    }
    bool isIdentity() const override { return m_op == ast::Op::Is; }

private:
    ast::Op m_op;
    ExprCode m_left, m_right;   // m_right null: a unary operator
    bool m_literal;
};

template <int Fixed, int L, int R>
class BinaryNode;

// An operand read without a call of script code: no call of a procedure,
// a method or a property of the running object (a(i) on a module-level
// name may be a call of a function).
bool readsStored(const ExprNode& node)
{
    if (const auto* call = dynamic_cast<const CallNode*>(&node)) {
        const LocalElement* shape = call->elementShape();
        return shape && shape->heldInPlace();
    }
    return typeid(node) != typeid(MeMemberNode);
}

// local = x op y with an arithmetic operator: the operands read by their
// shapes and the number stored in place by the statement itself, with no
// call through the operator's node; anything else (no plain numbers, an
// overflow, a division by zero) runs the assignment as compiled, which
// decides under the general rules.
template <int Fixed, int L, int R>
class AssignOperatorNode : public StmtNode {
public:
    AssignOperatorNode(const BinaryNode<Fixed, L, R>& value, int slot, StmtCode general)
        : StmtNode(general->offset()), m_value(value), m_slot(slot), m_general(std::move(general))
    {
    }
    Flow exec(Frame& frame) const override
    {
        constexpr bool readsNodes = L == AnyOperand || R == AnyOperand;
        if (!readsNodes || m_misses.worthTrying()) {
            Number a, b, r;
            if (m_value.operands(frame, a, b) && ops::arithmetic(m_value.op(), a, b, r)) [[likely]] {
                if constexpr (readsNodes)
                    m_misses.hit();
                r.storeInto(frame.slot(m_slot));
                return Flow::Normal;
            }
            if constexpr (readsNodes)
                m_misses.miss();
        }
        return m_general->exec(frame);
    }

private:
    const BinaryNode<Fixed, L, R>& m_value;   // owned by the assignment as compiled
    int m_slot;
    StmtCode m_general;
    FastPathMisses m_misses;
};

// local = (x op1 y) op2 z, both operators among + - * /: the inner operator's
// operands read by their shapes, both operations done in the statement
// itself with the numbers in registers (a running sum s = s + a * b - c
// passes no number through a node's return); anything else runs the
// assignment as compiled, as AssignOperatorNode does.
template <int Fixed, int L, int R>
class AssignChainNode : public StmtNode {
public:
    AssignChainNode(const BinaryNode<Fixed, L, R>& inner, ast::Op op, const Operand& right, int slot,
                    StmtCode general)
        : StmtNode(general->offset()), m_inner(inner), m_op(op), m_right(right), m_slot(slot),
          m_readsNodes(L == AnyOperand || R == AnyOperand || right.kind == AnyOperand), m_general(std::move(general))
    {
    }
    Flow exec(Frame& frame) const override
    {
        if (!m_readsNodes || m_misses.worthTrying()) {
            Number a, b, t, c, r;
            // The outer operand first, as operands() reads a node first.
            if (m_right.number(frame, c) && m_inner.operands(frame, a, b) && ops::arithmetic(m_inner.op(), a, b, t)
                && ops::arithmetic(m_op, t, c, r)) [[likely]] {
                if (m_readsNodes)
                    m_misses.hit();
                r.storeInto(frame.slot(m_slot));
                return Flow::Normal;
            }
            if (m_readsNodes)
                m_misses.miss();
        }
        return m_general->exec(frame);
    }

private:
    const BinaryNode<Fixed, L, R>& m_inner;   // owned by the assignment as compiled
    ast::Op m_op;
    Operand m_right;
    int m_slot;
    bool m_readsNodes;
    StmtCode m_general;
    FastPathMisses m_misses;
};

// A binary operator. Fixed = the operator as a template argument, so the
// number fast path compiles to that one operation; -1 = any operator. L and
// R (OperandKind) say how the operands are read, so that loops over locals,
// constants and local array elements run without calls through the operand
// nodes.
//
// `swapped`: the number fast path reads the operands the other way round
// (a constant on the left of + or *, which give the same number and type
// either way); the general rules always see them in the written order.
template <int Fixed, int L, int R>
class BinaryNode : public OperatorNode {
public:
    BinaryNode(int offset, ast::Op op, ExprCode left, ExprCode right, bool literalOperand, bool swapped)
        : OperatorNode(offset), m_op(op), m_left(std::move(left)), m_right(std::move(right)), m_literal(literalOperand),
          m_leftOperand(swapped ? *m_right : *m_left), m_rightOperand(swapped ? *m_left : *m_right)
    {
        if (const auto* constant = dynamic_cast<const ConstantNode*>(m_right.get())) {
            m_rightConstant = &constant->value();
            m_rightConstantIsObject = m_rightConstant->type() == automation::VarType::Object;
            m_rightConstantObject = m_rightConstantIsObject ? m_rightConstant->rawObject() : nullptr;
        }
    }

    ast::Op op() const { return Fixed >= 0 ? ast::Op(Fixed) : m_op; }

    // Reading a number has no side effects, so a node is asked before a
    // local is read: a number read from a variable then goes straight to
    // the operation, kept in a register rather than saved across the call.
    [[gnu::always_inline]] bool operands(Frame& frame, Number& a, Number& b) const
    {
        if constexpr (L != AnyOperand && R == AnyOperand)
            return m_rightOperand.template number<R>(frame, b) && m_leftOperand.template number<L>(frame, a);
        else
            return m_leftOperand.template number<L>(frame, a) && m_rightOperand.template number<R>(frame, b);
    }
    bool slotComparison(SlotComparison& out) const override
    {
        if (L != LocalOperand || (R != LocalOperand && R != ConstantOperand))
            return false;
        bool unused;
        if (!ops::compare(op(), Number{}, Number{}, unused))
            return false;
        out.op = op();
        out.leftSlot = m_leftOperand.slot;
        out.rightSlot = R == LocalOperand ? m_rightOperand.slot : -1;
        out.constant = m_rightOperand.constant;
        return true;
    }
    Number numberValue(Frame& frame) const override
    {
        Number a, b, out;
        if (operands(frame, a, b) && ops::arithmetic(op(), a, b, out))
            return out;
        return {};
    }

    // a Is b on two stored values (variables, constants, fields), compared
    // where they are stored, without copies; false when one is no stored value.
    [[gnu::always_inline]] bool sameStored(Frame& frame, bool& result) const
    {
        if (op() != ast::Op::Is)
            return false;
        const Variant* left = L == LocalOperand ? &frame.slot(m_leftOperand.slot) : m_left->peek(frame);
        // x Is Nothing: one compare with the constant's object.
        if (m_rightConstantIsObject && left) [[likely]] {
            if (const Variant& a = left->deref(); a.isObject()) [[likely]] {
                result = a.rawObject() == m_rightConstantObject;
                return true;
            }
        }
        const Variant* right = !left ? nullptr : m_rightConstant ? m_rightConstant : m_right->peek(frame);
        if (!right)
            return false;
        const Variant& a = left->deref();
        const Variant& b = right->deref();
        if (a.isObject() && b.isObject()) [[likely]]
            result = a.rawObject() == b.rawObject();
        else
            result = ops::same(a, b);   // error 424
        return true;
    }
    bool isIdentity() const override { return op() == ast::Op::Is; }
    StmtCode assignedTo(int slot, StmtCode general) const override
    {
        using ast::Op;
        constexpr bool arithmetic = Fixed == int(Op::Add) || Fixed == int(Op::Sub) || Fixed == int(Op::Mul)
            || Fixed == int(Op::Div) || Fixed == int(Op::IntDiv) || Fixed == int(Op::Mod);
        if constexpr (arithmetic) {
            // Calls are no plain numbers: a sum of calls keeps the
            // assignment as compiled (which evaluates each call once).
            if (R != AnyOperand || readsStored(*m_rightOperand.node)) {
                // \ and Mod keep their own node below: the chain picks its
                // second operation when running, which costs them more than
                // the call it saves.
                constexpr bool chains = Fixed == int(Op::Add) || Fixed == int(Op::Sub) || Fixed == int(Op::Mul)
                    || Fixed == int(Op::Div);
                if constexpr (L == AnyOperand && chains) {
                    if (const auto* inner = dynamic_cast<const OperatorNode*>(m_leftOperand.node)) {
                        if (StmtCode chained = inner->assignedThrough(slot, op(), m_rightOperand, general))
                            return chained;
                    }
                }
                if (L != AnyOperand || readsStored(*m_leftOperand.node))
                    return std::make_unique<AssignOperatorNode<Fixed, L, R>>(*this, slot, std::move(general));
            }
        }
        return general;
    }
    StmtCode assignedThrough(int slot, ast::Op outer, const Operand& right, StmtCode& general) const override
    {
        using ast::Op;
        constexpr bool chains = Fixed == int(Op::Add) || Fixed == int(Op::Sub) || Fixed == int(Op::Mul)
            || Fixed == int(Op::Div);
        if constexpr (chains) {
            if ((L != AnyOperand || readsStored(*m_leftOperand.node))
                && (R != AnyOperand || readsStored(*m_rightOperand.node)))
                return std::make_unique<AssignChainNode<Fixed, L, R>>(*this, outer, right, slot, std::move(general));
        }
        return nullptr;
    }
    // How the operands read (an index i + 1 is read in place by its shape).
    const Operand& leftShape() const { return m_leftOperand; }
    const Operand& rightShape() const { return m_rightOperand; }

    // Comparisons of plain numbers, and the logical operators over stored
    // Booleans and such comparisons, as 0 or 1 without Variants.
    int booleanValue(Frame& frame) const override
    {
        switch (op()) {
        case ast::Op::And: case ast::Op::Or: case ast::Op::Xor: case ast::Op::Eqv: case ast::Op::Imp: {
            // A local operand read in place, as its node reads it.
            const int left = L == LocalOperand ? storedBoolean(frame.slot(m_leftOperand.slot)) : m_left->booleanValue(frame);
            const int right = left < 0 ? -1
                : R == LocalOperand ? storedBoolean(frame.slot(m_rightOperand.slot))
                                    : m_right->booleanValue(frame);
            if (right < 0)
                return -1;
            switch (op()) {
            case ast::Op::And: return left & right;
            case ast::Op::Or: return left | right;
            case ast::Op::Xor: return left ^ right;
            case ast::Op::Eqv: return int(left == right);
            default: return int(!left || right);
            }
        }
        case ast::Op::Eq: case ast::Op::Ne: case ast::Op::Lt: case ast::Op::Le: case ast::Op::Gt: case ast::Op::Ge: {
            Number a, b;
            bool result;
            // Operands read through their nodes that keep holding no
            // numbers (texts, mostly) are no longer read as numbers first.
            if (L != AnyOperand || m_misses.worthTrying()) {
                if (operands(frame, a, b)) {
                    if constexpr (L == AnyOperand)
                        m_misses.hit();
                    return ops::compare(op(), a, b, result) ? int(result) : -1;
                }
                if constexpr (L == AnyOperand)
                    m_misses.miss();
            }
            return storedTexts(frame, result) ? int(result) : -1;
        }
        default: return -1;
        }
    }
    bool comparison() const
    {
        const ast::Op o = op();
        return o == ast::Op::Eq || o == ast::Op::Ne || o == ast::Op::Lt || o == ast::Op::Le || o == ast::Op::Gt
            || o == ast::Op::Ge;
    }
    // A comparison of two stored texts (variables, constants, fields),
    // compared where they are stored; false when either is something else.
    bool storedTexts(Frame& frame, bool& result) const
    {
        const Variant* left = m_left->peek(frame);
        const Variant* right = !left ? nullptr : m_rightConstant ? m_rightConstant : m_right->peek(frame);
        return right && ops::compareTexts(op(), *left, *right, result);
    }
    bool logical() const
    {
        const ast::Op o = op();
        return o == ast::Op::And || o == ast::Op::Or || o == ast::Op::Xor || o == ast::Op::Eqv || o == ast::Op::Imp;
    }

    bool truth(Frame& frame) const override
    {
        if (bool same; sameStored(frame, same))
            return same;
        if (logical()) {
            if (const int value = BinaryNode::booleanValue(frame); value >= 0)
                return value;
        }
        if (L != AnyOperand || m_misses.worthTrying()) {
            Number a, b;
            bool result;
            if (operands(frame, a, b)) {
                m_misses.hit();
                if (ops::compare(op(), a, b, result))
                    return result;
            } else {
                m_misses.miss();
            }
        }
        if (comparison())
            return relationTruth(frame);
        return ExprNode::truth(frame);
    }

    // A comparison's truth, evaluated as eval() evaluates it: texts and
    // numbers compared without building its Boolean.
    [[gnu::noinline]] bool relationTruth(Frame& frame) const
    {
        bool result;
        if (storedTexts(frame, result))
            return result;
        Variant left = m_left->eval(frame);
        Variant held;
        const Variant& right = rightOperand(frame, left, held);
        if (Number a, b; Number::from(left, a) && Number::from(right, b) && ops::compare(op(), a, b, result))
            return result;
        if (ops::compareTexts(op(), left, right, result))
            return result;
        return ops::truth(general(std::move(left), right, held));
    }

    Variant eval(Frame& frame) const override
    {
        if constexpr (Fixed < 0) {
            if (const Variant* left; op() == ast::Op::Concat && (left = m_left->peek(frame)))
                return concatenated(frame, *left);
        }
        if (bool same; sameStored(frame, same))
            return Variant(same);
        if (logical()) {
            if (const int value = BinaryNode::booleanValue(frame); value >= 0)
                return Variant(value != 0);
        }
        if (L != AnyOperand || m_misses.worthTrying()) {
            Number a, b, r;
            if (operands(frame, a, b)) {
                m_misses.hit();
                if (ops::arithmetic(op(), a, b, r))
                    return r.toVariant();
                bool truth;
                if (ops::compare(op(), a, b, truth))
                    return Variant(truth);
            } else {
                m_misses.miss();
            }
        }
        if (bool result; comparison() && storedTexts(frame, result))
            return Variant(result);
        return evalRest(frame, m_left->eval(frame));
    }

    // a & b with a stored left operand (a variable, an element, a
    // constant): two stored texts are joined where they are stored, without
    // copies of them; anything else by the general rules, the left operand
    // read as stored (reading it had no side effects).
    [[gnu::noinline]] Variant concatenated(Frame& frame, const Variant& storedLeft) const
    {
        const Variant& left = storedLeft.deref();
        if (left.isString()) {
            const Variant* right = m_rightConstant ? m_rightConstant : m_right->peek(frame);
            if (right && right->deref().isString()) {
                const QString& a = left.rawString();
                const QString& b = right->deref().rawString();
                checkTextLength(a.size() + b.size());
                return Variant(automation::ops::joined(a, b));
            }
        }
        return evalRest(frame, left);
    }

    // The right operand once the left one is known: as stored (a constant,
    // a local) it is read without a copy; the left one is evaluated first,
    // so it cannot change it any more (unless it is an object whose default
    // member runs later). `held` keeps an evaluated one.
    [[gnu::always_inline]] const Variant& rightOperand(Frame& frame, const Variant& left, Variant& held) const
    {
        const Variant* right = left.isObject() ? nullptr : m_right->peek(frame);
        if (!right || right->isObject() || right->isByRef()) {
            held = m_right->eval(frame);
            right = &held;
        }
        return *right;
    }

    // The right operand and the general rules, once the left operand is known.
    Variant evalRest(Frame& frame, Variant left) const
    {
        Variant held;
        const Variant& right = rightOperand(frame, left, held);
        // Operands that only turn out to be numbers once evaluated (calls).
        if (Number a, b, r; Number::from(left, a) && Number::from(right, b) && ops::arithmetic(op(), a, b, r))
            return r.toVariant();
        if (bool result; comparison() && ops::compareTexts(op(), left, right, result))
            return Variant(result);
        return general(std::move(left), right, held);
    }

    // Operands that are no plain numbers read as such (calls, say): each is
    // evaluated once, and numbers stay unboxed.
    Number evalNumber(Frame& frame, Variant& value) const override
    {
        if constexpr (Fixed < 0) {
            if (const Variant* left; op() == ast::Op::Concat && (left = m_left->peek(frame))) {
                value = concatenated(frame, *left);
                return {};
            }
        }
        // Conditions combined from stored Booleans and comparisons (stored
        // into a variable, say) are read as such, as eval() reads them.
        if (logical()) {
            if (const int truth = booleanValue(frame); truth >= 0) {
                storeTruth(value, truth != 0);
                return {};
            }
        }
        if (L != AnyOperand || m_misses.worthTrying()) {
            Number a, b, r;
            if (operands(frame, a, b)) {
                m_misses.hit();
                if (ops::arithmetic(op(), a, b, r))
                    return r;
                if (bool truth; ops::compare(op(), a, b, truth)) {
                    storeTruth(value, truth);
                    return {};
                }
            } else {
                m_misses.miss();
            }
        }
        // Operands read through their nodes are mostly calls: their general
        // way stays inline, saving a call per evaluation.
        if constexpr (L == AnyOperand && R == AnyOperand)
            return evalNumberGeneral(frame, value);
        else
            return evalNumberSlow(frame, value);
    }
    [[gnu::noinline]] static void storeTruth(Variant& value, bool truth) { value = Variant(truth); }
    // Out of line, so that the fast path above sets up no Variants.
    [[gnu::noinline]] Number evalNumberSlow(Frame& frame, Variant& value) const
    {
        return evalNumberGeneral(frame, value);
    }
    // The operands are evaluated into `value` itself, which a number result
    // leaves free to hold anything: numbers pass without Variants of their own.
    [[gnu::always_inline]] Number evalNumberGeneral(Frame& frame, Variant& value) const
    {
        const Number a = m_left->evalNumber(frame, value);
        if (a.kind == Number::None)
            return finishNumber(frame, a, value);
        if (const Number b = m_right->evalNumber(frame, value); b.kind != Number::None) {
            if (Number r; ops::arithmetic(op(), a, b, r))
                return r;
            value = b.toVariant();
        }
        return finishNumber(frame, a, value);
    }
    // The general rules once `value` holds the left operand (`left` None) or
    // the right one (`left` the left operand's number).
    [[gnu::noinline]] Number finishNumber(Frame& frame, Number left, Variant& value) const
    {
        if (left.kind == Number::None) {
            value = evalRest(frame, std::move(value));
        } else if (op() != ast::Op::Is && !value.isObject()) {
            // A number's Variant owns nothing, so it is made in place and
            // never destroyed: an error the operator raises (a division by
            // zero, an overflow) then unwinds through no destructors here,
            // which spares the throw a stop in this frame.
            alignas(Variant) std::byte room[sizeof(Variant)];
            const Variant& leftValue = *new (room) Variant(left.toVariant());
            value = ops::binary(op(), leftValue, value, m_literal);
        } else {
            Variant held;
            value = general(left.toVariant(), value, held);
        }
        Number out;
        Number::from(value, out);
        return out;
    }

private:
    // The general rules, for operands already evaluated; `held` is room for
    // the right operand's default value.
    Variant general(Variant left, const Variant& rightOperand, Variant& held) const
    {
        const Variant* right = &rightOperand;
        if (op() == ast::Op::Is)
            return Variant(ops::same(left, *right));
        if (left.isObject())
            left = left.value();
        if (right->isObject()) {
            held = right->value();
            right = &held;
        }
        return ops::binary(op(), left, *right, m_literal);
    }

private:
    ast::Op m_op;
    ExprCode m_left, m_right;
    bool m_literal;
    FastPathMisses m_misses;
    Operand m_leftOperand, m_rightOperand;
    const Variant* m_rightConstant = nullptr;   // the right operand when it is a constant (Nothing)
    bool m_rightConstantIsObject = false;       // ... and that constant is an object (Nothing)
    const automation::Object* m_rightConstantObject = nullptr;
};

ElementIndex indexShape(const ExprNode& index)
{
    ElementIndex shape;
    shape.node = &index;
    Number constant;
    if (index.constantNumber(constant)) {
        if (constant.isWhole()) {
            shape.kind = ElementIndex::Constant;
            shape.constant = constant.whole;
        }
        return shape;
    }
    if ((shape.slot = index.localSlot()) >= 0) {
        shape.kind = ElementIndex::Slot;
        return shape;
    }
    if ((shape.name = index.moduleName())) {
        shape.kind = ElementIndex::Name;
        return shape;
    }
    // A local (or a module-level name) plus or minus another local, plus or
    // minus whole constants: i + 1, 1 + i, i - j, i - j + 7.
    using ast::Op;
    const auto sum = [&](const auto* node, qint64 sign) {
        if (!node)
            return false;
        const Operand& left = node->leftShape();
        const Operand& right = node->rightShape();
        if (right.kind == ConstantOperand) {
            if (!right.constant.isWhole())
                return false;
            ElementIndex inner = indexShape(*left.node);
            if (inner.kind != ElementIndex::Slot && inner.kind != ElementIndex::TwoSlots
                && inner.kind != ElementIndex::Name)
                return false;
            inner.node = &index;
            inner.constant += sign * right.constant.whole;
            shape = inner;
            return true;
        }
        if (left.kind != LocalOperand || right.kind != LocalOperand)
            return false;
        shape.kind = ElementIndex::TwoSlots;
        shape.slot = left.slot;
        shape.otherSlot = right.slot;
        shape.sign = sign;
        return true;
    };
    if (sum(dynamic_cast<const BinaryNode<int(Op::Add), LocalOperand, ConstantOperand>*>(&index), 1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Sub), LocalOperand, ConstantOperand>*>(&index), -1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Add), AnyOperand, ConstantOperand>*>(&index), 1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Sub), AnyOperand, ConstantOperand>*>(&index), -1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Add), LocalOperand, LocalOperand>*>(&index), 1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Sub), LocalOperand, LocalOperand>*>(&index), -1))
        return shape;
    ElementIndex general;
    general.node = &index;
    return general;
}

class NewNode : public ExprNode {
public:
    NewNode(int offset, const QString& name) : ExprNode(offset), m_name(name), m_lower(name.toLower()), m_resolved(m_lower)
    {
        // A class built into the runtime (RegExp) wins over a script class of that name.
        if (Symbol* builtin = Builtins::find(m_lower); builtin && builtin->kind == Symbol::Kind::Class)
            m_builtin = builtin->create;
    }
    Variant eval(Frame& frame) const override
    {
        if (m_builtin)
            return m_builtin();
        Symbol* symbol = m_resolved.find(frame);
        if (!symbol || symbol->kind != Symbol::Kind::Class)
            throw namedError(506, m_name);
        if (symbol->create)
            return symbol->create();
        automation::Ref<ClassInstance> instance =
            automation::makeRef<ClassInstance>(frame.engine, symbol->classDef);
        instance->initialize();
        return Variant(instance);
    }

private:
    QString m_name, m_lower;
    Variant (*m_builtin)() = nullptr;
    ModuleName m_resolved;
};

class MeNode : public ExprNode {
public:
    using ExprNode::ExprNode;
    Variant eval(Frame& frame) const override
    {
        if (!frame.me)
            return frame.engine.hostObject();
        return Variant(static_cast<automation::Object*>(frame.me));
    }
};

class MissingNode : public ExprNode {
public:
    using ExprNode::ExprNode;
    Variant eval(Frame&) const override { return Variant::missing(); }
};

} // namespace

ExprCode constant(int offset, Variant value) { return std::make_unique<ConstantNode>(offset, std::move(value)); }
ExprCode local(int offset, int slot) { return std::make_unique<LocalNode>(offset, slot); }
ExprCode field(int offset, int index) { return std::make_unique<FieldNode>(offset, index); }
ExprCode meMember(int offset, int memberIndex) { return std::make_unique<MeMemberNode>(offset, memberIndex); }
ExprCode global(int offset, const QString& name, int fallbackSlot, bool explicitNames)
{
    return std::make_unique<GlobalNode>(offset, name, fallbackSlot, explicitNames);
}
ExprCode dynamicName(int offset, const QString& name, bool explicitNames)
{
    return std::make_unique<DynamicNameNode>(offset, name, explicitNames);
}
ExprCode member(int offset, ExprCode object, const QString& name)
{
    return std::make_unique<MemberNode>(offset, std::move(object), name);
}
ExprCode call(int offset, ExprCode callee, std::vector<ExprCode> args)
{
    if (!fastPaths())
        return std::make_unique<GeneralCallNode>(offset, std::move(callee), std::move(args));
    return std::make_unique<CallNode>(offset, std::move(callee), std::move(args));
}
ExprCode paren(int offset, ExprCode inner)
{

    // An operator's value in parentheses is that value: no name to pass
    // by reference, no procedure to call; its number paths stay in reach.
    if (dynamic_cast<const OperatorNode*>(inner.get()))
        return inner;
    return std::make_unique<ParenNode>(offset, std::move(inner));
}
StmtCode assignToLocal(StmtCode general, int slot, const ExprNode& value)
{
    if (!fastPaths())
        return general;
    if (const auto* operation = dynamic_cast<const OperatorNode*>(&value))
        return operation->assignedTo(slot, std::move(general));
    return general;
}
ExprCode unary(int offset, ast::Op op, ExprCode operand)
{
    if (!fastPaths())
        return std::make_unique<GeneralOperatorNode>(offset, op, std::move(operand), nullptr, false);
    return std::make_unique<UnaryNode>(offset, op, std::move(operand));
}
ExprCode binary(int offset, ast::Op op, ExprCode left, ExprCode right, bool literalOperand)
{
    if (!fastPaths())
        return std::make_unique<GeneralOperatorNode>(offset, op, std::move(left), std::move(right), literalOperand);
    Number constant;
    int leftKind = left->localSlot() >= 0 ? LocalOperand : AnyOperand;
    int rightKind = Operand(*right).kind;
    // 2 * x: the constant is read as the right operand.
    const bool swapped = (op == ast::Op::Add || op == ast::Op::Mul) && left->constantNumber(constant)
        && (rightKind == LocalOperand || rightKind == AnyOperand);
    if (swapped) {
        leftKind = rightKind;
        rightKind = ConstantOperand;
    }
    auto make = [&](auto fixed) -> ExprCode {
        constexpr int F = decltype(fixed)::value;
        auto build = [&](auto l, auto r) -> ExprCode {
            return std::make_unique<BinaryNode<F, decltype(l)::value, decltype(r)::value>>(
                offset, op, std::move(left), std::move(right), literalOperand, swapped);
        };
        using Any = std::integral_constant<int, AnyOperand>;
        using Local = std::integral_constant<int, LocalOperand>;
        using Constant = std::integral_constant<int, ConstantOperand>;
        using Element = std::integral_constant<int, ElementOperand>;
        if (leftKind == LocalOperand) {
            if (rightKind == ConstantOperand)
                return build(Local(), Constant());
            if (rightKind == ElementOperand)
                return build(Local(), Element());
            return rightKind == LocalOperand ? build(Local(), Local()) : build(Local(), Any());
        }
        if (rightKind == ConstantOperand)
            return build(Any(), Constant());
        if (rightKind == ElementOperand)
            return build(Any(), Element());
        return rightKind == LocalOperand ? build(Any(), Local()) : build(Any(), Any());
    };
    using ast::Op;
    switch (op) {
    case Op::Add: return make(std::integral_constant<int, int(Op::Add)>());
    case Op::Sub: return make(std::integral_constant<int, int(Op::Sub)>());
    case Op::Mul: return make(std::integral_constant<int, int(Op::Mul)>());
    case Op::Div: return make(std::integral_constant<int, int(Op::Div)>());
    case Op::IntDiv: return make(std::integral_constant<int, int(Op::IntDiv)>());
    case Op::Mod: return make(std::integral_constant<int, int(Op::Mod)>());
    case Op::Is: return make(std::integral_constant<int, int(Op::Is)>());
    case Op::Lt: return make(std::integral_constant<int, int(Op::Lt)>());
    case Op::Le: return make(std::integral_constant<int, int(Op::Le)>());
    case Op::Gt: return make(std::integral_constant<int, int(Op::Gt)>());
    case Op::Ge: return make(std::integral_constant<int, int(Op::Ge)>());
    case Op::Eq: return make(std::integral_constant<int, int(Op::Eq)>());
    case Op::Ne: return make(std::integral_constant<int, int(Op::Ne)>());
    case Op::And: return make(std::integral_constant<int, int(Op::And)>());
    case Op::Or: return make(std::integral_constant<int, int(Op::Or)>());
    default: return make(std::integral_constant<int, -1>());
    }
}
ExprCode newObject(int offset, const QString& className) { return std::make_unique<NewNode>(offset, className); }
ExprCode me(int offset) { return std::make_unique<MeNode>(offset); }
ExprCode missing(int offset) { return std::make_unique<MissingNode>(offset); }


} // namespace nodes
} // namespace vbs
