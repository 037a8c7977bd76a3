#pragma once

// Operands whose shape is known when compiling: a local variable, a
// constant, an element a(i) of a local array. Nodes that know an operand's
// shape read its number in place, without a call through the operand's node.

#include "vbscript/ClassInstance.h"
#include "vbscript/Code.h"
#include "vbscript/Frame.h"

#include "automation/VariantArray.h"

#include <cstdint>
#include <utility>

namespace vbs {

// a(i) with one index (a local i read in place), wherever a is: a local or
// a parameter (whatever it is bound to), a field of the running object, or
// any other variable (a module-level one, found through its node).
struct LocalElement {
    int arraySlot = -1;
    int arrayField = -1;
    const ExprNode* arrayNode = nullptr;
    int indexSlot = -1;
    const ExprNode* index = nullptr;

    bool applies() const { return arraySlot >= 0 || arrayField >= 0 || arrayNode; }
    [[gnu::always_inline]] Variant* arrayVariable(Frame& frame) const
    {
        if (arraySlot >= 0) [[likely]]
            return &frame.slot(arraySlot);
        if (arrayField >= 0)
            return frame.me ? &frame.me->field(arrayField) : nullptr;
        Variant* variable = arrayNode->existing(frame);
        return variable ? &variable->target() : nullptr;
    }

    // The element when a holds a one-dimensional array and i is a plain
    // whole number in range; null when that does not apply (the general
    // way then decides, errors included). A write unshares the array first
    // (nothing visible when the index then turns out to be outside it).
    [[gnu::always_inline]] Variant* find(Frame& frame, bool forWrite) const
    {
        Variant* found = arrayVariable(frame);
        if (!found || !found->isArray())
            return nullptr;
        Variant& variable = *found;
        Number at;
        if (!(indexSlot >= 0 ? Number::from(frame.slot(indexSlot), at) : index->number(frame, at)) || !at.isWhole())
            return nullptr;
        automation::VariantArray& array =
            forWrite ? variable.array() : const_cast<automation::VariantArray&>(std::as_const(variable).array());
        if (array.dimensions() != 1)
            return nullptr;
        const automation::ArrayBound& bound = array.bounds().front();
        const qint64 offset = at.whole - bound.lower;
        if (offset < 0 || offset >= bound.count)
            return nullptr;
        Variant* element = &array.elements()[size_t(offset)];
        // Loops walk arrays in order: ask for the memory a few elements on
        // (a hint only; it never faults), so that the walk of a large array
        // does not wait on each cache line in turn. The address is computed
        // as a number: near the end it lies past the array, where no pointer
        // may be formed.
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(element) + PrefetchDistance));
        return element;
    }
    static constexpr std::uintptr_t PrefetchDistance = 16 * sizeof(Variant);
    [[gnu::always_inline]] bool number(Frame& frame, Number& out) const
    {
        const Variant* value = find(frame, false);
        return value && Number::from(*value, out);
    }
};

enum OperandKind { AnyOperand, LocalOperand, ConstantOperand, ElementOperand };

// One operand of a node, and how to read it as a number.
struct Operand {
    explicit Operand(const ExprNode& operand) : node(&operand)
    {
        if (operand.constantNumber(constant))
            kind = ConstantOperand;
        else if ((slot = operand.localSlot()) >= 0)
            kind = LocalOperand;
        else if (const LocalElement* shape = operand.elementShape()) {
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

    const ExprNode* node;
    int kind = AnyOperand;
    int slot = -1;
    Number constant;
    LocalElement element;
};

} // namespace vbs
