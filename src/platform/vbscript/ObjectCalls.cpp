/*
 * Reads, calls and assigns object members and indexed values at run time, for both script class
 * instances and host objects. A member access first gets the bare object, then settles which of
 * the two kinds it is, resolves the name through the site's cache or a lookup, and ends in the
 * instance's get or put or in the host's invoke. Indexed access takes array elements directly and
 * sends objects to their default member. Values to be stored pass through the Let or Set
 * conversion first, and failures leave as thrown standard errors.
 */
#include "vbscript/ObjectCalls.h"

#include "vbscript/ClassInstance.h"

#include "automation/Error.h"
#include "automation/VariantArray.h"

#include <utility>

namespace vbs::objectcalls {

using automation::Error;

namespace {

// Tells a value that is no object at all from an object variable holding null, each with its own
// error. The pointer returned owns nothing, so callers hold a Ref while the object's code runs.
automation::Object* objectOf(const Variant& value)
{
    const Variant& v = value.deref();
    if (!v.isObject())
        throw Error::standard(automation::ErrObjectRequired);
    automation::Object* object = v.rawObject();
    if (!object)
        throw Error::standard(automation::ErrObjectVariableNotSet);
    return object;
}

// Replaces a by-reference result with a copy of what it refers to, so the caller's result no
// longer follows the host's variable.
Variant plain(Variant value)
{
    if (value.isByRef())
        return value.deref();
    return value;
}

} // namespace

std::vector<int> indices(const std::vector<Variant>& args)
{
    std::vector<int> result;
    result.reserve(args.size());
    for (const Variant& arg : args) {
        const Variant& v = arg.deref();
        // Long and Integer subscripts are read directly; the rest go through letValue, so an
        // object used as a subscript counts as its default value before conversion to a whole
        // number.
        if (v.type() == automation::VarType::Long)
            result.push_back(v.rawLong());
        else if (v.type() == automation::VarType::Integer)
            result.push_back(v.rawInteger());
        else
            result.push_back(letValue(v).toLong());
    }
    return result;
}

Variant letValue(Variant value)
{
    // Copies the referenced value and starts again, so a reference to an object still ends up as
    // that object's default value.
    if (value.isByRef())
        return letValue(Variant(value.deref()));
    if (value.isObject())
        return value.value();
    return value;
}

Variant setValue(const Variant& value)
{
    const Variant& v = value.deref();
    if (!v.isObject())
        throw Error::standard(automation::ErrObjectRequired);
    return v;
}

Variant setValue(Variant&& value)
{
    // A reference goes to the copying overload, which leaves the variable it refers to holding its
    // object; only a value held directly is moved out.
    if (value.isByRef())
        return setValue(std::as_const(value));
    if (!value.isObject())
        throw Error::standard(automation::ErrObjectRequired);
    return std::move(value);
}

namespace {

// What a member site knows of an object: the script object it is, or the
// host member it knew for its class (neither: a host class not met yet).
struct SiteTarget {
    ClassInstance* instance = nullptr;
    const MemberCache::Entry* host = nullptr;
};

// At most one of the two fields gets set. The dynamic_cast is left for last, run only when neither
// ClassInstance::of nor the cache has an answer.
SiteTarget siteTarget(automation::Object* target, MemberCache* cache)
{
    SiteTarget found;
    found.instance = ClassInstance::of(target);
    if (found.instance)
        return found;
    found.host = cache ? cache->findHost(&target->classInfo()) : nullptr;
    if (!found.host)
        found.instance = dynamic_cast<ClassInstance*>(target);
    return found;
}

// The public member of a script object named `name` (438 when there is
// none), from the site's cache when it knows the object's class.
const ClassDef::Member& scriptMember(ClassInstance& instance, const QString& name, MemberCache* cache)
{
    const ClassDef& def = instance.def();
    // The cache is searched by class alone, not by name, so one cache must serve a single member
    // name. A hit skips the public check below, since a member is remembered here only after
    // passing it.
    if (const MemberCache::Entry* known = cache ? cache->findScript(def.serial) : nullptr)
        return *static_cast<const ClassDef::Member*>(known->member);
    // Lower-casing makes the lookup ignore case: Total and TOTAL both search for total.
    const ClassDef::Member* member = def.find(name.toLower());
    if (!member || !member->isPublic)
        throw Error::standard(automation::ErrNoSuchMember);
    if (cache)
        cache->remember({nullptr, 0, def.serial, member});
    return *member;
}

// The id of a host object's member (438 when there is none), from the
// site's cache when it knows the object's class.
automation::DispId hostMember(automation::Object& target, const QString& name, const MemberCache::Entry* known,
                              MemberCache* cache)
{
    if (known)
        return automation::DispId(known->id);
    const automation::DispId id = target.memberId(name);
    if (id == automation::DispIdUnknown)
        throw Error::standard(automation::ErrNoSuchMember);
    // Only a found id is remembered, so a name the object lacks is asked for again at the next
    // access.
    if (cache)
        cache->remember({&target.classInfo(), int(id), 0, nullptr});
    return id;
}

} // namespace

Variant callMember(const Variant& object, const QString& name, std::vector<Variant>& args, bool asStatement,
                   MemberCache* cache)
{
    automation::Object* target = objectOf(object);
    const SiteTarget site = siteTarget(target, cache);
    if (site.instance) {
        const ClassDef::Member& member = scriptMember(*site.instance, name, cache);
        // The call can run script that drops the last other reference to the object; this one
        // keeps it alive until the call returns.
        automation::Ref<automation::Object> keep(target);
        return site.instance->get(member, args, asStatement);
    }
    // A statement can only mean a method call, while in an expression the same syntax may also
    // read a property, so both kinds are offered.
    const unsigned kinds = asStatement ? automation::Method : (automation::Method | automation::PropertyGet);
    const automation::DispId id = hostMember(*target, name, site.host, cache);
    automation::Ref<automation::Object> keep(target);
    return plain(target->invoke(id, kinds, automation::Args(args.data(), args.size())));
}

void assignMember(const Variant& object, const QString& name, std::vector<Variant>& args, const Variant& value,
                  bool isSet, MemberCache* cache)
{
    automation::Object* target = objectOf(object);
    // The value is converted before the member is looked up, so an unsuitable value raises its
    // error ahead of the one for an unknown member.
    const Variant stored = isSet ? setValue(value) : letValue(value);
    automation::Ref<automation::Object> keep(target);
    const SiteTarget site = siteTarget(target, cache);
    if (site.instance) {
        site.instance->put(scriptMember(*site.instance, name, cache), args, stored, isSet);
        return;
    }
    const automation::DispId id = hostMember(*target, name, site.host, cache);
    // The host takes the new value as the last argument: obj.Item(1) = 5 passes 1, 5. This
    // lengthens the caller's own vector, which must not be reused as the plain argument list.
    args.push_back(stored);
    target->invoke(id, isSet ? automation::PropertySet : automation::PropertyLet,
                   automation::Args(args.data(), args.size()));
}

Variant indexed(const Variant& value, std::vector<Variant>& args)
{
    const Variant& v = value.deref();
    if (v.isArray()) {
        const std::vector<int> at = indices(args);
        // The count must match exactly: a(1, 2) on a one-dimensional array gives 2 against 1 and
        // raises the subscript error.
        if (int(at.size()) != v.array().dimensions())
            throw Error::standard(automation::ErrSubscriptOutOfRange);
        return v.array().at(std::span<const int>(at));
    }
    if (v.isObject()) {
        automation::Object* target = objectOf(v);
        automation::Ref<automation::Object> keep(target);
        if (auto* instance = dynamic_cast<ClassInstance*>(target)) {
            const ClassDef& def = instance->def();
            // A negative index marks a class without a default member, so it must be ruled out
            // before it is used to index members.
            if (def.defaultMember < 0)
                throw Error::standard(automation::ErrNoSuchMember);
            return instance->get(def.members[size_t(def.defaultMember)], args, false);
        }
        return plain(target->invoke(automation::DispIdValue, automation::Method | automation::PropertyGet,
                                    automation::Args(args.data(), args.size())));
    }
    // Empty parentheses after a plain value yield the value itself; with an argument, such as x(1)
    // on a number, it is a type mismatch.
    if (args.empty())
        return v;
    throw Error::standard(automation::ErrTypeMismatch);
}

void assignIndexed(Variant& target, std::vector<Variant>& args, const Variant& value, bool isSet)
{
    // Follows a reference to the variable behind it, so the element is written in the caller's
    // array.
    Variant& t = target.target();
    if (t.isArray()) {
        const std::vector<int> at = indices(args);
        if (int(at.size()) != t.array().dimensions())
            throw Error::standard(automation::ErrSubscriptOutOfRange);
        // Converted before the element is fetched, because reading an object's default value can
        // run other code, and no element reference should be held across that.
        Variant stored = isSet ? setValue(value) : letValue(value);
        t.array().at(std::span<const int>(at)) = std::move(stored);
        return;
    }
    if (t.isObject()) {
        automation::Object* object = objectOf(t);
        automation::Ref<automation::Object> keep(object);
        const Variant stored = isSet ? setValue(value) : letValue(value);
        if (auto* instance = dynamic_cast<ClassInstance*>(object)) {
            const ClassDef& def = instance->def();
            if (def.defaultMember < 0)
                throw Error::standard(automation::ErrNoSuchMember);
            instance->put(def.members[size_t(def.defaultMember)], args, stored, isSet);
            return;
        }
        args.push_back(stored);
        object->invoke(automation::DispIdValue, isSet ? automation::PropertySet : automation::PropertyLet,
                       automation::Args(args.data(), args.size()));
        return;
    }
    // Unlike reading, assigning to a plain value fails even with empty parentheses.
    throw Error::standard(automation::ErrTypeMismatch);
}

// Assigns to the object's default member by way of assignIndexed with no arguments, so a host
// object receives just the value. The copy supplies the modifiable variant that call needs and
// still refers to the same object.
void letDefault(const Variant& object, const Variant& value)
{
    std::vector<Variant> none;
    Variant copy = object.deref();
    assignIndexed(copy, none, value, false);
}

} // namespace vbs::objectcalls
