/*
 * Evaluates the language's operators on boxed values. A binary operation first tries the unboxed
 * number core, then a pair of Booleans, then a pair of texts, and whatever none of these settles
 * goes on to the general rules. Those apply the language's own comparison exceptions before
 * handing over to the automation layer. The general path is also entered directly when the fast
 * paths are off, so a shortcut added or changed here has to give the same value and type as that
 * path.
 */
#include "vbscript/Ops.h"

#include "vbscript/TextLimit.h"

#include "automation/Error.h"
#include "automation/VariantOps.h"

#include <cmath>
#include <limits>
#include <optional>

namespace vbs::ops {

namespace aops = automation::ops;
using automation::VarType;

namespace {

// The order is the sign of left compared with right. Every operator not listed counts as >=, so
// callers must pass a comparison only.
bool relationHolds(ast::Op op, int order)
{
    switch (op) {
    case ast::Op::Eq: return order == 0;
    case ast::Op::Ne: return order != 0;
    case ast::Op::Lt: return order < 0;
    case ast::Op::Gt: return order > 0;
    case ast::Op::Le: return order <= 0;
    default: return order >= 0;
    }
}

template <typename T>
int orderOf(T x, T y)
{
    return x < y ? -1 : x > y ? 1 : 0;
}

// The number a text stands for, when it is one.
std::optional<double> textAsNumber(const Variant& text)
{
    // The conversion reports a text that is no number by throwing; only automation errors become
    // an empty result.
    try {
        return text.toDouble();
    } catch (const automation::Error&) {
    }
    return std::nullopt;
}

// Comparisons VBScript makes differently from the general rules: a Single
// meets a Double in single precision (CSng(1.1) = 1.1), and a text meets a
// Boolean literal as a number when it reads as one, else as text against
// "True"/"False" (no Type mismatch; "true" <> True).
std::optional<Variant> specialComparison(ast::Op op, const Variant& left, const Variant& right, bool literalOperand)
{
    const VarType a = left.type(), b = right.type();
    // Widened to Double, the Single 1.1 is about 1.1000000238 and would compare greater than the
    // Double 1.1; narrowing both sides makes them equal.
    if ((a == VarType::Single && b == VarType::Double) || (a == VarType::Double && b == VarType::Single))
        return Variant(relationHolds(op, orderOf(float(left.toDouble()), float(right.toDouble()))));
    if (literalOperand && ((a == VarType::String && b == VarType::Boolean) || (a == VarType::Boolean && b == VarType::String))) {
        const Variant& text = a == VarType::String ? left : right;
        const Variant& flag = a == VarType::String ? right : left;
        int order;
        if (const auto number = textAsNumber(text)) {
            // True counts as -1: "-1" = True holds, while "1" = True does not, as 1 against -1
            // gives order 1.
            order = orderOf(*number, flag.rawBool() ? -1.0 : 0.0);
        } else {
            const QString flagText = flag.rawBool() ? QStringLiteral("True") : QStringLiteral("False");
            order = aops::compareText(text.rawString(), flagText, aops::CompareMode::Binary);
        }
        // The order was taken as text against flag, so it is turned round when the Boolean stands
        // on the left: for True < "5", 5 against -1 gives 1, negated to -1, and < holds.
        return Variant(relationHolds(op, a == VarType::String ? order : -order));
    }
    return std::nullopt;
}

} // namespace

Variant binary(ast::Op op, const Variant& left, const Variant& right, bool literalOperand)
{
    Number a, b;
    // A false return from the number core is no error yet: on a division by zero or an overflow,
    // control falls through to the general rules, which decide the outcome.
    if (Number::from(left, a) && Number::from(right, b)) {
        Number r;
        if (arithmetic(op, a, b, r))
            return r.toVariant();
        bool truthValue;
        if (compare(op, a, b, truthValue))
            return Variant(truthValue);
    }
    if (left.type() == VarType::Boolean && right.type() == VarType::Boolean) {
        // Conditions combine Booleans: the logical operators on them directly.
        const bool x = left.rawBool(), y = right.rawBool();
        switch (op) {
        case ast::Op::And: return Variant(x && y);
        case ast::Op::Or: return Variant(x || y);
        case ast::Op::Xor: return Variant(x != y);
        case ast::Op::Eqv: case ast::Op::Eq: return Variant(x == y);
        // False only for True Imp False.
        case ast::Op::Imp: return Variant(!x || y);
        case ast::Op::Ne: return Variant(x != y);
        default: break;
        }
    }
    // Two texts are joined by + as well as by &, so "1" + "2" is "12", not 3. The combined length
    // is checked before the joined text is built.
    if (op == ast::Op::Concat || op == ast::Op::Add) {
        if (left.isString() && right.isString()) {
            checkTextLength(left.rawString().size() + right.rawString().size());
            return Variant(aops::joined(left.rawString(), right.rawString()));
        }
    }
    return generalBinary(op, left, right, literalOperand);
}

Variant generalBinary(ast::Op op, const Variant& left, const Variant& right, bool literalOperand)
{
    const auto mixed = literalOperand ? aops::MixedCompare::TextAsNumber : aops::MixedCompare::NumberLessThanText;
    const auto binaryMode = aops::CompareMode::Binary;
    // The range test relies on the six comparisons standing together in the enumeration, from Eq
    // to Ge; another operator placed among them would be answered as >= by the special cases.
    if (op >= ast::Op::Eq && op <= ast::Op::Ge) {
        if (auto special = specialComparison(op, left, right, literalOperand))
            return *special;
    }
    switch (op) {
    case ast::Op::Add: return aops::add(left, right);
    case ast::Op::Sub: return aops::subtract(left, right);
    case ast::Op::Mul: return aops::multiply(left, right);
    case ast::Op::Div: return aops::divide(left, right);
    case ast::Op::IntDiv: return aops::intDivide(left, right);
    case ast::Op::Mod: return aops::modulo(left, right);
    case ast::Op::Pow: return aops::power(left, right);
    case ast::Op::Concat: return aops::concat(left, right);
    case ast::Op::Eq: return aops::equal(left, right, binaryMode, mixed);
    case ast::Op::Ne: return aops::notEqual(left, right, binaryMode, mixed);
    case ast::Op::Lt: return aops::less(left, right, binaryMode, mixed);
    case ast::Op::Le: return aops::lessOrEqual(left, right, binaryMode, mixed);
    case ast::Op::Gt: return aops::greater(left, right, binaryMode, mixed);
    case ast::Op::Ge: return aops::greaterOrEqual(left, right, binaryMode, mixed);
    case ast::Op::And: return aops::logicalAnd(left, right);
    case ast::Op::Or: return aops::logicalOr(left, right);
    case ast::Op::Xor: return aops::logicalXor(left, right);
    case ast::Op::Eqv: return aops::logicalEqv(left, right);
    case ast::Op::Imp: return aops::logicalImp(left, right);
    case ast::Op::Is: return Variant(same(left, right));
    default: break;
    }
    throw automation::Error::standard(automation::ErrInvalidProcedureCall);
}

Variant unary(ast::Op op, const Variant& operand)
{
    if (op == ast::Op::Neg)
        return aops::negate(operand);
    // A text that is no number but a Boolean text ("#FALSE#", "True") is negated as a Boolean.
    const Variant& value = operand.deref();
    // A numeric text skips this step and is negated as a number. A text that is not a Boolean
    // either makes toBool throw, and the general Not below then decides.
    if (value.isString() && !textAsNumber(value)) {
        try {
            return Variant(!value.toBool());
        } catch (const automation::Error&) {
        }
    }
    return aops::logicalNot(operand);
}

bool truth(const Variant& value)
{
    const Variant& v = value.deref();
    switch (v.type()) {
    case VarType::Boolean: return v.rawBool();
    case VarType::Null: return false;
    case VarType::Long: return v.rawLong() != 0;
    case VarType::Integer: return v.rawInteger() != 0;
    // A conversion error is not caught here, so it reaches whoever evaluates the condition.
    default: return v.toBool();
    }
}

// Compares the object pointers, never default values or contents; if either side is not an object,
// the error is raised instead of giving False.
bool same(const Variant& left, const Variant& right)
{
    const Variant& a = left.deref();
    const Variant& b = right.deref();
    if (!a.isObject() || !b.isObject())
        throw automation::Error::standard(automation::ErrObjectRequired);
    return a.rawObject() == b.rawObject();
}

} // namespace vbs::ops
