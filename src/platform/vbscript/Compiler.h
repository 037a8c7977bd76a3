#pragma once

#include "vbscript/Ast.h"
#include "vbscript/ClassDef.h"
#include "vbscript/Code.h"
#include "vbscript/Nodes.h"
#include "vbscript/Procedure.h"
#include "vbscript/Symbol.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace vbs {

class Engine;
class Module;
struct Frame;

// Turns the syntax tree of one added text into executable code: resolves
// local names to slots, folds constants, checks what the grammar cannot
// (Exit outside its block, names defined twice), and declares the module's
// procedures, classes, constants and variables. Nothing is declared when a
// compile error is thrown.
class Compiler {
public:
    Compiler(Engine& engine, Module& module, std::shared_ptr<const SourceText> source, bool optionExplicit);
    ~Compiler();

    // The text's top-level code as a nameless procedure; declarations are
    // made when it returns.
    ProcedurePtr compileProgram(ast::Program& program);
    // Statements run inside a running procedure (Execute): its names are
    // looked up by name in that frame. Procedures and classes go to the module.
    // What the text declares inside a procedure belongs to that call.
    std::shared_ptr<BlockCode> compileInFrame(ast::Program& program, Frame& frame);
    // One expression for Eval; inside a procedure frame its names are looked up there.
    ExprCode compileExpression(ast::Expr& expr, const Frame* frame);

private:
    struct Scope;
    [[noreturn]] void fail(int number, int offset) const;
    void declare(ast::Program& program);
    void declareIn(ast::Block& block);
    void commit();
    // The symbol a declaration of the text makes: in the module, or in the
    // running call for Execute inside a procedure.
    Symbol& defineHere(const QString& name, Symbol::Kind kind);
    ProcedurePtr compileProcedure(ast::ProcDecl& decl, ClassDef* owner);
    std::shared_ptr<ClassDef> compileClass(ast::ClassDecl& decl);
    void collectLocals(const ast::Block& block, Scope& scope);
    BlockCode compileBlock(ast::Block& block, Scope& scope);
    StmtCode compileStatement(ast::Stmt& stmt, Scope& scope);
    StmtCode compileAppend(ast::Stmt& stmt, Scope& scope);
    ExprCode compileExpr(ast::Expr& expr, Scope& scope);
    ExprCode compileName(const QString& name, int offset, Scope& scope, bool asCallee);
    std::vector<ExprCode> compileArgs(std::vector<ast::ExprPtr>& args, Scope& scope);
    Variant fold(const ast::Expr& expr, const Scope* scope) const;
    std::vector<int> constantBounds(std::vector<ast::ExprPtr>& bounds, const Scope* scope) const;
    void checkUnique(const QString& name, int offset);

    Engine& m_engine;
    Module& m_module;
    std::shared_ptr<const SourceText> m_source;
    bool m_explicit;
    nodes::FastPathsWhileCompiling m_fastPaths;
    QSet<QString> m_declaredHere;
    std::vector<std::function<void()>> m_commits;
    QHash<QString, Variant> m_pendingConstants;
    QSet<QString> m_procedureNames;   // procedures of this text (a later one replaces)
    QSet<QString> m_moduleNames;      // every module-level name this text declares
    QSet<QString> m_fixedArrays;      // module-level arrays of this text with a fixed size
    Frame* m_frame = nullptr;         // Execute inside a procedure: the call its declarations go to
};

} // namespace vbs
