#include "vbscript/Builtins.h"
#include "vbscript/runtime/MathKernels.h"
#include "vbscript/runtime/RuntimeLibrary.h"

#include <cmath>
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

namespace maths = runtime::maths;

// The maths functions over plain numbers, with the results the functions
// give: a Double of a Double function; Abs, Int and Fix keep a whole number
// whole. Anything the function would refuse or widen goes the general way.
template <double (*F)(double)>
bool doubleOf(const Number& in, Number& out)
{
    const double result = F(in.asDouble());
    if (std::isnan(result) || std::isinf(result))
        return false;
    out.kind = Number::Double;
    out.real = result;
    return true;
}
double same(double x) { return x; }

bool absolute(const Number& in, Number& out)
{
    if (in.kind == Number::Currency)
        return false;
    out = in;
    if (in.kind == Number::Double) {
        if (in.real < 0)
            out.real = -in.real;
        return true;
    }
    // The smallest Integer and Long grow into the next subtype: the general way.
    const qint64 smallest = in.kind == Number::Integer ? -32768 : -2147483648LL;
    if (in.whole <= smallest)
        return false;
    out.whole = in.whole < 0 ? -in.whole : in.whole;
    return true;
}

template <double (*Cut)(double)>
bool wholePart(const Number& in, Number& out)
{
    if (in.kind == Number::Currency)
        return false;
    out = in;
    if (in.kind == Number::Double)
        out.real = Cut(in.real);
    return true;
}
bool sign(const Number& in, Number& out)
{
    out.kind = Number::Integer;
    out.whole = maths::sign(in.asDouble());
    return true;
}

void addNumberPaths()
{
    const std::pair<const char*, NumberFunction> paths[] = {
        {"sqr", doubleOf<maths::squareRoot>},  {"log", doubleOf<maths::logarithm>},
        {"sin", doubleOf<maths::sine>},        {"cos", doubleOf<maths::cosine>},
        {"tan", doubleOf<maths::tangent>},     {"atn", doubleOf<maths::arcTangent>},
        {"exp", doubleOf<maths::exponential>}, {"cdbl", doubleOf<same>},
        {"abs", absolute},                     {"int", wholePart<maths::down>},
        {"fix", wholePart<maths::towardZero>}, {"sgn", sign},
    };
    for (const auto& [name, path] : paths)
        Builtins::setNumberPath(QLatin1String(name), path);
}

// The functions of one argument most loops call, over the value itself.
void addValuePaths()
{
    using namespace runtime::builtin;
    using VT = automation::VarType;
    const std::pair<const char*, ValueFunction> paths[] = {
        {"len", lenOf},           {"lcase", lowerCaseOf},      {"ucase", upperCaseOf},
        {"trim", trimOf},         {"ltrim", leftTrimOf},       {"rtrim", rightTrimOf},
        {"asc", ascOf},           {"chr", chrOf},              {"isempty", isEmptyOf},
        {"isnull", isNullOf},     {"isarray", isArrayOf},      {"isnumeric", isNumericOf},
        {"lbound", lowerBoundOf}, {"ubound", upperBoundOf},    {"cstr", convertedOf<VT::String>},
        {"clng", convertedOf<VT::Long>}, {"cint", convertedOf<VT::Integer>}, {"cbool", convertedOf<VT::Boolean>},
        {"cdbl", convertedOf<VT::Double>},
    };
    for (const auto& [name, path] : paths)
        Builtins::setValuePath(QLatin1String(name), path);
}

} // namespace

void registerRuntimeBuiltins()
{
    addFunctions(std::make_index_sequence<std::size(runtime::kFunctions)>());
    for (const char* name : {"cbool", "cbyte", "ccur", "cdate", "cdbl", "cint", "clng", "csng", "cstr"})
        Builtins::setUse(QLatin1String(name), Symbol::Use::ValueOnly);
    Builtins::setUse(QStringLiteral("randomize"), Symbol::Use::StatementOnly);
    addNumberPaths();
    addValuePaths();
    for (const auto &[name, value] : runtime::constants())
        Builtins::addConstant(name, value);
    for (const runtime::ClassEntry &entry : runtime::classes())
        Builtins::addClass(QLatin1String(entry.name), entry.create);
}

} // namespace vbs
