// Code tip signatures and the argument the caret stands in.

#include "editor/CodeTipText.h"

#include "automation/MemberInfo.h"

#include <gtest/gtest.h>

namespace {

using automation::ParamInfo;
using automation::TypeDesc;
using automation::Variant;
using automation::VarType;

// Checks two text functions without opening an editor: one turns a member's description into a
// signature, the other a typed line into an argument number. The two helpers build the member by
// hand, and each table row pairs an input with its exact result. An empty default value leaves
// hasDefault false, so a parameter without a default just omits the last argument.
ParamInfo param(const char *name, TypeDesc type, bool optional = false, Variant defaultValue = {})
{
    ParamInfo p;
    p.name = QString::fromLatin1(name);
    p.type = type;
    p.optional = optional;
    p.hasDefault = !defaultValue.isEmpty();
    p.defaultValue = defaultValue;
    return p;
}

automation::MemberInfo member(std::vector<ParamInfo> params, VarType result)
{
    automation::MemberInfo m;
    m.name = QStringLiteral("Name");
    m.params = std::move(params);
    m.returnType = TypeDesc::of(result);
    return m;
}

// Variant, object and enumeration parameters show only their name, and an object result shows
// nothing, yet a Variant result is spelled out. A default appears for b = x, but not for 0, False
// or an empty string, nor for the Variant v.
TEST(CodeTipTextTest, SignaturesShowTypesOptionalsAndDefaults)
{
    const TypeDesc longType = TypeDesc::of(VarType::Long);
    const TypeDesc text = TypeDesc::of(VarType::String);
    const TypeDesc variant = TypeDesc::of(VarType::Variant);
    const struct {
        automation::MemberInfo member;
        const char *tip;
    } cases[] = {
        {member({param("a", longType), param("b", text, true, Variant(QStringLiteral("x")))}, VarType::Boolean),
         "Name(a As Long, [b As String = x]) As Boolean"},
        {member({param("v", variant, true, Variant(QStringLiteral("x")))}, VarType::Empty), "Name([v])"},
        {member({param("n", longType, true, Variant(int32_t(0))), param("f", TypeDesc::of(VarType::Boolean), true, Variant(false)),
                 param("s", text, true, Variant(QString()))},
                VarType::Empty),
         "Name([n As Long], [f As Boolean], [s As String])"},
        {member({}, VarType::Empty), "Name"},
        {member({}, VarType::Variant), "Name As Variant"},
        {member({param("o", TypeDesc::object(QStringLiteral("Field")))}, VarType::Object), "Name(o)"},
        {member({param("k", TypeDesc::enumeration(QStringLiteral("vmKind")))}, VarType::Long), "Name(k) As Long"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodeTipText::of(c.member), QLatin1String(c.tip)) << c.tip;
}

// The count starts at 0, and -1 means the call is over. One closing bracket at the very end still
// gives 0, while a second one or a comment after it gives -1. An apostrophe inside quotes starts
// no comment.
TEST(CodeTipTextTest, ArgumentsAreCountedByCommasOutsideStrings)
{
    const std::pair<const char *, int> cases[] = {
        {"App.Run(", 0},
        {"App.Run(a, b", 1},
        {"x = F(1, 2) + App.Run(a", 1}, // commas before the call count too
        {"App.Run(\"a, b\", c", 1},
        {"App.Run(\"(\", c", 1},
        {"App.Run(a)", 0},
        {"App.Run(a))", -1},
        {"App.Run(a) ' note", -1},
        {"App.Run(\"it's\", ", 1},
        {"F(a, b, c, d, e, f", 5}, // more commas than parameters
    };
    for (auto [line, argument] : cases)
        EXPECT_EQ(CodeTipText::argumentAt(QString::fromLatin1(line)), argument) << line;
}

} // namespace
