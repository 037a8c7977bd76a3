#pragma once

#include "codeedit/CodeMemberList.h"
#include "codeedit/CodeSenseRange.h"

#include <QPointer>
#include <QString>

namespace automation {
struct MemberInfo;
class TypeLibrary;
} // namespace automation

// What the main window keeps of member lists and code tips, once for both
// editor panes: at most one member list is open across them.
struct CompletionState {
    // The open member list; null when none. A guarded pointer: a list the
    // control has let go can never be reached through it.
    QPointer<codeedit::CodeMemberList> ActiveMemberList;
    // What was typed since that list opened.
    QString MemberListFilter;
    QString CodeTipText;
    codeedit::CodeSenseRange TipStartRange;
    // The member whose tip is shown, and the library that describes it
    // (where its parameters' enumerations are found).
    const automation::MemberInfo *TipMember = nullptr;
    const automation::TypeLibrary *TipLibrary = nullptr;
    // The 1-based argument under the caret while a tip is followed; -1 when
    // none; -10 until the first tip.
    qint16 TipArgIndex = -10;
};
