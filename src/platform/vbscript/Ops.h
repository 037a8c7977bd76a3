#pragma once

#include "vbscript/Ast.h"
#include "vbscript/Code.h"

#include "automation/Conversion.h"
#include "automation/NumberCore.h"
#include "automation/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// The unboxed number paths below take every rule from the language's one
// number core (automation/NumberCore.h), as the general rules do: a whole
// number's kind is its rank there.
namespace numbers = automation::numbers;
static_assert(int(Number::Integer) == numbers::Integer && int(Number::Long) == numbers::Long);

// The rank of a whole number.
[[gnu::always_inline]] constexpr numbers::Rank rankOf(const Number& n) { return numbers::Rank(n.kind); }

// A whole result of type `rank` (Integer or Long), widened as the
// language widens it.
[[gnu::always_inline]] inline void wholeResult(numbers::Rank rank, qint64 r, Number& out)
{
    const numbers::Rank fits = numbers::widened(rank, r);
    if (fits == numbers::Double) {
        out.kind = Number::Double;
        out.real = double(r);
        return;
    }
    out.kind = Number::Kind(fits);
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
    // A Currency amount rounds by the general rules.
    if (n.kind != Number::Double || !(std::fabs(n.real) < 2147483647.0))
        return false;
    out = automation::conversion::toLong(n.real);
    return true;
}

[[gnu::always_inline]] constexpr bool wholeOperationOf(ast::Op op, numbers::WholeOp& out)
{
    switch (op) {
    case ast::Op::IntDiv: out = numbers::WholeOp::IntDivide; return true;
    case ast::Op::Mod: out = numbers::WholeOp::Modulo; return true;
    case ast::Op::And: out = numbers::WholeOp::And; return true;
    case ast::Op::Or: out = numbers::WholeOp::Or; return true;
    case ast::Op::Xor: out = numbers::WholeOp::Xor; return true;
    case ast::Op::Eqv: out = numbers::WholeOp::Eqv; return true;
    case ast::Op::Imp: out = numbers::WholeOp::Imp; return true;
    default: return false;
    }
}

// \, Mod and the bitwise operators on plain numbers: both operands as
// Longs, the result's type by the core's rule.
[[gnu::always_inline]] inline bool integerArithmetic(ast::Op op, const Number& a, const Number& b, Number& out)
{
    numbers::WholeOp operation{};
    qint64 x, y;
    if (!wholeOperationOf(op, operation) || !asLong(a, x) || !asLong(b, y))
        return false;
    if ((operation == numbers::WholeOp::IntDivide || operation == numbers::WholeOp::Modulo) && y == 0)
        return false;
    const qint64 r = numbers::wholeOperation(operation, x, y);
    // A Double operand ranks as a Long here.
    const auto wholeRank = [](const Number& n) { return n.isWhole() ? rankOf(n) : numbers::Long; };
    wholeResult(numbers::wholeOperationRank(wholeRank(a), wholeRank(b)), r, out);
    return true;
}

// Where a Double takes part, or in a quotient, the core's rule gives a
// Double for every kind a plain number has: the paths below need not ask.
static_assert([] {
    for (const auto a : {numbers::Integer, numbers::Long, numbers::Double})
        for (const auto b : {numbers::Integer, numbers::Long, numbers::Double}) {
            if (numbers::divisionRank(a, b) != numbers::Double)
                return false;
            if (a == numbers::Double || b == numbers::Double)
                for (const auto op : {numbers::Arith::Add, numbers::Arith::Subtract, numbers::Arith::Multiply})
                    if (numbers::resultRank(op, a, b) != numbers::Double)
                        return false;
        }
    return true;
}());

// A plain number that is no Currency as a Double (false for a Currency).
[[gnu::always_inline]] inline bool plainDouble(const Number& n, double& out)
{
    if (n.isWhole())
        out = double(n.whole);
    else if (n.kind == Number::Currency) [[unlikely]]
        return false;
    else
        out = n.real;
    return true;
}

// Two plain numbers as Doubles, a Currency by its own conversion.
[[gnu::always_inline]] inline void asDoubles(const Number& a, const Number& b, double& x, double& y)
{
    if (!plainDouble(a, x)) [[unlikely]]
        x = a.asDouble();
    if (!plainDouble(b, y)) [[unlikely]]
        y = b.asDouble();
}

// + - * with a Currency operand: Currency with a whole number or another
// Currency, by the core's exact arithmetic (a Double meets it by the general
// rules, which round the Double's result to Currency). False on an overflow
// (and on a product past 64 bits, which the general rules compute).
template <numbers::Arith Operation>
[[gnu::always_inline]] inline bool currencyArithmetic(const Number& a, const Number& b, Number& out)
{
    const auto scaled = [](const Number& n, qint64& amount) {
        if (n.kind == Number::Currency) {
            amount = n.whole;
            return true;
        }
        if (!n.isWhole())
            return false;
        amount = n.whole * automation::Currency::Scale;
        return true;
    };
    qint64 x, y;
    if (!scaled(a, x) || !scaled(b, y))
        return false;
    static_assert(numbers::resultRank(Operation, numbers::Currency, numbers::Long) == numbers::Currency
                  && numbers::resultRank(Operation, numbers::Integer, numbers::Currency) == numbers::Currency);
    std::int64_t amount;
    if (!numbers::currencyNarrow(Operation, x, y, amount))
        return false;
    out.kind = Number::Currency;
    out.whole = amount;
    return true;
}

// + - * on plain numbers, the operation fixed when compiling.
template <numbers::Arith Operation>
[[gnu::always_inline]] inline bool arithmeticAs(const Number& a, const Number& b, Number& out)
{
    if (a.isWhole() && b.isWhole()) {
        wholeResult(numbers::resultRank(Operation, rankOf(a), rankOf(b)), numbers::whole(Operation, a.whole, b.whole),
                    out);
        return true;
    }
    double x, y;
    if (!plainDouble(a, x) || !plainDouble(b, y)) [[unlikely]]
        return currencyArithmetic<Operation>(a, b, out);
    const double r = numbers::real(Operation, x, y);
    if (!numbers::fitsDouble(r))
        return false;
    out.kind = Number::Double;
    out.real = r;
    return true;
}

// Arithmetic on plain numbers with the language's result types; false
// when the general rules must decide (other types, overflow, errors). One
// switch on the operator: each case is that operation alone.
[[gnu::always_inline]] inline bool arithmetic(ast::Op op, const Number& a, const Number& b, Number& out)
{
    switch (op) {
    case ast::Op::Add: return arithmeticAs<numbers::Arith::Add>(a, b, out);
    case ast::Op::Sub: return arithmeticAs<numbers::Arith::Subtract>(a, b, out);
    case ast::Op::Mul: return arithmeticAs<numbers::Arith::Multiply>(a, b, out);
    case ast::Op::Div: {
        double x, y;
        asDoubles(a, b, x, y);
        if (numbers::divisionError(x, y))
            return false;
        const double r = x / y;
        if (!numbers::fitsDouble(r))
            return false;
        out.kind = Number::Double;
        out.real = r;
        return true;
    }
    case ast::Op::IntDiv: case ast::Op::Mod: case ast::Op::And: case ast::Op::Or: case ast::Op::Xor:
    case ast::Op::Eqv: case ast::Op::Imp:
        return integerArithmetic(op, a, b, out);
    case ast::Op::Pow: {
        double x, y;
        asDoubles(a, b, x, y);
        if (numbers::powerError(x, y))
            return false;
        const double r = std::pow(x, y);
        if (!numbers::fitsDouble(r))
            return false;
        out.kind = Number::Double;
        out.real = r;
        return true;
    }
    default: return false;
    }
}

// -x and Not x on a plain number; false when the general rules decide.
[[gnu::always_inline]] inline bool unaryArithmetic(ast::Op op, const Number& a, Number& out)
{
    if (op == ast::Op::Neg) {
        if (a.isWhole()) {
            wholeResult(rankOf(a), -a.whole, out);
            return true;
        }
        if (a.kind == Number::Currency) {
            if (a.whole == std::numeric_limits<qint64>::min())
                return false;
            out.kind = Number::Currency;
            out.whole = -a.whole;
            return true;
        }
        out.kind = Number::Double;
        out.real = -a.real;
        return true;
    }
    qint64 x;
    if (op != ast::Op::Not || !asLong(a, x))
        return false;
    const numbers::Rank rank = a.isWhole() ? rankOf(a) : numbers::Long;
    wholeResult(numbers::wholeOperationRank(rank, rank), ~x, out);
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
    // Two Currency amounts compare exactly, as the general rules compare them.
    if (a.kind == Number::Currency && b.kind == Number::Currency) [[unlikely]]
        return compareValues(op, a.whole, b.whole, out);
    double x, y;
    asDoubles(a, b, x, y);
    return compareValues(op, x, y, out);
}

// Truth of a condition (If, While, Until): Null counts as False.
bool truth(const Variant& value);
// Object identity for "Is".
bool same(const Variant& left, const Variant& right);

} // namespace vbs::ops
