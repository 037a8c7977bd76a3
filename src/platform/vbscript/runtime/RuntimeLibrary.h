#pragma once

#include "vbscript/runtime/Arguments.h"

#include <QString>

#include <span>
#include <utility>
#include <vector>

// VBScript's runtime library: the built-in functions as plain functions over
// automation::Variant, the named constants, and the RegExp class. The engine
// registers the tables below; tests call the functions directly.
namespace vbs::runtime {

using Function = Variant (*)(Arguments &args);

struct FunctionEntry {
    const char *name;
    Function function;
    int minArgs;
    int maxArgs;   // -1: any number
};

namespace builtin {
// Conversions
Variant CBool(Arguments &), CByte(Arguments &), CCur(Arguments &), CDate(Arguments &),
    CDbl(Arguments &), CInt(Arguments &), CLng(Arguments &), CSng(Arguments &), CStr(Arguments &),
    Hex(Arguments &), Oct(Arguments &), Fix(Arguments &), Int(Arguments &), Round(Arguments &);
// Strings
Variant Asc(Arguments &), AscB(Arguments &), AscW(Arguments &), Chr(Arguments &),
    ChrW(Arguments &), InStr(Arguments &), InStrRev(Arguments &), Join(Arguments &),
    LCase(Arguments &), Left(Arguments &), Len(Arguments &), LenB(Arguments &),
    LTrim(Arguments &), Mid(Arguments &), Replace(Arguments &), Right(Arguments &),
    RTrim(Arguments &), Space(Arguments &), Split(Arguments &), StrComp(Arguments &),
    String(Arguments &), StrReverse(Arguments &), Trim(Arguments &), UCase(Arguments &), Filter(Arguments &),
    Escape(Arguments &), Unescape(Arguments &);
// Maths
Variant Abs(Arguments &), Atn(Arguments &), Cos(Arguments &), Exp(Arguments &), Log(Arguments &),
    Randomize(Arguments &), Rnd(Arguments &), Sgn(Arguments &), Sin(Arguments &), Sqr(Arguments &),
    Tan(Arguments &);
// Dates
Variant Date(Arguments &), DateAdd(Arguments &), DateDiff(Arguments &), DatePart(Arguments &),
    DateSerial(Arguments &), DateValue(Arguments &), Day(Arguments &), FormatDateTime(Arguments &),
    Hour(Arguments &), Minute(Arguments &), Month(Arguments &), MonthName(Arguments &), Now(Arguments &),
    Second(Arguments &), Time(Arguments &), Timer(Arguments &), TimeSerial(Arguments &),
    TimeValue(Arguments &), Weekday(Arguments &), WeekdayName(Arguments &), Year(Arguments &);
// Number formatting
Variant FormatCurrency(Arguments &), FormatNumber(Arguments &), FormatPercent(Arguments &);
// Arrays and inspection
Variant Array(Arguments &), IsArray(Arguments &), LBound(Arguments &), UBound(Arguments &),
    IsDate(Arguments &), IsEmpty(Arguments &), IsNull(Arguments &), IsNumeric(Arguments &),
    IsObject(Arguments &), TypeName(Arguments &), VarType(Arguments &), RGB(Arguments &);
// Objects from the component layer
Variant CreateObject(Arguments &), GetObject(Arguments &);
// Interaction and the engine's identity
Variant InputBox(Arguments &), MsgBox(Arguments &), ScriptEngine(Arguments &),
    ScriptEngineMajorVersion(Arguments &), ScriptEngineMinorVersion(Arguments &),
    ScriptEngineBuildVersion(Arguments &);

// The same functions of one argument over the value itself: a plain value,
// never an object (read through its default member or as passed by the
// functions above), a reference or a missing argument. The engine calls
// them without building an argument list.
Variant lenOf(const Variant &), lowerCaseOf(const Variant &), upperCaseOf(const Variant &),
    trimOf(const Variant &), leftTrimOf(const Variant &), rightTrimOf(const Variant &), ascOf(const Variant &),
    chrOf(const Variant &);
Variant isEmptyOf(const Variant &), isNullOf(const Variant &), isArrayOf(const Variant &),
    isNumericOf(const Variant &), lowerBoundOf(const Variant &), upperBoundOf(const Variant &);
template <automation::VarType Type>
Variant convertedOf(const Variant &value)
{
    return value.convertedTo(Type);
}
} // namespace builtin

// Every built-in function with its argument counts (constexpr, so that the
// engine can make one native entry point per index at compile time).
inline constexpr FunctionEntry kFunctions[] = {
    {"CBool", builtin::CBool, 1, 1}, {"CByte", builtin::CByte, 1, 1}, {"CCur", builtin::CCur, 1, 1},
    {"CDate", builtin::CDate, 1, 1}, {"CDbl", builtin::CDbl, 1, 1}, {"CInt", builtin::CInt, 1, 1},
    {"CLng", builtin::CLng, 1, 1}, {"CSng", builtin::CSng, 1, 1}, {"CStr", builtin::CStr, 1, 1},
    {"Hex", builtin::Hex, 1, 1}, {"Oct", builtin::Oct, 1, 1}, {"Fix", builtin::Fix, 1, 1},
    {"Int", builtin::Int, 1, 1}, {"Round", builtin::Round, 1, 2},

    {"Asc", builtin::Asc, 1, 1}, {"AscB", builtin::AscB, 1, 1}, {"AscW", builtin::AscW, 1, 1},
    {"Chr", builtin::Chr, 1, 1}, {"ChrW", builtin::ChrW, 1, 1},
    {"InStr", builtin::InStr, 2, 4}, {"InStrRev", builtin::InStrRev, 2, 4},
    {"Join", builtin::Join, 1, 2}, {"LCase", builtin::LCase, 1, 1}, {"Left", builtin::Left, 2, 2},
    {"Len", builtin::Len, 1, 1}, {"LenB", builtin::LenB, 1, 1},
    {"LTrim", builtin::LTrim, 1, 1}, {"Mid", builtin::Mid, 2, 3},
    {"Replace", builtin::Replace, 3, 6}, {"Right", builtin::Right, 2, 2},
    {"RTrim", builtin::RTrim, 1, 1}, {"Space", builtin::Space, 1, 1}, {"Split", builtin::Split, 1, 4},
    {"StrComp", builtin::StrComp, 2, 3}, {"String", builtin::String, 2, 2},
    {"StrReverse", builtin::StrReverse, 1, 1}, {"Trim", builtin::Trim, 1, 1}, {"UCase", builtin::UCase, 1, 1},
    {"Filter", builtin::Filter, 2, 4}, {"Escape", builtin::Escape, 1, 1}, {"Unescape", builtin::Unescape, 1, 1},

    {"Abs", builtin::Abs, 1, 1}, {"Atn", builtin::Atn, 1, 1}, {"Cos", builtin::Cos, 1, 1},
    {"Exp", builtin::Exp, 1, 1}, {"Log", builtin::Log, 1, 1}, {"Randomize", builtin::Randomize, 0, 1},
    {"Rnd", builtin::Rnd, 0, 1}, {"Sgn", builtin::Sgn, 1, 1}, {"Sin", builtin::Sin, 1, 1},
    {"Sqr", builtin::Sqr, 1, 1}, {"Tan", builtin::Tan, 1, 1},

    {"Date", builtin::Date, 0, 0}, {"DateAdd", builtin::DateAdd, 3, 3}, {"DateDiff", builtin::DateDiff, 3, 5},
    {"DatePart", builtin::DatePart, 2, 4}, {"DateSerial", builtin::DateSerial, 3, 3},
    {"DateValue", builtin::DateValue, 1, 1}, {"Day", builtin::Day, 1, 1},
    {"FormatDateTime", builtin::FormatDateTime, 1, 2}, {"Hour", builtin::Hour, 1, 1},
    {"Minute", builtin::Minute, 1, 1}, {"Month", builtin::Month, 1, 1}, {"MonthName", builtin::MonthName, 1, 2},
    {"Now", builtin::Now, 0, 0}, {"Second", builtin::Second, 1, 1}, {"Time", builtin::Time, 0, 0},
    {"Timer", builtin::Timer, 0, 0}, {"TimeSerial", builtin::TimeSerial, 3, 3},
    {"TimeValue", builtin::TimeValue, 1, 1}, {"Weekday", builtin::Weekday, 1, 2},
    {"WeekdayName", builtin::WeekdayName, 1, 3}, {"Year", builtin::Year, 1, 1},

    {"FormatCurrency", builtin::FormatCurrency, 1, 5}, {"FormatNumber", builtin::FormatNumber, 1, 5},
    {"FormatPercent", builtin::FormatPercent, 1, 5},

    {"Array", builtin::Array, 0, -1}, {"IsArray", builtin::IsArray, 1, 1}, {"LBound", builtin::LBound, 1, 2},
    {"UBound", builtin::UBound, 1, 2}, {"IsDate", builtin::IsDate, 1, 1}, {"IsEmpty", builtin::IsEmpty, 1, 1},
    {"IsNull", builtin::IsNull, 1, 1}, {"IsNumeric", builtin::IsNumeric, 1, 1},
    {"IsObject", builtin::IsObject, 1, 1}, {"TypeName", builtin::TypeName, 1, 1},
    {"VarType", builtin::VarType, 1, 1}, {"RGB", builtin::RGB, 3, 3},

    {"CreateObject", builtin::CreateObject, 1, 2}, {"GetObject", builtin::GetObject, 0, 2},

    {"InputBox", builtin::InputBox, 1, 7}, {"MsgBox", builtin::MsgBox, 1, 5},
    {"ScriptEngine", builtin::ScriptEngine, 0, 0},
    {"ScriptEngineMajorVersion", builtin::ScriptEngineMajorVersion, 0, 0},
    {"ScriptEngineMinorVersion", builtin::ScriptEngineMinorVersion, 0, 0},
    {"ScriptEngineBuildVersion", builtin::ScriptEngineBuildVersion, 0, 0},
};

// The named constants (vbCrLf, vbOKOnly, vbTextCompare, vbString, ...).
const std::vector<std::pair<QString, Variant>> &constants();

// Script classes creatable with New: RegExp.
struct ClassEntry {
    const char *name;
    Variant (*create)();
};
std::span<const ClassEntry> classes();

// Calls a built-in by name (without regard to case) with VBScript's checks of
// the argument count (Error 450); Error 5 for an unknown name.
Variant call(const QString &name, Arguments args);

} // namespace vbs::runtime
