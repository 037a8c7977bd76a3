#include "automation/VariantOps.h"

#include "automation/Conversion.h"
#include "automation/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace automation::ops {

namespace {

[[noreturn]] void raise(int number)
{
    throw Error::standard(number);
}

// Operand of an operator: the value itself, or an object's default value
// kept in `holder`.
inline const Variant &operand(const Variant &v, Variant &holder)
{
    const Variant &d = v.deref();
    if (!d.isObject())
        return d;
    holder = d.value();
    return holder;
}

// The operators below work on objects' default values, read here out of
// line: the operator then runs again on them. Its own frame holds no
// Variants, so an error it raises on plain values (a division by zero, an
// overflow) unwinds through no destructors there; every frame that has some
// costs a throw a few thousand instructions more.
inline bool eitherIsObject(const Variant &a, const Variant &b)
{
    return a.isObject() || b.isObject();
}

template <typename Operator>
[[gnu::noinline]] Variant onDefaultValues(const Variant &left, const Variant &right, Operator apply)
{
    // The left one first: a default member may have side effects.
    Variant heldA, heldB;
    const Variant &a = operand(left, heldA);
    const Variant &b = operand(right, heldB);
    return apply(a, b);
}

// Rank of the result type for + and -: Byte < Integer < Long < Single <
// Double < Currency; * ranks Currency below Double (see resultRank).
enum Rank { RByte, RInteger, RLong, RSingle, RDouble, RCurrency, RDate };

Rank rankOf(const Variant &v)
{
    switch (v.type()) {
    case VarType::Byte: return RByte;
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return RInteger;
    case VarType::Long: return RLong;
    case VarType::Single: return RSingle;
    case VarType::Double:
    case VarType::String: return RDouble;
    case VarType::Currency: return RCurrency;
    case VarType::Date: return RDate;
    default: raise(ErrTypeMismatch);
    }
}

enum class Arith { Add, Subtract, Multiply };

Rank resultRank(Arith op, const Variant &a, const Variant &b)
{
    // Empty takes the other side's type.
    Rank ra = a.isEmpty() && !b.isEmpty() ? rankOf(b) : rankOf(a);
    Rank rb = b.isEmpty() && !a.isEmpty() ? rankOf(a) : rankOf(b);
    if (ra == RDate || rb == RDate)
        return RDate;
    if (ra == RCurrency || rb == RCurrency) {
        // Multiplication orders Currency below Double (a text ranks as a
        // Double): Currency * Double is a Double, * Single stays Currency.
        if (op == Arith::Multiply && (ra == RDouble || rb == RDouble))
            return RDouble;
        return RCurrency;
    }
    if (ra == RDouble || rb == RDouble)
        return RDouble;
    if (ra == RSingle || rb == RSingle)
        return (ra == RLong || rb == RLong) ? RDouble : RSingle;
    return ra > rb ? ra : rb;
}

// An integer result in the narrowest of Byte/Integer/Long/Double allowed.
Variant integerResult(long long value, Rank rank)
{
    if (rank == RByte && value >= 0 && value <= 255)
        return Variant(std::uint8_t(value));
    if (rank <= RInteger && value >= -32768 && value <= 32767)
        return Variant(std::int16_t(value));
    if (rank <= RLong && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
        return Variant(std::int32_t(value));
    return Variant(double(value));
}

Variant doubleResult(double value)
{
    if (!std::isfinite(value))
        raise(ErrOverflow);
    return Variant(value);
}

Variant dateResult(double value)
{
    OleDate date{value};
    if (!std::isfinite(value) || !date.isValid())
        raise(ErrOverflow);
    return Variant(date);
}

double applyDouble(Arith op, double x, double y)
{
    switch (op) {
    case Arith::Add: return x + y;
    case Arith::Subtract: return x - y;
    case Arith::Multiply: return x * y;
    }
    return 0;
}

bool isIntegerType(const Variant &v)
{
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Currency: return true;
    default: return false;
    }
}

Variant currencyOp(Arith op, const Variant &a, const Variant &b)
{
    if (!isIntegerType(a) || !isIntegerType(b))
        return Variant(conversion::toCurrency(applyDouble(op, a.toDouble(), b.toDouble())));
    std::int64_t x = a.toCurrency().scaled;
    std::int64_t y = b.toCurrency().scaled;
    std::int64_t r = 0;
    switch (op) {
    case Arith::Add:
        if (__builtin_add_overflow(x, y, &r))
            raise(ErrOverflow);
        break;
    case Arith::Subtract:
        if (__builtin_sub_overflow(x, y, &r))
            raise(ErrOverflow);
        break;
    case Arith::Multiply: {
        __int128 product = __int128(x) * __int128(y);
        __int128 whole = product / Currency::Scale;
        __int128 rest = product % Currency::Scale;
        __int128 half = Currency::Scale / 2;
        if (rest > half || (rest == half && (whole & 1)))
            ++whole;
        else if (rest < -half || (rest == -half && (whole & 1)))
            --whole;
        if (whole > std::numeric_limits<std::int64_t>::max() || whole < std::numeric_limits<std::int64_t>::min())
            raise(ErrOverflow);
        r = std::int64_t(whole);
        break;
    }
    }
    return Variant(Currency{r});
}

Variant arithmetic(Arith op, const Variant &left, const Variant &right)
{
    const Variant &a = left.deref();
    const Variant &b = right.deref();
    if (eitherIsObject(a, b))
        return onDefaultValues(a, b, [op](const Variant &x, const Variant &y) { return arithmetic(op, x, y); });
    // The common cases first: two Longs, two Doubles.
    if (a.type() == b.type()) {
        if (a.type() == VarType::Long) {
            long long x = a.rawLong(), y = b.rawLong();
            return integerResult(op == Arith::Add ? x + y : op == Arith::Subtract ? x - y : x * y, RLong);
        }
        if (a.type() == VarType::Double)
            return doubleResult(applyDouble(op, a.rawDouble(), b.rawDouble()));
    }
    if (a.isNull() || b.isNull())
        return Variant::null();
    if (op == Arith::Add) {
        if (a.isString() && (b.isString() || b.isEmpty()))
            return Variant(b.isEmpty() ? a.rawString() : joined(a.rawString(), b.rawString()));
        if (a.isEmpty() && b.isString())
            return b;
    }
    Rank rank = resultRank(op, a, b);
    switch (rank) {
    case RByte:
    case RInteger:
    case RLong: {
        long long x = a.toLong(), y = b.toLong();
        long long r = op == Arith::Add ? x + y : op == Arith::Subtract ? x - y : x * y;
        return integerResult(r, rank);
    }
    case RSingle: {
        double r = applyDouble(op, a.toDouble(), b.toDouble());
        if (std::isfinite(r) && std::fabs(r) <= double(std::numeric_limits<float>::max()))
            return Variant(float(r));
        return doubleResult(r);
    }
    case RDouble: return doubleResult(applyDouble(op, a.toDouble(), b.toDouble()));
    case RCurrency: return currencyOp(op, a, b);
    case RDate: {
        double r = applyDouble(op, a.toDouble(), b.toDouble());
        if (op == Arith::Multiply || (op == Arith::Subtract && a.type() == VarType::Date &&
                                      b.type() == VarType::Date))
            return doubleResult(r);
        return dateResult(r);
    }
    }
    return Variant();
}

bool isSmallInteger(const Variant &v)   // Byte, Integer, Boolean, Empty
{
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer: return true;
    default: return false;
    }
}

// Result rank of \ and Mod: Byte, Integer or Long.
Rank integerDivisionRank(const Variant &a, const Variant &b)
{
    if (a.type() == VarType::Byte && (b.type() == VarType::Byte || b.isEmpty()))
        return RByte;
    if (b.type() == VarType::Byte && a.isEmpty())
        return RByte;
    if (isSmallInteger(a) && isSmallInteger(b))
        return RInteger;
    return RLong;
}

enum class Bitwise { And, Or, Xor, Eqv, Imp };

long long applyBits(Bitwise op, long long x, long long y)
{
    switch (op) {
    case Bitwise::And: return x & y;
    case Bitwise::Or: return x | y;
    case Bitwise::Xor: return x ^ y;
    case Bitwise::Eqv: return ~(x ^ y);
    case Bitwise::Imp: return ~x | y;
    }
    return 0;
}

Variant logical(Bitwise op, const Variant &left, const Variant &right)
{
    Variant heldA, heldB;
    const Variant &a = operand(left, heldA);
    const Variant &b = operand(right, heldB);
    if (a.isNull() || b.isNull()) {
        // Null only where the known side cannot decide the result.
        const Variant &known = a.isNull() ? b : a;
        if (known.isNull())
            return Variant::null();
        long long k = known.toLong();
        bool knownLeft = b.isNull();
        switch (op) {
        case Bitwise::And:
            if (k == 0)
                return known.type() == VarType::Boolean ? Variant(false) : known.convertedTo(known.isEmpty() ? VarType::Integer : known.type());
            break;
        case Bitwise::Or:
            if (k == -1)
                return known.type() == VarType::Boolean ? Variant(true) : known;
            break;
        case Bitwise::Imp:
            if (knownLeft && k == 0)
                return known.type() == VarType::Boolean ? Variant(true) : Variant(std::int32_t(-1));
            if (!knownLeft && k == -1)
                return known.type() == VarType::Boolean ? Variant(true) : known;
            break;
        default: break;
        }
        return Variant::null();
    }
    long long r = applyBits(op, a.toLong(), b.toLong());
    if (a.type() == VarType::Boolean && b.type() == VarType::Boolean)
        return Variant(r != 0);
    if (a.type() == VarType::Byte && b.type() == VarType::Byte)
        return Variant(std::uint8_t(r & 0xFF));
    if (isSmallInteger(a) && isSmallInteger(b))
        return Variant(std::int16_t(r));
    return Variant(std::int32_t(r));
}

int sign(double d)
{
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

} // namespace

Variant add(const Variant &a, const Variant &b) { return arithmetic(Arith::Add, a, b); }
Variant subtract(const Variant &a, const Variant &b) { return arithmetic(Arith::Subtract, a, b); }
Variant multiply(const Variant &a, const Variant &b) { return arithmetic(Arith::Multiply, a, b); }

Variant divide(const Variant &left, const Variant &right)
{
    const Variant &a = left.deref();
    const Variant &b = right.deref();
    if (eitherIsObject(a, b))
        return onDefaultValues(a, b, divide);
    if (a.isNull() || b.isNull())
        return Variant::null();
    double x = a.toDouble(), y = b.toDouble();
    if (y == 0.0)
        raise(x == 0.0 ? ErrOverflow : ErrDivisionByZero);
    double r = x / y;
    bool single = (a.type() == VarType::Single || b.type() == VarType::Single) &&
                  (a.type() == VarType::Single || isSmallInteger(a)) &&
                  (b.type() == VarType::Single || isSmallInteger(b));
    if (single && std::isfinite(r) && std::fabs(r) <= double(std::numeric_limits<float>::max()))
        return Variant(float(r));
    return doubleResult(r);
}

namespace {
// \ and Mod: operands rounded to whole numbers first, results Byte, Integer or Long.
template <typename Apply>
Variant integerDivision(const Variant &left, const Variant &right, Apply apply)
{
    const Variant &a = left.deref();
    const Variant &b = right.deref();
    if (eitherIsObject(a, b))
        return onDefaultValues(a, b, [apply](const Variant &x, const Variant &y) { return integerDivision(x, y, apply); });
    if (a.isNull() || b.isNull())
        return Variant::null();
    long long x = a.toLong(), y = b.toLong();
    if (y == 0)
        raise(ErrDivisionByZero);
    return integerResult(apply(x, y), integerDivisionRank(a, b));
}
} // namespace

Variant intDivide(const Variant &a, const Variant &b)
{
    return integerDivision(a, b, [](long long x, long long y) { return x / y; });
}

Variant modulo(const Variant &a, const Variant &b)
{
    return integerDivision(a, b, [](long long x, long long y) { return x % y; });
}

Variant power(const Variant &left, const Variant &right)
{
    const Variant &a = left.deref();
    const Variant &b = right.deref();
    if (eitherIsObject(a, b))
        return onDefaultValues(a, b, power);
    if (a.isNull() || b.isNull())
        return Variant::null();
    double x = a.toDouble(), y = b.toDouble();
    if (x < 0 && y != std::trunc(y))
        raise(ErrInvalidProcedureCall);
    if (x == 0 && y < 0)
        raise(ErrDivisionByZero);
    return doubleResult(std::pow(x, y));
}

Variant negate(const Variant &value)
{
    Variant held;
    const Variant &a = operand(value, held);
    switch (a.type()) {
    case VarType::Null: return a;
    case VarType::Empty: return Variant(std::int16_t(0));
    case VarType::Boolean: return Variant(std::int16_t(a.rawBool() ? 1 : 0));
    case VarType::Byte: return Variant(std::int16_t(-int(a.rawByte())));
    case VarType::Integer: return integerResult(-(long long)a.rawInteger(), RInteger);
    case VarType::Long: return integerResult(-(long long)a.rawLong(), RLong);
    case VarType::Single: return Variant(-a.rawSingle());
    case VarType::Double: return Variant(-a.rawDouble());
    case VarType::Currency:
        if (a.rawCurrency().scaled == std::numeric_limits<std::int64_t>::min())
            raise(ErrOverflow);
        return Variant(Currency{-a.rawCurrency().scaled});
    case VarType::Date: return dateResult(-a.rawDate().value);
    case VarType::String: return doubleResult(-a.toDouble());
    default: raise(ErrTypeMismatch);
    }
}

QString joined(QStringView a, QStringView b)
{
    QString text(a.size() + b.size(), Qt::Uninitialized);
    std::copy_n(a.data(), a.size(), text.data());
    std::copy_n(b.data(), b.size(), text.data() + a.size());
    return text;
}

Variant concat(const Variant &left, const Variant &right)
{
    Variant heldA, heldB;
    const Variant &a = operand(left, heldA);
    const Variant &b = operand(right, heldB);
    if (a.isNull() && b.isNull())
        return Variant::null();
    if (a.isNull())
        return Variant(b.toString());
    if (b.isNull())
        return Variant(a.toString());
    return Variant(joined(a.toString(), b.toString()));
}

Variant logicalNot(const Variant &value)
{
    Variant held;
    const Variant &a = operand(value, held);
    switch (a.type()) {
    case VarType::Null: return a;
    case VarType::Boolean: return Variant(!a.rawBool());
    case VarType::Byte: return Variant(std::uint8_t(~a.rawByte()));
    case VarType::Empty: return Variant(std::int16_t(-1));
    case VarType::Integer: return Variant(std::int16_t(~a.rawInteger()));
    default: return Variant(std::int32_t(~a.toLong()));
    }
}

Variant logicalAnd(const Variant &a, const Variant &b) { return logical(Bitwise::And, a, b); }
Variant logicalOr(const Variant &a, const Variant &b) { return logical(Bitwise::Or, a, b); }
Variant logicalXor(const Variant &a, const Variant &b) { return logical(Bitwise::Xor, a, b); }
Variant logicalEqv(const Variant &a, const Variant &b) { return logical(Bitwise::Eqv, a, b); }
Variant logicalImp(const Variant &a, const Variant &b) { return logical(Bitwise::Imp, a, b); }

int compareText(const QString &a, const QString &b, CompareMode mode)
{
    int r = mode == CompareMode::Text ? QString::compare(a, b, Qt::CaseInsensitive) : QString::compare(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

std::optional<int> compare(const Variant &left, const Variant &right, CompareMode mode, MixedCompare mixed)
{
    Variant heldA, heldB;
    const Variant &a = operand(left, heldA);
    const Variant &b = operand(right, heldB);
    if (a.isNull() || b.isNull())
        return std::nullopt;
    auto comparable = [](const Variant &v) {
        switch (v.type()) {
        case VarType::Error:
        case VarType::Array:
        case VarType::Object: raise(ErrTypeMismatch);
        default: break;
        }
    };
    comparable(a);
    comparable(b);
    if (a.isEmpty() && b.isEmpty())
        return 0;
    if (a.isString() || b.isString()) {
        if (a.isString() && b.isString())
            return compareText(a.rawString(), b.rawString(), mode);
        if (a.isEmpty() || b.isEmpty())
            return compareText(a.isEmpty() ? QString() : a.rawString(), b.isEmpty() ? QString() : b.rawString(), mode);
        if (mixed == MixedCompare::NumberLessThanText)
            return a.isString() ? 1 : -1;
        // Text read as a number (Error 13 when it is none).
        return sign(a.toDouble() - b.toDouble());
    }
    if (a.type() == VarType::Currency && b.type() == VarType::Currency) {
        std::int64_t x = a.rawCurrency().scaled, y = b.rawCurrency().scaled;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

namespace {
template <typename Test>
Variant relation(const Variant &a, const Variant &b, CompareMode mode, MixedCompare mixed, Test test)
{
    std::optional<int> order = compare(a, b, mode, mixed);
    if (!order)
        return Variant::null();
    return Variant(bool(test(*order)));
}
} // namespace

Variant equal(const Variant &a, const Variant &b, CompareMode mode, MixedCompare mixed)
{
    return relation(a, b, mode, mixed, [](int o) { return o == 0; });
}
Variant notEqual(const Variant &a, const Variant &b, CompareMode mode, MixedCompare mixed)
{
    return relation(a, b, mode, mixed, [](int o) { return o != 0; });
}
Variant less(const Variant &a, const Variant &b, CompareMode mode, MixedCompare mixed)
{
    return relation(a, b, mode, mixed, [](int o) { return o < 0; });
}
Variant lessOrEqual(const Variant &a, const Variant &b, CompareMode mode, MixedCompare mixed)
{
    return relation(a, b, mode, mixed, [](int o) { return o <= 0; });
}
Variant greater(const Variant &a, const Variant &b, CompareMode mode, MixedCompare mixed)
{
    return relation(a, b, mode, mixed, [](int o) { return o > 0; });
}
Variant greaterOrEqual(const Variant &a, const Variant &b, CompareMode mode, MixedCompare mixed)
{
    return relation(a, b, mode, mixed, [](int o) { return o >= 0; });
}

} // namespace automation::ops
