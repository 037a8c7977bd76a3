/*
 * Turns the parsed tree of a script into executable nodes and binds each name to a constant, a
 * local slot, a class field or member, or a lookup when running. A text is handled in three steps:
 * declare folds constants, compiles procedures and classes and queues their definitions,
 * compileBlock then compiles the statements, and commit runs the queue. A CompileError before
 * commit therefore leaves the queued definitions unmade. compileProgram and compileInFrame both
 * follow this path, while compileExpression compiles one expression and declares nothing. What
 * concerns one body travels in a Scope; what concerns the whole text is kept in the Compiler.
 */
#include "vbscript/Compiler.h"

#include "vbscript/Builtins.h"
#include "vbscript/CompileError.h"
#include "vbscript/Engine.h"
#include "vbscript/Frame.h"
#include "vbscript/Module.h"
#include "vbscript/Nodes.h"
#include "vbscript/Ops.h"

#include "automation/Conversion.h"
#include "automation/Error.h"
#include "automation/FixedArrays.h"
#include "automation/VariantArray.h"

#include <algorithm>

namespace vbs {

using namespace ast;

// The body being compiled, passed by reference because the walk changes it: loop depths rise and
// fall, constants and implicit slots are added. It lives for one compile only, so compileProcedure
// copies what must outlast it into the Procedure.
struct Compiler::Scope {
    Procedure* proc = nullptr;
    bool moduleLevel = false;        // top-level code: free names are module names
    ClassDef* cls = nullptr;
    const Frame* frame = nullptr;    // Eval/Execute inside a running procedure
    // Keys are lower case and values are already folded, so a use of the name becomes a constant
    // node.
    QHash<QString, Variant> constants;
    // Slots compileName gave to undeclared names. They stay out of the procedure's slotIndex until
    // its body is compiled.
    QHash<QString, int> implicitSlots;
    // Only these can clash with a Dim or Const of the procedure and are stored with it; the other
    // entries of constants come from the surrounding text and may be hidden.
    QSet<QString> localConstants;    // constants declared in the procedure itself
    QSet<int> fixedSlots;            // locals declared as fixed-size arrays
    // Number of For loops around the statement at hand within this text; Exit For needs at least
    // one.
    int forDepth = 0;
    int doDepth = 0;
};

namespace {

// Whether a binary operator has a literal operand: a comparison then reads a
// text beside it as a number (ops::binary). Folded constants and compiled
// operators take it from here alike.
bool literalOperand(const Expr& expr)
{
    // Only the direct operands count: in (1) = x the left side is a Paren, and in -1 = x a Unary,
    // so neither is a literal here.
    return expr.left->kind == ExprKind::Literal || expr.right->kind == ExprKind::Literal;
}

// Covers the literals that cannot fail. fold parses dates itself before it comes here, since a
// malformed one must be reported with its offset.
Variant literalValue(const Expr& expr)
{
    switch (expr.literalKind) {
    case LiteralKind::Empty: return Variant();
    case LiteralKind::Null: return Variant::null();
    case LiteralKind::Nothing: return Variant::nothing();
    case LiteralKind::True: return Variant(true);
    case LiteralKind::False: return Variant(false);
    case LiteralKind::Integer:
        // The smallest type that holds the number is taken: 32767 becomes a 16-bit value, 32768 a
        // 32-bit one. A literal marked isLong is 32-bit even when small.
        if (!expr.isLong && expr.integer >= -32768 && expr.integer <= 32767)
            return Variant(std::int16_t(expr.integer));
        return Variant(std::int32_t(expr.integer));
    case LiteralKind::Real: return Variant(expr.real);
    case LiteralKind::String: return Variant(expr.text);
    case LiteralKind::Date: break;
    }
    return Variant();
}

// Sub, Function and Property exits all leave the procedure the same way; compileStatement has
// already checked that the kind fits the procedure.
Flow exitFlow(ExitKind kind)
{
    switch (kind) {
    case ExitKind::Do: return Flow::ExitDo;
    case ExitKind::For: return Flow::ExitFor;
    default: return Flow::ExitProcedure;
    }
}

// A Dim as it runs: creates the name's variable in the running scope (Dim
// inside Execute) and makes a declared array. Until then the variable is
// Empty; a Dim run again keeps the array it made the first time.
class DeclareNode : public StmtNode {
public:
    // Empty bounds together with hasArray stand for an array declared without a size, as in Dim
    // a().
    DeclareNode(int offset, ExprCode name, bool hasArray, std::vector<int> bounds)
        : StmtNode(offset), m_name(std::move(name)), m_hasArray(hasArray), m_bounds(std::move(bounds))
    {
    }
    Flow exec(Frame& frame) const override
    {
        Variant* variable = m_name->ref(frame);
        if (!variable || !m_hasArray)
            return Flow::Normal;
        Variant& target = variable->target();
        if (!target.isArray()) {
            // Dim a() makes an empty array that is not marked fixed, while Dim a(3) makes one from
            // the bounds {3} and marks its size as fixed. A value that is no array, assigned
            // before the Dim runs, is replaced.
            target = m_bounds.empty() ? Variant(automation::VariantArray()) : nodes::makeArray(m_bounds);
            if (!m_bounds.empty())
                automation::fixArraySize(target);
        }
        return Flow::Normal;
    }

private:
    ExprCode m_name;
    bool m_hasArray;
    std::vector<int> m_bounds;
};

} // namespace

Compiler::Compiler(Engine& engine, Module& module, std::shared_ptr<const SourceText> source, bool optionExplicit)
    : m_engine(engine), m_module(module), m_source(std::move(source)), m_explicit(optionExplicit),
      m_fastPaths(engine.fastPaths())
{
}

Compiler::~Compiler() = default;

// Does not return. Callers such as fold and compileExpr rely on this and end with it instead of a
// return value. The offset counts characters of the whole source text.
void Compiler::fail(int number, int offset) const
{
    throw makeCompileError(number, m_source->text, offset);
}

// Names differ regardless of case, so the lower-case form is the key. Only names declared at the
// top level of this text are compared: one the module already has from an earlier text is no
// clash.
void Compiler::checkUnique(const QString& name, int offset)
{
    const QString key = name.toLower();
    if (m_declaredHere.contains(key))
        fail(1041, offset);
    m_declaredHere.insert(key);
}

// ---- constants -------------------------------------------------------------

Variant Compiler::fold(const Expr& expr, const Scope* scope) const
{
    // Operators applied to constants can fail just as they do when running, and such an
    // automation::Error becomes compile error 1045. A CompileError thrown by a nested fold is not
    // caught here, as it has no base class, and keeps its own number and offset.
    try {
        switch (expr.kind) {
        case ExprKind::Literal:
            if (expr.literalKind == LiteralKind::Date) {
                // Date literals are read with a fixed locale, so a script means the same date
                // whatever the system's regional settings are.
                static const QLocale us(QLocale::English, QLocale::UnitedStates);
                auto date = automation::conversion::parseDate(expr.text, us);
                if (!date)
                    fail(1002, expr.offset);
                return Variant(*date);
            }
            return literalValue(expr);
        case ExprKind::Paren:
            return fold(*expr.left, scope);
        case ExprKind::Unary:
            return ops::unary(expr.op, fold(*expr.left, scope));
        case ExprKind::Binary:
            // The operator's rule as its node applies it when running, literal operand included.
            if (!nodes::fastPaths())
                return ops::generalBinary(expr.op, fold(*expr.left, scope), fold(*expr.right, scope),
                                          literalOperand(expr));
            return ops::binary(expr.op, fold(*expr.left, scope), fold(*expr.right, scope), literalOperand(expr));
        // Nearest first: constants of the scope, those of this text that are not committed yet,
        // names of the running call, then whatever the engine resolves for the module. A name that
        // stands for anything but a constant ends in error 1045.
        case ExprKind::Name: {
            const QString key = expr.text.toLower();
            if (scope && scope->constants.contains(key))
                return scope->constants.value(key);
            if (m_pendingConstants.contains(key))
                return m_pendingConstants.value(key);
            if (Symbol* symbol = m_frame && m_frame->names ? m_frame->names->find(key) : nullptr;
                symbol && symbol->kind == Symbol::Kind::Constant)
                return symbol->value;
            if (Symbol* symbol = m_engine.resolve(&m_module, key); symbol && symbol->kind == Symbol::Kind::Constant)
                return symbol->value;
            break;
        }
        default:
            break;
        }
    } catch (const automation::Error&) {
        fail(1045, expr.offset);
    }
    fail(1045, expr.offset);
}

// Every bound must fold to a number: a text such as "3" is refused with 1026, not converted. An
// empty list gives an empty result, which the callers take as an array without a fixed size.
std::vector<int> Compiler::constantBounds(std::vector<ExprPtr>& bounds, const Scope* scope) const
{
    std::vector<int> result;
    for (auto& bound : bounds) {
        const Variant value = fold(*bound, scope);
        if (!value.isNumber())
            fail(1026, bound->offset);
        result.push_back(value.toLong());
    }
    return result;
}

// ---- programs and declarations --------------------------------------------

namespace {

// Every statement of top-level code, also those inside If, Select, loops and
// With blocks (where declarations count as module-level ones too).
template <typename Visit>
void forEachTopLevel(Block& block, const Visit& visit)
{
    // The If, Select, loop and With statements themselves are not passed to visit, only what
    // stands in them. Procedures and classes are passed whole; their bodies are not entered.
    for (auto& stmt : block) {
        switch (stmt->kind) {
        case StmtKind::If:
            for (auto& branch : stmt->branches)
                forEachTopLevel(branch.body, visit);
            break;
        case StmtKind::Select:
            for (auto& clause : stmt->cases)
                forEachTopLevel(clause.body, visit);
            break;
        case StmtKind::ForNext: case StmtKind::ForEach: case StmtKind::Do: case StmtKind::While:
        case StmtKind::With:
            forEachTopLevel(stmt->body, visit);
            break;
        default:
            visit(*stmt);
            break;
        }
    }
}

} // namespace

// Two passes are needed because declareIn compiles procedure bodies as it meets them. A procedure
// may use a variable or call a Sub that stands further down, and compileName must know by then
// that the name will resolve.
void Compiler::declare(Program& program)
{
    // The names this text declares, known before its procedures compile:
    // they stand in the module whenever the procedures run (the variables
    // and constants of Execute inside a procedure stand in its call).
    forEachTopLevel(program.statements, [this](Stmt& stmt) {
        switch (stmt.kind) {
        case StmtKind::Const: case StmtKind::Dim:
            for (const auto& decl : stmt.decls) {
                if (!m_frame)
                    m_moduleNames.insert(decl.name.toLower());
            }
            break;
        case StmtKind::Procedure:
            m_moduleNames.insert(stmt.procedure->name.toLower());
            break;
        case StmtKind::Class:
            m_moduleNames.insert(stmt.classDecl->name.toLower());
            break;
        default:
            break;
        }
    });
    declareIn(program.statements);
}

// Declarations are made when compiling, wherever they stand in top-level
// code: inside If, loops or With blocks too.
void Compiler::declareIn(Block& block)
{
    forEachTopLevel(block, [this](Stmt& statement) {
        Stmt* stmt = &statement;
        switch (stmt->kind) {
        case StmtKind::Const:
            for (auto& decl : stmt->decls) {
                checkUnique(decl.name, decl.offset);
                // The value expression of a Const is kept in bounds[0]. Constants of the same text
                // are found through m_pendingConstants, so Const A = 2 followed by Const B = A * 3
                // gives B the value 6; the order in the text matters.
                const Variant value = fold(*decl.bounds[0], nullptr);
                m_pendingConstants.insert(decl.name.toLower(), value);
                const QString name = decl.name;
                // The step runs in commit, after this loop has ended, so it captures the name and
                // value by copy.
                m_commits.push_back([this, name, value] {
                    Symbol& symbol = defineHere(name, Symbol::Kind::Constant);
                    symbol.value = value;
                });
            }
            break;
        case StmtKind::Dim:
            for (auto& decl : stmt->decls) {
                checkUnique(decl.name, decl.offset);
                const QString name = decl.name;
                // Recorded for ReDim, which must know whether a name was declared with a size. The
                // bounds are folded here for Dim inside a procedure's call too, so a bad bound
                // fails before anything runs.
                if (decl.isArray && !constantBounds(decl.bounds, nullptr).empty())
                    m_fixedArrays.insert(name.toLower());
                const bool isPublic = stmt->isPublic;
                // Inside a procedure the Dim makes the call's variable when it runs.
                if (m_frame)
                    continue;
                // The variable exists from here on; an array is made when its Dim runs.
                m_commits.push_back([this, name, isPublic] {
                    // Declaring a variable again in a later text keeps the variable with its value
                    // and its visibility. A name of another kind is defined anew as a variable.
                    Symbol* existing = m_module.find(name.toLower());
                    if (existing && existing->kind == Symbol::Kind::Variable)
                        return;
                    Symbol* symbol = m_module.define(name, Symbol::Kind::Variable);
                    symbol->isPublic = isPublic;
                });
            }
            break;
        case StmtKind::Procedure: {
            // A later procedure of the same name replaces the earlier one.
            if (!m_procedureNames.contains(stmt->procedure->name.toLower()))
                checkUnique(stmt->procedure->name, stmt->procedure->offset);
            m_procedureNames.insert(stmt->procedure->name.toLower());
            // The body is compiled at this point, so it sees as folded constants only those
            // declared above it. A module constant declared further down is compiled as a global
            // name and found when the procedure runs.
            ProcedurePtr procedure = compileProcedure(*stmt->procedure, nullptr);
            m_commits.push_back([this, procedure] {
                Symbol& symbol = defineHere(procedure->name, Symbol::Kind::Procedure);
                symbol.procedure = procedure;
                symbol.isPublic = procedure->isPublic;
                if (m_frame)
                    return;   // the call's symbol keeps it
                m_module.defineProcedure(procedure);
                m_module.keep(procedure);
            });
            break;
        }
        case StmtKind::Class: {
            checkUnique(stmt->classDecl->name, stmt->classDecl->offset);
            std::shared_ptr<ClassDef> def = compileClass(*stmt->classDecl);
            m_commits.push_back([this, def] {
                Symbol& symbol = defineHere(def->name, Symbol::Kind::Class);
                symbol.classDef = def;
            });
            break;
        }
        default:
            break;
        }
    });
}

// The one place that decides where a definition goes: into the running call's own names when
// m_frame is set, otherwise into the module.
Symbol& Compiler::defineHere(const QString& name, Symbol::Kind kind)
{
    return m_frame ? m_frame->ownNames().define(name, kind) : *m_module.define(name, kind);
}

// Runs after everything has compiled, in source order. The engine is told once, when all names are
// in place.
void Compiler::commit()
{
    for (auto& step : m_commits)
        step();
    m_commits.clear();
    m_engine.namesChanged();
}

ProcedurePtr Compiler::compileProgram(Program& program)
{
    // The top-level Procedure keeps an empty name. compileInFrame, compileExpression and the Exit
    // check recognise module-level code by that.
    auto top = std::make_shared<Procedure>();
    top->source = m_source;
    top->module = &m_module;
    Scope scope;
    scope.proc = top.get();
    scope.moduleLevel = true;
    for (auto it = m_pendingConstants.cbegin(); it != m_pendingConstants.cend(); ++it)
        scope.constants.insert(it.key(), it.value());
    // Must come before compileBlock, since a ReDim among the statements consults the m_fixedArrays
    // filled here. commit waits until the statements have compiled too, as any of them can still
    // fail.
    declare(program);
    top->body = compileBlock(program.statements, scope);
    commit();
    return top;
}

std::shared_ptr<BlockCode> Compiler::compileInFrame(Program& program, Frame& frame)
{
    // Inside a procedure what the text declares belongs to the call.
    if (!frame.procedure.name.isEmpty())
        m_frame = &frame;
    // m_frame has to be set before this call: declareIn and the steps it queues test it to choose
    // between the call and the module.
    declare(program);
    Scope scope;
    // The cast does not lead to changes in the running procedure. With a frame, compileName
    // returns a lookup by name, and at module level a global without a slot, both before it would
    // add to slotCount.
    scope.proc = const_cast<Procedure*>(&frame.procedure);
    scope.moduleLevel = frame.procedure.name.isEmpty();
    // Stays null for top-level code even though a frame was given, so its names compile as
    // ordinary module names.
    scope.frame = scope.moduleLevel ? nullptr : &frame;
    scope.cls = const_cast<ClassDef*>(frame.procedure.owner);
    // Constants of a procedure exist only as folded values, not as variables of its call, so the
    // executed text must be handed them here.
    scope.constants = frame.procedure.constants;
    auto block = std::make_shared<BlockCode>(compileBlock(program.statements, scope));
    // The names are defined before the block is returned, so they exist by the time the caller can
    // run it.
    commit();
    return block;
}

ExprCode Compiler::compileExpression(Expr& expr, const Frame* frame)
{
    Scope scope;
    // compileName and the Exit check dereference scope.proc, so without a frame this nameless
    // procedure takes its place. It lasts only for this call, and the expression counts as
    // module-level code.
    Procedure empty;
    empty.module = &m_module;
    if (frame) {
        scope.proc = const_cast<Procedure*>(&frame->procedure);
        scope.moduleLevel = frame->procedure.name.isEmpty();
        scope.frame = scope.moduleLevel ? nullptr : frame;
        scope.cls = const_cast<ClassDef*>(frame->procedure.owner);
        scope.constants = frame->procedure.constants;
    } else {
        scope.proc = &empty;
        scope.moduleLevel = true;
    }
    return compileExpr(expr, scope);
}

// Gives each Dim of the body its slot before any statement is compiled, so a name used above its
// Dim already means the local variable. Nested blocks are entered with the same Scope, because a
// procedure has one set of names: a Dim in both branches of an If is error 1041.
void Compiler::collectLocals(const Block& block, Scope& scope)
{
    Procedure& proc = *scope.proc;
    for (const auto& stmt : block) {
        switch (stmt->kind) {
        case StmtKind::Dim:
            for (auto& decl : stmt->decls) {
                // Parameters and the function's own name are in slotIndex already, so a Dim that
                // repeats one of them fails here as well.
                const QString key = decl.name.toLower();
                if (proc.slotIndex.contains(key) || scope.localConstants.contains(key))
                    fail(1041, decl.offset);
                // A local variable hides a module constant of the same name.
                scope.constants.remove(key);
                const int slot = proc.slotCount++;
                proc.slotIndex.insert(key, slot);
                proc.slotNames.append(key);
                // The scope is passed so that local constants can serve as bounds: after Const N =
                // 3, Dim a(N) gets a fixed slot, while Dim a() does not. The cast only satisfies
                // constantBounds, which folds the list without changing it.
                if (decl.isArray && !constantBounds(const_cast<VarDecl&>(decl).bounds, &scope).empty())
                    scope.fixedSlots.insert(slot);
            }
            break;
        case StmtKind::Const:
            for (auto& decl : stmt->decls) {
                const QString key = decl.name.toLower();
                if (proc.slotIndex.contains(key) || scope.localConstants.contains(key))
                    fail(1041, decl.offset);
                // Folded before the name is recorded as local, so the expression can still read a
                // constant of the text with the same name: with X as 1 outside, Const X = X + 1
                // gives 2 in the procedure.
                scope.constants.insert(key, fold(*decl.bounds[0], &scope));
                scope.localConstants.insert(key);
            }
            break;
        case StmtKind::If:
            for (const auto& branch : stmt->branches)
                collectLocals(branch.body, scope);
            break;
        case StmtKind::Select:
            for (const auto& clause : stmt->cases)
                collectLocals(clause.body, scope);
            break;
        case StmtKind::ForNext: case StmtKind::ForEach: case StmtKind::Do: case StmtKind::While:
        case StmtKind::With:
            collectLocals(stmt->body, scope);
            break;
        default:
            break;
        }
    }
}

// Numbers the slots in a fixed order: parameters, the result, declared locals, then undeclared
// names. In Function F(a, b) with Dim c and an undeclared d, they are a 0, b 1, F 2, c 3 and d 4.
// collectLocals must run before compileBlock, which reads the slots it assigns.
ProcedurePtr Compiler::compileProcedure(ProcDecl& decl, ClassDef* owner)
{
    auto proc = std::make_shared<Procedure>();
    proc->name = decl.name;
    proc->kind = decl.kind;
    proc->isPublic = decl.isPublic;
    proc->isDefault = decl.isDefault;
    proc->source = m_source;
    proc->offset = decl.offset;
    proc->module = &m_module;
    proc->owner = owner;
    for (const Param& param : decl.params) {
        const QString key = param.name.toLower();
        if (proc->slotIndex.contains(key))
            fail(1041, decl.offset);
        proc->slotIndex.insert(key, proc->slotCount++);
        proc->slotNames.append(key);
        // Entry i belongs to parameter i, which is also slot i. anyByVal sums the list up, so it
        // need not be searched.
        proc->paramByVal.push_back(param.byVal);
        proc->anyByVal = proc->anyByVal || param.byVal;
    }
    if (proc->hasReturnValue()) {
        const QString key = decl.name.toLower();
        // The result is an ordinary slot under the function's own name, so assigning to that name
        // inside the body sets the return value.
        proc->resultSlot = proc->slotCount++;
        proc->slotIndex.insert(key, proc->resultSlot);
        proc->slotNames.append(key);
    }
    Scope scope;
    scope.proc = proc.get();
    scope.cls = owner;
    // Takes the constants folded so far in this text; the names the procedure defines itself are
    // then removed from the copy.
    for (auto it = m_pendingConstants.cbegin(); it != m_pendingConstants.cend(); ++it)
        scope.constants.insert(it.key(), it.value());
    // Parameters and the result hide module constants of the same name.
    for (const QString& name : std::as_const(proc->slotNames))
        scope.constants.remove(name);
    collectLocals(decl.body, scope);
    // Kept with the procedure so that Eval and Execute text in a running call can use them:
    // compileInFrame and compileExpression start their scope from this table.
    for (const QString& name : std::as_const(scope.localConstants))
        proc->constants.insert(name, scope.constants.value(name));
    proc->body = compileBlock(decl.body, scope);
    proc->single = onlyStatement(proc->body);
    // Undeclared names join the slot table only now. Had they been in slotIndex while the body
    // compiled, later uses would have become plain locals and would no longer look for a global of
    // that name first.
    for (auto it = scope.implicitSlots.cbegin(); it != scope.implicitSlots.cend(); ++it) {
        if (!proc->slotIndex.contains(it.key())) {
            proc->slotIndex.insert(it.key(), it.value());
            proc->slotNames.append(it.key());
            proc->implicitNames.insert(it.key());
        }
    }
    return proc;
}

// Works in two rounds: fields and member names are registered first, then the procedure bodies are
// compiled against these tables. Any name clash is error 1041 at the later declaration.
std::shared_ptr<ClassDef> Compiler::compileClass(ClassDecl& decl)
{
    auto def = std::make_shared<ClassDef>();
    def->name = decl.name;
    def->module = &m_module;
    // A weak reference, so the class does not by itself keep its module alive.
    def->home = m_module.weak_from_this();
    m_module.adoptClass(def);
    for (size_t i = 0; i < decl.fields.size(); ++i) {
        VarDecl& field = decl.fields[i];
        const QString key = field.name.toLower();
        if (def->fieldIndex.contains(key))
            fail(1041, field.offset);
        const int index = int(def->fieldNames.size());
        def->fieldIndex.insert(key, index);
        def->fieldNames.append(field.name);
        def->fieldPublic.push_back(decl.fieldPublic[i]);
        // Every array field is listed, with empty bounds when it was declared without a size. The
        // bounds see constants of the text and module, but no local scope.
        if (field.isArray)
            def->fixedFields.push_back({index, constantBounds(field.bounds, nullptr)});
        // A field is also entered as a member. compileName therefore looks in fieldIndex before
        // memberIndex.
        ClassDef::Member& member = def->memberNamed(field.name);
        member.field = index;
        member.isPublic = decl.fieldPublic[i];
    }
    // Register every member before compiling bodies, which may call each other.
    for (auto& proc : decl.procedures) {
        const QString key = proc->name.toLower();
        if (def->fieldIndex.contains(key))
            fail(1041, proc->offset);
        ClassDef::Member& member = def->memberNamed(proc->name);
        member.isPublic = proc->isPublic;
        // The index exists at this point because memberNamed was called for the same name just
        // above.
        if (proc->isDefault)
            def->defaultMember = def->memberIndex.value(key);
    }
    for (auto& proc : decl.procedures) {
        // Passing the class as owner lets names in the body bind to its fields and members,
        // including those declared further down.
        ProcedurePtr code = compileProcedure(*proc, def.get());
        ClassDef::Member& member = def->memberNamed(proc->name);
        ProcedurePtr* place = nullptr;
        switch (proc->kind) {
        case ProcKind::Sub: case ProcKind::Function: place = &member.method; break;
        case ProcKind::PropertyGet: place = &member.get; break;
        case ProcKind::PropertyLet: place = &member.let; break;
        case ProcKind::PropertySet: place = &member.set; break;
        }
        // Get, Let and Set of one name share a member and may stand together. A second procedure
        // for the same place fails, and so does a Sub or Function beside a property, whichever
        // comes first.
        if (*place || (place == &member.method && (member.get || member.let || member.set))
            || (place != &member.method && member.method))
            fail(1041, proc->offset);
        *place = code;
        // The two event procedures are known by name regardless of case. They remain ordinary
        // methods of the class as well.
        const QString key = proc->name.toLower();
        if (key == QLatin1String("class_initialize"))
            def->initialize = code;
        else if (key == QLatin1String("class_terminate"))
            def->terminate = code;
    }
    // Comes last, when every field and procedure is in its place.
    def->buildInfo();
    return def;
}

// ---- statements ------------------------------------------------------------

BlockCode Compiler::compileBlock(Block& block, Scope& scope)
{
    // Statements that leave nothing to run, such as a Const or a procedure declaration, compile to
    // null and are left out, so a block holds no null entries.
    BlockCode code;
    code.reserve(block.size());
    for (auto& stmt : block) {
        StmtCode compiled = compileStatement(*stmt, scope);
        if (compiled)
            code.push_back(std::move(compiled));
    }
    return code;
}

// Compiles one statement and, through compileBlock, the blocks inside it. Null means there is
// nothing to run, because declare or collectLocals has dealt with the statement already.
StmtCode Compiler::compileStatement(Stmt& stmt, Scope& scope)
{
    const int at = stmt.offset;
    switch (stmt.kind) {
    case StmtKind::Assign:
        // Only a plain assignment can take the append form; compileAppend returns null for
        // anything else, and the general assignment follows.
        if (StmtCode append = compileAppend(stmt, scope))
            return append;
        [[fallthrough]];
    case StmtKind::SetAssign:
        return nodes::assign(at, compileExpr(*stmt.target, scope), compileExpr(*stmt.value, scope),
                             stmt.kind == StmtKind::SetAssign);
    case StmtKind::CallStmt:
        return nodes::callStatement(at, compileExpr(*stmt.call, scope));
    case StmtKind::Dim: {
        // Inside Execute every name is created in the running procedure;
        // elsewhere the names exist already and only arrays need a statement.
        BlockCode declarations;
        // Dim x, y in a procedure yields no node at all, as both slots exist. Dim x, a(3) yields
        // one for a. With scope.frame set, each name gets a node, since its variable has to be
        // created when the line runs.
        for (auto& decl : stmt.decls) {
            if (!scope.frame && !decl.isArray)
                continue;
            ExprCode name = scope.frame
                ? nodes::dynamicName(decl.offset, decl.name, false, nodes::DynamicUse::Declared, nullptr)
                : compileName(decl.name, decl.offset, scope, false);
            declarations.push_back(std::make_unique<DeclareNode>(decl.offset, std::move(name), decl.isArray,
                                                                 constantBounds(decl.bounds, &scope)));
        }
        if (declarations.empty())
            return nullptr;
        if (declarations.size() == 1)
            return std::move(declarations.front());
        // Several declarations have to fit in one StmtCode. An If with a single branch and no
        // condition runs them in order.
        std::vector<std::pair<ExprCode, BlockCode>> branches;
        branches.emplace_back(nullptr, std::move(declarations));
        return nodes::ifStatement(at, std::move(branches));
    }
    case StmtKind::Const:
        // Added while the statements are walked, so statements below this line see the constant.
        // Without a frame, declareIn or collectLocals has already folded it, and folding again is
        // not needed.
        if (scope.frame) {
            for (auto& decl : stmt.decls)
                scope.constants.insert(decl.name.toLower(), fold(*decl.bounds[0], &scope));
        }
        return nullptr;
    case StmtKind::Procedure:
    case StmtKind::Class:
    case StmtKind::OptionExplicit:
    case StmtKind::Nop:
        return nullptr;
    case StmtKind::ReDim: {
        std::vector<nodes::ReDimCode> arrays;
        for (auto& decl : stmt.decls) {
            nodes::ReDimCode array;
            array.variable = compileName(decl.name, decl.offset, scope, false);
            const QString key = decl.name.toLower();
            // Negative when the name is not bound to a slot of the procedure; the class and module
            // tables are then consulted.
            const int slot = array.variable->localSlot();
            // Follows the order in which compileName binds: local slot, field of the class, module
            // name. Dim a(3) in a Sub makes ReDim a(5) there fixed, even if the module has an a
            // declared without a size.
            array.fixed = slot >= 0 ? scope.fixedSlots.contains(slot)
                : scope.cls && scope.cls->fieldIndex.contains(key)
                ? scope.cls->isFixedField(scope.cls->fieldIndex.value(key))
                : scope.moduleLevel || !scope.proc->slotIndex.contains(key) ? m_fixedArrays.contains(key) : false;
            for (auto& bound : decl.bounds)
                array.upperBounds.push_back(compileExpr(*bound, scope));
            arrays.push_back(std::move(array));
        }
        return nodes::reDim(at, stmt.preserve, std::move(arrays));
    }
    case StmtKind::Erase: {
        std::vector<ExprCode> arrays;
        for (auto& name : stmt.names)
            arrays.push_back(compileExpr(*name, scope));
        return nodes::erase(at, std::move(arrays));
    }
    case StmtKind::If: {
        std::vector<std::pair<ExprCode, BlockCode>> branches;
        for (auto& branch : stmt.branches) {
            // A null condition marks the Else branch.
            ExprCode condition = branch.condition ? compileExpr(*branch.condition, scope) : nullptr;
            branches.emplace_back(std::move(condition), compileBlock(branch.body, scope));
        }
        return nodes::ifStatement(at, std::move(branches));
    }
    case StmtKind::Select: {
        ExprCode subject = compileExpr(*stmt.value, scope);
        std::vector<nodes::CaseCode> cases;
        for (auto& clause : stmt.cases) {
            nodes::CaseCode code;
            for (auto& test : clause.tests) {
                nodes::CaseTest t;
                t.value = compileExpr(*test.value, scope);
                // Set for a test of the form 1 To 5; otherwise rangeEnd stays null and value alone
                // is compared.
                if (test.rangeEnd)
                    t.rangeEnd = compileExpr(*test.rangeEnd, scope);
                t.isOp = test.isOp;
                code.tests.push_back(std::move(t));
            }
            code.body = compileBlock(clause.body, scope);
            cases.push_back(std::move(code));
        }
        return nodes::select(at, std::move(subject), std::move(cases));
    }
    case StmtKind::ForNext: {
        // Goes through compileName like any other use, so an undeclared loop variable gets a slot
        // of the procedure where that is allowed.
        ExprCode variable = compileName(stmt.target->text, stmt.target->offset, scope, false);
        ExprCode from = compileExpr(*stmt.from, scope);
        ExprCode to = compileExpr(*stmt.to, scope);
        ExprCode step = stmt.step ? compileExpr(*stmt.step, scope) : nullptr;
        // Raised for the body only. If the body fails to compile, the decrement is skipped, but
        // the Scope is then abandoned along with the whole compile.
        ++scope.forDepth;
        BlockCode body = compileBlock(stmt.body, scope);
        --scope.forDepth;
        return nodes::forNext(at, std::move(variable), std::move(from), std::move(to), std::move(step),
                              std::move(body));
    }
    case StmtKind::ForEach: {
        ExprCode variable = compileName(stmt.target->text, stmt.target->offset, scope, false);
        ExprCode collection = compileExpr(*stmt.value, scope);
        ++scope.forDepth;
        BlockCode body = compileBlock(stmt.body, scope);
        --scope.forDepth;
        return nodes::forEach(at, std::move(variable), std::move(collection), std::move(body));
    }
    case StmtKind::Do:
    case StmtKind::While: {
        // Null for a Do loop without a condition, which ends only by an Exit or an error.
        ExprCode condition = stmt.condition ? compileExpr(*stmt.condition, scope) : nullptr;
        // While...Wend is no Do loop: Exit Do inside it needs a Do around it.
        if (stmt.kind == StmtKind::While)
            return nodes::whileWend(at, std::move(condition), compileBlock(stmt.body, scope));
        ++scope.doDepth;
        BlockCode body = compileBlock(stmt.body, scope);
        --scope.doDepth;
        return nodes::doLoop(at, stmt.preTest, stmt.postTest, std::move(condition), std::move(body));
    }
    case StmtKind::With: {
        ExprCode object = compileExpr(*stmt.value, scope);
        return nodes::with(at, std::move(object), compileBlock(stmt.body, scope));
    }
    case StmtKind::Exit: {
        const ProcKind kind = scope.proc->kind;
        // Text executed within a named procedure counts as being in it, so Exit Sub is accepted
        // there. The loop depths start at 0 in each Scope, so Exit For in such text needs a For in
        // the text itself, even if the caller is in a loop.
        const bool inProcedure = !scope.moduleLevel && !scope.proc->name.isEmpty();
        bool valid = false;
        switch (stmt.exitKind) {
        case ExitKind::Do: valid = scope.doDepth > 0; break;
        case ExitKind::For: valid = scope.forDepth > 0; break;
        case ExitKind::Sub: valid = inProcedure && kind == ProcKind::Sub; break;
        case ExitKind::Function: valid = inProcedure && kind == ProcKind::Function; break;
        // The kinds other than Sub and Function are the three property kinds, and Exit Property
        // serves them all.
        case ExitKind::Property:
            valid = inProcedure && kind != ProcKind::Sub && kind != ProcKind::Function;
            break;
        }
        if (!valid)
            fail(1039, at);
        return nodes::exit(at, exitFlow(stmt.exitKind));
    }
    case StmtKind::OnErrorResumeNext:
        return nodes::onError(at, true);
    case StmtKind::OnErrorGoTo0:
        return nodes::onError(at, false);
    case StmtKind::Breakpoint:
        return nodes::breakpoint(at, stmt.line);
    }
    return nullptr;
}

namespace {

// The operands of a chain a & b & c … in order; the expression alone when it is no &.
std::vector<Expr*> concatPieces(Expr& expr)
{
    // The operator groups to the left, so a & b & c is (a & b) & c. Walking down the left side
    // collects c, b and then a, and the list is reversed at the end. Parentheses stop the walk: a
    // & (b & c) gives two pieces. The pointers refer to the parsed tree and own nothing.
    std::vector<Expr*> pieces;
    Expr* first = &expr;
    for (; first->kind == ExprKind::Binary && first->op == Op::Concat; first = first->left.get())
        pieces.push_back(first->right.get());
    pieces.push_back(first);
    std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

} // namespace

// s = s & a & b …: a chain of & whose first operand is the name assigned to.
// Names in Eval/Execute text are looked up by name in the running frame and
// keep the general way.
StmtCode Compiler::compileAppend(Stmt& stmt, Scope& scope)
{
    // Null tells compileStatement to compile an ordinary assignment.
    if (scope.frame || stmt.target->kind != ExprKind::Name)
        return nullptr;
    const std::vector<Expr*> pieces = concatPieces(*stmt.value);
    const Expr* first = pieces.front();
    // For s = s & a & b the pieces are s, a and b, of which two are appended. s = s has one piece
    // and s = a & s starts with another name, so both are left to the general way, as is a chain
    // longer than the node takes.
    if (pieces.size() < 2 || pieces.size() - 1 > nodes::maxAppendedPieces() || first->kind != ExprKind::Name
        || first->text.compare(stmt.target->text, Qt::CaseInsensitive) != 0)
        return nullptr;
    std::vector<ExprCode> code;
    for (auto piece = pieces.begin() + 1; piece != pieces.end(); ++piece)
        code.push_back(compileExpr(**piece, scope));
    const int at = stmt.offset;
    // The value is compiled a second time as an ordinary assignment, which the append node
    // receives as its alternative. Both forms use the same Scope, so an undeclared name gets one
    // slot and means the same variable in both.
    StmtCode general = nodes::assign(at, compileExpr(*stmt.target, scope), compileExpr(*stmt.value, scope), false);
    return nodes::append(at, compileExpr(*stmt.target, scope), std::move(code), std::move(general));
}

// ---- expressions -----------------------------------------------------------

std::vector<ExprCode> Compiler::compileArgs(std::vector<ExprPtr>& args, Scope& scope)
{
    // An argument left out is an expression of its own kind and gets a node too, so the others
    // keep their positions.
    std::vector<ExprCode> code;
    code.reserve(args.size());
    for (auto& arg : args)
        code.push_back(compileExpr(*arg, scope));
    return code;
}

// Binds a name by the first match: constant, local slot, field, member, then a global looked up
// when running. The order decides which declaration hides which, and the fixed check of ReDim
// depends on it. asCallee is true when the name is called with arguments.
ExprCode Compiler::compileName(const QString& name, int offset, Scope& scope, bool asCallee)
{
    const QString key = name.toLower();
    if (scope.constants.contains(key))
        return nodes::constant(offset, scope.constants.value(key), name);
    if (scope.frame) {
        // Looked up by name when it runs; inside a class the running
        // object's field or member comes after the call's own names.
        ExprCode inClass;
        // The field or member is found now but only handed over as an alternative, because names
        // the call gains while running cannot be known here.
        if (scope.cls) {
            if (auto field = scope.cls->fieldIndex.constFind(key); field != scope.cls->fieldIndex.constEnd())
                inClass = nodes::field(offset, *field);
            else if (auto member = scope.cls->memberIndex.constFind(key); member != scope.cls->memberIndex.constEnd())
                inClass = nodes::meMember(offset, *member);
        }
        return nodes::dynamicName(offset, name, m_explicit,
                                  asCallee ? nodes::DynamicUse::Callee : nodes::DynamicUse::Any, std::move(inClass));
    }
    Procedure& proc = *scope.proc;
    if (!scope.moduleLevel) {
        auto slot = proc.slotIndex.constFind(key);
        // Inside a function its own name is the return value, unless called.
        if (slot != proc.slotIndex.constEnd() && !(asCallee && *slot == proc.resultSlot))
            return nodes::local(offset, *slot);
    }
    if (scope.cls) {
        auto field = scope.cls->fieldIndex.constFind(key);
        if (field != scope.cls->fieldIndex.constEnd())
            return nodes::field(offset, *field);
        auto member = scope.cls->memberIndex.constFind(key);
        if (member != scope.cls->memberIndex.constEnd())
            return nodes::meMember(offset, *member);
    }
    // Top-level code has no procedure slots for undeclared names, so -1 says there is no fallback.
    if (scope.moduleLevel)
        return nodes::global(offset, name, -1, m_explicit);
    // Without Option Explicit a name nothing stands for when the procedure
    // runs is a variable of the procedure. A name that always resolves (one
    // of the module, of this text or of the runtime library; the module's
    // names are never taken away) needs no slot for that.
    const bool alwaysResolves = m_moduleNames.contains(key) || m_module.find(key) || Builtins::find(key)
        || key == QLatin1String("err");
    // Reserves one slot per undeclared name. In a procedure with 3 slots so far, the first use of
    // x takes slot 3 and raises the count to 4; later uses find slot 3 again in implicitSlots. The
    // slot is only a fallback: a global of that name present when the line runs comes first.
    int fallback = -1;
    if (!m_explicit && !alwaysResolves) {
        auto implicit = scope.implicitSlots.constFind(key);
        if (implicit != scope.implicitSlots.constEnd()) {
            fallback = *implicit;
        } else {
            fallback = proc.slotCount++;
            scope.implicitSlots.insert(key, fallback);
        }
    }
    return nodes::global(offset, name, fallback, m_explicit);
}

// Compiles an expression from the leaves up. Apart from literals, negated literals and named
// constants, nothing is computed here, so errors in operators appear when the script runs and On
// Error Resume Next can handle them.
ExprCode Compiler::compileExpr(Expr& expr, Scope& scope)
{
    const int at = expr.offset;
    switch (expr.kind) {
    case ExprKind::Literal:
        // fold also turns date literals into values, so a malformed date is reported as a compile
        // error.
        return nodes::constant(at, fold(expr, &scope));
    case ExprKind::Name:
        return compileName(expr.text, at, scope, false);
    case ExprKind::Member:
        // Without a left side the member belongs to the object of the enclosing With block, which
        // is known only when running.
        return nodes::member(at, expr.left ? compileExpr(*expr.left, scope) : nullptr, expr.text);
    case ExprKind::Call: {
        // Only a call with arguments passes asCallee, so the function's own name with an empty
        // list still binds to its result slot.
        ExprCode callee = expr.left->kind == ExprKind::Name
            ? compileName(expr.left->text, expr.left->offset, scope, !expr.args.empty())
            : compileExpr(*expr.left, scope);
        return nodes::call(at, std::move(callee), compileArgs(expr.args, scope));
    }
    case ExprKind::Unary:
        if (expr.op == Op::Neg && expr.left->kind == ExprKind::Literal) {
            // A negated literal such as -5 becomes a single constant. If folding fails, as for a
            // text that is no number, the error is dropped and the unary node below raises it when
            // the line runs.
            try {
                return nodes::constant(at, fold(expr, &scope));
            } catch (const CompileError&) {
            }
        }
        return nodes::unary(at, expr.op, compileExpr(*expr.left, scope));
    case ExprKind::Binary:
        // Taken from three pieces on; a plain a & b becomes a binary node. Joining once avoids
        // building the text a & b only to copy it into the next result.
        if (expr.op == Op::Concat && expr.left->kind == ExprKind::Binary && expr.left->op == Op::Concat) {
            // a & b & c …: one node that joins the pieces once.
            std::vector<ExprCode> code;
            for (Expr* piece : concatPieces(expr))
                code.push_back(compileExpr(*piece, scope));
            return nodes::concatChain(at, std::move(code));
        }
        // Whether an operand was written as a literal can be seen only in the tree, so the node is
        // told now; fold passes the same flag for constants.
        return nodes::binary(at, expr.op, compileExpr(*expr.left, scope), compileExpr(*expr.right, scope),
                             literalOperand(expr));
    case ExprKind::Paren:
        // The parentheses keep a node of their own, so (x) stays distinct from the bare variable
        // x.
        return nodes::paren(at, compileExpr(*expr.left, scope));
    case ExprKind::New:
        return nodes::newObject(at, expr.text);
    case ExprKind::Me:
        return nodes::me(at);
    case ExprKind::Missing:
        return nodes::missing(at);
    }
    // Reached only by a kind the switch does not handle. fail throws, so no value has to be
    // returned.
    fail(1002, at);
}

} // namespace vbs
