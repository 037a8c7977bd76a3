/*
 * Shows scripts a type library as a counted list of type names; Count asks the library at each
 * call, so Item's upper bound follows it.
 */
#include "TypeInfos.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "automation/TypeLibrary.h"

qint32 TypeInfos::Count() const
{
    return qint32(m_library->types().size());
}

QString TypeInfos::Item(qint32 Index) const
{
    // Index 1 reads element 0 and Index equal to Count the last one.
    if (Index < 1 || Index > Count())
        throw automation::Error::standard(9);
    return m_library->types()[std::size_t(Index - 1)].name;
}

const automation::ClassInfo &TypeInfos::staticClassInfo()
{
    using C = TypeInfos;
    static const auto info = automation::ClassBuilder<C>(QStringLiteral("TypeInfos"))
                                 .property<&C::Count>(QStringLiteral("Count"))
                                 .method<&C::Item>(QStringLiteral("Item"), {"Index"})
                                 .asDefault()
                                 .build();
    return info;
}
