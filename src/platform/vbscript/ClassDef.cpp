/*
 * Gives each class definition its serial, gathers members under case-insensitive names, then turns
 * the public ones into the type information the host sees.
 */
#include "vbscript/ClassDef.h"

#include <atomic>

namespace vbs {

ClassDef::ClassDef()
{
    static std::atomic<quint64> next{1};
    serial = next.fetch_add(1, std::memory_order_relaxed);
    liveSerial = serial;
}

// Asking again in another letter case returns the same entry, with its first spelling. The
// reference holds only until a new name is added, which may reallocate the vector.
ClassDef::Member& ClassDef::memberNamed(const QString& memberName)
{
    const QString key = memberName.toLower();
    auto it = memberIndex.constFind(key);
    if (it != memberIndex.constEnd())
        return members[*it];
    memberIndex.insert(key, int(members.size()));
    members.push_back(Member{});
    members.back().name = memberName;
    return members.back();
}

void ClassDef::buildInfo()
{
    std::vector<automation::MemberInfo> list;
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        if (!m.isPublic)
            continue;
        automation::MemberInfo info;
        info.name = m.name;
        // Private members are skipped but still use up an id, so index 2 gets 3 whatever came
        // before, matching ClassInstance::memberId and invoke.
        info.id = int(i) == defaultMember ? automation::DispIdValue : automation::DispId(i + 1);
        if (m.field >= 0) {
            info.isField = true;
            info.kinds = automation::PropertyGet | automation::PropertyLet | automation::PropertySet;
        }
        if (m.method)
            info.kinds |= automation::Method;
        if (m.get)
            info.kinds |= automation::PropertyGet;
        if (m.let)
            info.kinds |= automation::PropertyLet;
        if (m.set)
            info.kinds |= automation::PropertySet;
        list.push_back(std::move(info));
    }
    info = automation::ClassInfo(name, std::move(list));
}

} // namespace vbs
