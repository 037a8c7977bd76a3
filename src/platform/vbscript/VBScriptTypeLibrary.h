#pragma once

namespace automation {
class TypeLibrary;
}

namespace vbs {

// The engine's type information as the code editor lists it: "GlobalObj",
// the runtime library's functions with their parameter names, optional
// parameters and result types as VBScript documents them; "ErrObj", the Err
// object's members; and the enumerations some parameters take (comparison,
// message-box styles, days of the week ...), whose constants the engine
// defines under the same names.
class VBScriptTypeLibrary {
public:
    static const automation::TypeLibrary &library();
};

} // namespace vbs
