/*
 * Applies VB's operators to one or two Variants and chooses the type of the result along with its
 * value. The arithmetic operators follow references, swap objects for their default values, settle
 * Null, rank the operand types, compute in a wide type, and then narrow through a result helper
 * that widens or raises Overflow. The bitwise operators share one path of their own, with special
 * rules for Null. The comparison operators all rest on one function that turns two values into an
 * order, or into nothing for Null. No state is kept between calls, and errors leave as exceptions.
 */
#include "automation/VariantOps.h"

#include "automation/Conversion.h"
#include "automation/Error.h"
#include "automation/NumberCore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace automation::ops {

namespace {

// Being noreturn, it can end a switch's default branch without a return value after it.
[[noreturn]] void raise(int number)
{
    throw Error::standard(number);
}

// Operand of an operator: the value itself, or an object's default value
// kept in `holder`.
inline const Variant &operand(const Variant &v, Variant &holder)
{
    // The result refers either into `v` or into `holder`, so both must outlive its use.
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

// A side that is no object is passed through by reference. The held values must live until `apply`
// returns, as `a` and `b` may refer to them.
template <typename Operator>
[[gnu::noinline]] Variant onDefaultValues(const Variant &left, const Variant &right, Operator apply)
{
    // The left one first: a default member may have side effects.
    Variant heldA, heldB;
    const Variant &a = operand(left, heldA);
    const Variant &b = operand(right, heldB);
    return apply(a, b);
}

using numbers::Arith;
using numbers::Rank;

// An operand's rank in arithmetic (NumberCore.h); Error 13 for a value
// that is no number, text, Date, Empty or Boolean.
Rank rankOf(const Variant &v)
{
    // Null lands in the default branch and raises Error 13, so callers deal with Null before they
    // ask for a rank.
    switch (v.type()) {
    case VarType::Byte: return numbers::Byte;
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return numbers::Integer;
    case VarType::Long: return numbers::Long;
    case VarType::Single: return numbers::Single;
    case VarType::Double:
    case VarType::String: return numbers::Double;
    case VarType::Currency: return numbers::Currency;
    case VarType::Date: return numbers::Date;
    default: raise(ErrTypeMismatch);
    }
}

// The ranks of two operands, Empty taking the other side's.
std::pair<Rank, Rank> ranksOf(const Variant &a, const Variant &b)
{
    // Empty beside a Byte ranks as a Byte, not as the Integer it would be alone. With two Empties
    // neither gives way, and both rank as Integer.
    return {a.isEmpty() && !b.isEmpty() ? rankOf(b) : rankOf(a), b.isEmpty() && !a.isEmpty() ? rankOf(a) : rankOf(b)};
}

// A whole result of rank `rank` (or wider, as it widens).
Variant integerResult(long long value, Rank rank)
{
    // The switch is on the widened rank, not on `rank`, so the casts do not cut the value: Integer
    // 32767 + 1 gives 32768, which comes back as a Long, and Long 2147483647 + 1 comes back as a
    // Double.
    switch (numbers::widened(rank, value)) {
    case numbers::Byte: return Variant(std::uint8_t(value));
    case numbers::Integer: return Variant(std::int16_t(value));
    case numbers::Long: return Variant(std::int32_t(value));
    default: return Variant(double(value));
    }
}

// There is no wider type to go to from here, so a value that does not fit is an error instead of a
// change of type.
Variant doubleResult(double value)
{
    if (!numbers::fitsDouble(value))
        raise(ErrOverflow);
    return Variant(value);
}

// A Single when it holds one, else a Double.
Variant singleResult(double value)
{
    if (numbers::fitsSingle(value))
        return Variant(float(value));
    return doubleResult(value);
}

// The finite test comes first, so isValid() is not asked about an infinity or a NaN.
Variant dateResult(double value)
{
    OleDate date{value};
    if (!std::isfinite(value) || !date.isValid())
        raise(ErrOverflow);
    return Variant(date);
}

// Currency belongs here because it is a scaled whole number. These are the types currencyOp() can
// take into Currency without passing through a Double.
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

// With a Single, Double, text or Date on either side the sum is done in Double and turned into
// Currency once at the end. Otherwise it is done on the scaled 64-bit integers and keeps every
// digit: 1.5 + 2 is 15000 + 20000 = 35000, which is 3.5.
Variant currencyOp(Arith op, const Variant &a, const Variant &b)
{
    if (!isIntegerType(a) || !isIntegerType(b))
        return Variant(conversion::toCurrency(numbers::real(op, a.toDouble(), b.toDouble())));
    std::int64_t r;
    // `r` has no value until this call succeeds, so it is read only after the test.
    if (!numbers::currency(op, a.toCurrency().scaled, b.toCurrency().scaled, r))
        raise(ErrOverflow);
    return Variant(Currency{r});
}

// The order of the tests matters. Objects go first, because their default values may themselves be
// Null, Empty or text. Null must be settled before ranksOf(), which would raise Error 13 for it,
// and two texts must be joined before they are ranked as numbers.
Variant arithmetic(Arith op, const Variant &left, const Variant &right)
{
    const Variant &a = left.deref();
    const Variant &b = right.deref();
    if (eitherIsObject(a, b))
        return onDefaultValues(a, b, [op](const Variant &x, const Variant &y) { return arithmetic(op, x, y); });
    // The common cases first: two Longs, two Doubles.
    if (a.type() == b.type()) {
        // The result travels as a long long, which has room for the largest product of two Longs,
        // 2^62, so integerResult() can still see that it has outgrown a Long.
        if (a.type() == VarType::Long)
            return integerResult(numbers::whole(op, a.rawLong(), b.rawLong()), numbers::Long);
        if (a.type() == VarType::Double)
            return doubleResult(numbers::real(op, a.rawDouble(), b.rawDouble()));
    }
    // Unlike &, + lets Null win over a text: Null + "a" is Null.
    if (a.isNull() || b.isNull())
        return Variant::null();
    // Only text with text or with Empty joins. "1" + 2 goes on to the ranks below and is added as
    // numbers. Without the two Empty cases, "abc" + Empty would be read as a number and fail.
    if (op == Arith::Add) {
        if (a.isString() && b.isString()) {
            // Checked before joined() allocates the memory.
            checkTextLength(a.rawString().size() + b.rawString().size());
            return Variant(joined(a.rawString(), b.rawString()));
        }
        if (a.isString() && b.isEmpty())
            return a;
        if (a.isEmpty() && b.isString())
            return b;
    }
    const auto [ra, rb] = ranksOf(a, b);
    const Rank rank = numbers::resultRank(op, ra, rb);
    switch (rank) {
    case numbers::Byte:
    case numbers::Integer:
    case numbers::Long: return integerResult(numbers::whole(op, a.toLong(), b.toLong()), rank);
    case numbers::Single: return singleResult(numbers::real(op, a.toDouble(), b.toDouble()));
    case numbers::Double: return doubleResult(numbers::real(op, a.toDouble(), b.toDouble()));
    case numbers::Currency: return currencyOp(op, a, b);
    case numbers::Date: {
        // Dates never reach the unboxed number paths: their own rule stays
        // here. A product, or the distance between two Dates, is a Double.
        double r = numbers::real(op, a.toDouble(), b.toDouble());
        // Date 45000 - Date 44990 is the Double 10, while a Date less 1 stays a Date. Both types
        // are tested because Empty - Date has this rank too, but is no distance between two Dates.
        if (op == Arith::Multiply || (op == Arith::Subtract && a.type() == VarType::Date &&
                                      b.type() == VarType::Date))
            return doubleResult(r);
        return dateResult(r);
    }
    }
    return Variant();
}

// An operand's rank for \, Mod and the bitwise operators: Byte, Integer
// (Empty and Boolean too) or Long (anything else, read as a Long).
Rank wholeRankOf(const Variant &v)
{
    // Unlike rankOf() this raises nothing: a value that cannot be read as a Long has to fail in
    // toLong().
    switch (v.type()) {
    case VarType::Byte: return numbers::Byte;
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return numbers::Integer;
    default: return numbers::Long;
    }
}

// Result rank of \ and Mod: Byte, Integer or Long, Empty taking the other
// side's type.
Rank integerDivisionRank(const Variant &a, const Variant &b)
{
    // Empty Mod a Byte is ranked as two Bytes. logical() calls wholeRankOf() directly instead, so
    // there Empty counts as an Integer.
    const Rank ra = wholeRankOf(a.isEmpty() && !b.isEmpty() ? b : a);
    const Rank rb = wholeRankOf(b.isEmpty() && !a.isEmpty() ? a : b);
    return numbers::wholeOperationRank(ra, rb);
}

using Bitwise = numbers::WholeOp;

// Works on all the bits as Longs and fits the result to the operand types at the end. Two Booleans
// give a Boolean.
Variant logical(Bitwise op, const Variant &left, const Variant &right)
{
    Variant heldA, heldB;
    const Variant &a = operand(left, heldA);
    const Variant &b = operand(right, heldB);
    if (a.isNull() || b.isNull()) {
        // Null only where the known side cannot decide the result.
        const Variant &known = a.isNull() ? b : a;
        // With both sides Null, `known` is Null as well, and nothing can be decided.
        if (known.isNull())
            return Variant::null();
        long long k = known.toLong();
        // Exactly one side is Null from here on, so this tells which side is known. Only Imp needs
        // it, as its two sides are not interchangeable.
        bool knownLeft = b.isNull();
        switch (op) {
        // Zero has no bit for the Null side to keep: False And Null is False, and Empty And Null
        // is Integer 0. 5 And Null stays Null.
        case Bitwise::And:
            if (k == 0)
                return known.type() == VarType::Boolean ? Variant(false) : known.convertedTo(known.isEmpty() ? VarType::Integer : known.type());
            break;
        // -1 has all bits set, so the other side can add none: True Or Null is True, but 5 Or Null
        // is Null.
        case Bitwise::Or:
            if (k == -1)
                return known.type() == VarType::Boolean ? Variant(true) : known;
            break;
        // a Imp b is (Not a) Or b, so a 0 on the left or a -1 on the right settles it. Null Imp 0
        // and -1 Imp Null stay Null.
        case Bitwise::Imp:
            if (knownLeft && k == 0)
                return known.type() == VarType::Boolean ? Variant(true) : Variant(std::int32_t(-1));
            if (!knownLeft && k == -1)
                return known.type() == VarType::Boolean ? Variant(true) : known;
            break;
        // Xor and Eqv depend on every bit of both sides, so no known value decides them.
        default: break;
        }
        return Variant::null();
    }
    long long r = numbers::wholeOperation(op, a.toLong(), b.toLong());
    if (a.type() == VarType::Boolean && b.type() == VarType::Boolean)
        return Variant(r != 0);
    switch (numbers::wholeOperationRank(wholeRankOf(a), wholeRankOf(b))) {
    // Eqv and Imp set the bits above the lowest eight too: Byte 5 Eqv Byte 5 is -1 as a Long and
    // 255 once cut to a Byte.
    case numbers::Byte: return Variant(std::uint8_t(r & 0xFF));
    case numbers::Integer: return Variant(std::int16_t(r));
    default: return Variant(std::int32_t(r));
    }
}

// Takes the sign instead of casting the difference to int, which would turn 0.5 into 0 and call
// two different numbers equal.
int sign(double d)
{
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

} // namespace

Variant add(const Variant &a, const Variant &b) { return arithmetic(Arith::Add, a, b); }
Variant subtract(const Variant &a, const Variant &b) { return arithmetic(Arith::Subtract, a, b); }
Variant multiply(const Variant &a, const Variant &b) { return arithmetic(Arith::Multiply, a, b); }

// The quotient is computed in Double even for two whole numbers, so 7 / 2 is 3.5. The ranks only
// decide whether it may be returned as a Single.
Variant divide(const Variant &left, const Variant &right)
{
    const Variant &a = left.deref();
    const Variant &b = right.deref();
    if (eitherIsObject(a, b))
        return onDefaultValues(a, b, divide);
    if (a.isNull() || b.isNull())
        return Variant::null();
    double x = a.toDouble(), y = b.toDouble();
    // A result of 0 means no error. The check has to come before the division, which raises
    // nothing by itself.
    if (const int error = numbers::divisionError(x, y))
        raise(error);
    double r = x / y;
    if (numbers::divisionRank(rankOf(a), rankOf(b)) == numbers::Single)
        return singleResult(r);
    return doubleResult(r);
}

namespace {
// \ and Mod: operands rounded to whole numbers first, results Byte, Integer or Long.
Variant integerDivision(const Variant &left, const Variant &right, numbers::WholeOp op)
{
    const Variant &a = left.deref();
    const Variant &b = right.deref();
    if (eitherIsObject(a, b))
        return onDefaultValues(a, b, [op](const Variant &x, const Variant &y) { return integerDivision(x, y, op); });
    if (a.isNull() || b.isNull())
        return Variant::null();
    long long x = a.toLong(), y = b.toLong();
    if (y == 0)
        raise(ErrDivisionByZero);
    return integerResult(numbers::wholeOperation(op, x, y), integerDivisionRank(a, b));
}
} // namespace

Variant intDivide(const Variant &a, const Variant &b)
{
    return integerDivision(a, b, numbers::WholeOp::IntDivide);
}

Variant modulo(const Variant &a, const Variant &b)
{
    return integerDivision(a, b, numbers::WholeOp::Modulo);
}

// The result is a Double whatever the operands are, so 2 ^ 3 is the Double 8. powerError() judges
// the operands beforehand, and doubleResult() judges the size of the outcome.
Variant power(const Variant &left, const Variant &right)
{
    const Variant &a = left.deref();
    const Variant &b = right.deref();
    if (eitherIsObject(a, b))
        return onDefaultValues(a, b, power);
    if (a.isNull() || b.isNull())
        return Variant::null();
    double x = a.toDouble(), y = b.toDouble();
    if (const int error = numbers::powerError(x, y))
        raise(error);
    return doubleResult(std::pow(x, y));
}

Variant negate(const Variant &value)
{
    Variant held;
    const Variant &a = operand(value, held);
    switch (a.type()) {
    case VarType::Null: return a;
    case VarType::Empty: return Variant(std::int16_t(0));
    // True counts as -1, so its negative is 1.
    case VarType::Boolean: return Variant(std::int16_t(a.rawBool() ? 1 : 0));
    // A Byte has no sign, so the result moves to Integer: 200 becomes -200.
    case VarType::Byte: return Variant(std::int16_t(-int(a.rawByte())));
    case VarType::Integer: return integerResult(-(long long)a.rawInteger(), numbers::Integer);
    // Widened before the minus, since -2147483648 has no positive counterpart in 32 bits. Its
    // negative comes back as a Double, as that of Integer -32768 comes back as a Long.
    case VarType::Long: return integerResult(-(long long)a.rawLong(), numbers::Long);
    case VarType::Single: return Variant(-a.rawSingle());
    case VarType::Double: return Variant(-a.rawDouble());
    case VarType::Currency:
        // The lowest 64-bit value has no positive counterpart, and negating it would be undefined
        // behaviour.
        if (a.rawCurrency().scaled == std::numeric_limits<std::int64_t>::min())
            raise(ErrOverflow);
        return Variant(Currency{-a.rawCurrency().scaled});
    // The range of Dates is not symmetrical around zero, so a change of sign can leave it and
    // needs the check.
    case VarType::Date: return dateResult(-a.rawDate().value);
    case VarType::String: return doubleResult(-a.toDouble());
    default: raise(ErrTypeMismatch);
    }
}

QString joined(QStringView a, QStringView b)
{
    // The characters are unset until the two copies below, which together fill the whole length.
    QString text(a.size() + b.size(), Qt::Uninitialized);
    std::copy_n(a.data(), a.size(), text.data());
    std::copy_n(b.data(), b.size(), text.data() + a.size());
    return text;
}

// A text of exactly MaxTextLength still passes.
void checkTextLength(qsizetype length)
{
    if (length > MaxTextLength)
        raise(ErrOutOfMemory);
}

// For Null, `text` is left as it was, so a caller that uses it regardless must start with an empty
// one.
bool concatText(const Variant &value, QString &text)
{
    if (value.isString()) {
        // This shares the QString's data instead of copying its characters.
        text = value.rawString();
        return true;
    }
    if (value.isNull())
        return false;
    text = value.toString();
    return true;
}

Variant concat(const Variant &left, const Variant &right)
{
    // Both default values are read, the left one first, before either
    // operand is taken as text.
    Variant heldA, heldB;
    const Variant &a = operand(left, heldA);
    const Variant &b = operand(right, heldB);
    QString x, y;
    const bool hasLeft = concatText(a, x);
    const bool hasRight = concatText(b, y);
    // A single Null leaves its text empty, so Null & "ab" is "ab".
    if (!hasLeft && !hasRight)
        return Variant::null();
    checkTextLength(x.size() + y.size());
    return Variant(joined(x, y));
}

Variant logicalNot(const Variant &value)
{
    Variant held;
    const Variant &a = operand(value, held);
    switch (a.type()) {
    case VarType::Null: return a;
    case VarType::Boolean: return Variant(!a.rawBool());
    // ~ works on an int, and the cast keeps the low eight bits: 5 gives -6, which is 250 as a
    // Byte.
    case VarType::Byte: return Variant(std::uint8_t(~a.rawByte()));
    case VarType::Empty: return Variant(std::int16_t(-1));
    case VarType::Integer: return Variant(std::int16_t(~a.rawInteger()));
    // Other values are read as a Long first, so Not 2.6 is Not 3, which is -4.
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
    // Binary compares by character code, so "B" (66) comes before "a" (97). Text ignores case and
    // puts "a" first.
    int r = mode == CompareMode::Text ? QString::compare(a, b, Qt::CaseInsensitive) : QString::compare(a, b);
    // QString::compare promises only a sign, not a size, so the result is brought down to -1, 0 or
    // 1.
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

std::optional<int> compare(const Variant &left, const Variant &right, CompareMode mode, MixedCompare mixed)
{
    Variant heldA, heldB;
    const Variant &a = operand(left, heldA);
    const Variant &b = operand(right, heldB);
    // Tested before the type check, so Null against an array gives no order instead of an error.
    if (a.isNull() || b.isNull())
        return std::nullopt;
    // Without this check the mixed rule below would order an array against a text as if it were a
    // number.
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
        // One side is text here and the other Empty, which counts as "": Empty equals "" and is
        // less than "a".
        if (a.isEmpty() || b.isEmpty())
            return compareText(a.isEmpty() ? QString() : a.rawString(), b.isEmpty() ? QString() : b.rawString(), mode);
        // Under this rule 10 is less than "9" whatever the text says. Read as a number, the text
        // gives 10 - 9 = 1, and 10 is the greater.
        if (mixed == MixedCompare::NumberLessThanText)
            return a.isString() ? 1 : -1;
        // Text read as a number (Error 13 when it is none).
        return sign(a.toDouble() - b.toDouble());
    }
    // Compared as scaled integers because a Double holds whole numbers exactly only up to 2^53, so
    // two large amounts that differ in the last digit could look equal.
    if (a.type() == VarType::Currency && b.type() == VarType::Currency) {
        std::int64_t x = a.rawCurrency().scaled, y = b.rawCurrency().scaled;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Numbers, Dates, Booleans and Empty meet here as Doubles, so True (-1) is less than False
    // (0).
    double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

namespace {
// `test` sees only the order and never runs for Null, so the operators below need no Null case of
// their own.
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
// Not simply the opposite of equal(): with a Null on either side both return Null.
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
// Null >= Null is Null, while Empty >= Empty is True because compare() returns 0 for two Empties.
Variant greaterOrEqual(const Variant &a, const Variant &b, CompareMode mode, MixedCompare mixed)
{
    return relation(a, b, mode, mixed, [](int o) { return o >= 0; });
}

} // namespace automation::ops
