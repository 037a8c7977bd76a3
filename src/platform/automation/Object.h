#pragma once

#include "automation/Ref.h"
#include "automation/VarType.h"

#include <QString>
#include <QStringView>

#include <span>

namespace automation {

class ClassInfo;
class Variant;

// Positional arguments of a call, in source order. An element may be a
// by-reference Variant (Variant::byRef) pointing at the caller's variable; a
// member that writes a by-reference parameter writes there. Elements passed by
// value may be overwritten too, so the caller can read them back after a call.
using Args = std::span<Variant>;

// Base of every script-visible object: reference counted (one thread, as the
// whole program), dispatched by member id. Classes with a fixed member list
// declare it once in a ClassInfo (see VELMO_AUTOMATION_OBJECT); objects whose
// members are only known at run time override memberId() and invoke().
class Object {
public:
    Object() = default;
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    virtual ~Object();

    void addRef() const noexcept { ++m_refCount; }
    void release() const noexcept
    {
        if (--m_refCount == 0)
            delete this;
    }
    int refCount() const noexcept { return m_refCount; }

    // The class description that lists this object's members.
    virtual const ClassInfo &classInfo() const = 0;

    // Id of the member of that name, compared without case; DispIdUnknown
    // when there is none.
    virtual DispId memberId(QStringView name) const;

    // Invokes member `id`. `kinds` is Method, PropertyGet or both (a read
    // with arguments may be either), PropertyLet or PropertySet; for let and
    // set the last argument is the value assigned. Failures throw Error.
    virtual Variant invoke(DispId id, unsigned kinds, Args args);

    // The class name scripts see from TypeName().
    virtual QString className() const;

protected:
    // classInfo(), looked up once per object.
    const ClassInfo &cachedClassInfo() const
    {
        if (!m_classInfo)
            m_classInfo = &classInfo();
        return *m_classInfo;
    }

private:
    Variant invokeGeneral(DispId id, unsigned kinds, Args args);

    friend class WeakRefBlock;
    mutable const ClassInfo *m_classInfo = nullptr;
    mutable int m_refCount = 0;
    mutable class WeakRefBlock *m_weak = nullptr;
};

} // namespace automation

// Declares the members a class needs to be script-visible; the class then
// defines `staticClassInfo()` once with a ClassBuilder (see docs/automation.md).
#define VELMO_AUTOMATION_OBJECT                                                  \
public:                                                                          \
    static const ::automation::ClassInfo &staticClassInfo();                     \
    const ::automation::ClassInfo &classInfo() const override                    \
    {                                                                            \
        return staticClassInfo();                                                \
    }                                                                            \
                                                                                 \
private:
