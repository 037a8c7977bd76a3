#pragma once

// Operands whose shape is known when compiling: a local variable, a
// constant, an element a(i) of a local array. Nodes that know an operand's
// shape read its number in place, without a call through the operand's node.

#include "vbscript/Code.h"
#include "vbscript/Frame.h"
#include "vbscript/LocalElement.h"

namespace vbs {

enum OperandKind { AnyOperand, LocalOperand, ConstantOperand, ElementOperand };

// One operand of a node, and how to read it as a number.
struct Operand {
    explicit Operand(const ExprNode& operand) : node(&operand)
    {
        if (operand.constantNumber(constant))
            kind = ConstantOperand;
        else if ((slot = operand.localSlot()) >= 0)
            kind = LocalOperand;
        else if (const LocalElement* shape = operand.elementShape(); shape && shape->heldInPlace()) {
            kind = ElementOperand;
            element = *shape;
        }
    }

    // Its number when it is a plain one; Kind is `kind`, fixed when compiling.
    template <int Kind>
    [[gnu::always_inline]] bool number(Frame& frame, Number& out) const
    {
        if constexpr (Kind == ElementOperand)
            return element.number(frame, out);
        else if constexpr (Kind == LocalOperand)
            return Number::from(frame.slot(slot), out);
        else if constexpr (Kind == ConstantOperand) {
            out = constant;
            return true;
        } else {
            return node->number(frame, out);
        }
    }

    // The same, the kind read when running (one predicted branch).
    [[gnu::always_inline]] bool number(Frame& frame, Number& out) const
    {
        switch (kind) {
        case ConstantOperand: return number<ConstantOperand>(frame, out);
        case LocalOperand: return number<LocalOperand>(frame, out);
        case ElementOperand: return number<ElementOperand>(frame, out);
        default: return number<AnyOperand>(frame, out);
        }
    }

    const ExprNode* node;
    int kind = AnyOperand;
    int slot = -1;
    Number constant;
    LocalElement element;
};

} // namespace vbs
