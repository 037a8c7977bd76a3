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

// What a call site learned about the last object it called: the member id
// for objects of that class, so the name is looked up once per class.
struct MemberCache {
    const void* classInfo = nullptr;
    int id = 0;
    // For a script class (classInfo is its ClassDef's): the member itself.
    const void* member = nullptr;
    quint64 serial = 0;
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

std::vector<int> indices(const std::vector<Variant>& args);

} // namespace objectcalls
} // namespace vbs
