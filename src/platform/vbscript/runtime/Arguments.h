#pragma once

#include "automation/Error.h"
#include "automation/Variant.h"
#include "automation/VariantOps.h"

#include <QString>

#include <cstddef>
#include <vector>

// Reading the arguments of a runtime function as VBScript does: by-reference
// arguments followed, objects read through their default member, omitted
// arguments (nothing between commas, or trailing) taking the default.
namespace vbs::runtime {

using automation::Variant;
using Arguments = std::vector<Variant>;

// True when argument i was passed (not omitted).
inline bool given(const Arguments &args, std::size_t i)
{
    return i < args.size() && !args[i].deref().isMissing();
}

// The argument as passed when it is a plain value (no object), read without
// a copy; null when omitted or an object (whose default member decides).
inline const Variant *plainArgument(const Arguments &args, std::size_t i)
{
    if (!given(args, i))
        return nullptr;
    const Variant &value = args[i].deref();
    return value.isObject() ? nullptr : &value;
}

// The argument's value (an object's default member); Empty when omitted.
Variant valueOf(const Arguments &args, std::size_t i);

// True when the argument's value is Null.
inline bool isNullArgument(const Arguments &args, std::size_t i)
{
    if (const Variant *plain = plainArgument(args, i))
        return plain->isNull();
    return given(args, i) && valueOf(args, i).isNull();
}

// CStr of the argument; Error 94 for Null.
QString textOf(const Arguments &args, std::size_t i);

// CLng of the argument, `fallback` when omitted; Error 94 for Null.
inline int longOf(const Arguments &args, std::size_t i, int fallback = 0)
{
    if (const Variant *plain = plainArgument(args, i)) {
        if (plain->type() == automation::VarType::Long)
            return plain->rawLong();
        if (plain->type() == automation::VarType::Integer)
            return plain->rawInteger();
        return plain->toLong();
    }
    if (!given(args, i))
        return fallback;
    return valueOf(args, i).toLong();
}

// CDbl of the argument; Error 94 for Null.
double doubleOf(const Arguments &args, std::size_t i);

// CBool of the argument, `fallback` when omitted.
bool boolOf(const Arguments &args, std::size_t i, bool fallback);

// A compare argument (vbBinaryCompare 0, vbTextCompare 1, vbDatabaseCompare 2
// read as text); Error 5 for other numbers.
automation::ops::CompareMode compareOf(const Arguments &args, std::size_t i);

// Error 5, "Invalid procedure call or argument".
[[noreturn]] void invalidArgument();
// The standard error of that number.
[[noreturn]] void raiseError(int number);

} // namespace vbs::runtime
