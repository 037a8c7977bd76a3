/*
 * Puts off making an object until a call needs it. memberId, invoke and className go through
 * made(), which keeps the result in m_made for later calls, while classInfo only looks at what is
 * there.
 */
#include "FirstUseObject.h"

#include "automation/Error.h"

FirstUseObject::FirstUseObject(std::function<automation::Variant()> make) : m_make(std::move(make)) {}

automation::Object &FirstUseObject::made() const
{
    if (!m_made.rawObject())
        m_made = m_make();
    // Reached when m_make returned without an error but gave no object; m_made still holds none,
    // so the next use tries again.
    if (!m_made.rawObject())
        throw automation::Error::standard(automation::ErrCannotCreateObject);
    return *m_made.rawObject();
}

const automation::ClassInfo &FirstUseObject::classInfo() const
{
    static const automation::ClassInfo notYetMade(QStringLiteral("Object"), {});
    return m_made.rawObject() ? m_made.rawObject()->classInfo() : notYetMade;
}

automation::DispId FirstUseObject::memberId(QStringView name) const
{
    return made().memberId(name);
}

automation::Variant FirstUseObject::invoke(automation::DispId id, unsigned kinds, automation::Args args)
{
    return made().invoke(id, kinds, args);
}

QString FirstUseObject::className() const
{
    // A failed making is answered with the same name that classInfo gives before the object
    // exists.
    try {
        return made().className();
    } catch (const automation::Error &) {
        return QStringLiteral("Object");
    }
}
