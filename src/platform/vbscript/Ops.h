#pragma once

#include "vbscript/Ast.h"
#include "vbscript/Code.h"

#include "automation/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vbs::ops {

using automation::Variant;

// The language's operators over Variant values (the rules themselves live in
// the automation layer). `literalOperand`: one side is a literal, so a
// number meets a text by reading the text as a number, as VBScript does.
Variant binary(ast::Op op, const Variant& left, const Variant& right, bool literalOperand = false);
Variant unary(ast::Op op, const Variant& operand);
// Arithmetic on plain numbers with the language's result types; false
// when the general rules must decide (other types, overflow, errors).
[[gnu::always_inline]] inline bool arithmetic(ast::Op op, const Number& a, const Number& b, Number& out)
{
    if (a.isWhole() && b.isWhole()) {
        qint64 r;
        switch (op) {
        case ast::Op::Add: r = a.whole + b.whole; break;
        case ast::Op::Sub: r = a.whole - b.whole; break;
        case ast::Op::Mul: r = a.whole * b.whole; break;
        case ast::Op::Div:
            if (b.whole == 0)
                return false;
            out.kind = Number::Double;
            out.real = double(a.whole) / double(b.whole);
            return true;
        default: return false;
        }
        Number::Kind kind = std::max(a.kind, b.kind);
        if (kind == Number::Integer && (r < -32768 || r > 32767))
            kind = Number::Long;
        if (kind == Number::Long && (r < INT32_MIN || r > INT32_MAX)) {
            out.kind = Number::Double;
            out.real = double(r);
            return true;
        }
        out.kind = kind;
        out.whole = r;
        return true;
    }
    const double x = a.asDouble(), y = b.asDouble();
    double r;
    switch (op) {
    case ast::Op::Add: r = x + y; break;
    case ast::Op::Sub: r = x - y; break;
    case ast::Op::Mul: r = x * y; break;
    case ast::Op::Div:
        if (y == 0)
            return false;
        r = x / y;
        break;
    default: return false;
    }
    if (!std::isfinite(r))
        return false;
    out.kind = Number::Double;
    out.real = r;
    return true;
}

template <typename T>
[[gnu::always_inline]] inline bool compareValues(ast::Op op, T x, T y, bool& out)
{
    switch (op) {
    case ast::Op::Lt: out = x < y; return true;
    case ast::Op::Le: out = x <= y; return true;
    case ast::Op::Gt: out = x > y; return true;
    case ast::Op::Ge: out = x >= y; return true;
    case ast::Op::Eq: out = x == y; return true;
    case ast::Op::Ne: out = x != y; return true;
    default: return false;
    }
}

// Compares plain numbers; false for an operator that is no comparison.
// Whole numbers compare as such, without turning them into doubles.
[[gnu::always_inline]] inline bool compare(ast::Op op, const Number& a, const Number& b, bool& out)
{
    if (a.isWhole() && b.isWhole())
        return compareValues(op, a.whole, b.whole, out);
    return compareValues(op, a.asDouble(), b.asDouble(), out);
}

// Truth of a condition (If, While, Until): Null counts as False.
bool truth(const Variant& value);
// Object identity for "Is".
bool same(const Variant& left, const Variant& right);
// Equality for Select Case (Null never matches).
bool equals(const Variant& left, const Variant& right);

} // namespace vbs::ops
