#include "vbscript/runtime/RuntimeLibrary.h"

#include <QLocale>

#include <cmath>

namespace vbs::runtime::builtin {

namespace {

// More decimals than any Double carries; beyond, "invalid argument".
constexpr int kMaxDigits = 255;

// Tristate arguments: vbTrue -1, vbFalse 0, vbUseDefault -2.
bool tristateOf(Arguments &args, std::size_t i, bool localeDefault)
{
    const int value = longOf(args, i, -2);
    if (value == -2)
        return localeDefault;
    return value != 0;
}

// The decimal digits of |value| rounded half away from zero at `digits`
// decimals, from its 15 significant digits (as VB keeps them): integer part
// and fraction.
std::pair<QString, QString> roundedDecimal(double value, int digits)
{
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(u'e');
    QString mantissa = scientific.left(e);
    mantissa.remove(u'.');
    const int exponent = scientific.mid(e + 1).toInt();
    // mantissa = D1 D2 ... D15, value = D1.D2... * 10^exponent
    std::vector<int> d;
    for (QChar c : mantissa)
        d.push_back(c.digitValue());
    int integerDigits = exponent + 1;
    if (integerDigits < 0) {
        d.insert(d.begin(), std::size_t(-integerDigits), 0);
        integerDigits = 0;
    }
    const int keep = integerDigits + digits;
    if (keep < int(d.size())) {
        const bool up = d[std::size_t(keep)] >= 5;
        d.resize(std::size_t(keep));
        if (up) {
            int k = keep - 1;
            while (k >= 0 && d[std::size_t(k)] == 9)
                d[std::size_t(k--)] = 0;
            if (k >= 0) {
                ++d[std::size_t(k)];
            } else {
                d.insert(d.begin(), 1);
                ++integerDigits;
            }
        }
    }
    d.resize(std::size_t(integerDigits + digits), 0);
    QString whole, fraction;
    for (int k = 0; k < integerDigits; ++k)
        whole += QChar(u'0' + d[std::size_t(k)]);
    for (int k = integerDigits; k < integerDigits + digits; ++k)
        fraction += QChar(u'0' + d[std::size_t(k)]);
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole.at(zeros) == u'0')
        ++zeros;
    whole.remove(0, zeros);
    return {whole, fraction};
}

QString grouped(const QString &digits, const QString &separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

struct NumberText {
    QString digits;    // without sign
    bool negative = false;
};

// FormatNumber's common part: digits, leading zero, grouping.
NumberText formatted(double value, Arguments &args)
{
    const QLocale locale;
    const int digits = longOf(args, 1, -1);
    if (digits < -1 || digits > kMaxDigits)
        invalidArgument();
    const bool leadingDigit = tristateOf(args, 2, true);
    const bool group = tristateOf(args, 4, true);
    auto [whole, fraction] = roundedDecimal(value, digits == -1 ? 2 : digits);
    QString text;
    if (whole.isEmpty())
        text = leadingDigit ? QStringLiteral("0") : QString();
    else
        text = group ? grouped(whole, locale.groupSeparator()) : whole;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    const bool allZero = whole.isEmpty() && fraction.count(u'0') == fraction.size();
    return {text, value < 0 && !allZero};
}

QString withSign(const NumberText &number, Arguments &args, const QString &prefix, const QString &suffix)
{
    const QString body = prefix + number.digits + suffix;
    if (!number.negative)
        return body;
    return tristateOf(args, 3, false) ? u'(' + body + u')' : u'-' + body;
}

double numberArgument(Arguments &args)
{
    // Null as the value is a Type mismatch; as a later argument, Invalid use of Null.
    const Variant value = valueOf(args, 0);
    if (value.isNull())
        raiseError(automation::ErrTypeMismatch);
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (isNullArgument(args, i))
            raiseError(automation::ErrInvalidUseOfNull);
    }
    return value.toDouble();
}

} // namespace

// FormatNumber(expression[, digits[, leadingdigit[, parens[, group]]]])
Variant FormatNumber(Arguments &args)
{
    return Variant(withSign(formatted(numberArgument(args), args), args, {}, {}));
}

Variant FormatPercent(Arguments &args)
{
    return Variant(withSign(formatted(numberArgument(args) * 100.0, args), args, {}, QStringLiteral("%")));
}

// The locale's currency symbol, before or after the number as the locale
// writes it.
Variant FormatCurrency(Arguments &args)
{
    const QLocale locale;
    const QString symbol = locale.currencySymbol();
    const bool before = locale.toCurrencyString(1.0).startsWith(symbol);
    const NumberText number = formatted(numberArgument(args), args);
    if (before)
        return Variant(withSign(number, args, symbol, {}));
    return Variant(withSign(number, args, {}, u' ' + symbol));
}

} // namespace vbs::runtime::builtin
