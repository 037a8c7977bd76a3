/*
 * Builds the signature line of a code tip from a member's type information and finds the argument
 * at the caret by scanning the typed line. Both are plain functions without shared state. Type
 * names come from clsEditor::varTypeName, and a parameter's default is written only where its type
 * is.
 */
#include "CodeTipText.h"

#include "clsEditor.h"

#include "automation/MemberInfo.h"

namespace CodeTipText {

namespace {

qint16 varTypeOf(const automation::TypeDesc &type)
{
    return type.enumName.isEmpty() ? qint16(type.type) : qint16(0);
}

bool shownDefault(const automation::ParamInfo &param)
{
    if (!param.hasDefault)
        return false;
    const automation::Variant &value = param.defaultValue;
    if (value.isEmpty() || value.isMissing())
        return false;
    // Strings are tested before numbers, so a string default of "0" is still shown while a numeric
    // 0 is not.
    if (value.type() == automation::VarType::String)
        return !value.toString().isEmpty();
    if (value.isNumeric())
        return value.toString() != QLatin1String("0") && value.toString() != QLatin1String("False");
    return true;
}

} // namespace

qint16 varTypeOf(const automation::ParamInfo &param)
{
    return varTypeOf(param.type);
}

QString of(const automation::MemberInfo &member)
{
    QString text = member.name;
    if (!member.params.empty()) {
        QStringList pieces;
        for (const automation::ParamInfo &param : member.params) {
            const QString type = clsEditor::varTypeName(varTypeOf(param));
            QString part;
            if (type != QLatin1String("Unknown") && !type.isEmpty() && type != QLatin1String("Variant")) {
                part = QStringLiteral(" As ") + type;
                // Inside the type test, so a Variant parameter shows neither type nor default.
                if (shownDefault(param))
                    part += QStringLiteral(" = ") + param.defaultValue.toString();
            }
            const QString piece = param.name + part;
            // Bit 16 marks an optional parameter; the brackets enclose its type and default as
            // well.
            pieces << ((param.flags() & 16) ? QLatin1Char('[') + piece + QLatin1Char(']') : piece);
        }
        text += QLatin1Char('(') + pieces.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    const QString result = clsEditor::varTypeName(varTypeOf(member.returnType));
    // Unlike for parameters, Variant is not filtered out here, so a Variant result is written.
    if (result != QLatin1String("Unknown") && !result.isEmpty())
        text += QStringLiteral(" As ") + result;
    return text;
}

int argumentAt(QStringView lineToCaret)
{
    int commas = 0;
    bool inString = false;
    // A flag, not a depth: in Foo(Bar(1)) the first ")" clears it and the second returns -1.
    bool bracket = false;
    for (QChar c : lineToCaret) {
        if (c == QLatin1Char('('))
            bracket = true; // inside a string too
        else if (c == QLatin1Char('"'))
            inString = !inString;
        else if (inString)
            continue;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char(')')) {
            if (!bracket)
                return -1;
            bracket = false;
        } else if (c == QLatin1Char('\''))
            return -1;
    }
    // For Foo(a, "x,y", the comma within the quotes is skipped and the result is 2, the third
    // argument.
    return commas;
}

} // namespace CodeTipText
