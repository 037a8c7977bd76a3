#pragma once

// The syntax tree of one added text. The compiler turns it into executable
// code; nothing runs the tree itself.

#include <QString>
#include <memory>
#include <vector>

namespace vbs::ast {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class ExprKind {
    Literal,    // literal: token kind in literalKind
    Name,       // name
    Member,     // object.name (object null: .name inside With)
    Call,       // callee(args) — a call or an index, decided at run time
    Unary,      // op operand
    Binary,     // left op right
    Paren,      // (inner): a copy when passed as an argument
    New,        // New ClassName
    Me,
    Missing,    // an omitted argument: f a, , c
};

enum class LiteralKind { Empty, Null, Nothing, True, False, Integer, Real, String, Date };

enum class Op {
    None, Pow, Neg, Mul, Div, IntDiv, Mod, Add, Sub, Concat,
    Eq, Ne, Lt, Gt, Le, Ge, Is, Not, And, Or, Xor, Eqv, Imp
};

struct Expr {
    ExprKind kind;
    int offset = 0;
    // Literal
    LiteralKind literalKind = LiteralKind::Empty;
    qint64 integer = 0;
    bool hexOrOctal = false;
    bool isLong = false;     // a Long whatever its value (&hFF&)
    double real = 0;
    // Name / Member / New: the name as written; Literal String/Date: the text
    QString text;
    Op op = Op::None;
    ExprPtr left;            // Member object, Call callee, Unary operand, Binary left, Paren inner
    ExprPtr right;           // Binary right
    std::vector<ExprPtr> args;
    explicit Expr(ExprKind k, int at) : kind(k), offset(at) {}
};

enum class StmtKind {
    Assign,       // target = value (Let)
    SetAssign,    // Set target = value
    CallStmt,     // a call as a statement; call holds a Call/Name/Member expression
    Dim,          // declarations (Dim/Public/Private)
    ReDim,
    Erase,
    Const,
    If,
    Select,
    ForNext,
    ForEach,
    Do,
    While,
    With,
    Exit,
    OnErrorResumeNext,
    OnErrorGoTo0,
    OptionExplicit,
    Procedure,    // a procedure declaration at module level
    Class,
    Nop,
    Breakpoint,   // a debugger hook in front of an editor line (never written)
};

enum class ExitKind { Do, For, Sub, Function, Property };
enum class ProcKind { Sub, Function, PropertyGet, PropertyLet, PropertySet };
enum class LoopTest { None, While, Until };

struct VarDecl {
    QString name;
    int offset = 0;
    bool isArray = false;          // name() or name(bounds)
    std::vector<ExprPtr> bounds;   // upper bounds; empty with isArray = dynamic array
};

struct Param {
    QString name;
    bool byVal = false;
    bool isArray = false;
};

struct ProcDecl {
    ProcKind kind = ProcKind::Sub;
    QString name;
    int offset = 0;
    bool isPublic = true;
    bool isDefault = false;
    std::vector<Param> params;
    Block body;
};

struct IfBranch {
    ExprPtr condition;   // null for Else
    Block body;
};

struct CaseClause {
    // Each test: a value, a range (value To rangeEnd) or Is op value.
    struct Test {
        ExprPtr value;
        ExprPtr rangeEnd;
        Op isOp = Op::None;
    };
    std::vector<Test> tests;   // empty: Case Else
    Block body;
};

struct ClassDecl {
    QString name;
    int offset = 0;
    std::vector<VarDecl> fields;         // in order
    std::vector<bool> fieldPublic;
    std::vector<std::unique_ptr<ProcDecl>> procedures;
};

struct Stmt {
    StmtKind kind;
    int offset = 0;
    ExprPtr target;                 // Assign/SetAssign target; ForNext/ForEach variable (Name)
    ExprPtr value;                  // Assign/SetAssign value; Select subject; With object; ForEach collection
    ExprPtr from, to, step;         // ForNext
    ExprPtr call;                   // CallStmt
    bool viaCallKeyword = false;
    std::vector<VarDecl> decls;     // Dim / ReDim / Const (bounds[0] holds a Const value)
    bool isPublic = true;           // Dim / Const at module level
    bool preserve = false;          // ReDim Preserve
    std::vector<ExprPtr> names;     // Erase
    std::vector<IfBranch> branches; // If
    std::vector<CaseClause> cases;  // Select
    LoopTest preTest = LoopTest::None, postTest = LoopTest::None;
    ExprPtr condition;              // Do / While
    Block body;                     // loops, With
    ExitKind exitKind = ExitKind::Sub;
    std::unique_ptr<ProcDecl> procedure;
    std::unique_ptr<ClassDecl> classDecl;
    int line = -1;                  // Breakpoint: the editor line it stands in front of
    explicit Stmt(StmtKind k, int at) : kind(k), offset(at) {}
};

// One added text: its statements in order (procedure and class declarations
// among them, where they were written).
struct Program {
    Block statements;
    bool optionExplicit = false;
};

} // namespace vbs::ast
