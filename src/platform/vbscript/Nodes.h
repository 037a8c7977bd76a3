#pragma once

// Factories of the executable nodes the compiler emits.

#include "vbscript/Ast.h"
#include "vbscript/Code.h"

#include <QString>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace vbs {
struct ClassDef;
}

namespace vbs::nodes {

// Whether the nodes made now take their fast paths: the engine's option,
// set by the compiler for the code it compiles (see Engine::setFastPaths).
bool fastPaths();
class FastPathsWhileCompiling {
public:
    explicit FastPathsWhileCompiling(bool on);
    ~FastPathsWhileCompiling();
    FastPathsWhileCompiling(const FastPathsWhileCompiling&) = delete;
    FastPathsWhileCompiling& operator=(const FastPathsWhileCompiling&) = delete;

private:
    bool m_outer;
};

// Nodes made in a fast form on this thread: a node of a fast path, or one
// whose switch has it take its fast paths when it runs. Counted when made,
// never when running, so that a test can check that code compiled with
// fast paths off holds none.
std::uint64_t fastFormsMade();
// Base of a node made only for a fast path: counted when made.
struct FastForm {
    FastForm();
};
// The switch of a node that takes its fast or its general way when it runs
// (fastPaths() when it was made); made on, it counts as a fast form.
class FastSwitch {
public:
    explicit FastSwitch(bool on);
    explicit operator bool() const { return m_on; }

private:
    bool m_on;
};

// A literal, or the constant `name` stands for (named in the error an assignment to it raises).
ExprCode constant(int offset, Variant value, const QString& name = {});
ExprCode local(int offset, int slot);
ExprCode field(int offset, int index);
ExprCode meMember(int offset, int memberIndex);
// A module-level name, looked up at run time (cached until names change).
// fallbackSlot >= 0: an implicit local used when no module-level name exists.
ExprCode global(int offset, const QString& name, int fallbackSlot, bool explicitNames);
// How a name of Eval/Execute text stands: read or written, called with
// arguments (a function's own name is then the function), declared by Dim.
enum class DynamicUse { Any, Callee, Declared };
// A name compiled by Eval/Execute inside a running procedure; inClass: the
// running object's field or member of that name, when its class has one.
ExprCode dynamicName(int offset, const QString& name, bool explicitNames, DynamicUse use, ExprCode inClass);
ExprCode member(int offset, ExprCode object, const QString& name);   // object null: With
ExprCode call(int offset, ExprCode callee, std::vector<ExprCode> args);
ExprCode paren(int offset, ExprCode inner);
ExprCode unary(int offset, ast::Op op, ExprCode operand);
ExprCode binary(int offset, ast::Op op, ExprCode left, ExprCode right, bool literalOperand);
// a & b & c …, three pieces or more, in order.
ExprCode concatChain(int offset, std::vector<ExprCode> pieces);
// a & b by the general rules, objects read through their default member.
Variant concatenate(Variant left, const Variant& right);
ExprCode newObject(int offset, const QString& className);
ExprCode me(int offset);
ExprCode missing(int offset);

StmtCode assign(int offset, ExprCode target, ExprCode value, bool isSet);
// `general`, an assignment of `value` to local `slot`; where the value is
// an arithmetic operator's, a statement that computes it in place.
StmtCode assignToLocal(StmtCode general, int slot, const ExprNode& value);
// A Let-assignment to an element a(i) whose shape is known (the target's elementShape()).
StmtCode assignElement(int offset, ExprCode target, ExprCode value);
// target = target & pieces…, the target a name: appended in place where it
// holds a text; `general` is the assignment compiled as it is written.
StmtCode append(int offset, ExprCode target, std::vector<ExprCode> pieces, StmtCode general);
// The longest chain of pieces append() takes.
size_t maxAppendedPieces();
StmtCode callStatement(int offset, ExprCode call);
StmtCode ifStatement(int offset, std::vector<std::pair<ExprCode, BlockCode>> branches);
struct CaseTest {
    ExprCode value;
    ExprCode rangeEnd;
    ast::Op isOp = ast::Op::None;
};
struct CaseCode {
    std::vector<CaseTest> tests;   // empty: Case Else
    BlockCode body;
};
StmtCode select(int offset, ExprCode subject, std::vector<CaseCode> cases);
StmtCode forNext(int offset, ExprCode variable, ExprCode from, ExprCode to, ExprCode step, BlockCode body);
StmtCode forEach(int offset, ExprCode variable, ExprCode collection, BlockCode body);
StmtCode doLoop(int offset, ast::LoopTest preTest, ast::LoopTest postTest, ExprCode condition, BlockCode body);
StmtCode whileWend(int offset, ExprCode condition, BlockCode body);
StmtCode with(int offset, ExprCode object, BlockCode body);
StmtCode exit(int offset, Flow flow);
StmtCode onError(int offset, bool resumeNext);
struct ReDimCode {
    ExprCode variable;
    bool fixed = false;   // declared with a size: ReDim fails with error 10
    std::vector<ExprCode> upperBounds;
};
StmtCode reDim(int offset, bool preserve, std::vector<ReDimCode> arrays);
StmtCode erase(int offset, std::vector<ExprCode> arrays);
StmtCode nothing(int offset);
// Calls the engine's breakpoint listener with the running frame and `line`.
StmtCode breakpoint(int offset, int line);

// Stores a value into a variable, as Let (an object's default value) or Set.
void store(Variant& variable, Variant value, bool isSet);

// Builds a new array with these upper bounds (lower bound 0); error 7 when too large.
Variant makeArray(std::span<const int> upperBounds);

} // namespace vbs::nodes
