#pragma once

#include "vbscript/Ast.h"
#include "vbscript/Token.h"

#include <QString>
#include <utility>
#include <vector>

namespace vbs {

// Recursive-descent parser from tokens to the syntax tree of one added text.
// Throws CompileError with the position of the first fault.
class Parser {
public:
    explicit Parser(const QString& source);
    // Debugger hooks: (text offset, editor line) pairs sorted by offset. A
    // hook becomes a Breakpoint statement where a line of its own at that
    // offset would stand; where none could (inside a continued statement,
    // before the first Case, in a class body) it goes before the next statement.
    Parser(const QString& source, std::vector<std::pair<int, int>> hooks);

    ast::Program parseProgram();
    // One expression and nothing else (Eval).
    ast::ExprPtr parseExpressionOnly();

private:
    enum class Context { Module, Procedure, Class };

    const Token& cur() const { return m_tokens[m_pos]; }
    const Token& at(size_t i) const { return m_tokens[std::min(i, m_tokens.size() - 1)]; }
    void next() { if (m_pos + 1 < m_tokens.size()) ++m_pos; }
    [[noreturn]] void fail(int number) const;
    [[noreturn]] void failAt(int number, const Token& token) const;
    bool accept(Keyword k);
    bool acceptOp(const char* op);
    void expect(Keyword k, int errorNumber);
    void expectOp(const char* op, int errorNumber);
    QString expectName();
    QString expectMemberName();
    bool isWord(const char* lowerWord) const;
    void skipSeparators();
    void endOfStatement();
    // End Sub/Function/Property/Class next: it may follow a statement directly.
    bool atProcedureEnd() const;
    // "End If" closing a single-line If.
    bool atSingleLineIfEnd() const;
    // Property Get/Let/Set next (else "Property" is an ordinary name).
    bool atPropertyDeclaration() const;

    void parseStatements(ast::Block& into, Context context);
    void placeHooks(ast::Block& into);
    bool atBlockEnd() const;
    ast::StmtPtr parseStatement(Context context);
    ast::StmtPtr parseSimpleStatement();
    ast::StmtPtr parseIf();
    ast::StmtPtr parseSelect();
    ast::StmtPtr parseFor();
    ast::StmtPtr parseDo();
    ast::StmtPtr parseWhile();
    ast::StmtPtr parseWith();
    ast::StmtPtr parseExit();
    ast::StmtPtr parseOnError();
    ast::StmtPtr parseDim(bool isPublic, int offset);
    ast::StmtPtr parseReDim();
    void parseVariableList(ast::Stmt& stmt, bool boundsRequired);
    ast::StmtPtr parseErase();
    ast::StmtPtr parseConst(bool isPublic, int offset);
    ast::StmtPtr parseCallOrAssign();
    std::unique_ptr<ast::ProcDecl> parseProcedure(bool isPublic, bool isDefault);
    ast::StmtPtr parseClass();
    void parseEndOf(Keyword k, int errorNumber);
    void parseSingleLineBody(ast::Block& into);

    ast::ExprPtr parseHead(size_t stopAt, size_t* lastParen, size_t* spacedParen = nullptr);
    std::vector<ast::ExprPtr> parseArgsWithoutParens();
    void parseParenArgs(std::vector<ast::ExprPtr>& args);
    ast::ExprPtr parseExpr();
    ast::ExprPtr parseBinary(size_t level);
    ast::ExprPtr parseUnary();
    ast::ExprPtr parsePower();
    ast::ExprPtr parseSigned();
    ast::ExprPtr parsePostfix();
    ast::ExprPtr parsePrimary();
    ast::ExprPtr binary(ast::Op op, ast::ExprPtr left, ast::ExprPtr right, int offset);

    const QString& m_source;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    bool m_inProcedure = false;
    int m_singleLineIf = 0;   // single-line If bodies being parsed
    bool m_optionExplicit = false;
    std::vector<std::pair<int, int>> m_hooks;
    size_t m_nextHook = 0;
};

} // namespace vbs
