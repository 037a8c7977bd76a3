// Operators: parentheses, unary operators, the nodes of + and - (the other
// binary operators' nodes are made in units of their own, BinaryNode.h),
// the factory of binary operators, the general operator of the
// fast-paths-off mode, and how an element's index reads (it knows the sums
// an index may be).

#include "vbscript/BinaryNode.h"

namespace vbs::nodes {

namespace {

class ParenNode : public ExprNode {
public:
    ParenNode(int offset, ExprCode inner) : ExprNode(offset), m_inner(std::move(inner)) {}
    Variant eval(Frame& frame) const override { return m_inner->eval(frame); }
    // (f)(x), Call ((f)): a procedure that takes that many arguments is called
    // with them, as without the parentheses; anything else is evaluated, and
    // its value indexed or called ((GetList)(1) indexes what GetList returns).
    Variant call(Frame& frame, std::vector<Variant>& args, bool wantValue) const override
    {
        const ExprNode* inner = m_inner.get();
        while (const auto* paren = dynamic_cast<const ParenNode*>(inner))
            inner = paren->m_inner.get();
        const Procedure* procedure = inner->procedure(frame);
        if (procedure && int(args.size()) == procedure->paramCount())
            return inner->call(frame, args, wantValue);
        return ExprNode::call(frame, args, wantValue);
    }

private:
    ExprCode m_inner;
};

class UnaryNode : public OperatorNode {
public:
    UnaryNode(int offset, ast::Op op, ExprCode operand)
        : OperatorNode(offset), m_op(op), m_operand(std::move(operand)),
          m_notIdentity(op == ast::Op::Not && m_operand->isIdentity())
    {
    }
    Variant eval(Frame& frame) const override
    {
        Variant value;
        if (const Number number = evalNumber(frame, value); number.kind != Number::None)
            return number.toVariant();
        return value;
    }
    Number numberValue(Frame& frame) const override
    {
        Number a, out;
        if (m_operand->number(frame, a) && ops::unaryArithmetic(m_op, a, out))
            return out;
        return {};
    }
    // Not (a Is b): the identity is a Boolean, never Null, so its negation
    // holds exactly when the identity does not.
    bool truth(Frame& frame) const override
    {
        if (m_notIdentity)
            return !m_operand->truth(frame);
        if (const int value = booleanValue(frame); value >= 0)
            return value;
        return ExprNode::truth(frame);
    }
    int booleanValue(Frame& frame) const override
    {
        if (m_op != ast::Op::Not)
            return -1;
        const int value = m_operand->booleanValue(frame);
        return value < 0 ? -1 : 1 - value;
    }
    // The operand evaluated once: a number stays unboxed, anything else
    // takes the general rules.
    Number evalNumber(Frame& frame, Variant& value) const override
    {
        // Not of a stored Boolean or a comparison, as a Boolean.
        if (const int truth = booleanValue(frame); truth >= 0) {
            value = Variant(truth != 0);
            return {};
        }
        const Number a = m_operand->evalNumber(frame, value);
        if (Number out; a.kind != Number::None && ops::unaryArithmetic(m_op, a, out))
            return out;
        if (a.kind != Number::None)
            value = a.toVariant();
        value = ops::unary(m_op, objectcalls::letValue(std::move(value)));
        Number out;
        Number::from(value, out);
        return out;
    }

private:
    ast::Op m_op;
    ExprCode m_operand;
    bool m_notIdentity;   // Not (a Is b)
};

// An operator by the general rules alone (the engine's fast paths off):
// the operands evaluated in order as values, then their default values
// read, left first; no number, Boolean or text taken in place.
class GeneralOperatorNode : public ExprNode {
public:
    GeneralOperatorNode(int offset, ast::Op op, ExprCode left, ExprCode right, bool literalOperand)
        : ExprNode(offset), m_op(op), m_left(std::move(left)), m_right(std::move(right)), m_literal(literalOperand)
    {
    }
    Variant eval(Frame& frame) const override
    {
        if (!m_right)
            return ops::unary(m_op, objectcalls::letValue(m_left->eval(frame)));
        Variant left = m_left->eval(frame);
        Variant right = m_right->eval(frame);
        if (m_op == ast::Op::Is)
            return Variant(ops::same(left, right));
        if (left.isObject())
            left = left.value();
        if (right.isObject())
            right = right.value();
        return ops::generalBinary(m_op, left, right, m_literal);
    }
    bool isIdentity() const override { return m_op == ast::Op::Is; }

private:
    ast::Op m_op;
    ExprCode m_left, m_right;   // m_right null: a unary operator
    bool m_literal;
};

} // namespace

ElementIndex indexShape(const ExprNode& index)
{
    ElementIndex shape;
    shape.node = &index;
    Number constant;
    if (index.constantNumber(constant)) {
        if (constant.isWhole()) {
            shape.kind = ElementIndex::Constant;
            shape.constant = constant.whole;
        }
        return shape;
    }
    if ((shape.slot = index.localSlot()) >= 0) {
        shape.kind = ElementIndex::Slot;
        return shape;
    }
    if ((shape.name = index.moduleName())) {
        shape.kind = ElementIndex::Name;
        return shape;
    }
    // A local (or a module-level name) plus or minus another local, plus or
    // minus whole constants: i + 1, 1 + i, i - j, i - j + 7.
    using ast::Op;
    const auto sum = [&](const auto* node, qint64 sign) {
        if (!node)
            return false;
        const Operand& left = node->leftShape();
        const Operand& right = node->rightShape();
        if (right.kind == ConstantOperand) {
            if (!right.constant.isWhole())
                return false;
            ElementIndex inner = indexShape(*left.node);
            if (inner.kind != ElementIndex::Slot && inner.kind != ElementIndex::TwoSlots
                && inner.kind != ElementIndex::Name)
                return false;
            inner.node = &index;
            inner.constant += sign * right.constant.whole;
            shape = inner;
            return true;
        }
        if (left.kind != LocalOperand || right.kind != LocalOperand)
            return false;
        shape.kind = ElementIndex::TwoSlots;
        shape.slot = left.slot;
        shape.otherSlot = right.slot;
        shape.sign = sign;
        return true;
    };
    if (sum(dynamic_cast<const BinaryNode<int(Op::Add), LocalOperand, ConstantOperand>*>(&index), 1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Sub), LocalOperand, ConstantOperand>*>(&index), -1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Add), AnyOperand, ConstantOperand>*>(&index), 1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Sub), AnyOperand, ConstantOperand>*>(&index), -1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Add), LocalOperand, LocalOperand>*>(&index), 1)
        || sum(dynamic_cast<const BinaryNode<int(Op::Sub), LocalOperand, LocalOperand>*>(&index), -1))
        return shape;
    ElementIndex general;
    general.node = &index;
    return general;
}

ExprCode paren(int offset, ExprCode inner)
{

    // An operator's value in parentheses is that value: no name to pass
    // by reference, no procedure to call; its number paths stay in reach.
    if (dynamic_cast<const OperatorNode*>(inner.get()))
        return inner;
    return std::make_unique<ParenNode>(offset, std::move(inner));
}
StmtCode assignToLocal(StmtCode general, int slot, const ExprNode& value)
{
    if (!fastPaths())
        return general;
    if (const auto* operation = dynamic_cast<const OperatorNode*>(&value))
        return operation->assignedTo(slot, std::move(general));
    return general;
}
ExprCode unary(int offset, ast::Op op, ExprCode operand)
{
    if (!fastPaths())
        return std::make_unique<GeneralOperatorNode>(offset, op, std::move(operand), nullptr, false);
    return std::make_unique<UnaryNode>(offset, op, std::move(operand));
}
ExprCode binary(int offset, ast::Op op, ExprCode left, ExprCode right, bool literalOperand)
{
    if (!fastPaths())
        return std::make_unique<GeneralOperatorNode>(offset, op, std::move(left), std::move(right), literalOperand);
    // Each operand is described the same way on either side (a local, an
    // element of a local array, a constant, any node); a constant on the
    // left is read through its node, unless + or * read it on the right:
    // 2 * x gives the same number and type as x * 2.
    int leftKind = Operand(*left).kind;
    int rightKind = Operand(*right).kind;
    const bool swapped = (op == ast::Op::Add || op == ast::Op::Mul) && leftKind == ConstantOperand
        && rightKind != ConstantOperand;
    if (swapped) {
        leftKind = rightKind;
        rightKind = ConstantOperand;
    } else if (leftKind == ConstantOperand) {
        leftKind = AnyOperand;
    }
    BinaryParts parts{offset, op, std::move(left), std::move(right), literalOperand, swapped, leftKind, rightKind};
    using ast::Op;
    switch (op) {
    case Op::Add: return makeBinary<int(Op::Add)>(parts);
    case Op::Sub: return makeBinary<int(Op::Sub)>(parts);
    case Op::Mul: case Op::Div: return multiplyNode(parts);
    case Op::IntDiv: case Op::Mod: return integerDivideNode(parts);
    case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge: return orderNode(parts);
    case Op::Eq: case Op::Ne: case Op::Is: return equalityNode(parts);
    case Op::And: case Op::Or: return logicalNode(parts);
    default: return anyOperatorNode(parts);
    }
}

} // namespace vbs::nodes
