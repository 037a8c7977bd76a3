#pragma once

#include "vbscript/Ast.h"
#include "vbscript/Code.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace vbs {

class Module;
struct ClassDef;

// A compiled Sub, Function or Property procedure, or the top-level code of
// one added text (kind Sub, no name).
struct Procedure {
    QString name;
    ast::ProcKind kind = ast::ProcKind::Sub;
    bool isPublic = true;
    bool isDefault = false;
    std::vector<char> paramByVal;   // one entry per parameter, in order (true: ByVal)
    bool anyByVal = false;          // some parameter is ByVal
    int resultSlot = -1;            // Function / Property Get: the return value's slot
    int slotCount = 0;              // parameters first, then the result, then locals
    QStringList slotNames;          // lower-case name of every slot (Eval in scope)
    QHash<QString, int> slotIndex;  // lower-case name -> slot
    // Slots of names used but never declared: they stand in only while no
    // module-level name exists, so Eval must look there first.
    QSet<QString> implicitNames;
    // Constants declared in the procedure (lower-case name -> value): they
    // are folded into its code, so Eval and Execute inside it take them here.
    QHash<QString, Variant> constants;
    struct FixedArray {
        int slot;
        std::vector<int> upperBounds;
    };
    BlockCode body;
    const StmtNode* single = nullptr;   // the body's one statement, when it has one (onlyStatement)
    std::shared_ptr<const SourceText> source;
    int offset = 0;                 // of the declaration
    Module* module = nullptr;       // where its free names are looked up
    const ClassDef* owner = nullptr;

    int paramCount() const { return int(paramByVal.size()); }
    bool hasReturnValue() const
    {
        return kind == ast::ProcKind::Function || kind == ast::ProcKind::PropertyGet;
    }
};

using ProcedurePtr = std::shared_ptr<Procedure>;

} // namespace vbs
