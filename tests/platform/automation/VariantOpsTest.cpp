/*
 * Checks the Variant operators by running rows of operands through them and comparing the type
 * name of the result, its number, or the number of the Error thrown. Small factory functions build
 * operands of an exact type, because the operand types decide the result type. runTable drives the
 * arithmetic, object and logic rows, while comparisons have a loop of their own since compare
 * returns an optional ordering instead of a Variant. Amount is an object operand that records each
 * read of its default value, which lets one test check the order of evaluation.
 */
#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "automation/VariantOps.h"

#include <gtest/gtest.h>

#include <functional>

using namespace automation;

namespace {
// Fixed so that texts such as "2.5" are read and written with a decimal point, whatever the
// settings of the machine.
const QLocale us(QLocale::English, QLocale::UnitedStates);

// The casts choose the stored type, and with it the expected result: I(1) + I(2) is an Integer,
// while an L operand makes it a Long. Arguments must fit the type, since I(32768) or B(256) would
// not keep its value.
Variant I(int v) { return Variant(std::int16_t(v)); }
Variant L(int v) { return Variant(std::int32_t(v)); }
Variant B(int v) { return Variant(std::uint8_t(v)); }
Variant S(const char *v) { return Variant(QString::fromUtf8(v)); }
// Takes the amount in ten-thousandths, so C(15000) is 1.5 and C(1) is the smallest step, 0.0001.
Variant C(long long scaled) { return Variant(Currency{scaled}); }

using Op = Variant (*)(const Variant &, const Variant &);

struct Case {
    const char *name;
    Op op;
    Variant a, b;
    const char *type;     // TypeName of the result, or "" when an error is expected
    double value;         // numeric result (ignored for Null/texts)
    // Zero means that the operator must return a value. Otherwise it must throw, and type and
    // value play no part.
    int error = 0;
};

void runTable(const std::vector<Case> &cases)
{
    // The operators take no locale argument, so the one for their text conversions is set as the
    // process default.
    QLocale::setDefault(us);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // A row that expects an error but gets a value fails on the next line, because its
            // error is not 0. A row that expects a value but throws fails in the catch block for
            // the same reason.
            Variant r = c.op(c.a, c.b);
            EXPECT_EQ(c.error, 0) << "no error raised";
            EXPECT_EQ(r.typeName(), QString::fromUtf8(c.type));
            // A Date is compared by its day number, so 36526 plus 1 must read 36527.
            if (r.isNumber() || r.type() == VarType::Date) {
                EXPECT_DOUBLE_EQ(r.toDouble(), c.value);
            }
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}
} // namespace

// A result that does not fit its type moves to a wider one: 200 + 56 = 256 leaves Byte for
// Integer, 32767 + 1 goes to Long, and Long and Single go on to Double. Double, Currency and Date
// have nowhere to go and raise ErrOverflow. Null wins over a number, and Empty counts as 0 beside
// a number but as an empty text beside a text.
TEST(VariantOps, ArithmeticResultTypesAndOverflowPromotion)
{
    // Worked rows: True is -1, so True + True is -2. C(1) * C(5000) is 0.0001 * 0.5 = 0.00005,
    // halfway between two Currency steps, and goes to the even one, 0. Currency + 0.33333 is
    // rounded to four decimals, 1.3333, while the product with a Double keeps 0.33333 because it
    // is a Double.
    runTable({
        {"Byte+Byte", ops::add, B(200), B(55), "Byte", 255},
        {"Byte+Byte overflows to Integer", ops::add, B(200), B(56), "Integer", 256},
        {"Byte-Byte below zero", ops::subtract, B(1), B(2), "Integer", -1},
        {"Integer+Integer", ops::add, I(1), I(2), "Integer", 3},
        {"Integer overflow to Long", ops::add, I(32767), I(1), "Long", 32768},
        {"Integer*Integer to Long", ops::multiply, I(300), I(300), "Long", 90000},
        {"Long overflow to Double", ops::add, L(2147483647), L(1), "Double", 2147483648.0},
        {"Boolean+Boolean", ops::add, Variant(true), Variant(true), "Integer", -2},
        {"Empty+Empty", ops::add, Variant(), Variant(), "Integer", 0},
        {"Empty+Long", ops::add, Variant(), L(5), "Long", 5},
        {"Single+Integer", ops::add, Variant(1.5f), I(1), "Single", 2.5},
        {"Single+Long", ops::add, Variant(1.5f), L(1), "Double", 2.5},
        {"Single overflow to Double", ops::multiply, Variant(3e38f), Variant(10.0f), "Double", double(3e38f) * 10.0},
        {"Double overflow", ops::multiply, Variant(1e308), Variant(10.0), "", 0, ErrOverflow},
        {"Text+number", ops::add, S("3"), I(4), "Double", 7},
        {"Text+text joins", ops::add, S("3"), S("4"), "String", 0},
        {"Empty+text", ops::add, Variant(), S("x"), "String", 0},
        {"Text*text", ops::multiply, S("3"), S("4"), "Double", 12},
        {"Bad text", ops::add, S("x"), I(1), "", 0, ErrTypeMismatch},
        {"Null propagates", ops::add, Variant::null(), I(1), "Null", 0},
        {"Null times", ops::multiply, I(1), Variant::null(), "Null", 0},
        {"Currency+Long", ops::add, C(15000), L(1), "Currency", 2.5},
        {"Currency*Currency rounds half even", ops::multiply, C(1), C(5000), "Currency", 0.0},
        // * orders Currency below Double (a text ranks as a Double); + and - keep Currency.
        {"Currency*Double is Double", ops::multiply, C(10000), Variant(0.33333), "Double", 0.33333},
        {"Double*Currency is Double", ops::multiply, Variant(2.5), C(15000), "Double", 3.75},
        {"Currency*small Double", ops::multiply, C(10000), Variant(0.00001), "Double", 0.00001},
        {"Currency*text is Double", ops::multiply, C(15000), S("2.5"), "Double", 3.75},
        {"text*Currency is Double", ops::multiply, S("2.5"), C(15000), "Double", 3.75},
        {"Currency*Single stays Currency", ops::multiply, C(15000), Variant(2.5f), "Currency", 3.75},
        {"Currency*Long stays Currency", ops::multiply, C(15000), L(3), "Currency", 4.5},
        {"Currency+Double stays Currency", ops::add, C(10000), Variant(0.33333), "Currency", 1.3333},
        {"Double-Currency stays Currency", ops::subtract, Variant(0.33333), C(10000), "Currency", -0.6667},
        {"Currency+text stays Currency", ops::add, C(10000), S("0.5"), "Currency", 1.5},
        {"Currency overflow", ops::multiply, C(9000000000000000000LL), I(2), "", 0, ErrOverflow},
        {"Date+number", ops::add, Variant(OleDate{36526}), I(1), "Date", 36527},
        {"Date-Date", ops::subtract, Variant(OleDate{36527.5}), Variant(OleDate{36526}), "Double", 1.5},
        {"Date overflow", ops::add, Variant(OleDate{2958465}), I(10), "", 0, ErrOverflow},
        {"Object needs a value", ops::add, Variant::nothing(), I(1), "", 0, ErrObjectVariableNotSet},
    });
}

TEST(VariantOps, DivisionIntegerDivisionModAndPower)
{
    // Order of the checks matters here: Null / 0 is Null, not an error, and 0 / 0 raises
    // ErrOverflow where 1 / 0 raises ErrDivisionByZero. A negative base with a fractional exponent
    // has no real result and is refused.
    runTable({
        {"Integer/Integer is Double", ops::divide, I(1), I(2), "Double", 0.5},
        {"Single/Integer is Single", ops::divide, Variant(1.0f), I(4), "Single", 0.25},
        {"Currency/Double is Double", ops::divide, C(10000), Variant(4.0), "Double", 0.25},
        {"Currency/Currency is Double", ops::divide, C(10000), C(40000), "Double", 0.25},
        {"x/0", ops::divide, I(1), I(0), "", 0, ErrDivisionByZero},
        {"0/0", ops::divide, I(0), I(0), "", 0, ErrOverflow},
        {"Null/0", ops::divide, Variant::null(), I(0), "Null", 0},
        {"\\ rounds operands half even", ops::intDivide, Variant(7.5), Variant(2.5), "Long", 4},
        {"\\ truncates", ops::intDivide, I(-7), I(2), "Integer", -3},
        {"Byte\\Byte", ops::intDivide, B(9), B(2), "Byte", 4},
        {"\\ by zero", ops::intDivide, I(1), Variant(0.4), "", 0, ErrDivisionByZero},
        {"Mod keeps the dividend's sign", ops::modulo, I(-7), I(3), "Integer", -1},
        {"Mod of doubles", ops::modulo, Variant(10.5), I(3), "Long", 1},
        {"Mod by zero", ops::modulo, I(5), I(0), "", 0, ErrDivisionByZero},
        {"Power is Double", ops::power, I(2), I(10), "Double", 1024},
        {"Negative root", ops::power, I(-8), Variant(1.0 / 3), "", 0, ErrInvalidProcedureCall},
        {"Null power", ops::power, Variant::null(), I(2), "Null", 0},
    });
}

namespace {
// An object whose default property gives a number, as a host object's may.
class Amount : public Object {
    // Supplies the declaration of staticClassInfo, which is defined below the class.
    VELMO_AUTOMATION_OBJECT
public:
    explicit Amount(Variant value = {}, QString tag = {}) : m_value(std::move(value)), m_tag(std::move(tag)) {}
    Variant value() const
    {
        // Appends on every call, so a second read of the same operand would show up as a repeated
        // tag. Untagged objects leave the record unchanged.
        reads += m_tag;
        return m_value;
    }
    // Shared by all instances, so it has to be cleared before each operator whose reads are
    // checked.
    static inline QString reads;   // the tags of the values read, in order

private:
    Variant m_value;
    QString m_tag;
};

const ClassInfo &Amount::staticClassInfo()
{
    // asDefault makes Value the property that stands for the object when it is used as an operand.
    // The description is built once, on the first call.
    static const ClassInfo info = ClassBuilder<Amount>(QStringLiteral("Amount"))
        .property<&Amount::value>(QStringLiteral("Value")).asDefault()
        .build();
    return info;
}
} // namespace

TEST(VariantOps, OperatorsWorkOnObjectsDefaultValues)
{
    Variant six(makeRef<Amount>(I(6)));
    const Variant zero(makeRef<Amount>(I(0))), text(makeRef<Amount>(S("x")));
    // The cast makes this an object Variant that holds no object, which must raise
    // ErrObjectVariableNotSet instead of counting as 0.
    const Variant nothing(static_cast<Object *>(nullptr));
    // Refers to the variable six, so the operator has to go through the reference and then the
    // object to reach 6.
    const Variant byRef = Variant::byRef(six);
    runTable({
        {"object+number", ops::add, six, I(1), "Integer", 7},
        {"number-object", ops::subtract, I(1), six, "Integer", -5},
        {"object*object", ops::multiply, six, six, "Integer", 36},
        {"object/number", ops::divide, six, I(4), "Double", 1.5},
        {"number/object at zero", ops::divide, I(1), zero, "", 0, ErrDivisionByZero},
        {"object/object at zero", ops::divide, zero, zero, "", 0, ErrOverflow},
        {"object\\object", ops::intDivide, six, Variant(2.5), "Long", 3},
        {"Mod by an object at zero", ops::modulo, six, zero, "", 0, ErrDivisionByZero},
        {"object^number", ops::power, six, I(2), "Double", 36},
        {"zero object^-1", ops::power, zero, I(-1), "", 0, ErrDivisionByZero},
        {"a text default value", ops::add, text, I(1), "", 0, ErrTypeMismatch},
        {"Nothing", ops::add, nothing, I(1), "", 0, ErrObjectVariableNotSet},
        {"Nothing divides", ops::divide, I(1), nothing, "", 0, ErrObjectVariableNotSet},
        {"a reference to an object", ops::divide, byRef, I(3), "Double", 2},
    });
    // Each operand's default value is read once, the left one first.
    const Variant left(makeRef<Amount>(I(7), QStringLiteral("L"))), right(makeRef<Amount>(I(2), QStringLiteral("R")));
    for (Op op : {ops::add, ops::subtract, ops::multiply, ops::divide, ops::intDivide, ops::modulo, ops::power,
                  ops::concat, ops::logicalAnd}) {
        Amount::reads.clear();
        // The result is dropped, as only the reads count. The values 7 and 2 raise no error in any
        // of these operators.
        op(left, right);
        EXPECT_EQ(Amount::reads, QStringLiteral("LR"));
    }
}

TEST(VariantOps, NegationConcatenationAndLogic)
{
    // 32768 is one more than an Integer holds, so the negated value becomes a Long.
    EXPECT_EQ(ops::negate(I(-32768)).typeName(), QStringLiteral("Long"));
    EXPECT_EQ(ops::negate(B(5)).toLong(), -5);
    EXPECT_EQ(ops::negate(Variant()).typeName(), QStringLiteral("Integer"));
    EXPECT_TRUE(ops::negate(Variant::null()).isNull());

    EXPECT_EQ(ops::concat(S("a"), I(1)).toString(), QStringLiteral("a1"));
    // Beside a text, Null joins as an empty text. Only two Nulls give Null.
    EXPECT_EQ(ops::concat(Variant::null(), S("b")).toString(), QStringLiteral("b"));
    EXPECT_TRUE(ops::concat(Variant::null(), Variant::null()).isNull());
    EXPECT_EQ(ops::concat(Variant(true), Variant(1.5)).toString(us), QStringLiteral("True1.5"));

    // Logic works on bits, with True as -1: 12 And 10 is 1100 And 1010 = 1000, or 8. Null means
    // unknown, so the result is Null unless the other operand settles it: False settles And, True
    // settles Or. Imp reads as (Not a) Or b, hence a False on the left or a True on the right is
    // enough.
    runTable({
        {"True And False", ops::logicalAnd, Variant(true), Variant(false), "Boolean", 0},
        {"Bits And", ops::logicalAnd, I(12), I(10), "Integer", 8},
        {"Long Or", ops::logicalOr, L(65536), I(1), "Long", 65537},
        {"Null And False", ops::logicalAnd, Variant::null(), Variant(false), "Boolean", 0},
        {"Null And True", ops::logicalAnd, Variant::null(), Variant(true), "Null", 0},
        {"Null Or True", ops::logicalOr, Variant::null(), Variant(true), "Boolean", -1},
        {"Null Or False", ops::logicalOr, Variant::null(), Variant(false), "Null", 0},
        {"Null Xor True", ops::logicalXor, Variant::null(), Variant(true), "Null", 0},
        {"False Imp Null", ops::logicalImp, Variant(false), Variant::null(), "Boolean", -1},
        {"Null Imp True", ops::logicalImp, Variant::null(), Variant(true), "Boolean", -1},
        {"True Imp Null", ops::logicalImp, Variant(true), Variant::null(), "Null", 0},
        {"True Eqv True", ops::logicalEqv, Variant(true), Variant(true), "Boolean", -1},
    });
    EXPECT_EQ(ops::logicalNot(Variant(true)).rawBool(), false);
    // Not flips every bit, which turns 0 into -1.
    EXPECT_EQ(ops::logicalNot(I(0)).toLong(), -1);
    EXPECT_TRUE(ops::logicalNot(Variant::null()).isNull());
}

TEST(VariantOps, ComparisonRules)
{
    QLocale::setDefault(us);
    // Hides the outer Case, since a comparison yields -1, 0 or 1. With isNull set there is no
    // ordering and expected is not looked at.
    struct Case { const char *name; Variant a, b; int expected; bool isNull = false; };
    // Empty takes the kind of the other side, 0 or an empty text. By default a number ranks below
    // a text whatever its digits, so 100 comes before "1".
    const Case binary[] = {
        {"numbers", I(1), Variant(1.0), 0},
        {"Long < Double", L(1), Variant(1.5), -1},
        {"texts are case-sensitive", S("a"), S("A"), 1},
        {"texts", S("abc"), S("abd"), -1},
        {"Empty = 0", Variant(), I(0), 0},
        {"Empty = \"\"", Variant(), S(""), 0},
        {"Empty < 1", Variant(), I(1), -1},
        {"Empty = Empty", Variant(), Variant(), 0},
        {"number < text", I(100), S("1"), -1},
        {"True = -1", Variant(true), I(-1), 0},
        {"Currency", C(1), C(2), -1},
        {"Date and number", Variant(OleDate{2}), I(2), 0},
        {"Null", Variant::null(), I(1), 0, true},
        {"Null = Null", Variant::null(), Variant::null(), 0, true},
    };
    for (const Case &c : binary) {
        SCOPED_TRACE(c.name);
        std::optional<int> order = ops::compare(c.a, c.b);
        EXPECT_EQ(!order.has_value(), c.isNull);
        if (order) {
            EXPECT_EQ(*order, c.expected);
        }
    }
    EXPECT_EQ(ops::compare(S("a"), S("A"), ops::CompareMode::Text), 0);
    // With TextAsNumber the text is converted first, so 10 is greater than "9". A text that is no
    // number then raises an error.
    EXPECT_EQ(ops::compare(I(10), S("9"), ops::CompareMode::Binary, ops::MixedCompare::TextAsNumber), 1);
    EXPECT_THROW(ops::compare(I(10), S("x"), ops::CompareMode::Binary, ops::MixedCompare::TextAsNumber), Error);
    // The relational operators return a Variant so that an unknown ordering can come out as Null.
    EXPECT_TRUE(ops::equal(Variant::null(), Variant::null()).isNull());
    EXPECT_EQ(ops::lessOrEqual(I(1), I(1)).rawBool(), true);
    EXPECT_EQ(ops::notEqual(S("x"), S("x")).rawBool(), false);
    EXPECT_THROW(ops::compare(Variant(QStringList{"a"}), I(1)), Error);
}
