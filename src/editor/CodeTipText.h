#pragma once

#include <QString>
#include <QStringView>

namespace automation {
struct MemberInfo;
struct ParamInfo;
} // namespace automation

// The one-line signature a code tip shows, and which of its arguments the
// caret stands in.
namespace CodeTipText {

// The variant type code a parameter or result reads as: an enumeration-typed
// value reads 0 (a described type), everything else its own code.
qint16 varTypeOf(const automation::ParamInfo &param);

// "Name(a As Long, [b As String = x]) As Boolean": optional parameters in
// brackets; no " As" for Variant, unknown or untyped parameters; a default
// shown unless it is 0, "" or False.
QString of(const automation::MemberInfo &member);

// The 0-based argument the caret stands in, from the caret's line up to the
// caret: the commas outside strings; -1 when a ")" without its "(" or a
// comment mark ends the tip.
int argumentAt(QStringView lineToCaret);

} // namespace CodeTipText
