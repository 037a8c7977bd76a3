/*
 * Builds the description of the script runtime that an editor can query: its global functions, the
 * members of Err, and the enumerations used as parameter and result types. Two text tables are the
 * source. member() parses a signature row into a MemberInfo and typeOf() turns its type names into
 * descriptors, while enumeration() takes the numbers of the listed constants from the runtime
 * library. library() assembles the parts on its first call and returns the same object from then
 * on. The tables only describe: a row here neither makes a function callable nor is compared with
 * the runtime's own argument counts.
 */
#include "vbscript/VBScriptTypeLibrary.h"

#include "vbscript/ErrObject.h"
#include "vbscript/runtime/RuntimeLibrary.h"

#include "automation/TypeLibrary.h"

#include <QHash>

namespace vbs {

namespace {

using automation::VarType;

// One documented signature: the parameters as "name As Type", optional ones
// in brackets; a type that is no basic type names an enumeration below.
struct Signature {
    const char *name;
    // member() cuts this text at each comma followed by one space, so that exact separator is
    // required between parameters and must not occur inside one. Brackets have to enclose the
    // whole "name As Type" piece. Where a row spans several literals, the separator at the end of
    // a literal is part of the text and must stay.
    const char *params;
    // Empty for a procedure that gives no value, such as Randomize or Execute.
    const char *result;
};

// The order of the rows is significant: globalObj() numbers the members by position, so CBool gets
// id 1 and CByte id 2. A row inserted in the middle shifts the id of every row after it, while one
// added at the end leaves the existing ids alone.
constexpr Signature kSignatures[] = {
    // Conversions
    {"CBool", "expression As Variant", "Boolean"},
    {"CByte", "expression As Variant", "Byte"},
    {"CCur", "expression As Variant", "Currency"},
    {"CDate", "date As Variant", "Date"},
    {"CDbl", "expression As Variant", "Double"},
    {"CInt", "expression As Variant", "Integer"},
    {"CLng", "expression As Variant", "Long"},
    {"CSng", "expression As Variant", "Single"},
    {"CStr", "expression As Variant", "String"},
    {"Hex", "number As Variant", "String"},
    {"Oct", "number As Variant", "String"},
    {"Fix", "number As Variant", "Variant"},
    {"Int", "number As Variant", "Variant"},
    {"Round", "expression As Variant, [numdecimalplaces As Long]", "Variant"},
    // Strings
    {"Asc", "string As String", "Integer"},
    {"AscB", "string As String", "Integer"},
    {"AscW", "string As String", "Integer"},
    {"Chr", "charcode As Long", "String"},
    {"ChrW", "charcode As Long", "String"},
    {"InStr", "[start As Long], string1 As String, string2 As String, [compare As VbCompareMethod]", "Long"},
    {"InStrRev", "string1 As String, string2 As String, [start As Long], [compare As VbCompareMethod]", "Long"},
    {"Join", "list As Variant, [delimiter As String]", "String"},
    {"LCase", "string As String", "String"},
    {"Left", "string As String, length As Long", "String"},
    {"Len", "string As Variant", "Long"},
    {"LenB", "string As Variant", "Long"},
    {"LTrim", "string As String", "String"},
    {"Mid", "string As String, start As Long, [length As Long]", "String"},
    {"Replace",
     "expression As String, find As String, replacewith As String, [start As Long], [count As Long], "
     "[compare As VbCompareMethod]",
     "String"},
    {"Right", "string As String, length As Long", "String"},
    {"RTrim", "string As String", "String"},
    {"Space", "number As Long", "String"},
    {"Split", "expression As String, [delimiter As String], [count As Long], [compare As VbCompareMethod]", "Variant"},
    {"StrComp", "string1 As String, string2 As String, [compare As VbCompareMethod]", "Integer"},
    {"String", "number As Long, character As Variant", "String"},
    {"StrReverse", "string1 As String", "String"},
    {"Trim", "string As String", "String"},
    {"UCase", "string As String", "String"},
    {"Filter", "InputStrings As Variant, Value As String, [Include As Boolean], [Compare As VbCompareMethod]", "Variant"},
    {"Escape", "charString As String", "String"},
    {"Unescape", "charString As String", "String"},
    // Maths
    {"Abs", "number As Variant", "Variant"},
    {"Atn", "number As Double", "Double"},
    {"Cos", "number As Double", "Double"},
    {"Exp", "number As Double", "Double"},
    {"Log", "number As Double", "Double"},
    {"Randomize", "[number As Variant]", ""},
    {"Rnd", "[number As Single]", "Single"},
    {"Sgn", "number As Variant", "Integer"},
    {"Sin", "number As Double", "Double"},
    {"Sqr", "number As Double", "Double"},
    {"Tan", "number As Double", "Double"},
    // Dates
    {"Date", "", "Date"},
    {"DateAdd", "interval As String, number As Double, date As Date", "Date"},
    {"DateDiff",
     "interval As String, date1 As Date, date2 As Date, [firstdayofweek As VbDayOfWeek], "
     "[firstweekofyear As VbFirstWeekOfYear]",
     "Long"},
    {"DatePart",
     "interval As String, date As Date, [firstdayofweek As VbDayOfWeek], [firstweekofyear As VbFirstWeekOfYear]",
     "Integer"},
    {"DateSerial", "year As Integer, month As Integer, day As Integer", "Date"},
    {"DateValue", "date As Variant", "Date"},
    {"Day", "date As Date", "Integer"},
    {"FormatDateTime", "Date As Date, [NamedFormat As VbDateTimeFormat]", "String"},
    {"Hour", "time As Date", "Integer"},
    {"Minute", "time As Date", "Integer"},
    {"Month", "date As Date", "Integer"},
    {"MonthName", "month As Integer, [abbreviate As Boolean]", "String"},
    {"Now", "", "Date"},
    {"Second", "time As Date", "Integer"},
    {"Time", "", "Date"},
    {"Timer", "", "Single"},
    {"TimeSerial", "hour As Integer, minute As Integer, second As Integer", "Date"},
    {"TimeValue", "time As Variant", "Date"},
    {"Weekday", "date As Date, [firstdayofweek As VbDayOfWeek]", "Integer"},
    {"WeekdayName", "weekday As Integer, [abbreviate As Boolean], [firstdayofweek As VbDayOfWeek]", "String"},
    {"Year", "date As Date", "Integer"},
    // Number formatting
    {"FormatCurrency",
     "Expression As Variant, [NumDigitsAfterDecimal As Long], [IncludeLeadingDigit As VbTriState], "
     "[UseParensForNegativeNumbers As VbTriState], [GroupDigits As VbTriState]",
     "String"},
    {"FormatNumber",
     "Expression As Variant, [NumDigitsAfterDecimal As Long], [IncludeLeadingDigit As VbTriState], "
     "[UseParensForNegativeNumbers As VbTriState], [GroupDigits As VbTriState]",
     "String"},
    {"FormatPercent",
     "Expression As Variant, [NumDigitsAfterDecimal As Long], [IncludeLeadingDigit As VbTriState], "
     "[UseParensForNegativeNumbers As VbTriState], [GroupDigits As VbTriState]",
     "String"},
    // Arrays and inspection
    {"Array", "arglist As Variant", "Variant"},
    {"IsArray", "varname As Variant", "Boolean"},
    {"LBound", "arrayname As Variant, [dimension As Long]", "Long"},
    {"UBound", "arrayname As Variant, [dimension As Long]", "Long"},
    {"IsDate", "expression As Variant", "Boolean"},
    {"IsEmpty", "expression As Variant", "Boolean"},
    {"IsNull", "expression As Variant", "Boolean"},
    {"IsNumeric", "expression As Variant", "Boolean"},
    {"IsObject", "expression As Variant", "Boolean"},
    {"TypeName", "varname As Variant", "String"},
    {"VarType", "varname As Variant", "VbVarType"},
    {"RGB", "red As Integer, green As Integer, blue As Integer", "Long"},
    // Objects
    {"CreateObject", "servername.typename As String, [location As String]", "Object"},
    {"GetObject", "[pathname As String], [class As String]", "Object"},
    // Interaction and the engine
    {"InputBox",
     "prompt As String, [title As String], [default As String], [xpos As Long], [ypos As Long], "
     "[helpfile As String], [context As Long]",
     "String"},
    {"MsgBox", "prompt As String, [buttons As VbMsgBoxStyle], [title As String], [helpfile As String], [context As Long]",
     "VbMsgBoxResult"},
    {"ScriptEngine", "", "String"},
    {"ScriptEngineMajorVersion", "", "Long"},
    {"ScriptEngineMinorVersion", "", "Long"},
    {"ScriptEngineBuildVersion", "", "Long"},
    // The engine's own
    {"Eval", "expression As String", "Variant"},
    {"Execute", "statement As String", ""},
    {"ExecuteGlobal", "statement As String", ""},
    {"GetRef", "procname As String", "Object"},
};

// The enumerations parameters and results are typed with, by the constants
// the engine defines.
struct Enumeration {
    // Must match, letter for letter, the type name written in the signatures, since typeOf()
    // passes that name on as it stands.
    const char *name;
    // An initializer_list only refers to its elements. They live as long as kEnumerations because
    // the table is initialised in place as an aggregate; giving this struct a constructor that
    // takes the list, or building an entry as a temporary, would leave the list dangling.
    std::initializer_list<const char *> constants;
};

// Holds names only, so that each number has a single definition, in the runtime library. Every
// constant listed has to exist there under the same spelling, case included.
const Enumeration kEnumerations[] = {
    {"VbCompareMethod", {"vbBinaryCompare", "vbTextCompare", "vbDatabaseCompare"}},
    {"VbDayOfWeek",
     {"vbUseSystemDayOfWeek", "vbSunday", "vbMonday", "vbTuesday", "vbWednesday", "vbThursday", "vbFriday",
      "vbSaturday"}},
    {"VbFirstWeekOfYear", {"vbUseSystem", "vbFirstJan1", "vbFirstFourDays", "vbFirstFullWeek"}},
    {"VbDateTimeFormat", {"vbGeneralDate", "vbLongDate", "vbShortDate", "vbLongTime", "vbShortTime"}},
    {"VbTriState", {"vbUseDefault", "vbTrue", "vbFalse"}},
    {"VbMsgBoxStyle",
     {"vbOKOnly", "vbOKCancel", "vbAbortRetryIgnore", "vbYesNoCancel", "vbYesNo", "vbRetryCancel", "vbCritical",
      "vbQuestion", "vbExclamation", "vbInformation", "vbDefaultButton1", "vbDefaultButton2", "vbDefaultButton3",
      "vbDefaultButton4", "vbApplicationModal", "vbSystemModal", "vbMsgBoxHelpButton", "vbMsgBoxSetForeground",
      "vbMsgBoxRight", "vbMsgBoxRtlReading"}},
    {"VbMsgBoxResult", {"vbOK", "vbCancel", "vbAbort", "vbRetry", "vbIgnore", "vbYes", "vbNo"}},
    {"VbVarType",
     {"vbEmpty", "vbNull", "vbInteger", "vbLong", "vbSingle", "vbDouble", "vbCurrency", "vbDate", "vbString",
      "vbObject", "vbError", "vbBoolean", "vbVariant", "vbDataObject", "vbDecimal", "vbByte", "vbArray"}},
};

// Resolves the constant names of one table entry to numbers by way of a hash over all the
// runtime's constants. The hash is rebuilt for each entry, which is affordable because library()
// runs this once per enumeration.
automation::EnumInfo enumeration(const Enumeration &e)
{
    QHash<QString, automation::Variant> values;
    for (const auto &[name, value] : runtime::constants())
        values.insert(name, value);
    // Filled in the order of the table, which the hash would not preserve.
    std::vector<automation::EnumMember> members;
    for (const char *constant : e.constants) {
        const QString name = QString::fromLatin1(constant);
        // The lookup does not report a name that is absent: value() then yields a
        // default-constructed Variant, and its conversion would supply the number. A typing error
        // in the table therefore shows up as a wrong value, not as a failed build.
        members.push_back({name, values.value(name).toLong(), {}});
    }
    return automation::EnumInfo(QString::fromLatin1(e.name), std::move(members));
}

// Maps a type name from the signature table to a descriptor: a basic type when the name is in the
// hash, otherwise a reference to an enumeration of that name. "Long" becomes VarType::Long,
// "VbTriState" an enumeration.
automation::TypeDesc typeOf(const QString &name)
{
    // The QString() key serves procedures without a result. Qt treats null and empty strings as
    // equal, so the empty text from the table finds it too.
    static const QHash<QString, VarType> basic{
        {QStringLiteral("Boolean"), VarType::Boolean}, {QStringLiteral("Byte"), VarType::Byte},
        {QStringLiteral("Currency"), VarType::Currency}, {QStringLiteral("Date"), VarType::Date},
        {QStringLiteral("Double"), VarType::Double},   {QStringLiteral("Integer"), VarType::Integer},
        {QStringLiteral("Long"), VarType::Long},       {QStringLiteral("Single"), VarType::Single},
        {QStringLiteral("String"), VarType::String},   {QStringLiteral("Variant"), VarType::Variant},
        {QStringLiteral("Object"), VarType::Object},   {QString(), VarType::Empty},
    };
    if (const auto it = basic.constFind(name); it != basic.cend())
        return automation::TypeDesc::of(*it);
    // Nothing checks here that the enumeration exists, so a misspelt basic type such as "Strng"
    // would also end up as an enumeration name.
    return automation::TypeDesc::enumeration(name);
}

// Parses one row. For "[start As Long], string1 As String" it yields an optional parameter start
// of type Long, then a required string1 of type String.
automation::MemberInfo member(const Signature &s, automation::DispId id)
{
    automation::MemberInfo m;
    m.name = QString::fromLatin1(s.name);
    m.id = id;
    // Functions without parameters, such as Now and Timer, are listed as methods as well, not as
    // properties.
    m.kinds = automation::Method;
    m.returnType = typeOf(QString::fromLatin1(s.result));
    const QString params = QString::fromLatin1(s.params);
    // Splitting an empty text still gives one empty piece, which would add a nameless parameter to
    // functions like Now.
    if (params.isEmpty())
        return m;
    // The pieces are taken by value because the brackets are cut off in place below.
    for (QString piece : params.split(QStringLiteral(", "))) {
        automation::ParamInfo p;
        // The opening bracket alone decides; the cut then drops the first and last characters, so
        // "[start As Long]", 15 characters, leaves the 13 of "start As Long".
        p.optional = piece.startsWith(QLatin1Char('['));
        if (p.optional)
            piece = piece.mid(1, piece.size() - 2);
        p.name = piece.section(QStringLiteral(" As "), 0, 0);
        // A piece without " As " would give an empty type name here, which typeOf() maps to
        // VarType::Empty.
        p.type = typeOf(piece.section(QStringLiteral(" As "), 1, 1));
        // The engine's Array takes any number of values.
        p.paramArray = m.name == QLatin1String("Array");
        m.params.push_back(std::move(p));
    }
    return m;
}

// Holds the runtime's functions as members of one class, built on the first call and shared
// afterwards. The id is computed before the member is appended, so numbering starts at 1; in COM
// Automation, 0 denotes an object's default member.
const automation::ClassInfo &globalObj()
{
    static const automation::ClassInfo info = [] {
        std::vector<automation::MemberInfo> members;
        for (const Signature &s : kSignatures)
            members.push_back(member(s, automation::DispId(members.size() + 1)));
        return automation::ClassInfo(QStringLiteral("GlobalObj"), std::move(members));
    }();
    return info;
}

// Reads the members from a temporary ErrObject, so a member added to that class appears here
// without a second table to maintain.
const automation::ClassInfo &errObj()
{
    // The Err object's own members, under the name the editor asks for.
    static const automation::ClassInfo info(QStringLiteral("ErrObj"), ErrObject().classInfo().members());
    return info;
}

} // namespace

// The initialisation of a function-local static runs once, even when several threads make the
// first call together.
const automation::TypeLibrary &VBScriptTypeLibrary::library()
{
    static const automation::TypeLibrary *library = [] {
        // Never deleted, so the returned reference to the library stays valid even while static
        // objects are being destroyed at exit.
        auto *lib = new automation::TypeLibrary(QStringLiteral("VBScript"), QStringLiteral("VBScript runtime"));
        lib->addClass(globalObj());
        lib->addClass(errObj());
        // The enumerations can follow the classes that use them, because typeOf() refers to them
        // by name and looks nothing up.
        for (const Enumeration &e : kEnumerations)
            lib->addEnum(enumeration(e));
        return lib;
    }();
    return *library;
}

} // namespace vbs
