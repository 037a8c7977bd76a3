#pragma once

#include "automation/Variant.h"

#include <QStringView>

#include <optional>

// VB's operators on Variants, with VB's result types: Byte, Integer and Long
// results that overflow become Integer, Long and Double; Single becomes
// Double; Currency and Date overflow raise Error 6. Null propagates; Empty
// counts as 0 or "". Objects take part through their default member.
namespace automation::ops {

enum class CompareMode { Binary, Text };

// How a number meets a text in a comparison: VBScript's rule (the number is
// less), or VB's rule for typed operands and literals (the text is read as a
// number; Error 13 when it is none).
enum class MixedCompare { NumberLessThanText, TextAsNumber };

Variant add(const Variant &a, const Variant &b);        // +  (two texts concatenate)
Variant subtract(const Variant &a, const Variant &b);   // -
Variant multiply(const Variant &a, const Variant &b);   // *
Variant divide(const Variant &a, const Variant &b);     // /
Variant intDivide(const Variant &a, const Variant &b);  // \ (integer division)
Variant modulo(const Variant &a, const Variant &b);     // Mod
Variant power(const Variant &a, const Variant &b);      // ^
Variant negate(const Variant &a);                       // unary -
Variant concat(const Variant &a, const Variant &b);     // &
// The longest text the operators build (256 Mi characters, 512 MB): & and
// + of two texts refuse a longer result with Out of memory (7) instead of
// exhausting memory or running for minutes.
constexpr qsizetype MaxTextLength = 256 * 1024 * 1024;
// Raises Out of memory when a text of `length` characters would pass MaxTextLength.
void checkTextLength(qsizetype length);
// How & takes one of its operands, an object's default value already
// read: false for Null (it adds nothing; only Null & Null is Null), else
// true with the text it adds (a text as it is, Empty as "", a number, a
// Date or a Boolean as its text; Error 13 for a value that has none).
// concat() and the script engine's joins in place all take their operands
// through this, checking each result with checkTextLength.
bool concatText(const Variant &value, QString &text);
// Two texts joined into one made at its length at once (a + b copies a,
// then grows the copy).
QString joined(QStringView a, QStringView b);

Variant logicalNot(const Variant &a);
Variant logicalAnd(const Variant &a, const Variant &b);
Variant logicalOr(const Variant &a, const Variant &b);
Variant logicalXor(const Variant &a, const Variant &b);
Variant logicalEqv(const Variant &a, const Variant &b);
Variant logicalImp(const Variant &a, const Variant &b);

// -1, 0 or 1; nullopt when either side is Null.
std::optional<int> compare(const Variant &a, const Variant &b, CompareMode mode = CompareMode::Binary,
                           MixedCompare mixed = MixedCompare::NumberLessThanText);

// The comparison operators: Boolean, or Null when either side is Null.
Variant equal(const Variant &a, const Variant &b, CompareMode mode = CompareMode::Binary,
              MixedCompare mixed = MixedCompare::NumberLessThanText);
Variant notEqual(const Variant &a, const Variant &b, CompareMode mode = CompareMode::Binary,
                 MixedCompare mixed = MixedCompare::NumberLessThanText);
Variant less(const Variant &a, const Variant &b, CompareMode mode = CompareMode::Binary,
             MixedCompare mixed = MixedCompare::NumberLessThanText);
Variant lessOrEqual(const Variant &a, const Variant &b, CompareMode mode = CompareMode::Binary,
                    MixedCompare mixed = MixedCompare::NumberLessThanText);
Variant greater(const Variant &a, const Variant &b, CompareMode mode = CompareMode::Binary,
                MixedCompare mixed = MixedCompare::NumberLessThanText);
Variant greaterOrEqual(const Variant &a, const Variant &b, CompareMode mode = CompareMode::Binary,
                       MixedCompare mixed = MixedCompare::NumberLessThanText);

// Texts compared as VB's StrComp does: -1, 0, 1.
int compareText(const QString &a, const QString &b, CompareMode mode);

} // namespace automation::ops
