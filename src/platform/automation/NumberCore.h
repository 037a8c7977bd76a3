#pragma once

// The language's number arithmetic in one place: which type an operator's
// result takes for its operands' types, how a whole result widens when it
// overflows, and the raw operations themselves. The general rules on
// Variants (VariantOps) and the script engine's unboxed number paths both
// call these, so the two cannot drift apart; everything here is inline so
// that the unboxed paths compile to the operation alone.

#include "automation/Currency.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace automation::numbers {

// Rank of an operand's type in arithmetic (Empty and Boolean rank as
// Integer, a text as Double). The order is the result types' order for +
// and -; Integer to Date carry their VarType numbers, so a number held as
// one of those types names its rank directly.
enum Rank : unsigned char { Byte = 1, Integer = 2, Long = 3, Single = 4, Double = 5, Currency = 6, Date = 7 };

enum class Arith { Add, Subtract, Multiply };

// The result type of + - and *. Whole numbers give the wider of the two;
// Date wins, then Currency, except that * orders Currency below Double
// (Currency * Double is a Double, * Single stays Currency); Single with
// Long gives Double.
[[gnu::always_inline]] constexpr Rank resultRank(Arith op, Rank a, Rank b)
{
    if (a <= Long && b <= Long)
        return std::max(a, b);
    if (a == Date || b == Date)
        return Date;
    if (a == Currency || b == Currency)
        return op == Arith::Multiply && (a == Double || b == Double) ? Double : Currency;
    if (a == Double || b == Double)
        return Double;
    if (a == Single || b == Single)
        return a == Long || b == Long ? Double : Single;
    return std::max(a, b);
}

// The result type of /: Single when a Single meets a Single or a small
// whole number (Byte, Integer), else Double.
[[gnu::always_inline]] constexpr Rank divisionRank(Rank a, Rank b)
{
    const bool single = (a == Single || b == Single) && (a == Single || a <= Integer) && (b == Single || b <= Integer);
    return single ? Single : Double;
}

// The result type of \, Mod and the bitwise operators on numbers: Byte for
// two Bytes, Integer for two small whole numbers, else Long.
[[gnu::always_inline]] constexpr Rank wholeOperationRank(Rank a, Rank b)
{
    if (a == Byte && b == Byte)
        return Byte;
    return a <= Integer && b <= Integer ? Integer : Long;
}

// The type a whole result of type `rank` (Byte, Integer or Long) takes:
// its own when it fits, else the next wider that holds it (Byte to
// Integer to Long), and Double past a Long.
[[gnu::always_inline]] constexpr Rank widened(Rank rank, std::int64_t value)
{
    if (rank == Byte && (value < 0 || value > 255))
        rank = Integer;
    if (rank == Integer && (value < -32768 || value > 32767))
        rank = Long;
    if (rank == Long && (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()))
        rank = Double;
    return rank;
}

// + - * on whole operands of up to 32 bits: never overflows 64 bits.
[[gnu::always_inline]] constexpr std::int64_t whole(Arith op, std::int64_t x, std::int64_t y)
{
    switch (op) {
    case Arith::Add: return x + y;
    case Arith::Subtract: return x - y;
    case Arith::Multiply: return x * y;
    }
    return 0;
}

[[gnu::always_inline]] constexpr double real(Arith op, double x, double y)
{
    switch (op) {
    case Arith::Add: return x + y;
    case Arith::Subtract: return x - y;
    case Arith::Multiply: return x * y;
    }
    return 0;
}

// A Double result holds when it is finite (else the overflow, error 6).
[[gnu::always_inline]] inline bool fitsDouble(double value) { return std::isfinite(value); }
// A Single result holds when it is within a float's range (else it is a Double).
[[gnu::always_inline]] inline bool fitsSingle(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

// The error x / y raises on its own, before the quotient is looked at:
// 0 / 0 overflows (6), another division by zero is error 11; 0 when none.
[[gnu::always_inline]] constexpr int divisionError(double x, double y)
{
    return y != 0.0 ? 0 : x == 0.0 ? 6 : 11;
}

// The error x ^ y raises: a fractional power of a negative number is an
// invalid call (5), a negative power of zero a division by zero (11); 0
// when none.
[[gnu::always_inline]] inline int powerError(double x, double y)
{
    if (x < 0 && y != std::trunc(y))
        return 5;
    if (x == 0 && y < 0)
        return 11;
    return 0;
}

// \ Mod And Or Xor Eqv Imp on whole operands (the divisor not zero).
enum class WholeOp { IntDivide, Modulo, And, Or, Xor, Eqv, Imp };
[[gnu::always_inline]] constexpr std::int64_t wholeOperation(WholeOp op, std::int64_t x, std::int64_t y)
{
    switch (op) {
    case WholeOp::IntDivide: return x / y;
    case WholeOp::Modulo: return x % y;
    case WholeOp::And: return x & y;
    case WholeOp::Or: return x | y;
    case WholeOp::Xor: return x ^ y;
    case WholeOp::Eqv: return ~(x ^ y);
    case WholeOp::Imp: return ~x | y;
    }
    return 0;
}

// Rounds a product of two amounts to ten-thousandths, half to even.
template <typename Wide>
[[gnu::always_inline]] constexpr Wide scaledDown(Wide product)
{
    constexpr Wide scale = automation::Currency::Scale;
    Wide quotient = product / scale;
    const Wide rest = product % scale;
    constexpr Wide half = scale / 2;
    if (rest > half || (rest == half && (quotient & 1)))
        ++quotient;
    else if (rest < -half || (rest == -half && (quotient & 1)))
        --quotient;
    return quotient;
}

// + - * on Currency amounts (ten-thousandths) whose product fits 64 bits:
// false on an overflow, or on a product that needs the wide arithmetic
// below. Calls nothing, so the unboxed paths keep it inline.
[[gnu::always_inline]] inline bool currencyNarrow(Arith op, std::int64_t x, std::int64_t y, std::int64_t& out)
{
    switch (op) {
    case Arith::Add: return !__builtin_add_overflow(x, y, &out);
    case Arith::Subtract: return !__builtin_sub_overflow(x, y, &out);
    case Arith::Multiply: break;
    }
    std::int64_t product;
    if (__builtin_mul_overflow(x, y, &product))
        return false;
    out = scaledDown(product);
    return true;
}

// + - * on Currency amounts: false on an overflow. A product is rounded to
// four places half to even.
inline bool currency(Arith op, std::int64_t x, std::int64_t y, std::int64_t& out)
{
    if (currencyNarrow(op, x, y, out))
        return true;
    if (op != Arith::Multiply)
        return false;
    const __int128 quotient = scaledDown(__int128(x) * __int128(y));
    if (quotient > std::numeric_limits<std::int64_t>::max() || quotient < std::numeric_limits<std::int64_t>::min())
        return false;
    out = std::int64_t(quotient);
    return true;
}

} // namespace automation::numbers
