#pragma once

#include "automation/ClassBuilder.h"
#include "automation/Enumerator.h"
#include "automation/Object.h"
#include "automation/Variant.h"

#include <memory>
#include <type_traits>

namespace dao::script {

// Count, Item (the default member; a position from 0 or a name) and For Each
// over one of the engine's collections, each item handed out in its wrapper.
// A collection that belongs to an object whose lifetime ends its items (a
// recordset's fields) holds that owner, and hands it on to every item, so a
// chain such as OpenRecordset(q).Fields(0).Value outlives the temporary.
template<class CoreCollection, class Wrapper>
class ScriptCollection : public automation::Object {
public:
    explicit ScriptCollection(std::shared_ptr<CoreCollection> core, std::shared_ptr<const void> owner = {})
        : m_core(std::move(core)), m_owner(std::move(owner))
    {
    }

    std::int32_t Count() const { return m_core->count(); }

    automation::Ref<Wrapper> Item(const automation::Variant &index) const
    {
        const automation::Variant &i = index.deref();
        auto item = i.isNumber() ? m_core->item(int(i.toLong())) : m_core->item(i.toString());
        return wrap(std::move(item));
    }

    automation::Ref<automation::Enumerator> NewEnum() const
    {
        std::vector<automation::Variant> elements;
        for (const auto &item : m_core->items())
            elements.emplace_back(wrap(item));
        return automation::makeRef<automation::ListEnumerator>(std::move(elements));
    }

    const std::shared_ptr<CoreCollection> &core() const { return m_core; }

protected:
    template<class C>
    static automation::ClassBuilder<C> &addCollectionMembers(automation::ClassBuilder<C> &builder)
    {
        builder.template property<&C::Count>(QStringLiteral("Count"))
            .template method<&C::Item>(QStringLiteral("Item"), {"Item"})
            .asDefault()
            .template enumerator<&C::NewEnum>(QStringLiteral("_NewEnum"))
            .hidden();
        return builder;
    }

    std::shared_ptr<CoreCollection> m_core;
    std::shared_ptr<const void> m_owner;

private:
    template<class Item>
    automation::Ref<Wrapper> wrap(Item item) const
    {
        if constexpr (std::is_constructible_v<Wrapper, Item, std::shared_ptr<const void>>)
            return automation::makeRef<Wrapper>(std::move(item), m_owner);
        else
            return automation::makeRef<Wrapper>(std::move(item));
    }
};

} // namespace dao::script
