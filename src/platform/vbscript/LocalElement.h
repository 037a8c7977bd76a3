#pragma once

// An element a(i) of a one-dimensional array whose shape is known when
// compiling: where the array is held and how its index reads. Nodes that
// know the shape find the element in place, without a call through the
// index's node or an argument list.

#include "vbscript/ClassInstance.h"
#include "vbscript/Code.h"
#include "vbscript/Frame.h"
#include "vbscript/ModuleName.h"

#include "automation/Conversion.h"
#include "automation/VariantArray.h"

#include <cstdint>
#include <utility>

namespace vbs {

// How the index of a(i) reads: a whole constant, a local, a local plus or
// minus another local, a module-level name, each plus whole constants (i,
// i + 1, 1 + i, i - j, i - j + 7), or any node.
struct ElementIndex {
    enum Kind : unsigned char { Node, Constant, Slot, TwoSlots, Name };
    Kind kind = Node;
    int slot = -1;
    int otherSlot = -1;
    qint64 constant = 0;   // the constant index, or what is added to the locals
    qint64 sign = 1;       // TwoSlots: the other local is added (1) or subtracted (-1)
    const ModuleName* name = nullptr;   // Name: the module-level variable or constant
    const ExprNode* node = nullptr;

    // The index as a whole number when it reads as a plain number (a Double
    // rounded half to even, as the general conversion does, when it fits a
    // Long); false when the general way has to decide, errors included.
    // Whole numbers are added exactly: what the general rules make of an
    // overflow (a Long widened to Double) lies outside every array, where
    // the general way runs again and raises its error.
    bool read(Frame& frame, qint64& out) const { return quickRead(frame, out) || readNode(frame, out); }

    // read() without a call: the shapes of locals and module-level names
    // holding whole numbers.
    // K is the kind when it is known when compiling (-1: not known).
    template <int K = -1>
    [[gnu::always_inline]] bool quickRead(Frame& frame, qint64& out) const
    {
        Number first;
        if constexpr (K == -1) {
            switch (kind) {
            [[likely]] case Slot: return quickRead<Slot>(frame, out);
            case Constant: return quickRead<Constant>(frame, out);
            case TwoSlots: return quickRead<TwoSlots>(frame, out);
            case Name: return quickRead<Name>(frame, out);
            default: return false;
            }
        } else if constexpr (K == Slot) {
            if (Number::from(frame.slot(slot), first) && first.isWhole()) [[likely]] {
                out = first.whole + constant;
                return true;
            }
            return false;
        } else if constexpr (K == Constant) {
            out = constant;
            return true;
        } else if constexpr (K == TwoSlots) {
            if (Number second; Number::from(frame.slot(slot), first) && first.isWhole()
                && Number::from(frame.slot(otherSlot), second) && second.isWhole()) [[likely]] {
                out = first.whole + sign * second.whole + constant;
                return true;
            }
            return false;
        } else if constexpr (K == Name) {
            if (const Variant* value = name->storedAsFound(frame); value && Number::from(*value, first) && first.isWhole()) [[likely]] {
                out = first.whole + constant;
                return true;
            }
            return false;
        } else {
            return false;
        }
    }

private:
    // Through the node: any other shape, and locals that hold no whole numbers.
    bool readNode(Frame& frame, qint64& out) const
    {
        Number at;
        if (!node->number(frame, at))
            return false;
        if (at.isWhole()) {
            out = at.whole;
            return true;
        }
        if (at.kind != Number::Double)
            return false;
        const double rounded = automation::conversion::roundHalfEven(at.real);
        if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
            return false;
        out = qint64(rounded);
        return true;
    }
};

// Where the array of an element a(…) is held: a local or a parameter
// (whatever it is bound to), a field of the running object, or any other
// variable (a module-level one, found through its name in place or its node).
struct ArrayHolder {
    int arraySlot = -1;
    int arrayField = -1;
    const ExprNode* arrayNode = nullptr;
    const ModuleName* arrayName = nullptr;   // the module-level name of arrayNode, if it is one

    // Set from the callee of a(…); false when it names no variable at all.
    bool placeAt(const ExprNode& callee)
    {
        arraySlot = callee.localSlot();
        arrayField = arraySlot < 0 ? callee.fieldIndex() : -1;
        if (arraySlot < 0 && arrayField < 0 && callee.isVariable()) {
            arrayNode = &callee;
            arrayName = callee.moduleName();
        }
        return applies();
    }
    bool applies() const { return arraySlot >= 0 || arrayField >= 0 || arrayNode; }
    // The array is held by the frame or the running object: a(i) is then
    // an element whatever the names are. A module-level name may instead
    // stand for a procedure, whose call only its node knows to skip.
    bool heldInPlace() const { return arraySlot >= 0 || arrayField >= 0; }
    [[gnu::always_inline]] Variant* arrayVariable(Frame& frame) const
    {
        if (arraySlot >= 0) [[likely]]
            return &frame.slot(arraySlot);
        if (arrayField >= 0)
            return frame.me ? &frame.me->field(arrayField) : nullptr;
        Variant* variable = arrayNode->existing(frame);
        return variable ? &variable->target() : nullptr;
    }
};

// a(i) with one index, wherever a is held, its index read by its shape.
struct LocalElement : ArrayHolder {
    ElementIndex index;

    // The element when a holds a one-dimensional array and i reads as a
    // whole number inside it; null when that does not apply (the general
    // way then decides, errors included). A write first gives a shared
    // array its own copy (value semantics), once the index is known to
    // lie inside it.
    [[gnu::always_inline]] Variant* find(Frame& frame, bool forWrite) const
    {
        if (Variant* element = quickFind(frame, forWrite)) [[likely]]
            return element;
        return slowFind(frame, forWrite);
    }

    // find() without a call (so that the nodes' fast paths need no
    // registers saved): an array held in a local, a field of the running
    // object or a module-level variable, an index of a shape ElementIndex
    // reads in place (K: its kind when known when compiling). Null: find()
    // decides.
    template <int K = -1>
    [[gnu::always_inline]] Variant* quickFind(Frame& frame, bool forWrite) const
    {
        if constexpr (K == ElementIndex::Node)
            return nullptr;
        Variant* holder;
        if (arraySlot >= 0) [[likely]]
            holder = &frame.slot(arraySlot);
        else if (arrayField >= 0 && frame.me)
            holder = &frame.me->field(arrayField);
        else if (!arrayName || !(holder = arrayName->variable<true>(frame)))
            return nullptr;
        if (holder->isByRef() || holder->type() != automation::VarType::Array)
            return nullptr;
        qint64 at;
        if (!index.template quickRead<K>(frame, at))
            return nullptr;
        return in(*holder, at, forWrite);
    }

    // The general way of find(): a variable found through its node, a
    // reference followed, an index read through its node.
    [[gnu::noinline]] Variant* slowFind(Frame& frame, bool forWrite) const
    {
        Variant* found = arrayVariable(frame);
        if (!found || !found->isArray())
            return nullptr;
        qint64 at;
        if (!index.read(frame, at))
            return nullptr;
        return in(found->target(), at, forWrite);
    }

    // The element for reading and the index it lies at, when a holds a
    // one-dimensional array and i reads by its shape as a whole number
    // inside it; null otherwise (an index of any other shape included).
    const Variant* findWhole(Frame& frame, qint64& at) const
    {
        Variant* found = arrayVariable(frame);
        if (!found || !found->isArray() || !index.quickRead(frame, at))
            return nullptr;
        return in(found->target(), at, false);
    }

    // Element `at` of the one-dimensional array `variable` holds itself.
    [[gnu::always_inline]] static Variant* in(Variant& variable, qint64 at, bool forWrite)
    {
        const automation::VariantArray& stored = std::as_const(variable).array();
        if (stored.dimensions() != 1)
            return nullptr;
        const automation::ArrayBound& bound = stored.bounds().front();
        const qint64 offset = at - bound.lower;
        if (std::uint64_t(offset) >= std::uint64_t(bound.count))
            return nullptr;
        automation::VariantArray& array =
            forWrite ? variable.array() : const_cast<automation::VariantArray&>(stored);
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

// a(i, j) with two to four indices, held as LocalElement holds its array,
// each index read by its shape: a grid's element found in place instead of
// through an argument list and the array's general look-up.
struct GridElement : ArrayHolder {
    static constexpr int MaxIndices = 4;
    ElementIndex indices[MaxIndices];
    int count = 0;

    // The element when a holds an array of `count` dimensions and every
    // index reads as a whole number inside its bounds; null otherwise (the
    // general way then decides, errors included). A write first gives a
    // shared array its own copy, as LocalElement does. Out of line, so that
    // the reads of one-dimensional elements around its calls keep their
    // registers.
    [[gnu::noinline]] Variant* find(Frame& frame, bool forWrite) const
    {
        Variant* holder = arrayVariable(frame);
        if (!holder)
            return nullptr;
        Variant& variable = holder->target();
        if (variable.type() != automation::VarType::Array)
            return nullptr;
        const automation::VariantArray& stored = std::as_const(variable).array();
        if (stored.dimensions() != count)
            return nullptr;
        // The first index runs fastest in storage.
        std::uint64_t offset = 0;
        std::uint64_t stride = 1;
        for (int d = 0; d < count; ++d) {
            qint64 at;
            if (!indices[d].quickRead(frame, at) && !indices[d].read(frame, at))
                return nullptr;
            const automation::ArrayBound& bound = stored.bounds()[size_t(d)];
            const std::uint64_t position = std::uint64_t(at - bound.lower);
            if (position >= std::uint64_t(bound.count))
                return nullptr;
            offset += position * stride;
            stride *= std::uint64_t(bound.count);
        }
        automation::VariantArray& array =
            forWrite ? variable.array() : const_cast<automation::VariantArray&>(stored);
        return &array.elements()[size_t(offset)];
    }
};

} // namespace vbs
