#include "vbscript/ClassInstance.h"

#include "vbscript/Engine.h"
#include "vbscript/ObjectCalls.h"

#include "automation/Error.h"
#include "automation/FixedArrays.h"
#include "automation/VariantArray.h"

namespace vbs {

using automation::Error;

namespace {

std::vector<automation::ArrayBound> boundsOf(const std::vector<int>& upper)
{
    std::vector<automation::ArrayBound> bounds;
    for (int u : upper)
        bounds.push_back({0, u + 1});
    return bounds;
}

} // namespace

ClassInstance::ClassInstance(Engine& engine, std::shared_ptr<const ClassDef> def)
    : m_engine(engine), m_def(std::move(def)), m_life(engine.lifeToken())
{
    m_fields.resize(size_t(m_def->fieldNames.size()));
    for (const auto& fixed : m_def->fixedFields) {
        Variant& field = m_fields[size_t(fixed.slot)];
        field = Variant(automation::VariantArray(boundsOf(fixed.upperBounds)));
        if (!fixed.upperBounds.empty())
            automation::fixArraySize(field);
    }
}

namespace {

// Objects and arrays held by fields of objects being destroyed wait here, so
// a long chain of objects is released in a loop, not by recursion. Kept for
// the thread's life: releasing an object allocates nothing.
thread_local std::vector<Variant> t_released;
thread_local bool t_releasing = false;

} // namespace

ClassInstance::~ClassInstance()
{
    runTerminate();
    // Numbers and texts end with m_fields; only objects and arrays can hold
    // further objects.
    for (Variant& field : m_fields) {
        if (field.isObject() || field.isArray())
            t_released.push_back(std::move(field));
    }
    if (t_releasing)
        return;
    t_releasing = true;
    while (!t_released.empty()) {
        Variant last = std::move(t_released.back());
        t_released.pop_back();
    }
    t_releasing = false;
}

void ClassInstance::runTerminate()
{
    if (!m_def->terminate || !m_initialized || m_life.expired() || m_def->home.expired())
        return;
    // The count is already 0: keep references made during Class_Terminate
    // from deleting this object a second time.
    addRef();
    // An error being reported keeps its place; one of Class_Terminate is dropped.
    const ErrorLocation pending = m_engine.lastErrorLocation();
    try {
        std::vector<Variant> none;
        m_engine.callProcedure(*m_def->terminate, none, this, nullptr);
    } catch (...) {
        // Errors of Class_Terminate are not reported, as VBScript does.
    }
    m_engine.setErrorLocation(pending);
}

void ClassInstance::initialize()
{
    m_initialized = true;
    if (!m_def->initialize)
        return;
    automation::Ref<ClassInstance> keep(this);
    std::vector<Variant> none;
    m_engine.callProcedure(*m_def->initialize, none, this, nullptr);
}

automation::DispId ClassInstance::memberId(QStringView name) const
{
    auto it = m_def->memberIndex.constFind(name.toString().toLower());
    if (it == m_def->memberIndex.constEnd() || !m_def->members[size_t(*it)].isPublic)
        return automation::DispIdUnknown;
    return *it == m_def->defaultMember ? automation::DispIdValue : automation::DispId(*it + 1);
}

Variant ClassInstance::invoke(automation::DispId id, unsigned kinds, automation::Args args)
{
    int index = id == automation::DispIdValue ? m_def->defaultMember : id - 1;
    if (index < 0 || index >= int(m_def->members.size()))
        throw Error::standard(automation::ErrNoSuchMember);
    const ClassDef::Member& member = m_def->members[size_t(index)];
    std::vector<Variant> list(args.begin(), args.end());
    automation::Ref<ClassInstance> keep(this);
    const std::shared_ptr<Module> module = home();
    // The host may call in outside any run: the interrupt ends here too.
    RunScope scope(m_engine);
    try {
        return dispatch(member, kinds, list);
    } catch (const Interrupted&) {
        throw m_engine.interruptedError();
    }
}

Variant ClassInstance::dispatch(const ClassDef::Member& member, unsigned kinds, std::vector<Variant>& list)
{
    if (kinds & (automation::PropertyLet | automation::PropertySet)) {
        if (list.empty())
            throw Error::standard(automation::ErrWrongNumberOfArguments);
        Variant value = list.back().deref();
        list.pop_back();
        put(member, list, value, (kinds & automation::PropertySet) != 0);
        return Variant();
    }
    return get(member, list, !(kinds & automation::PropertyGet));
}

void ClassInstance::checkHome() const
{
    // No lock needed: while code runs, a Reset retires modules instead of
    // freeing them, and a call runs code (the engine's depth counts it).
    if (m_life.expired() || m_def->home.expired())
        throw Error::standard(automation::ErrObjectDestroyed);
}

std::shared_ptr<Module> ClassInstance::home() const
{
    std::shared_ptr<Module> module = m_def->home.lock();
    if (!module || m_life.expired())
        throw Error::standard(automation::ErrObjectDestroyed);
    return module;
}

Variant ClassInstance::get(const ClassDef::Member& member, std::vector<Variant>& args, bool asCall)
{
    checkHome();
    if (member.field >= 0) {
        Variant& value = m_fields[size_t(member.field)];
        if (args.empty())
            return value;
        return objectcalls::indexed(value, args);
    }
    const ProcedurePtr& procedure = member.reader();
    if (procedure) {
        if (!args.empty() && procedure->paramCount() == 0) {
            // obj.Items(i) where Items takes no index: index what it returns.
            std::vector<Variant> none;
            Variant result = m_engine.callProcedure(*procedure, none, this, nullptr);
            return objectcalls::indexed(result, args);
        }
        return m_engine.callProcedure(*procedure, args, this, nullptr);
    }
    Q_UNUSED(asCall);
    throw Error::standard(automation::ErrNoSuchMember);
}

void ClassInstance::put(const ClassDef::Member& member, std::vector<Variant>& args, const Variant& value, bool isSet)
{
    checkHome();
    if (member.field >= 0) {
        Variant& field = m_fields[size_t(member.field)];
        if (args.empty())
            field = value;
        else
            objectcalls::assignIndexed(field, args, value, isSet);
        return;
    }
    const ProcedurePtr& procedure = member.writer(isSet);
    if (!procedure) {
        if (member.get && member.get->paramCount() == 0) {
            std::vector<Variant> none;
            Variant current = m_engine.callProcedure(*member.get, none, this, nullptr);
            if (!args.empty()) {
                // obj.Items(i) = x where Items takes no index: into what it returns.
                objectcalls::assignIndexed(current, args, value, isSet);
                return;
            }
            if (current.isObject() && !isSet) {
                // A Let to a property that only has Get: its object's default property.
                objectcalls::letDefault(current, value);
                return;
            }
        }
        throw Error::standard(automation::ErrNoSuchMember);
    }
    args.push_back(value);
    m_engine.callProcedure(*procedure, args, this, nullptr);
}

} // namespace vbs
