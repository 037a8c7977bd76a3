#include "vbscript/runtime/MathKernels.h"
#include "vbscript/runtime/RuntimeLibrary.h"

#include "automation/Conversion.h"

#include <cmath>

namespace vbs::runtime::builtin {

using VT = automation::VarType;

namespace {

// CBool ... CStr: Null is "invalid use of Null" for all of them.
Variant converted(Arguments &args, VT type)
{
    return valueOf(args, 0).convertedTo(type);
}

// Hex and Oct: Null stays Null; Byte, Integer and Boolean count in 16 bits
// (Hex(-1) is "FFFF"), everything else is rounded to a Long first.
Variant radixText(Arguments &args, int radix)
{
    const Variant value = valueOf(args, 0);
    if (value.isNull())
        return Variant::null();
    std::uint32_t bits;
    switch (value.type()) {
    case VT::Byte:
    case VT::Integer:
    case VT::Boolean:
        bits = std::uint16_t(value.toInteger());
        break;
    default:
        bits = std::uint32_t(value.toLong());
    }
    return Variant(QString::number(bits, radix).toUpper());
}

// Fix, Int and Round keep the number's subtype: Null stays Null, Empty and
// Boolean give Integer, whole-number subtypes stay as they are, texts give
// Double; `cut` changes the others.
template <typename Cut>
Variant keepingSubtype(const Variant &value, Cut cut)
{
    switch (value.type()) {
    case VT::Null:
        return Variant::null();
    case VT::Empty:
        return Variant(std::int16_t(0));
    case VT::Boolean:
        return Variant(std::int16_t(value.toInteger()));
    case VT::Byte:
    case VT::Integer:
    case VT::Long:
        return value;
    case VT::Single:
        return Variant(float(cut(value.rawSingle())));
    case VT::Currency:
        return Variant(automation::conversion::toCurrency(cut(value.rawCurrency().toDouble())));
    case VT::Date:
        return Variant(automation::OleDate{cut(value.rawDate().value)});
    default:
        return Variant(cut(value.toDouble()));
    }
}

// Round half to even at `digits` decimals; the decimal text of the scaled
// value decides, so Round(2.675, 2) follows the value as written.
double roundDigits(double value, int digits)
{
    if (digits == 0)
        return automation::conversion::roundHalfEven(value);
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
        return value;
    // Correct representation noise such as 0.285 * 100 = 28.499999999999996.
    const double cleaned = QString::number(scaled, 'g', 15).toDouble();
    return automation::conversion::roundHalfEven(cleaned) / scale;
}

} // namespace

Variant CBool(Arguments &args) { return converted(args, VT::Boolean); }
Variant CByte(Arguments &args)
{
    // True is -1, which CByte reads as its low byte: 255.
    const Variant value = valueOf(args, 0);
    if (value.type() == VT::Boolean)
        return Variant(std::uint8_t(value.rawBool() ? 255 : 0));
    return converted(args, VT::Byte);
}
Variant CCur(Arguments &args) { return converted(args, VT::Currency); }
Variant CDate(Arguments &args) { return converted(args, VT::Date); }
Variant CDbl(Arguments &args) { return converted(args, VT::Double); }
Variant CInt(Arguments &args) { return converted(args, VT::Integer); }
Variant CLng(Arguments &args) { return converted(args, VT::Long); }
Variant CSng(Arguments &args) { return converted(args, VT::Single); }
Variant CStr(Arguments &args) { return converted(args, VT::String); }

Variant Hex(Arguments &args) { return radixText(args, 16); }
Variant Oct(Arguments &args) { return radixText(args, 8); }
Variant Fix(Arguments &args)
{
    return keepingSubtype(valueOf(args, 0), maths::towardZero);
}

Variant Int(Arguments &args)
{
    return keepingSubtype(valueOf(args, 0), maths::down);
}

Variant Round(Arguments &args)
{
    const Variant value = valueOf(args, 0);
    const int digits = value.isNull() ? 0 : longOf(args, 1, 0);
    if (digits < 0)
        invalidArgument();
    // Round keeps a Boolean a Boolean.
    if (value.type() == VT::Boolean)
        return value;
    return keepingSubtype(value, [digits](double v) { return roundDigits(v, digits); });
}

} // namespace vbs::runtime::builtin
