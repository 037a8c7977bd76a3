/*
 * Implements the script's Err object: the fields of the last error and the members through which
 * scripts read, set, raise and clear it. A call by name goes through memberId() to an id and then
 * to invoke(), and both rely on the ids in ErrMember. The engine side fills the same fields with
 * set() and empties them with clear(). Raise builds an Error from its arguments, with the current
 * fields as defaults, and throws it without changing the fields itself.
 */
#include "vbscript/ErrObject.h"

#include "automation/Error.h"
#include "automation/Variant.h"

#include <QHash>

namespace vbs {

using automation::Variant;

namespace {

// Number takes the id of the default member, so plain Err means Err.Number. The others count up
// from 1: Source is 2 and Clear is 6. invoke() switches on these values.
enum ErrMember { Number = automation::DispIdValue, Description = 1, Source, HelpFile, HelpContext, Raise, Clear };

const automation::ClassInfo& errClassInfo()
{
    // Built once, on first use, and then shared by all ErrObject instances; the reference stays
    // valid until the program ends.
    static const automation::ClassInfo info = [] {
        std::vector<automation::MemberInfo> members;
        auto add = [&](const char* name, automation::DispId id, unsigned kinds) {
            automation::MemberInfo m;
            m.name = QString::fromLatin1(name);
            m.id = id;
            m.kinds = kinds;
            members.push_back(std::move(m));
        };
        const unsigned property = automation::PropertyGet | automation::PropertyLet;
        add("Number", Number, property);
        add("Description", Description, property);
        add("Source", Source, property);
        add("HelpFile", HelpFile, property);
        add("HelpContext", HelpContext, property);
        add("Raise", Raise, automation::Method);
        add("Clear", Clear, automation::Method);
        return automation::ClassInfo(QStringLiteral("ErrObject"), std::move(members));
    }();
    return info;
}

} // namespace

QString runtimeErrorSource()
{
    return QStringLiteral("Microsoft VBScript runtime error");
}

// The number Err.Raise gives its error, as the language maps what it is given.
static int raisedNumber(qint64 number)
{
    // 0 means "no error" in Err.Number, so it cannot be raised and becomes an invalid procedure
    // call.
    if (number == 0)
        return automation::ErrInvalidProcedureCall;
    // Numbers above 65535 that are no HRESULT (the sign bit clear) are refused.
    if (number > 65535)
        return automation::ErrInvalidProcedureCall;
    // The bits are compared as unsigned, since an HRESULT reaches scripts as a negative Long. For
    // example, -2146828279 is 0x800A0009, which the next test reduces to error 9.
    const quint32 code = quint32(std::int32_t(number));
    // The language's own facility carries its error numbers.
    if ((code & 0xFFFF0000u) == 0x800A0000u)
        return int(code & 0xFFFFu);
    // HRESULTs of the system map to the language's numbers for the same fault.
    static const QHash<quint32, int> system = {
        {0x8007000Eu, 7},   {0x80004005u, 5},   {0x80070057u, 5},   {0x80004001u, 445}, {0x80004002u, 430},
        {0x80070005u, 70},  {0x80070002u, 53},  {0x80070003u, 76},  {0x80070020u, 70},  {0x80070050u, 58},
        {0x80070070u, 61},  {0x80020003u, 438}, {0x80020006u, 438}, {0x80020005u, 13},  {0x8002000Bu, 9},
        {0x8002000Au, 6},   {0x8002000Eu, 450}, {0x80020004u, 448}, {0x8002000Fu, 449}, {0x80020008u, 458},
    };
    const auto mapped = system.constFind(code);
    // A code without an entry stays as it is: 1000 remains 1000, while 0x80070005 becomes 70.
    return mapped == system.constEnd() ? int(number) : *mapped;
}

ErrObject::ErrObject() = default;

const automation::ClassInfo& ErrObject::classInfo() const
{
    return errClassInfo();
}

automation::DispId ErrObject::memberId(QStringView name) const
{
    return errClassInfo().findMember(name);
}

void ErrObject::set(const automation::Error& error)
{
    m_number = error.number();
    m_description = error.description();
    // An error without a source gets the runtime's own name, so scripts do not read an empty
    // Err.Source after a failure.
    m_source = error.source().isEmpty() ? runtimeErrorSource() : error.source();
    m_helpFile = error.helpFile();
    m_helpContext = error.helpContext();
}

void ErrObject::clear()
{
    m_number = 0;
    m_description.clear();
    m_source.clear();
    m_helpFile.clear();
    m_helpContext = 0;
}

automation::Error ErrObject::raised(automation::Args args) const
{
    // Gives null both for an argument beyond the end of the list and for one left out between
    // commas, as in Err.Raise 5, , "text". Both then take their default.
    auto arg = [&](size_t i) -> const Variant* {
        if (i >= args.size() || args[i].deref().isMissing())
            return nullptr;
        return &args[i].deref();
    };
    if (!arg(0))
        return automation::Error::standard(automation::ErrWrongNumberOfArguments);
    // The number is a Long: beyond its range the Raise itself overflows.
    const int number = raisedNumber(arg(0)->value().toLong());
    // The order of choice is the argument, then the text already in Err, then the standard text
    // for the number. An empty string passed on purpose stays empty; the generic text is used only
    // when no description was passed.
    QString description;
    if (arg(2))
        description = arg(2)->value().toString();
    else if (!m_description.isEmpty())
        description = m_description;
    else
        description = automation::Error::standardDescription(number);
    if (description.isEmpty() && !arg(2))
        description = QStringLiteral("Unknown runtime error");
    const QString source = arg(1) ? arg(1)->value().toString()
        : m_source.isEmpty() ? runtimeErrorSource() : m_source;
    const QString helpFile = arg(3) ? arg(3)->value().toString() : m_helpFile;
    const int helpContext = arg(4) ? arg(4)->value().toLong() : m_helpContext;
    return automation::Error(number, description, source, helpFile, helpContext);
}

Variant ErrObject::invoke(automation::DispId id, unsigned kinds, automation::Args args)
{
    // For an assignment the new value is the last argument. Err.Number = 5 arrives as PropertyLet
    // with 5 at the back, and only stores the number; it raises nothing.
    const bool isLet = (kinds & automation::PropertyLet) != 0;
    const Variant value = isLet && !args.empty() ? args.back().deref().value() : Variant();
    switch (id) {
    case Number:
        if (isLet) { m_number = value.toLong(); return {}; }
        return Variant(std::int32_t(m_number));
    case Description:
        if (isLet) { m_description = value.toString(); return {}; }
        return Variant(m_description);
    case Source:
        if (isLet) { m_source = value.toString(); return {}; }
        return Variant(m_source);
    case HelpFile:
        if (isLet) { m_helpFile = value.toString(); return {}; }
        return Variant(m_helpFile);
    case HelpContext:
        if (isLet) { m_helpContext = value.toLong(); return {}; }
        return Variant(std::int32_t(m_helpContext));
    case Raise:
        // raised() returns its complaint about a missing number as an Error too, so this throw
        // delivers either the requested error or that one.
        throw raised(args);
    case Clear:
        clear();
        return {};
    default:
        throw automation::Error::standard(automation::ErrNoSuchMember);
    }
}

} // namespace vbs
