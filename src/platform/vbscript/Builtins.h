#pragma once

#include "vbscript/Symbol.h"

#include <QString>

namespace vbs {

// The runtime library: native procedures every module sees after its own
// names, Global's and the added objects. Each group of functions lives in
// its own file with a register...Builtins() function that
// Builtins.cpp calls once, on first lookup.
class Builtins {
public:
    // The function of that lower-case name, or null.
    static Symbol* find(const QString& lowerName);
    // maxArgs -1: any number.
    static void add(const QString& name, NativeFunction function, int minArgs, int maxArgs);
    // A named constant and a class for New.
    static void addConstant(const QString& name, const Variant& value);
    static void addClass(const QString& name, Variant (*create)());
    // How a registered native may be called (see Symbol::Use).
    static void setUse(const QString& lowerName, Symbol::Use use);
    // The path of a native of one argument for a plain number (see NumberFunction).
    static void setNumberPath(const QString& lowerName, NumberFunction path);
    // Its path when called with one argument of a plain value (see ValueFunction).
    static void setValuePath(const QString& lowerName, ValueFunction path);
    // Names of all built-in functions, constants and classes, for completion lists.
    static QStringList names();
};

// Eval, Execute, ExecuteGlobal, GetRef.
void registerCoreBuiltins();
// The functions, constants and classes of runtime/ (RuntimeBuiltins.cpp).
void registerRuntimeBuiltins();

} // namespace vbs
