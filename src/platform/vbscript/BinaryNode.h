#pragma once

// The nodes of binary operators: a node for each operator, operand shape
// and shape of the other operand (BinaryNode), with the assignment that
// computes an arithmetic operator's value in place. Internal to the engine.
//
// Their instantiations are many; they are made in several units, so that
// none takes long to compile: OperatorNodes.cpp (+ and -, and the factory
// that picks the unit), MultiplyNodes.cpp, IntegerDivideNodes.cpp,
// OrderNodes.cpp, EqualityNodes.cpp, LogicalNodes.cpp and
// AnyOperatorNodes.cpp. The nodes stay internal to each unit (an anonymous
// namespace), so that their calls to one another are compiled as they were
// in one unit; only OperatorNode, the base the factories ask for, is shared.

#include "vbscript/NameNodes.h"

namespace vbs::nodes {

// A unary or binary operator.
class OperatorNode : public ExprNode, private FastForm {
public:
    using ExprNode::ExprNode;
    // An assignment of this operator's value to local `slot` that computes
    // the value in the statement itself; `general` (the assignment as
    // compiled) where that does not apply.
    virtual StmtCode assignedTo(int /*slot*/, StmtCode general) const { return general; }
};

// What a binary operator's node is made of, and how its operands read
// (OperandKind; `swapped`: the number path reads them the other way round).
struct BinaryParts {
    int offset;
    ast::Op op;
    ExprCode left, right;
    bool literalOperand;
    bool swapped;
    int leftKind, rightKind;
};

// The nodes of each unit's operators.
ExprCode multiplyNode(BinaryParts& parts);        // * /
ExprCode integerDivideNode(BinaryParts& parts);   // \ Mod
ExprCode orderNode(BinaryParts& parts);           // < <= > >=
ExprCode equalityNode(BinaryParts& parts);        // = <> Is
ExprCode logicalNode(BinaryParts& parts);         // And Or
ExprCode anyOperatorNode(BinaryParts& parts);     // any other operator

namespace {

template <int Fixed, int L, int R>
class BinaryNode;

// An operand read without a call of script code: no call of a procedure,
// a method or a property of the running object (a(i) on a module-level
// name may be a call of a function).
inline bool readsStored(const ExprNode& node)
{
    if (isCall(node)) {
        const LocalElement* shape = node.elementShape();
        return shape && shape->heldInPlace();
    }
    return typeid(node) != typeid(MeMemberNode);
}

// local = x op y with an arithmetic operator: the operands read by their
// shapes and the number stored in place by the statement itself, with no
// call through the operator's node; anything else (no plain numbers, an
// overflow, a division by zero) runs the assignment as compiled, which
// decides under the general rules.
template <int Fixed, int L, int R>
class AssignOperatorNode : public StmtNode, private FastForm {
public:
    AssignOperatorNode(const BinaryNode<Fixed, L, R>& value, int slot, StmtCode general)
        : StmtNode(general->offset()), m_value(value), m_slot(slot), m_general(std::move(general))
    {
    }
    Flow exec(Frame& frame) const override
    {
        constexpr bool readsNodes = L == AnyOperand || R == AnyOperand;
        if (!readsNodes || m_misses.worthTrying()) {
            Number a, b, r;
            if (m_value.operands(frame, a, b) && ops::arithmetic(m_value.op(), a, b, r)) [[likely]] {
                if constexpr (readsNodes)
                    m_misses.hit();
                r.storeInto(frame.slot(m_slot));
                return Flow::Normal;
            }
            if constexpr (readsNodes)
                m_misses.miss();
        }
        return m_general->exec(frame);
    }

private:
    const BinaryNode<Fixed, L, R>& m_value;   // owned by the assignment as compiled
    int m_slot;
    StmtCode m_general;
    FastPathMisses m_misses;
};

// A binary operator. Fixed = the operator as a template argument, so the
// number fast path compiles to that one operation; -1 = any operator. L and
// R (OperandKind) say how the operands are read, so that loops over locals,
// constants and local array elements run without calls through the operand
// nodes.
//
// `swapped`: the number fast path reads the operands the other way round
// (a constant on the left of + or *, which give the same number and type
// either way); the general rules always see them in the written order.
template <int Fixed, int L, int R>
class BinaryNode : public OperatorNode {
public:
    BinaryNode(int offset, ast::Op op, ExprCode left, ExprCode right, bool literalOperand, bool swapped)
        : OperatorNode(offset), m_op(op), m_left(std::move(left)), m_right(std::move(right)), m_literal(literalOperand),
          m_leftOperand(swapped ? *m_right : *m_left), m_rightOperand(swapped ? *m_left : *m_right)
    {
        if (const auto* constant = dynamic_cast<const ConstantNode*>(m_right.get())) {
            m_rightConstant = &constant->value();
            m_rightConstantIsObject = m_rightConstant->type() == automation::VarType::Object;
            m_rightConstantObject = m_rightConstantIsObject ? m_rightConstant->rawObject() : nullptr;
        }
    }

    ast::Op op() const { return Fixed >= 0 ? ast::Op(Fixed) : m_op; }

    // Reading a number has no side effects, so a node is asked before a
    // local is read: a number read from a variable then goes straight to
    // the operation, kept in a register rather than saved across the call.
    [[gnu::always_inline]] bool operands(Frame& frame, Number& a, Number& b) const
    {
        if constexpr (L != AnyOperand && R == AnyOperand)
            return m_rightOperand.template number<R>(frame, b) && m_leftOperand.template number<L>(frame, a);
        else
            return m_leftOperand.template number<L>(frame, a) && m_rightOperand.template number<R>(frame, b);
    }
    bool slotComparison(SlotComparison& out) const override
    {
        if (L != LocalOperand || (R != LocalOperand && R != ConstantOperand))
            return false;
        bool unused;
        if (!ops::compare(op(), Number{}, Number{}, unused))
            return false;
        out.op = op();
        out.leftSlot = m_leftOperand.slot;
        out.rightSlot = R == LocalOperand ? m_rightOperand.slot : -1;
        out.constant = m_rightOperand.constant;
        return true;
    }
    Number numberValue(Frame& frame) const override
    {
        Number a, b, out;
        if (operands(frame, a, b) && ops::arithmetic(op(), a, b, out))
            return out;
        return {};
    }

    // a Is b on two stored values (variables, constants, fields), compared
    // where they are stored, without copies; false when one is no stored value.
    [[gnu::always_inline]] bool sameStored(Frame& frame, bool& result) const
    {
        if (op() != ast::Op::Is)
            return false;
        const Variant* left = L == LocalOperand ? &frame.slot(m_leftOperand.slot) : m_left->peek(frame);
        // x Is Nothing: one compare with the constant's object.
        if (m_rightConstantIsObject && left) [[likely]] {
            if (const Variant& a = left->deref(); a.isObject()) [[likely]] {
                result = a.rawObject() == m_rightConstantObject;
                return true;
            }
        }
        const Variant* right = !left ? nullptr : m_rightConstant ? m_rightConstant : m_right->peek(frame);
        if (!right)
            return false;
        const Variant& a = left->deref();
        const Variant& b = right->deref();
        if (a.isObject() && b.isObject()) [[likely]]
            result = a.rawObject() == b.rawObject();
        else
            result = ops::same(a, b);   // error 424
        return true;
    }
    bool isIdentity() const override { return op() == ast::Op::Is; }
    StmtCode assignedTo(int slot, StmtCode general) const override
    {
        using ast::Op;
        constexpr bool arithmetic = Fixed == int(Op::Add) || Fixed == int(Op::Sub) || Fixed == int(Op::Mul)
            || Fixed == int(Op::Div) || Fixed == int(Op::IntDiv) || Fixed == int(Op::Mod);
        if constexpr (arithmetic) {
            // Calls are no plain numbers: a sum of calls keeps the
            // assignment as compiled (which evaluates each call once).
            if (R != AnyOperand || readsStored(*m_rightOperand.node)) {
                if (L != AnyOperand || readsStored(*m_leftOperand.node))
                    return std::make_unique<AssignOperatorNode<Fixed, L, R>>(*this, slot, std::move(general));
            }
        }
        return general;
    }
    // How the operands read (an index i + 1 is read in place by its shape).
    const Operand& leftShape() const { return m_leftOperand; }
    const Operand& rightShape() const { return m_rightOperand; }

    // Comparisons of plain numbers, and the logical operators over stored
    // Booleans and such comparisons, as 0 or 1 without Variants.
    int booleanValue(Frame& frame) const override
    {
        switch (op()) {
        case ast::Op::And: case ast::Op::Or: case ast::Op::Xor: case ast::Op::Eqv: case ast::Op::Imp: {
            // A local operand read in place, as its node reads it.
            const int left = L == LocalOperand ? storedBoolean(frame.slot(m_leftOperand.slot)) : m_left->booleanValue(frame);
            const int right = left < 0 ? -1
                : R == LocalOperand ? storedBoolean(frame.slot(m_rightOperand.slot))
                                    : m_right->booleanValue(frame);
            if (right < 0)
                return -1;
            switch (op()) {
            case ast::Op::And: return left & right;
            case ast::Op::Or: return left | right;
            case ast::Op::Xor: return left ^ right;
            case ast::Op::Eqv: return int(left == right);
            default: return int(!left || right);
            }
        }
        case ast::Op::Eq: case ast::Op::Ne: case ast::Op::Lt: case ast::Op::Le: case ast::Op::Gt: case ast::Op::Ge: {
            Number a, b;
            bool result;
            // Operands read through their nodes that keep holding no
            // numbers (texts, mostly) are no longer read as numbers first.
            if (L != AnyOperand || m_misses.worthTrying()) {
                if (operands(frame, a, b)) {
                    if constexpr (L == AnyOperand)
                        m_misses.hit();
                    return ops::compare(op(), a, b, result) ? int(result) : -1;
                }
                if constexpr (L == AnyOperand)
                    m_misses.miss();
            }
            return storedTexts(frame, result) ? int(result) : -1;
        }
        default: return -1;
        }
    }
    bool comparison() const
    {
        const ast::Op o = op();
        return o == ast::Op::Eq || o == ast::Op::Ne || o == ast::Op::Lt || o == ast::Op::Le || o == ast::Op::Gt
            || o == ast::Op::Ge;
    }
    // A comparison of two stored texts (variables, constants, fields),
    // compared where they are stored; false when either is something else.
    bool storedTexts(Frame& frame, bool& result) const
    {
        const Variant* left = m_left->peek(frame);
        const Variant* right = !left ? nullptr : m_rightConstant ? m_rightConstant : m_right->peek(frame);
        return right && ops::compareTexts(op(), *left, *right, result);
    }
    bool logical() const
    {
        const ast::Op o = op();
        return o == ast::Op::And || o == ast::Op::Or || o == ast::Op::Xor || o == ast::Op::Eqv || o == ast::Op::Imp;
    }

    bool truth(Frame& frame) const override
    {
        if (bool same; sameStored(frame, same))
            return same;
        if (logical()) {
            if (const int value = BinaryNode::booleanValue(frame); value >= 0)
                return value;
        }
        if (L != AnyOperand || m_misses.worthTrying()) {
            Number a, b;
            bool result;
            if (operands(frame, a, b)) {
                m_misses.hit();
                if (ops::compare(op(), a, b, result))
                    return result;
            } else {
                m_misses.miss();
            }
        }
        if (comparison())
            return relationTruth(frame);
        return ExprNode::truth(frame);
    }

    // A comparison's truth, evaluated as eval() evaluates it: texts and
    // numbers compared without building its Boolean.
    [[gnu::noinline]] bool relationTruth(Frame& frame) const
    {
        bool result;
        if (storedTexts(frame, result))
            return result;
        Variant left = m_left->eval(frame);
        Variant held;
        const Variant& right = rightOperand(frame, left, held);
        if (Number a, b; Number::from(left, a) && Number::from(right, b) && ops::compare(op(), a, b, result))
            return result;
        if (ops::compareTexts(op(), left, right, result))
            return result;
        return ops::truth(general(std::move(left), right, held));
    }

    Variant eval(Frame& frame) const override
    {
        if constexpr (Fixed < 0) {
            if (const Variant* left; op() == ast::Op::Concat && (left = m_left->peek(frame)))
                return concatenated(frame, *left);
        }
        if (bool same; sameStored(frame, same))
            return Variant(same);
        if (logical()) {
            if (const int value = BinaryNode::booleanValue(frame); value >= 0)
                return Variant(value != 0);
        }
        if (L != AnyOperand || m_misses.worthTrying()) {
            Number a, b, r;
            if (operands(frame, a, b)) {
                m_misses.hit();
                if (ops::arithmetic(op(), a, b, r))
                    return r.toVariant();
                bool truth;
                if (ops::compare(op(), a, b, truth))
                    return Variant(truth);
            } else {
                m_misses.miss();
            }
        }
        if (bool result; comparison() && storedTexts(frame, result))
            return Variant(result);
        return evalRest(frame, m_left->eval(frame));
    }

    // a & b with a stored left operand (a variable, an element, a
    // constant): two stored texts are joined where they are stored, without
    // copies of them; anything else by the general rules, the left operand
    // read as stored (reading it had no side effects).
    [[gnu::noinline]] Variant concatenated(Frame& frame, const Variant& storedLeft) const
    {
        const Variant& left = storedLeft.deref();
        if (left.isString()) {
            const Variant* right = m_rightConstant ? m_rightConstant : m_right->peek(frame);
            if (right && right->deref().isString()) {
                const QString& a = left.rawString();
                const QString& b = right->deref().rawString();
                checkTextLength(a.size() + b.size());
                return Variant(automation::ops::joined(a, b));
            }
        }
        return evalRest(frame, left);
    }

    // The right operand once the left one is known: as stored (a constant,
    // a local) it is read without a copy; the left one is evaluated first,
    // so it cannot change it any more (unless it is an object whose default
    // member runs later). `held` keeps an evaluated one.
    [[gnu::always_inline]] const Variant& rightOperand(Frame& frame, const Variant& left, Variant& held) const
    {
        const Variant* right = left.isObject() ? nullptr : m_right->peek(frame);
        if (!right || right->isObject() || right->isByRef()) {
            held = m_right->eval(frame);
            right = &held;
        }
        return *right;
    }

    // The right operand and the general rules, once the left operand is known.
    Variant evalRest(Frame& frame, Variant left) const
    {
        Variant held;
        const Variant& right = rightOperand(frame, left, held);
        // Operands that only turn out to be numbers once evaluated (calls).
        if (Number a, b, r; Number::from(left, a) && Number::from(right, b) && ops::arithmetic(op(), a, b, r))
            return r.toVariant();
        if (bool result; comparison() && ops::compareTexts(op(), left, right, result))
            return Variant(result);
        return general(std::move(left), right, held);
    }

    // Operands that are no plain numbers read as such (calls, say): each is
    // evaluated once, and numbers stay unboxed.
    Number evalNumber(Frame& frame, Variant& value) const override
    {
        if constexpr (Fixed < 0) {
            if (const Variant* left; op() == ast::Op::Concat && (left = m_left->peek(frame))) {
                value = concatenated(frame, *left);
                return {};
            }
        }
        // Conditions combined from stored Booleans and comparisons (stored
        // into a variable, say) are read as such, as eval() reads them.
        if (logical()) {
            if (const int truth = booleanValue(frame); truth >= 0) {
                storeTruth(value, truth != 0);
                return {};
            }
        }
        if (L != AnyOperand || m_misses.worthTrying()) {
            Number a, b, r;
            if (operands(frame, a, b)) {
                m_misses.hit();
                if (ops::arithmetic(op(), a, b, r))
                    return r;
                if (bool truth; ops::compare(op(), a, b, truth)) {
                    storeTruth(value, truth);
                    return {};
                }
            } else {
                m_misses.miss();
            }
        }
        // Operands read through their nodes are mostly calls: their general
        // way stays inline, saving a call per evaluation.
        if constexpr (L == AnyOperand && R == AnyOperand)
            return evalNumberGeneral(frame, value);
        else
            return evalNumberSlow(frame, value);
    }
    [[gnu::noinline]] static void storeTruth(Variant& value, bool truth) { value = Variant(truth); }
    // Out of line, so that the fast path above sets up no Variants.
    [[gnu::noinline]] Number evalNumberSlow(Frame& frame, Variant& value) const
    {
        return evalNumberGeneral(frame, value);
    }
    // The operands are evaluated into `value` itself, which a number result
    // leaves free to hold anything: numbers pass without Variants of their own.
    [[gnu::always_inline]] Number evalNumberGeneral(Frame& frame, Variant& value) const
    {
        const Number a = m_left->evalNumber(frame, value);
        if (a.kind == Number::None)
            return finishNumber(frame, a, value);
        if (const Number b = m_right->evalNumber(frame, value); b.kind != Number::None) {
            if (Number r; ops::arithmetic(op(), a, b, r))
                return r;
            value = b.toVariant();
        }
        return finishNumber(frame, a, value);
    }
    // The general rules once `value` holds the left operand (`left` None) or
    // the right one (`left` the left operand's number).
    [[gnu::noinline]] Number finishNumber(Frame& frame, Number left, Variant& value) const
    {
        if (left.kind == Number::None) {
            value = evalRest(frame, std::move(value));
        } else if (op() != ast::Op::Is && !value.isObject()) {
            // A number's Variant owns nothing, so it is made in place and
            // never destroyed: an error the operator raises (a division by
            // zero, an overflow) then unwinds through no destructors here,
            // which spares the throw a stop in this frame.
            alignas(Variant) std::byte room[sizeof(Variant)];
            const Variant& leftValue = *new (room) Variant(left.toVariant());
            value = ops::binary(op(), leftValue, value, m_literal);
        } else {
            Variant held;
            value = general(left.toVariant(), value, held);
        }
        Number out;
        Number::from(value, out);
        return out;
    }

private:
    // The general rules, for operands already evaluated; `held` is room for
    // the right operand's default value.
    Variant general(Variant left, const Variant& rightOperand, Variant& held) const
    {
        const Variant* right = &rightOperand;
        if (op() == ast::Op::Is)
            return Variant(ops::same(left, *right));
        if (left.isObject())
            left = left.value();
        if (right->isObject()) {
            held = right->value();
            right = &held;
        }
        return ops::binary(op(), left, *right, m_literal);
    }

private:
    ast::Op m_op;
    ExprCode m_left, m_right;
    bool m_literal;
    FastPathMisses m_misses;
    Operand m_leftOperand, m_rightOperand;
    const Variant* m_rightConstant = nullptr;   // the right operand when it is a constant (Nothing)
    bool m_rightConstantIsObject = false;       // ... and that constant is an object (Nothing)
    const automation::Object* m_rightConstantObject = nullptr;
};

// The node of operator Fixed (-1: any) for the operands' shapes.
template <int Fixed>
ExprCode makeBinary(BinaryParts& parts)
{
    auto build = [&](auto l, auto r) -> ExprCode {
        return std::make_unique<BinaryNode<Fixed, decltype(l)::value, decltype(r)::value>>(
            parts.offset, parts.op, std::move(parts.left), std::move(parts.right), parts.literalOperand, parts.swapped);
    };
    using Any = std::integral_constant<int, AnyOperand>;
    using Local = std::integral_constant<int, LocalOperand>;
    using Constant = std::integral_constant<int, ConstantOperand>;
    using Element = std::integral_constant<int, ElementOperand>;
    auto withRight = [&](auto l) -> ExprCode {
        switch (parts.rightKind) {
        case ConstantOperand: return build(l, Constant());
        case ElementOperand: return build(l, Element());
        case LocalOperand: return build(l, Local());
        default: return build(l, Any());
        }
    };
    switch (parts.leftKind) {
    case LocalOperand: return withRight(Local());
    case ElementOperand: return withRight(Element());
    default: return withRight(Any());
    }
}

// The node of whichever of the operators Ops the parts name (the last one
// when none of the others).
template <int First, int... Rest>
ExprCode makeOneOf(BinaryParts& parts)
{
    if constexpr (sizeof...(Rest) == 0)
        return makeBinary<First>(parts);
    else
        return int(parts.op) == First ? makeBinary<First>(parts) : makeOneOf<Rest...>(parts);
}

} // namespace
} // namespace vbs::nodes
