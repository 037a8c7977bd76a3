#include "automation/Object.h"

#include "automation/ClassInfo.h"
#include "automation/Variant.h"
#include "automation/WeakRef.h"

namespace automation {

Object::~Object()
{
    WeakRefBlock::objectDestroyed(this);
}

DispId Object::memberId(QStringView name) const
{
    return cachedClassInfo().findMember(name);
}

Variant Object::invoke(DispId id, unsigned kinds, Args args)
{
    // The common case ends in a jump to the member's thunk; anything else
    // (first call, other ids and kinds) goes out of line.
    if (const ClassInfo *info = m_classInfo) {
        if (const Invoker *direct = info->directInvoker(id, kinds, args))
            return (*direct)(this, args);
    }
    return invokeGeneral(id, kinds, args);
}

Variant Object::invokeGeneral(DispId id, unsigned kinds, Args args)
{
    return cachedClassInfo().invokeById(this, id, kinds, args);
}

QString Object::className() const
{
    return classInfo().name();
}

} // namespace automation
