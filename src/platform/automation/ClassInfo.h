#pragma once

#include "automation/MemberInfo.h"

#include <QHash>
#include <QMultiHash>
#include <QString>

#include <vector>

namespace automation {

// Kinds of type descriptions, with the numbers type information reports.
enum class TypeKind : int {
    Enum = 0,
    Record = 1,
    Module = 2,
    Interface = 3,
    Dispatch = 4,
    CoClass = 5,
    Alias = 6,
    Union = 7,
};

// The one description of a script-visible class: drives dispatch and type
// information alike. Built once per class with ClassBuilder.
class ClassInfo {
public:
    ClassInfo() = default;
    ClassInfo(QString name, std::vector<MemberInfo> members, QString helpString = {},
              TypeKind kind = TypeKind::Dispatch);

    const QString &name() const { return m_name; }
    const QString &helpString() const { return m_helpString; }
    TypeKind typeKind() const { return m_kind; }
    const std::vector<MemberInfo> &members() const { return m_members; }
    // What a member list shows: without hidden members and names that begin
    // with "_".
    std::vector<const MemberInfo *> visibleMembers() const;

    // Member id by name, compared without case; DispIdUnknown if none.
    DispId findMember(QStringView name) const;
    const MemberInfo *member(DispId id) const
    {
        // Ids given in declaration order are their position + 1.
        if (unsigned(id) - 1u < m_memberCount && m_members[std::size_t(id - 1)].id == id)
            return &m_members[std::size_t(id - 1)];
        return memberById(id);
    }
    const MemberInfo *memberByName(QStringView name) const;
    const MemberInfo *defaultMember() const { return member(DispIdValue); }
    bool hasEnumerator() const { return member(DispIdNewEnum) != nullptr; }

    // Carries out a call on `self` (an object of this class). Method calls
    // and property reads go straight to the member; the rest (assignments,
    // arguments applied to what a property gives) takes the general path.
    Variant invoke(Object *self, DispId id, unsigned kinds, Args args) const
    {
        if (const Invoker *direct = directInvoker(id, kinds, args))
            return (*direct)(self, args);
        return invokeById(self, id, kinds, args);
    }

    // The invoker that carries out the common case by itself: a call or a
    // read of a member declared in order; nullptr for everything else. Small
    // enough to inline, so that a caller reaches the thunk with a jump.
    const Invoker *directInvoker(DispId id, unsigned kinds, Args args) const
    {
        if (unsigned(id) - 1u < m_memberCount) {
            const MemberInfo &m = m_members[std::size_t(id - 1)];
            if (m.id == id) {
                if ((kinds & Method) && m.method)
                    return &m.method;
                if ((kinds & (Method | PropertyGet)) && m.getter && (args.empty() || !m.getter.params.empty()))
                    return &m.getter;
            }
        }
        return nullptr;
    }

    // invoke() for any member id, out of line.
    Variant invokeById(Object *self, DispId id, unsigned kinds, Args args) const;

private:
    const MemberInfo *memberById(DispId id) const;
    Variant invokeMember(const MemberInfo *m, Object *self, unsigned kinds, Args args) const;

    QString m_name;
    QString m_helpString;
    TypeKind m_kind = TypeKind::Dispatch;
    std::vector<MemberInfo> m_members;
    unsigned m_memberCount = 0;   // m_members.size(), kept for the hot path of member()
    QMultiHash<std::size_t, int> m_byName;   // hash of the name without case -> index
    QHash<DispId, int> m_byId;
};

} // namespace automation
