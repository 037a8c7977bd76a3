#include "ScriptINI.h"

ScriptINI::ScriptINI() : m_store(std::make_shared<clsINI>()) {}

// The program-wide store is never freed while the program runs: held without
// ownership.
ScriptINI::ScriptINI(clsINI &programWide) : m_store(std::shared_ptr<clsINI>(), &programWide) {}

const automation::ClassInfo &ScriptINI::staticClassInfo()
{
    using automation::opt;
    using C = ScriptINI;
    static const auto info =
        automation::ClassBuilder<C>(QStringLiteral("clsINI"))
            .method(QStringLiteral("RemoveSection"), &C::RemoveSection, {"Section"})
            .property(QStringLiteral("SectionExists"), &C::SectionExists, {"Section"})
            .method(QStringLiteral("UpdateFile"), &C::UpdateFile)
            .property(QStringLiteral("ValueExists"), &C::ValueExists, {"Section", "ValueName"})
            .property(QStringLiteral("ValueName"), &C::ValueName, {"Section", "Index"})
            .method(QStringLiteral("RemoveValue"), &C::RemoveValue, {"Section", "ValueName"})
            .method(QStringLiteral("AddValue"), &C::AddValue, {"Section", "ValueName", opt("lValue", QString())})
            .property(QStringLiteral("ValuesCount"), &C::ValuesCount, {"Section"})
            .property(QStringLiteral("value"), &C::value, &C::setValue, {"Section", "ValueName"})
            .asDefault()
            .property(QStringLiteral("SectionName"), &C::SectionName, {"Index"})
            .method(QStringLiteral("AddSection"), &C::AddSection, {"Section"})
            .property(QStringLiteral("SectionsCount"), &C::SectionsCount)
            .property(QStringLiteral("FileName"), &C::FileName, &C::setFileName)
            .build();
    return info;
}
