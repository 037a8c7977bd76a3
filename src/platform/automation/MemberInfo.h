#pragma once

#include "automation/Object.h"
#include "automation/ParamInfo.h"
#include "automation/TypeDesc.h"

#include <QString>

#include <vector>

namespace automation {

struct MemberInfo;

// How one kind of access (call, get, let, set) of a member reaches C++: a
// thunk generated for that member (the member pointer is compiled into it).
struct Invoker {
    using Thunk = Variant (*)(const Invoker &, Object *, Args);
    Thunk thunk = nullptr;
    std::vector<ParamInfo> params;   // for let/set the last one is the value

    explicit operator bool() const { return thunk != nullptr; }
    Variant operator()(Object *self, Args args) const { return thunk(*this, self, args); }
};

// A script-visible member: its name, id, kinds and parameters, and the
// invokers that carry it out. One entry per name; a property with get and
// let has both invokers.
struct MemberInfo {
    QString name;
    DispId id = DispIdUnknown;
    unsigned kinds = 0;               // InvokeKind bits present
    std::vector<ParamInfo> params;    // method parameters, or a property's index parameters
    TypeDesc returnType;              // method result / property type
    QString helpString;
    bool hidden = false;              // left out of completion lists
    bool isField = false;             // a public variable (get, let and for objects set)

    Invoker method;
    Invoker getter;
    Invoker letter;
    Invoker setter;
};

} // namespace automation
