// A member of an object, o.m: read, called, assigned, its member found
// once per site and class.

#include "vbscript/NameNodes.h"

namespace vbs::nodes {

namespace {

class MemberNode final : public ExprNode {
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

} // namespace

bool isMember(const ExprNode& node) { return typeid(node) == typeid(MemberNode); }

ExprCode member(int offset, ExprCode object, const QString& name)
{
    return std::make_unique<MemberNode>(offset, std::move(object), name);
}

} // namespace vbs::nodes
