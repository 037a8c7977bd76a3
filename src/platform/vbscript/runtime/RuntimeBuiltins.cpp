#include "vbscript/Builtins.h"
#include "vbscript/runtime/RuntimeLibrary.h"

#include <utility>

namespace vbs {

namespace {

// One native entry point per table row, so that the engine calls the
// runtime function through a plain function pointer.
template <std::size_t I>
Variant callEntry(Frame &, std::vector<Variant> &args)
{
    return runtime::kFunctions[I].function(args);
}

template <std::size_t... I>
void addFunctions(std::index_sequence<I...>)
{
    (Builtins::add(QLatin1String(runtime::kFunctions[I].name), &callEntry<I>, runtime::kFunctions[I].minArgs,
                   runtime::kFunctions[I].maxArgs),
     ...);
}

} // namespace

void registerRuntimeBuiltins()
{
    addFunctions(std::make_index_sequence<std::size(runtime::kFunctions)>());
    for (const char* name : {"cbool", "cbyte", "ccur", "cdate", "cdbl", "cint", "clng", "csng", "cstr"})
        Builtins::setUse(QLatin1String(name), Symbol::Use::ValueOnly);
    Builtins::setUse(QStringLiteral("randomize"), Symbol::Use::StatementOnly);
    for (const auto &[name, value] : runtime::constants())
        Builtins::addConstant(name, value);
    for (const runtime::ClassEntry &entry : runtime::classes())
        Builtins::addClass(QLatin1String(entry.name), entry.create);
}

} // namespace vbs
