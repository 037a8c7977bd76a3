/*
 * Turns the text of a script into a tree of statements and expressions by recursive descent. The
 * constructor splits the whole text into tokens; parseProgram or parseExpressionOnly then walks
 * them through m_pos, which moves forward except where parseCallOrAssign rewinds it to read a call
 * a second time. Statement methods hand their bodies to parseStatements, which stops in front of a
 * closing word and leaves it for the caller to check. Expressions go down from parseExpr through
 * the binary levels, then power, sign, postfix and primary. m_depth, m_singleLineIf, m_inProcedure
 * and m_nextHook carry context between these calls, and a syntax error leaves them all by an
 * exception from failAt.
 */
#include "vbscript/Parser.h"

#include "vbscript/CompileError.h"
#include "vbscript/Lexer.h"

#include <functional>

namespace vbs {

using namespace ast;

namespace {

// Deeper nesting than this is refused instead of exhausting the stack.
constexpr int MaxNesting = 400;

// Counts one level for as long as its scope lives. The count is raised before the test, so a depth
// of 400 still passes and 401 calls onTooDeep. Methods that can recurse into themselves, directly
// or through a body, need one of these on the way round.
struct DepthGuard {
    int& depth;
    DepthGuard(int& d, const std::function<void()>& onTooDeep) : depth(d)
    {
        if (++depth > MaxNesting)
            onTooDeep();
    }
    ~DepthGuard() { --depth; }
};

} // namespace

namespace {

// One operator of a binary precedence level: a keyword or an operator text.
struct LevelOp {
    // Keyword::None when the operator is matched by its text; otherwise text is null. parseBinary
    // looks at text first, so exactly one of the two must be set.
    Keyword keyword;
    const char* text;
    Op op;
};

// Binary levels from the loosest; Not sits between And and the comparisons.
const std::vector<std::vector<LevelOp>>& binaryLevels()
{
    // The row index is the level given to parseBinary, and a later row binds tighter. In "1 + 2 *
    // 3" level 7 reads 1, sees the +, and asks level 8 for its right side; that descends to level
    // 10, which takes "2 * 3" whole. Operators in one row have equal rank and group from the left.
    static const std::vector<std::vector<LevelOp>> levels = {
        {{Keyword::Imp, nullptr, Op::Imp}},
        {{Keyword::Eqv, nullptr, Op::Eqv}},
        {{Keyword::Xor, nullptr, Op::Xor}},
        {{Keyword::Or, nullptr, Op::Or}},
        {{Keyword::And, nullptr, Op::And}},
        {{Keyword::Is, nullptr, Op::Is}, {Keyword::None, "=", Op::Eq}, {Keyword::None, "<>", Op::Ne},
         {Keyword::None, "<", Op::Lt}, {Keyword::None, ">", Op::Gt}, {Keyword::None, "<=", Op::Le},
         {Keyword::None, ">=", Op::Ge}},
        {{Keyword::None, "&", Op::Concat}},
        {{Keyword::None, "+", Op::Add}, {Keyword::None, "-", Op::Sub}},
        {{Keyword::Mod, nullptr, Op::Mod}},
        {{Keyword::None, "\\", Op::IntDiv}},
        {{Keyword::None, "*", Op::Mul}, {Keyword::None, "/", Op::Div}},
    };
    return levels;
}

// Index of the comparison row in binaryLevels. Adding or removing a row before that one means
// changing this number too, or Not would bind at the wrong place.
constexpr size_t NotLevel = 5;   // Not applies above the comparisons

} // namespace

// All tokens are made before parsing starts. That is what lets parseCallOrAssign go back to an
// earlier m_pos and lets the tests for End look one token ahead.
Parser::Parser(const QString& source) : m_source(source)
{
    m_tokens = Lexer(source).tokenize();
}

// The pairs are source offset and line number. They must be in ascending order of offset, because
// placeHooks walks them with one index that does not go back.
Parser::Parser(const QString& source, std::vector<std::pair<int, int>> hooks) : Parser(source)
{
    m_hooks = std::move(hooks);
}

void Parser::placeHooks(Block& into)
{
    // Emits each pending hook that lies at or before the current token, so one that falls inside a
    // statement comes out in front of the next statement. With hooks at 0 and 12 and the next
    // statement at 20, both go in now, in that order, and m_nextHook moves past them so that no
    // outer block emits them again.
    while (m_nextHook < m_hooks.size() && m_hooks[m_nextHook].first <= cur().offset) {
        auto hook = std::make_unique<Stmt>(StmtKind::Breakpoint, m_hooks[m_nextHook].first);
        hook->line = m_hooks[m_nextHook].second;
        into.push_back(std::move(hook));
        ++m_nextHook;
    }
}

void Parser::fail(int number) const
{
    failAt(number, cur());
}

void Parser::failAt(int number, const Token& token) const
{
    // Throws, so neither fail nor failAt returns. Callers depend on it: code after a failed check
    // may assume the check held, and a switch case that ends in fail does not run into the next
    // case.
    throw makeCompileError(number, m_source, token.offset);
}

bool Parser::accept(Keyword k)
{
    // The token is consumed when it matches and left alone when it does not, so callers can try
    // several words in a row. The same holds for acceptOp.
    if (cur().isKeyword(k)) {
        next();
        return true;
    }
    return false;
}

bool Parser::acceptOp(const char* op)
{
    if (cur().isOperator(op)) {
        next();
        return true;
    }
    return false;
}

void Parser::expect(Keyword k, int errorNumber)
{
    if (!accept(k))
        fail(errorNumber);
}

void Parser::expectOp(const char* op, int errorNumber)
{
    if (!acceptOp(op))
        fail(errorNumber);
}

bool Parser::isWord(const char* lowerWord) const
{
    // For words that are not reserved, such as Step, Property, Default, Preserve and Error. They
    // have a meaning only where a method asks for them and are ordinary names elsewhere; in
    // brackets, as in [step], they do not match here at all.
    return cur().kind == TokenKind::Identifier && !cur().bracketed
        && cur().text.compare(QLatin1String(lowerWord), Qt::CaseInsensitive) == 0;
}

QString Parser::expectName()
{
    // A reserved word is a name only in brackets: "Dim [Next]" passes, "Dim Next" gives 1010.
    if (cur().kind != TokenKind::Identifier || (cur().keyword != Keyword::None && !cur().bracketed))
        fail(1010);
    QString name = cur().text;
    next();
    return name;
}

QString Parser::expectMemberName()
{
    // After a dot every word is a member name, reserved or not.
    if (cur().kind != TokenKind::Identifier)
        fail(1010);
    QString name = cur().text;
    next();
    return name;
}

void Parser::skipSeparators()
{
    while (cur().kind == TokenKind::NewLine || cur().kind == TokenKind::Colon)
        next();
}

void Parser::endOfStatement()
{
    // Checks without consuming. The line end or colon stays for skipSeparators.
    if (!cur().endsStatement())
        fail(1025);
}

Program Parser::parseProgram()
{
    Program program;
    parseStatements(program.statements, Context::Module);
    // A module has no closing word, so anything but the end of the text here is a closer without
    // an opener. A stray Next gives 1055, a stray Loop 1038, and the others, such as End or Wend,
    // 1024.
    if (cur().kind != TokenKind::EndOfText)
        fail(cur().isKeyword(Keyword::Next) ? 1055 : cur().isKeyword(Keyword::Loop) ? 1038 : 1024);
    // Read after the statements, because the flag is set while parseStatement meets Option
    // Explicit.
    program.optionExplicit = m_optionExplicit;
    return program;
}

ExprPtr Parser::parseExpressionOnly()
{
    // Line ends may surround the expression; a ':' would start a statement.
    while (cur().kind == TokenKind::NewLine)
        next();
    if (cur().kind == TokenKind::EndOfText)
        fail(1023);
    ExprPtr expr = parseExpr();
    while (cur().kind == TokenKind::NewLine)
        next();
    if (cur().kind != TokenKind::EndOfText)
        fail(1025);
    return expr;
}

// True at any word that could close or divide a block, whichever block it belongs to. The caller
// decides whether it is the right one: a For body ended by Loop stops here, and parseFor then
// fails with 1020 because it wanted Next. A bracketed word is a name and does not stop a block.
bool Parser::atBlockEnd() const
{
    const Token& t = cur();
    if (t.kind == TokenKind::EndOfText)
        return true;
    if (t.kind != TokenKind::Identifier || t.bracketed)
        return false;
    switch (t.keyword) {
    case Keyword::End: case Keyword::Else: case Keyword::ElseIf: case Keyword::Case:
    case Keyword::Loop: case Keyword::Next: case Keyword::Wend:
        return true;
    default:
        return false;
    }
}

void Parser::parseStatements(Block& into, Context context)
{
    // A nested block costs two levels, one here and one in the method of its statement, so about
    // 200 blocks inside each other reach the limit.
    DepthGuard guard(m_depth, [this] { fail(1060); });
    for (;;) {
        skipSeparators();
        // Must come before the test for the block's end. A hook that lies just before Next or End
        // If then becomes the last statement of this body instead of moving out behind the loop or
        // the If. Single-line If bodies and class bodies do not place hooks; one that falls there
        // waits for the next call of this method that gets this far.
        if (m_nextHook < m_hooks.size()) [[unlikely]]
            placeHooks(into);
        if (atBlockEnd())
            return;
        StmtPtr stmt = parseStatement(context);
        if (stmt)
            into.push_back(std::move(stmt));
        if (cur().kind == TokenKind::EndOfText)
            return;
        // A statement must be followed by a separator, except that End Sub and its like may stand
        // on the same line: "Sub f() x = 1 End Sub". Without this check "x = 1 y = 2" would pass
        // as two statements.
        if (!cur().endsStatement() && !atProcedureEnd())
            fail(1025);
    }
}

// Needs two tokens, since End alone could also belong to If, Select or With. Property is compared
// as text because it is not a reserved word.
bool Parser::atProcedureEnd() const
{
    if (!cur().isKeyword(Keyword::End))
        return false;
    const Token& what = at(m_pos + 1);
    return what.isKeyword(Keyword::Sub) || what.isKeyword(Keyword::Function) || what.isKeyword(Keyword::Class)
        || (what.kind == TokenKind::Identifier && !what.bracketed
            && what.text.compare(QLatin1String("property"), Qt::CaseInsensitive) == 0);
}

bool Parser::atPropertyDeclaration() const
{
    if (!isWord("property"))
        return false;
    const Token& what = at(m_pos + 1);
    return what.isKeyword(Keyword::Get) || what.isKeyword(Keyword::Let) || what.isKeyword(Keyword::Set);
}

StmtPtr Parser::parseStatement(Context context)
{
    const Token& t = cur();
    const int offset = t.offset;
    // A bracketed word does not start a keyword statement: "[If] = 1" goes on to
    // parseSimpleStatement and assigns to a variable named If.
    if (t.kind == TokenKind::Identifier && !t.bracketed) {
        switch (t.keyword) {
        case Keyword::If: return parseIf();
        case Keyword::Select: return parseSelect();
        case Keyword::For: return parseFor();
        case Keyword::Do: return parseDo();
        case Keyword::While: return parseWhile();
        case Keyword::With: return parseWith();
        case Keyword::Exit: return parseExit();
        case Keyword::On: return parseOnError();
        case Keyword::Dim: next(); return parseDim(true, offset);
        case Keyword::ReDim: return parseReDim();
        case Keyword::Erase: return parseErase();
        case Keyword::Const: next(); return parseConst(true, offset);
        case Keyword::Stop: next(); return std::make_unique<Stmt>(StmtKind::Nop, offset);
        case Keyword::Option: {
            next();
            if (!isWord("explicit"))
                fail(1002);
            next();
            m_optionExplicit = true;
            return std::make_unique<Stmt>(StmtKind::OptionExplicit, offset);
        }
        // Declarations are made when compiling, so they may stand inside a
        // block of top-level code, but not inside a procedure.
        case Keyword::Class:
            if (m_inProcedure)
                fail(1024);
            return parseClass();
        case Keyword::Sub: case Keyword::Function:
            if (m_inProcedure)
                fail(1024);
            {
                auto stmt = std::make_unique<Stmt>(StmtKind::Procedure, offset);
                stmt->procedure = parseProcedure(true, false);
                return stmt;
            }
        case Keyword::Public: case Keyword::Private: {
            // Stricter than the plain Sub above: Public and Private are refused inside any block,
            // even one of top-level code, because blocks are parsed with Context::Procedure.
            if (context != Context::Module || m_inProcedure)
                fail(1024);
            const bool isPublic = t.keyword == Keyword::Public;
            next();
            bool isDefault = false;
            // Default counts as a modifier here whenever it is not in brackets. "Public Default x"
            // therefore fails with 1058, since no procedure follows, while "Public [Default]"
            // declares a variable of that name.
            if (isWord("default")) {
                if (!isPublic)
                    fail(1057);
                isDefault = true;
                next();
            }
            if (cur().isKeyword(Keyword::Sub) || cur().isKeyword(Keyword::Function) || atPropertyDeclaration()) {
                auto stmt = std::make_unique<Stmt>(StmtKind::Procedure, offset);
                stmt->procedure = parseProcedure(isPublic, isDefault);
                return stmt;
            }
            if (isDefault)
                fail(1058);
            if (accept(Keyword::Const))
                return parseConst(isPublic, offset);
            return parseDim(isPublic, offset);
        }
        default:
            break;
        }
        // "Property" alone is a variable name; Property Get/Let/Set declares.
        if (atPropertyDeclaration()) {
            if (context != Context::Module || m_inProcedure)
                fail(1024);
            auto stmt = std::make_unique<Stmt>(StmtKind::Procedure, offset);
            stmt->procedure = parseProcedure(true, false);
            return stmt;
        }
    }
    return parseSimpleStatement();
}

StmtPtr Parser::parseSimpleStatement()
{
    const int offset = cur().offset;
    if (accept(Keyword::Set)) {
        auto stmt = std::make_unique<Stmt>(StmtKind::SetAssign, offset);
        // size_t(-1) as the first argument means that the head has no stopping point. No paren
        // positions are wanted either, because parentheses after Set can only be part of the
        // target.
        stmt->target = parseHead(size_t(-1), nullptr);
        expectOp("=", 1011);
        stmt->value = parseExpr();
        return stmt;
    }
    // With Call the parentheses do hold the arguments, whatever their number, so the head is kept
    // as parsed: no copy is forced on a single argument and several are allowed.
    if (accept(Keyword::Call)) {
        auto stmt = std::make_unique<Stmt>(StmtKind::CallStmt, offset);
        stmt->call = parseHead(size_t(-1), nullptr);
        stmt->viaCallKeyword = true;
        return stmt;
    }
    return parseCallOrAssign();
}

// Tells apart "x = 1", "f", "f(a)", "f a, b" and "f (a) + 1, b", which can all start alike. It
// reads the longest head first and looks at what follows: "=" makes an assignment, the end of the
// statement makes a call as it stands, and anything else means the arguments have no enclosing
// parentheses.
StmtPtr Parser::parseCallOrAssign()
{
    const int offset = cur().offset;
    if (!(cur().kind == TokenKind::Identifier || cur().kind == TokenKind::Dot))
        fail(1024);
    if (cur().kind == TokenKind::Identifier && !cur().bracketed && cur().keyword != Keyword::None)
        fail(1024);
    const size_t headStart = m_pos;
    // Token index of the "(" that closes off the head, or size_t(-1) when the head ends in a name.
    // spacedParen is the first "(" with a blank before it.
    size_t lastParen = size_t(-1);
    size_t spacedParen = size_t(-1);
    ExprPtr head = parseHead(size_t(-1), &lastParen, &spacedParen);
    if (acceptOp("=")) {
        auto stmt = std::make_unique<Stmt>(StmtKind::Assign, offset);
        stmt->target = std::move(head);
        stmt->value = parseExpr();
        return stmt;
    }
    auto stmt = std::make_unique<Stmt>(StmtKind::CallStmt, offset);
    // "f (x).M()": after a blank the parentheses open the first argument
    // when the head goes on past them.
    const bool spacedArgument = spacedParen != size_t(-1) && spacedParen != lastParen;
    if (!spacedArgument && (cur().endsStatement() || cur().isKeyword(Keyword::Else) || atProcedureEnd() || atSingleLineIfEnd())) {
        // f(a) as a statement passes a copy of a; f(a, b) needs Call.
        if (head->kind == ExprKind::Call && lastParen != size_t(-1) && head->args.size() == 1) {
            ExprPtr& only = head->args[0];
            if (only->kind != ExprKind::Missing && only->kind != ExprKind::Paren) {
                auto paren = std::make_unique<Expr>(ExprKind::Paren, only->offset);
                paren->left = std::move(only);
                only = std::move(paren);
            }
        } else if (head->kind == ExprKind::Call && lastParen != size_t(-1) && head->args.size() > 1) {
            failAt(1044, at(lastParen));
        }
        // A name alone stays a Name node here; it is not turned into a Call with no arguments.
        stmt->call = std::move(head);
        return stmt;
    }
    // Arguments without parentheses. When the head ended in "(...)" those
    // parentheses belong to the first argument: parse the head again without them.
    if (spacedArgument || lastParen != size_t(-1)) {
        // "f (a) + 1, b" is first read as the head f(a), and then the + shows that this was wrong.
        // Going back and stopping at the parenthesis leaves the head f, and the arguments become
        // "(a) + 1" and "b". Reading twice does no harm, since the first head is simply dropped.
        m_pos = headStart;
        head = parseHead(spacedArgument ? spacedParen : lastParen, nullptr);
    }
    auto call = std::make_unique<Expr>(ExprKind::Call, head->offset);
    call->left = std::move(head);
    call->args = parseArgsWithoutParens();
    stmt->call = std::move(call);
    return stmt;
}

// Reads a name with its chain of members and parentheses. Parsing stops in front of the token with
// index stopAt. The two optional results describe the parentheses met: lastParen is cleared again
// by a following member, so it survives only when the head ends in ")", while spacedParen keeps
// the first hit.
ExprPtr Parser::parseHead(size_t stopAt, size_t* lastParen, size_t* spacedParen)
{
    ExprPtr expr;
    const int offset = cur().offset;
    if (cur().kind == TokenKind::Dot) {
        next();
        // A member with no left side refers to the object of the enclosing With.
        expr = std::make_unique<Expr>(ExprKind::Member, offset);
        expr->text = expectMemberName();
    } else if (isWord("me")) {
        next();
        expr = std::make_unique<Expr>(ExprKind::Me, offset);
    } else if (cur().isOperator("(")) {
        // Call (New C).M(), Call (f)(x): a parenthesised expression as the target.
        next();
        expr = std::make_unique<Expr>(ExprKind::Paren, offset);
        expr->left = parseExpr();
        expectOp(")", 1006);
    } else {
        expr = std::make_unique<Expr>(ExprKind::Name, offset);
        expr->text = expectName();
    }
    for (;;) {
        if (m_pos >= stopAt)
            break;
        // A blank before the dot ends the head. "f .x" calls f with the With object's x as
        // argument, whereas "f.x" is a member of f.
        if (cur().kind == TokenKind::Dot && !cur().spaceBefore) {
            const int at = cur().offset;
            next();
            auto member = std::make_unique<Expr>(ExprKind::Member, at);
            member->left = std::move(expr);
            member->text = expectMemberName();
            expr = std::move(member);
            if (lastParen)
                *lastParen = size_t(-1);
            continue;
        }
        if (cur().isOperator("(")) {
            const size_t parenAt = m_pos;
            if (spacedParen && *spacedParen == size_t(-1) && cur().spaceBefore)
                *spacedParen = parenAt;
            auto call = std::make_unique<Expr>(ExprKind::Call, cur().offset);
            call->left = std::move(expr);
            parseParenArgs(call->args);
            expr = std::move(call);
            if (lastParen)
                *lastParen = parenAt;
            continue;
        }
        break;
    }
    return expr;
}

void Parser::parseParenArgs(std::vector<ExprPtr>& args)
{
    expectOp("(", 1005);
    if (acceptOp(")"))
        return;
    for (;;) {
        // A gap becomes a Missing argument so that positions are kept. "f(a,,b)" gives three
        // arguments with the middle one missing, "f(a,)" gives two, and "f()" has already returned
        // with none.
        if (cur().isOperator(",") || cur().isOperator(")"))
            args.push_back(std::make_unique<Expr>(ExprKind::Missing, cur().offset));
        else
            args.push_back(parseExpr());
        if (acceptOp(","))
            continue;
        expectOp(")", 1006);
        return;
    }
}

std::vector<ExprPtr> Parser::parseArgsWithoutParens()
{
    std::vector<ExprPtr> args;
    for (;;) {
        // Has to accept the same ends as parseCallOrAssign. "f a," at the end of a line then
        // yields a and a Missing argument instead of an error about a lacking expression.
        if (cur().isOperator(",") || cur().endsStatement() || cur().isKeyword(Keyword::Else) || atProcedureEnd()
            || atSingleLineIfEnd())
            args.push_back(std::make_unique<Expr>(ExprKind::Missing, cur().offset));
        else
            args.push_back(parseExpr());
        if (!acceptOp(","))
            break;
    }
    return args;
}

void Parser::parseSingleLineBody(Block& into)
{
    // Statements up to the end of the physical line or an Else.
    for (;;) {
        // Colons separate statements here but do not end the body; only the tokens tested here do.
        // They are left in place, because parseIf must still see the Else or End If.
        if (cur().kind == TokenKind::NewLine || cur().kind == TokenKind::EndOfText || cur().isKeyword(Keyword::Else)
            || atSingleLineIfEnd())
            return;
        if (cur().kind == TokenKind::Colon) {
            next();
            continue;
        }
        StmtPtr stmt = parseStatement(Context::Procedure);
        if (stmt)
            into.push_back(std::move(stmt));
        if (!(cur().endsStatement() || cur().isKeyword(Keyword::Else) || atSingleLineIfEnd()))
            fail(1025);
    }
}

StmtPtr Parser::parseIf()
{
    DepthGuard guard(m_depth, [this] { fail(1060); });
    auto stmt = std::make_unique<Stmt>(StmtKind::If, cur().offset);
    next();
    IfBranch first;
    first.condition = parseExpr();
    expect(Keyword::Then, 1017);
    // Only a line end right after Then starts a block: "If c Then : x = 1"
    // is a single-line If, and so is "If c Then :" with an empty body.
    if (cur().kind != TokenKind::NewLine && cur().kind != TokenKind::EndOfText) {
        // Single-line If.
        struct SingleLine {
            // A count and not a flag, because single-line Ifs nest: in "If a Then If b Then x = 1
            // Else y = 2" the inner one ends while the outer is still open. The inner one also
            // takes the Else, since its parseIf is the first to look for it.
            int& count;
            explicit SingleLine(int& c) : count(c) { ++count; }
            ~SingleLine() { --count; }
        } singleLine(m_singleLineIf);
        parseSingleLineBody(first.body);
        stmt->branches.push_back(std::move(first));
        if (accept(Keyword::Else)) {
            IfBranch otherwise;
            parseSingleLineBody(otherwise.body);
            stmt->branches.push_back(std::move(otherwise));
        }
        // A trailing "End If" on the same line ends it.
        if (atSingleLineIfEnd()) {
            // Two tokens, End and If. With nested single-line Ifs the innermost one takes the
            // first pair.
            next();
            next();
        }
        return stmt;
    }
    parseStatements(first.body, Context::Procedure);
    stmt->branches.push_back(std::move(first));
    for (;;) {
        if (accept(Keyword::ElseIf)) {
            IfBranch branch;
            branch.condition = parseExpr();
            expect(Keyword::Then, 1017);
            // Unlike the first Then, a statement after ElseIf ... Then does not make the If a
            // single-line one. Its rest of the line goes into the branch first, and
            // parseStatements adds the following lines to the same body.
            if (!cur().endsStatement()) {
                parseSingleLineBody(branch.body);
            }
            parseStatements(branch.body, Context::Procedure);
            stmt->branches.push_back(std::move(branch));
            continue;
        }
        if (accept(Keyword::Else)) {
            IfBranch otherwise;
            parseStatements(otherwise.body, Context::Procedure);
            stmt->branches.push_back(std::move(otherwise));
            // Else must be the last branch, so a second Else or a later ElseIf is refused with
            // 1014.
            if (cur().isKeyword(Keyword::Else) || cur().isKeyword(Keyword::ElseIf))
                fail(1014);
        }
        break;
    }
    parseEndOf(Keyword::If, 1012);
    return stmt;
}

bool Parser::atSingleLineIfEnd() const
{
    // Tested only while a single-line If is open. Otherwise "x = 1 End If" on one line would be
    // accepted in a block If as well.
    return m_singleLineIf > 0 && cur().isKeyword(Keyword::End) && at(m_pos + 1).isKeyword(Keyword::If);
}

void Parser::parseEndOf(Keyword k, int errorNumber)
{
    // Two different errors: 1014 when the block does not stop at End at all, and errorNumber when
    // End is followed by the wrong word. A With closed by End If gives 1029.
    if (!cur().isKeyword(Keyword::End))
        fail(1014);
    next();
    expect(k, errorNumber);
}

StmtPtr Parser::parseSelect()
{
    DepthGuard guard(m_depth, [this] { fail(1060); });
    auto stmt = std::make_unique<Stmt>(StmtKind::Select, cur().offset);
    next();
    expect(Keyword::Case, 1021);
    stmt->value = parseExpr();
    endOfStatement();
    skipSeparators();
    // Only separators may stand between the Select line and the first Case; any other statement
    // drops out of this loop and fails in parseEndOf. A clause without tests is Case Else.
    while (accept(Keyword::Case)) {
        CaseClause clause;
        if (!accept(Keyword::Else)) {
            for (;;) {
                CaseClause::Test test;
                if (accept(Keyword::Is)) {
                    static const std::pair<const char*, Op> ops[] = {
                        {"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}};
                    test.isOp = Op::None;
                    for (auto& [text, op] : ops) {
                        if (acceptOp(text)) {
                            test.isOp = op;
                            break;
                        }
                    }
                    if (test.isOp == Op::None)
                        fail(1002);
                    // The operand starts one level above the comparisons, so "Case Is > a + 1"
                    // takes "a + 1" but does not swallow another comparison operator behind it.
                    test.value = parseBinary(NotLevel + 1);
                } else {
                    test.value = parseExpr();
                    // "Case 1 To 5" fills value with 1 and rangeEnd with 5. Without To, rangeEnd
                    // stays unset, which marks a test for a single value.
                    if (accept(Keyword::To))
                        test.rangeEnd = parseExpr();
                }
                clause.tests.push_back(std::move(test));
                if (!acceptOp(","))
                    break;
            }
        }
        if (cur().kind == TokenKind::Colon)
            next();
        parseStatements(clause.body, Context::Procedure);
        stmt->cases.push_back(std::move(clause));
    }
    parseEndOf(Keyword::Select, 1022);
    return stmt;
}

StmtPtr Parser::parseFor()
{
    DepthGuard guard(m_depth, [this] { fail(1060); });
    const int offset = cur().offset;
    next();
    if (accept(Keyword::Each)) {
        auto stmt = std::make_unique<Stmt>(StmtKind::ForEach, offset);
        stmt->target = std::make_unique<Expr>(ExprKind::Name, cur().offset);
        stmt->target->text = expectName();
        expect(Keyword::In, 1046);
        stmt->value = parseExpr();
        parseStatements(stmt->body, Context::Procedure);
        expect(Keyword::Next, 1020);
        return stmt;
    }
    auto stmt = std::make_unique<Stmt>(StmtKind::ForNext, offset);
    stmt->target = std::make_unique<Expr>(ExprKind::Name, cur().offset);
    // The same condition as in expectName, tested first so that a bad control variable reports
    // 1040 and not 1010.
    if (cur().kind != TokenKind::Identifier || (cur().keyword != Keyword::None && !cur().bracketed))
        fail(1040);
    stmt->target->text = expectName();
    expectOp("=", 1011);
    stmt->from = parseExpr();
    expect(Keyword::To, 1013);
    stmt->to = parseExpr();
    // Step is not reserved, yet the limit before it ends in time: two operands side by side have
    // no operator between them, so parseExpr stops at the word.
    if (isWord("step")) {
        next();
        stmt->step = parseExpr();
    }
    parseStatements(stmt->body, Context::Procedure);
    // Next takes no variable. In "Next i" the i is left over, and the caller's check for a
    // separator fails with 1025.
    expect(Keyword::Next, 1020);
    return stmt;
}

StmtPtr Parser::parseDo()
{
    DepthGuard guard(m_depth, [this] { fail(1060); });
    auto stmt = std::make_unique<Stmt>(StmtKind::Do, cur().offset);
    next();
    if (accept(Keyword::While)) {
        stmt->preTest = LoopTest::While;
        stmt->condition = parseExpr();
    } else if (accept(Keyword::Until)) {
        stmt->preTest = LoopTest::Until;
        stmt->condition = parseExpr();
    } else if (!cur().endsStatement()) {
        fail(1028);
    }
    parseStatements(stmt->body, Context::Procedure);
    expect(Keyword::Loop, 1019);
    if (accept(Keyword::While)) {
        // The test may stand at one end of the loop only. Both places share the condition field,
        // so in "Do While a ... Loop Until b" the second would overwrite the first; it is refused
        // with 1025.
        if (stmt->preTest != LoopTest::None)
            fail(1025);
        stmt->postTest = LoopTest::While;
        stmt->condition = parseExpr();
    } else if (accept(Keyword::Until)) {
        if (stmt->preTest != LoopTest::None)
            fail(1025);
        stmt->postTest = LoopTest::Until;
        stmt->condition = parseExpr();
    }
    return stmt;
}

StmtPtr Parser::parseWhile()
{
    DepthGuard guard(m_depth, [this] { fail(1060); });
    auto stmt = std::make_unique<Stmt>(StmtKind::While, cur().offset);
    next();
    stmt->condition = parseExpr();
    parseStatements(stmt->body, Context::Procedure);
    expect(Keyword::Wend, 1018);
    return stmt;
}

StmtPtr Parser::parseWith()
{
    DepthGuard guard(m_depth, [this] { fail(1060); });
    auto stmt = std::make_unique<Stmt>(StmtKind::With, cur().offset);
    next();
    stmt->value = parseExpr();
    parseStatements(stmt->body, Context::Procedure);
    parseEndOf(Keyword::With, 1029);
    return stmt;
}

StmtPtr Parser::parseExit()
{
    // Records only which kind is left. Whether such a loop or procedure surrounds the statement is
    // not checked here.
    auto stmt = std::make_unique<Stmt>(StmtKind::Exit, cur().offset);
    next();
    if (accept(Keyword::Do))
        stmt->exitKind = ExitKind::Do;
    else if (accept(Keyword::For))
        stmt->exitKind = ExitKind::For;
    else if (accept(Keyword::Sub))
        stmt->exitKind = ExitKind::Sub;
    else if (accept(Keyword::Function))
        stmt->exitKind = ExitKind::Function;
    else if (isWord("property")) {
        next();
        stmt->exitKind = ExitKind::Property;
    } else
        fail(1039);
    return stmt;
}

StmtPtr Parser::parseOnError()
{
    const int offset = cur().offset;
    next();
    if (!isWord("error"))
        fail(1002);
    next();
    if (accept(Keyword::Resume)) {
        expect(Keyword::Next, 1020);
        return std::make_unique<Stmt>(StmtKind::OnErrorResumeNext, offset);
    }
    expect(Keyword::GoTo, 1002);
    // Zero is the one target allowed; "On Error GoTo 10" or a label gives 1002.
    if (cur().kind != TokenKind::Integer || cur().integer != 0)
        fail(1002);
    next();
    return std::make_unique<Stmt>(StmtKind::OnErrorGoTo0, offset);
}

// The caller has already consumed Dim, Public or Private, so it passes in the offset where the
// statement began.
StmtPtr Parser::parseDim(bool isPublic, int offset)
{
    auto stmt = std::make_unique<Stmt>(StmtKind::Dim, offset);
    stmt->isPublic = isPublic;
    parseVariableList(*stmt, false);
    return stmt;
}

StmtPtr Parser::parseReDim()
{
    auto stmt = std::make_unique<Stmt>(StmtKind::ReDim, cur().offset);
    next();
    if (isWord("preserve")) {
        stmt->preserve = true;
        next();
    }
    parseVariableList(*stmt, true);
    return stmt;
}

// name[(bounds)], ... of Dim (bounds optional, may be empty) and ReDim (required).
void Parser::parseVariableList(Stmt& stmt, bool boundsRequired)
{
    for (;;) {
        VarDecl decl;
        decl.offset = cur().offset;
        decl.name = expectName();
        if (boundsRequired && !cur().isOperator("("))
            fail(1005);
        if (acceptOp("(")) {
            decl.isArray = true;
            // "Dim a()" leaves bounds empty with isArray set, which tells it from plain "Dim a".
            // For ReDim the list is read regardless, so "ReDim a()" fails with 1023 at the closing
            // parenthesis. "Dim a(2, 3)" stores two bounds.
            if (boundsRequired || !cur().isOperator(")")) {
                for (;;) {
                    decl.bounds.push_back(parseExpr());
                    if (!acceptOp(","))
                        break;
                }
            }
            expectOp(")", 1006);
        }
        stmt.decls.push_back(std::move(decl));
        if (!acceptOp(","))
            break;
    }
}

StmtPtr Parser::parseErase()
{
    auto stmt = std::make_unique<Stmt>(StmtKind::Erase, cur().offset);
    next();
    for (;;) {
        auto name = std::make_unique<Expr>(ExprKind::Name, cur().offset);
        name->text = expectName();
        stmt->names.push_back(std::move(name));
        if (!acceptOp(","))
            break;
    }
    return stmt;
}

StmtPtr Parser::parseConst(bool isPublic, int offset)
{
    auto stmt = std::make_unique<Stmt>(StmtKind::Const, offset);
    stmt->isPublic = isPublic;
    for (;;) {
        VarDecl decl;
        decl.offset = cur().offset;
        decl.name = expectName();
        expectOp("=", 1011);
        // A constant keeps its value as the single entry of bounds. Any expression is accepted at
        // this point.
        decl.bounds.push_back(parseExpr());
        stmt->decls.push_back(std::move(decl));
        if (!acceptOp(","))
            break;
    }
    return stmt;
}

// Expects to stand on Sub, Function or Property. The last branch skips its word unseen, so callers
// must have tested with atPropertyDeclaration before coming here.
std::unique_ptr<ProcDecl> Parser::parseProcedure(bool isPublic, bool isDefault)
{
    auto proc = std::make_unique<ProcDecl>();
    proc->offset = cur().offset;
    proc->isPublic = isPublic;
    proc->isDefault = isDefault;
    Keyword endWord = Keyword::Sub;
    int endError = 1016;
    if (accept(Keyword::Sub)) {
        proc->kind = ProcKind::Sub;
    } else if (accept(Keyword::Function)) {
        proc->kind = ProcKind::Function;
        endWord = Keyword::Function;
        endError = 1015;
    } else {
        next(); // Property
        if (accept(Keyword::Get))
            proc->kind = ProcKind::PropertyGet;
        else if (accept(Keyword::Let))
            proc->kind = ProcKind::PropertyLet;
        else if (accept(Keyword::Set))
            proc->kind = ProcKind::PropertySet;
        else
            fail(1049);
        // Property has no keyword of its own, so None stands for it and the closing word is
        // compared as text further down.
        endWord = Keyword::None;
        endError = 1050;
    }
    if (isDefault && proc->kind != ProcKind::PropertyGet && proc->kind != ProcKind::Function
        && proc->kind != ProcKind::Sub)
        fail(1058);
    proc->name = expectName();
    if (cur().isOperator("(")) {
        next();
        if (!acceptOp(")")) {
            for (;;) {
                Param param;
                // Parameters are by reference unless ByVal is given. ByRef is consumed if present
                // and changes nothing.
                if (accept(Keyword::ByVal))
                    param.byVal = true;
                else
                    accept(Keyword::ByRef);
                param.name = expectName();
                if (cur().isOperator("(")) {
                    next();
                    expectOp(")", 1006);
                    param.isArray = true;
                }
                proc->params.push_back(param);
                if (acceptOp(","))
                    continue;
                expectOp(")", 1006);
                break;
            }
        }
    }
    // Let and Set receive the assigned value as a parameter, so they cannot have an empty list.
    if ((proc->kind == ProcKind::PropertyLet || proc->kind == ProcKind::PropertySet) && proc->params.empty())
        fail(1054);
    // The body may follow on the same line: Sub f() x = 1 End Sub.
    m_inProcedure = true;
    parseStatements(proc->body, Context::Procedure);
    // Clearing the flag outright is enough, with no saved value, because procedures do not nest:
    // while it is set, parseStatement refuses Sub, Function, Class and Property declarations.
    m_inProcedure = false;
    if (!cur().isKeyword(Keyword::End))
        fail(1014);
    next();
    if (endWord == Keyword::None) {
        if (!isWord("property"))
            fail(endError);
        next();
    } else {
        expect(endWord, endError);
    }
    return proc;
}

// Reads the members itself instead of calling parseStatements, since a class body holds
// declarations only. Just the procedure bodies inside it go through the statement methods.
StmtPtr Parser::parseClass()
{
    auto stmt = std::make_unique<Stmt>(StmtKind::Class, cur().offset);
    next();
    auto decl = std::make_unique<ClassDecl>();
    decl->offset = cur().offset;
    decl->name = expectName();
    endOfStatement();
    bool hasDefault = false;
    for (;;) {
        skipSeparators();
        if (cur().isKeyword(Keyword::End))
            break;
        if (cur().kind == TokenKind::EndOfText)
            fail(1014);
        bool isPublic = true;
        bool isDefault = false;
        bool hadScope = false;
        const int offset = cur().offset;
        if (accept(Keyword::Public)) {
            hadScope = true;
            if (isWord("default")) {
                next();
                isDefault = true;
            }
        } else if (accept(Keyword::Private)) {
            hadScope = true;
            isPublic = false;
            if (isWord("default"))
                fail(1057);
        }
        if (cur().isKeyword(Keyword::Sub) || cur().isKeyword(Keyword::Function) || atPropertyDeclaration()) {
            // One default member per class. The check runs before the procedure is parsed, so the
            // error points at the second declaration.
            if (isDefault && hasDefault)
                fail(1052);
            hasDefault = hasDefault || isDefault;
            auto proc = parseProcedure(isPublic, isDefault);
            // Names ignore case, so Class_Initialize has to be recognised in any spelling. Both
            // event procedures must be without parameters.
            const QString lower = proc->name.toLower();
            if ((lower == "class_initialize" || lower == "class_terminate") && !proc->params.empty())
                failAt(1053, at(m_pos));
            decl->procedures.push_back(std::move(proc));
        } else if (isDefault) {
            fail(1058);
        } else if (accept(Keyword::Dim) || hadScope) {
            auto dim = parseDim(isPublic, offset);
            for (auto& field : dim->decls) {
                decl->fields.push_back(std::move(field));
                // Runs parallel to fields: the entry at an index gives the visibility of the field
                // at that index, so both must grow together.
                decl->fieldPublic.push_back(isPublic);
            }
        } else {
            fail(1024);
        }
        // The last member may share its line with End Class, as atProcedureEnd accepts that pair
        // too.
        if (!cur().endsStatement() && !atProcedureEnd())
            fail(1025);
    }
    next();
    expect(Keyword::Class, 1047);
    stmt->classDecl = std::move(decl);
    return stmt;
}

// ---- expressions ----------------------------------------------------------

ExprPtr Parser::binary(Op op, ExprPtr left, ExprPtr right, int offset)
{
    // The offset is that of the operator, not of the left operand, so the node points at the
    // operation itself.
    auto expr = std::make_unique<Expr>(ExprKind::Binary, offset);
    expr->op = op;
    expr->left = std::move(left);
    expr->right = std::move(right);
    return expr;
}

ExprPtr Parser::parseExpr()
{
    DepthGuard guard(m_depth, [this] { fail(1060); });
    return parseBinary(0);
}

// Each level reads its operands from the next tighter level and loops over its own operators,
// which makes them group from the left: "8 - 3 - 2" first builds 8 - 3 and then subtracts 2,
// giving 3. Past the last row it goes on to signs and powers.
ExprPtr Parser::parseBinary(size_t level)
{
    const auto& levels = binaryLevels();
    if (level >= levels.size())
        return parseUnary();
    if (level == NotLevel && cur().isKeyword(Keyword::Not)) {
        DepthGuard guard(m_depth, [this] { fail(1060); });
        auto expr = std::make_unique<Expr>(ExprKind::Unary, cur().offset);
        next();
        expr->op = Op::Not;
        // The operand is read at the same level, so "Not a = b" means Not (a = b) and "Not Not a"
        // works. Returning at once leaves And to the level outside: "Not a And b" is (Not a) And
        // b.
        expr->left = parseBinary(NotLevel);
        return expr;
    }
    ExprPtr left = parseBinary(level + 1);
    for (;;) {
        const LevelOp* found = nullptr;
        for (const LevelOp& candidate : levels[level]) {
            if (candidate.text ? cur().isOperator(candidate.text) : cur().isKeyword(candidate.keyword)) {
                found = &candidate;
                break;
            }
        }
        if (!found)
            return left;
        const int at = cur().offset;
        next();
        left = binary(found->op, std::move(left), parseBinary(level + 1), at);
    }
}

ExprPtr Parser::parseUnary()
{
    return parsePower();
}

// In VBScript a sign binds tighter than ^: -3^2 is 9, 2^-1 is 0.5.
ExprPtr Parser::parseSigned()
{
    if (cur().isOperator("-") || cur().isOperator("+")) {
        // "---x" recurses here without passing through parseExpr, so a long run of signs needs its
        // own guard.
        DepthGuard guard(m_depth, [this] { fail(1060); });
        const bool negate = cur().isOperator("-");
        const int at = cur().offset;
        next();
        ExprPtr operand = parseSigned();
        // A plus sign leaves no node in the tree.
        if (!negate)
            return operand;
        auto expr = std::make_unique<Expr>(ExprKind::Unary, at);
        expr->op = Op::Neg;
        expr->left = std::move(operand);
        return expr;
    }
    return parsePostfix();
}

ExprPtr Parser::parsePower()
{
    ExprPtr left = parseSigned();
    while (cur().isOperator("^")) {
        const int at = cur().offset;
        next();
        // Repeated powers group from the left: 2^3^2 is (2^3)^2, which is 64. The right side goes
        // through parseSigned so that it may carry a sign.
        left = binary(Op::Pow, std::move(left), parseSigned(), at);
    }
    return left;
}

ExprPtr Parser::parsePostfix()
{
    ExprPtr expr = parsePrimary();
    for (;;) {
        if (cur().kind == TokenKind::Dot && !cur().spaceBefore) {
            const int at = cur().offset;
            next();
            auto member = std::make_unique<Expr>(ExprKind::Member, at);
            member->left = std::move(expr);
            member->text = expectMemberName();
            expr = std::move(member);
            continue;
        }
        // A blank before "(" does not matter inside an expression: "y = f (x)" is a call. Literals
        // and New are not in the list, so a parenthesis after them ends the expression.
        if (cur().isOperator("(") && (expr->kind == ExprKind::Name || expr->kind == ExprKind::Member
                                      || expr->kind == ExprKind::Call || expr->kind == ExprKind::Me
                                      || expr->kind == ExprKind::Paren)) {
            auto call = std::make_unique<Expr>(ExprKind::Call, cur().offset);
            call->left = std::move(expr);
            parseParenArgs(call->args);
            expr = std::move(call);
            continue;
        }
        return expr;
    }
}

ExprPtr Parser::parsePrimary()
{
    // Together with the guard in parseExpr, a pair of parentheses costs two levels, so somewhat
    // fewer than 200 can be nested.
    DepthGuard guard(m_depth, [this] { fail(1060); });
    const Token& t = cur();
    const int offset = t.offset;
    auto literal = [&](LiteralKind kind) {
        auto expr = std::make_unique<Expr>(ExprKind::Literal, offset);
        expr->literalKind = kind;
        return expr;
    };
    switch (t.kind) {
    case TokenKind::Integer: {
        auto expr = literal(LiteralKind::Integer);
        expr->integer = t.integer;
        // The notation and the size mark of the literal are handed on with the value, so that
        // later stages can still tell &H10 from 16.
        expr->hexOrOctal = t.hexOrOctal;
        expr->isLong = t.isLong;
        next();
        return expr;
    }
    case TokenKind::Real: {
        auto expr = literal(LiteralKind::Real);
        expr->real = t.real;
        next();
        return expr;
    }
    case TokenKind::String: {
        auto expr = literal(LiteralKind::String);
        expr->text = t.text;
        next();
        return expr;
    }
    case TokenKind::Date: {
        auto expr = literal(LiteralKind::Date);
        expr->text = t.text;
        next();
        return expr;
    }
    case TokenKind::Dot: {
        next();
        auto expr = std::make_unique<Expr>(ExprKind::Member, offset);
        expr->text = expectMemberName();
        return expr;
    }
    case TokenKind::Operator:
        if (t.isOperator("(")) {
            next();
            auto expr = std::make_unique<Expr>(ExprKind::Paren, offset);
            expr->left = parseExpr();
            expectOp(")", 1006);
            return expr;
        }
        fail(1023);
    case TokenKind::Identifier:
        if (t.bracketed || t.keyword == Keyword::None) {
            // Me is not reserved. Unbracketed it means the current object, while [Me] becomes an
            // ordinary name.
            if (!t.bracketed && t.text.compare(QLatin1String("me"), Qt::CaseInsensitive) == 0) {
                next();
                return std::make_unique<Expr>(ExprKind::Me, offset);
            }
            auto expr = std::make_unique<Expr>(ExprKind::Name, offset);
            expr->text = t.text;
            next();
            return expr;
        }
        switch (t.keyword) {
        // The token is consumed before the node is made; the literal still gets the right position
        // because offset was saved above.
        case Keyword::True: next(); return literal(LiteralKind::True);
        case Keyword::False: next(); return literal(LiteralKind::False);
        case Keyword::Empty: next(); return literal(LiteralKind::Empty);
        case Keyword::Null: next(); return literal(LiteralKind::Null);
        case Keyword::Nothing: next(); return literal(LiteralKind::Nothing);
        case Keyword::New: {
            next();
            auto expr = std::make_unique<Expr>(ExprKind::New, offset);
            expr->text = expectName();
            return expr;
        }
        // Not can also appear where an operand is due, below its own level. In "a = Not b = c" the
        // right side of the first = ends up here, and Not takes "b = c" whole.
        case Keyword::Not: return parseBinary(NotLevel);
        default:
            fail(1023);
        }
    default:
        fail(1023);
    }
}

} // namespace vbs
