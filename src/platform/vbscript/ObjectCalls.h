#pragma once

#include "automation/Variant.h"

#include <QString>
#include <vector>

namespace vbs {

using automation::Variant;
struct Frame;

// Member access on objects, script classes and host objects alike, and
// indexing of arrays; the rules VBScript applies around dispatch.
namespace objectcalls {

// What a call site learned about the objects it called: per class met (a
// few, so that a site that sees objects of several classes in turn keeps
// them all), the member, so the name is looked up once per class. A script
// class is known by its serial, which no later class reuses (a class made
// again, or one whose memory another class takes, is never mistaken for
// it); a host class by its class information, which lives as long as the
// program (host classes are built once).
struct MemberCache {
    struct Entry {
        // A host class: its class information and the member's id.
        const void* classInfo = nullptr;
        int id = 0;
        // A script class: its serial and the member itself (never null).
        quint64 serial = 0;
        const void* member = nullptr;
    };
    static constexpr int Size = 4;
    Entry entries[Size];
    unsigned char next = 0;     // the entry a new class takes (round robin)
    bool scripted = false;      // some entry is a script class's

    // The entry of the script class of that serial, null when the site has
    // not met it (never for ClassDef::GoneSerial, a class whose module has
    // gone). Most sites meet one class: the first entry is tested inline.
    [[gnu::always_inline]] const Entry* findScript(quint64 serial) const
    {
        if (entries[0].serial == serial) [[likely]]
            return &entries[0];
        return findOther(nullptr, serial);
    }
    [[gnu::always_inline]] const Entry* findHost(const void* classInfo) const
    {
        if (entries[0].classInfo == classInfo) [[likely]]
            return &entries[0];
        return findOther(classInfo, 0);
    }
    // Host entries have serial 0, script entries no class information, and
    // an unused entry neither: a lookup names one or the other.
    [[gnu::noinline]] const Entry* findOther(const void* classInfo, quint64 serial) const
    {
        for (int i = 1; i < Size; ++i) {
            if (entries[i].classInfo == classInfo && entries[i].serial == serial)
                return &entries[i];
        }
        return nullptr;
    }
    // Keeps what was found for a class, in place of what the site knew of it.
    void remember(const Entry& found)
    {
        for (Entry& entry : entries) {
            if (entry.classInfo == found.classInfo && entry.serial == found.serial) {
                entry = found;
                return;
            }
        }
        entries[next] = found;
        next = (next + 1) % Size;
        scripted = scripted || found.member;
    }
};

// obj.name / obj.name(args) read or called.
Variant callMember(const Variant& object, const QString& name, std::vector<Variant>& args, bool asStatement,
                   MemberCache* cache = nullptr);
// obj.name(args) = value, or Set obj.name(args) = value.
void assignMember(const Variant& object, const QString& name, std::vector<Variant>& args, const Variant& value,
                  bool isSet, MemberCache* cache = nullptr);
// value(args): an array element, or the object's default member.
Variant indexed(const Variant& value, std::vector<Variant>& args);
// target(args) = value: an array element, or the object's default member.
void assignIndexed(Variant& target, std::vector<Variant>& args, const Variant& value, bool isSet);
// Let-assignment to an object itself: its default property let.
void letDefault(const Variant& object, const Variant& value);

// The value a Let-assignment stores: an object's default value.
Variant letValue(Variant value);
// The value a Set-assignment stores: an object or Nothing, else error 424.
Variant setValue(const Variant& value);
// The same for a value the caller gives up: an object moved, not copied.
Variant setValue(Variant&& value);

std::vector<int> indices(const std::vector<Variant>& args);

} // namespace objectcalls
} // namespace vbs
