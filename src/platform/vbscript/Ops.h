#pragma once

#include "vbscript/Ast.h"
#include "vbscript/Code.h"

#include "automation/Conversion.h"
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
// binary() by the general rules alone, without its shortcuts for plain
// numbers, Booleans and texts (the engine with its fast paths off).
Variant generalBinary(ast::Op op, const Variant& left, const Variant& right, bool literalOperand = false);
Variant unary(ast::Op op, const Variant& operand);
// A whole result of kind `kind` (Integer or Long), widened as the
// language widens it: Integer to Long, Long to Double.
[[gnu::always_inline]] inline void wholeResult(Number::Kind kind, qint64 r, Number& out)
{
    if (kind == Number::Integer && (r < -32768 || r > 32767))
        kind = Number::Long;
    if (kind == Number::Long && (r < INT32_MIN || r > INT32_MAX)) {
        out.kind = Number::Double;
        out.real = double(r);
        return;
    }
    out.kind = kind;
    out.whole = r;
}

// The operand of \, Mod and the bitwise operators: a whole number as it
// is, a Double rounded to a Long (half to even); false when it does not fit
// (the general rules then raise the overflow).
[[gnu::always_inline]] inline bool asLong(const Number& n, qint64& out)
{
    if (n.isWhole()) {
        out = n.whole;
        return true;
    }
    if (!(std::fabs(n.real) < 2147483647.0))
        return false;
    out = automation::conversion::toLong(n.real);
    return true;
}

// \, Mod and the bitwise operators on plain numbers: both operands as
// Longs, the result an Integer when both are Integers, else a Long.
[[gnu::always_inline]] inline bool integerArithmetic(ast::Op op, const Number& a, const Number& b, Number& out)
{
    qint64 x, y, r;
    if (!asLong(a, x) || !asLong(b, y))
        return false;
    switch (op) {
    case ast::Op::IntDiv:
    case ast::Op::Mod:
        if (y == 0)
            return false;
        r = op == ast::Op::Mod ? x % y : x / y;
        break;
    case ast::Op::And: r = x & y; break;
    case ast::Op::Or: r = x | y; break;
    case ast::Op::Xor: r = x ^ y; break;
    case ast::Op::Eqv: r = ~(x ^ y); break;
    case ast::Op::Imp: r = ~x | y; break;
    default: return false;
    }
    wholeResult(a.kind == Number::Integer && b.kind == Number::Integer ? Number::Integer : Number::Long, r, out);
    return true;
}

// Arithmetic on plain numbers with the language's result types; false
// when the general rules must decide (other types, overflow, errors).
[[gnu::always_inline]] inline bool arithmetic(ast::Op op, const Number& a, const Number& b, Number& out)
{
    switch (op) {
    case ast::Op::Add: case ast::Op::Sub: case ast::Op::Mul: case ast::Op::Div: break;
    case ast::Op::IntDiv: case ast::Op::Mod: case ast::Op::And: case ast::Op::Or: case ast::Op::Xor:
    case ast::Op::Eqv: case ast::Op::Imp:
        return integerArithmetic(op, a, b, out);
    case ast::Op::Pow: {
        const double x = a.asDouble(), y = b.asDouble();
        if ((x < 0 && y != std::trunc(y)) || (x == 0 && y < 0))
            return false;
        const double r = std::pow(x, y);
        if (!std::isfinite(r))
            return false;
        out.kind = Number::Double;
        out.real = r;
        return true;
    }
    default: return false;
    }
    if (a.isWhole() && b.isWhole()) {
        qint64 r;
        switch (op) {
        case ast::Op::Add: r = a.whole + b.whole; break;
        case ast::Op::Sub: r = a.whole - b.whole; break;
        case ast::Op::Mul: r = a.whole * b.whole; break;
        default:
            if (b.whole == 0)
                return false;
            out.kind = Number::Double;
            out.real = double(a.whole) / double(b.whole);
            return true;
        }
        wholeResult(std::max(a.kind, b.kind), r, out);
        return true;
    }
    const double x = a.asDouble(), y = b.asDouble();
    double r;
    switch (op) {
    case ast::Op::Add: r = x + y; break;
    case ast::Op::Sub: r = x - y; break;
    case ast::Op::Mul: r = x * y; break;
    default:
        if (y == 0)
            return false;
        r = x / y;
        break;
    }
    if (!std::isfinite(r))
        return false;
    out.kind = Number::Double;
    out.real = r;
    return true;
}

// -x and Not x on a plain number; false when the general rules decide.
[[gnu::always_inline]] inline bool unaryArithmetic(ast::Op op, const Number& a, Number& out)
{
    if (op == ast::Op::Neg) {
        if (a.isWhole()) {
            wholeResult(a.kind, -a.whole, out);
            return true;
        }
        out.kind = Number::Double;
        out.real = -a.real;
        return true;
    }
    qint64 x;
    if (op != ast::Op::Not || !asLong(a, x))
        return false;
    out.kind = a.kind == Number::Integer ? Number::Integer : Number::Long;
    out.whole = ~x;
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
