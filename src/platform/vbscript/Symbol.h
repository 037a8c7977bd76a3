#pragma once

#include "vbscript/Procedure.h"

#include "automation/Variant.h"

#include <memory>

namespace vbs {

struct ClassDef;


// Native procedure of the runtime library. Arguments arrive in source order;
// an argument that names a variable arrives by reference.
using NativeFunction = Variant (*)(struct Frame& frame, std::vector<Variant>& args);
// A native function of one plain number, without Variants: false when the
// general way has to decide (errors and edge values included).
using NumberFunction = bool (*)(const Number& in, Number& out);
// A native function of one argument over its value as it stands: a plain
// value (no object, reference or missing argument, which take the general
// way).
using ValueFunction = Variant (*)(const Variant& argument);

// What a module-level name stands for.
struct Symbol {
    // ObjectMember: a member of an object added with its members global
    // (value holds the object, name the member).
    enum class Kind { Variable, Constant, Procedure, Class, Object, Native, ObjectMember };
    Kind kind = Kind::Variable;
    QString name;                      // as declared
    bool isPublic = true;
    Variant value;                     // Variable, Constant, Object
    ProcedurePtr procedure;            // Procedure
    std::shared_ptr<const ClassDef> classDef;
    NativeFunction native = nullptr;
    int minArgs = 0, maxArgs = 0;      // Native
    NumberFunction numberPath = nullptr;   // Native of one argument: its path for a number, if it has one
    ValueFunction valuePath = nullptr;     // Native called with one argument: its path for a plain value
    // Native: how it may be called. The conversion functions give a value
    // and fail as statements (error 458, once the conversion succeeded);
    // Randomize gives none (error 13 where a value is wanted).
    enum class Use { Any, ValueOnly, StatementOnly };
    Use use = Use::Any;
    Variant (*create)() = nullptr;     // Class built into the runtime library (RegExp)
};

} // namespace vbs
