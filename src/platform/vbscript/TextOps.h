#pragma once

// Texts compared the way the comparison operators and Select Case compare
// them (binary: by UTF-16 code unit), read where they are stored, without
// the general rules' conversions and copies.

#include "vbscript/Ast.h"

#include "automation/Variant.h"

#include <QStringView>

#include <cstring>

namespace vbs::ops {

using automation::Variant;

// Whether two texts hold the same characters. Most texts scripts compare
// are short (one character, a keyword): the first character decides most.
[[gnu::always_inline]] inline bool sameText(QStringView a, QStringView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    if (n == 0)
        return true;
    return a.front() == b.front() && std::memcmp(a.data(), b.data(), size_t(n) * sizeof(char16_t)) == 0;
}

// The text a comparison reads from a value that is a text, or Empty (which
// counts as ""); false for anything else.
[[gnu::always_inline]] inline bool comparedText(const Variant& value, QStringView& out)
{
    switch (value.type()) {
    case automation::VarType::String: out = value.rawString(); return true;
    case automation::VarType::Empty: out = QStringView(); return true;
    default: return false;
    }
}

// A comparison operator (= <> < <= > >=) over two texts, or a text and
// Empty, as the general rules decide it; false when the operands are
// anything else or `op` is no comparison (the general rules then decide).
[[gnu::always_inline]] inline bool compareTexts(ast::Op op, const Variant& left, const Variant& right, bool& out)
{
    const Variant& a = left.deref();
    const Variant& b = right.deref();
    if (!a.isString() && !b.isString())
        return false;
    QStringView x, y;
    if (!comparedText(a, x) || !comparedText(b, y))
        return false;
    switch (op) {
    case ast::Op::Eq: out = sameText(x, y); return true;
    case ast::Op::Ne: out = !sameText(x, y); return true;
    default: break;
    }
    const int order = x.compare(y);
    switch (op) {
    case ast::Op::Lt: out = order < 0; return true;
    case ast::Op::Le: out = order <= 0; return true;
    case ast::Op::Gt: out = order > 0; return true;
    case ast::Op::Ge: out = order >= 0; return true;
    default: return false;
    }
}

} // namespace vbs::ops
