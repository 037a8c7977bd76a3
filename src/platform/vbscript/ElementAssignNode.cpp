#include "vbscript/Nodes.h"

#include "vbscript/Frame.h"
#include "vbscript/Operand.h"

#include <new>
#include <utility>

namespace vbs::nodes {

namespace {

// A value that is the constant True or False (beside the OperandKinds).
constexpr int BooleanConstant = 100;

// a(i) = value, a Let to an element of a one-dimensional array whose shape
// is known (LocalElement: the array a local, a parameter, a field of the
// running object or another variable; the index read by its shape). V says
// how the value reads, fixed when compiling: a number or Boolean constant,
// a local, an element, anything; K the index's kind (ElementIndex). A
// number or a Boolean is written in place (an element that held no text,
// object or array has nothing to release); other values are moved in.
// Whatever does not fit (no such array, an index outside it or no number,
// a value that is an object) takes the general assignment, which raises
// the errors.
template <int V, int K>
class ElementAssignNode : public StmtNode, private FastForm {
public:
    ElementAssignNode(int offset, ExprCode target, ExprCode value)
        : StmtNode(offset), m_target(std::move(target)), m_value(std::move(value)),
          m_element(*m_target->elementShape()), m_source(*m_value)
    {
        if (const Variant* constant = m_value->constantValue())
            m_truth = constant->type() == automation::VarType::Boolean && constant->rawBool();
        m_valueIsElement = m_value->elementShape() != nullptr;
    }

    // The paths of constants, locals and elements call nothing (the array
    // found in place, the element holding nothing to release), so that they
    // save no registers; anything else goes on out of line.
    Flow exec(Frame& frame) const override
    {
        if constexpr (V == BooleanConstant || V == ConstantOperand) {
            if (Variant* element = m_element.template quickFind<K>(frame, true); element && holdsPlainValue(*element)) [[likely]] {
                storeConstant(*element);
                return Flow::Normal;
            }
            return execConstant(frame);
        } else if constexpr (V == LocalOperand || V == ElementOperand) {
            // A stored number or Boolean is read before the target is found
            // (finding it may give a shared array its own copy).
            const Variant* source =
                V == LocalOperand ? &frame.slot(m_source.slot) : m_source.element.quickFind(frame, false);
            if (source) [[likely]] {
                if (Number number; Number::from(*source, number)) {
                    if (Variant* element = m_element.template quickFind<K>(frame, true); element && holdsPlainValue(*element)) [[likely]] {
                        new (element) Variant(number.toVariant());
                        return Flow::Normal;
                    }
                } else if (source->type() == automation::VarType::Boolean) {
                    const bool truth = source->rawBool();
                    if (Variant* element = m_element.template quickFind<K>(frame, true); element && holdsPlainValue(*element)) [[likely]] {
                        new (element) Variant(truth);
                        return Flow::Normal;
                    }
                } else if (source->type() == automation::VarType::String) {
                    return execText(frame, *source);
                }
            }
        } else {
            return execAny(frame);
        }
        return execOther(frame);
    }

private:
    // Any value: evaluated once, then stored where the element is.
    [[gnu::always_inline]] Flow execAny(Frame& frame) const
    {
        // An element of another array (a module-level one, say) holding a
        // text: shared as it is stored, as from a local's element. A name
        // that keeps holding no array (a function's) is no longer asked.
        if (m_valueIsElement && m_peekMisses.worthTrying()) {
            if (const Variant* stored = m_value->peek(frame)) {
                m_peekMisses.hit();
                if (stored->type() == automation::VarType::String)
                    return execText(frame, *stored);
            } else {
                m_peekMisses.miss();
            }
        }
        Variant value;
        const Number number = m_value->evalNumber(frame, value);
        if (Variant* element = m_element.find(frame, true)) [[likely]] {
            if (number.kind != Number::None) {
                number.storeInto(*element);
                return Flow::Normal;
            }
            // An object's default value is read by the general way.
            if (!value.isObject() && !value.isByRef()) {
                *element = std::move(value);
                return Flow::Normal;
            }
        }
        m_target->assign(frame, number.kind != Number::None ? number.toVariant() : std::move(value), false);
        return Flow::Normal;
    }
    void storeConstant(Variant& element) const
    {
        if constexpr (V == BooleanConstant)
            new (&element) Variant(m_truth);
        else
            new (&element) Variant(m_source.constant.toVariant());
    }
    // A constant into an element found the general way (an array held by
    // a module-level variable, an index read through its node): still
    // written in place, with no Variant made for the value.
    [[gnu::noinline]] Flow execConstant(Frame& frame) const
    {
        if (Variant* element = m_element.slowFind(frame, true); element && holdsPlainValue(*element)) {
            storeConstant(*element);
            return Flow::Normal;
        }
        return execAny(frame);
    }
    // A value the shape did not fit (a text, a call a(i) turned out to be):
    // evaluated once (reading it above had no side effects). Out of line,
    // so that the paths above set up no Variants.
    [[gnu::noinline]] Flow execOther(Frame& frame) const { return execAny(frame); }
    // A stored text: shared with the element (no node evaluated). Copied
    // before the target is found, which may give a shared array, the
    // text's own perhaps, a copy of its own.
    [[gnu::noinline]] Flow execText(Frame& frame, const Variant& source) const
    {
        Variant text(source);
        if (Variant* element = m_element.find(frame, true)) [[likely]] {
            // A text over a text (a list of texts sorted or shifted): the
            // two change places, and the old one goes with `text`, after
            // the element holds the new one.
            if (element->type() == automation::VarType::String)
                element->swapValues(text);
            else
                *element = std::move(text);
            return Flow::Normal;
        }
        m_target->assign(frame, std::move(text), false);
        return Flow::Normal;
    }

    ExprCode m_target, m_value;
    LocalElement m_element;
    Operand m_source;
    bool m_truth = false;   // BooleanConstant: the constant
    bool m_valueIsElement = false;   // the value may be an element a(i) (its node can peek at it)
    FastPathMisses m_peekMisses;
};

// The node for a value read as V and an index of the target's kind.
template <int V>
StmtCode make(int offset, ExprCode target, ExprCode value)
{
    switch (target->elementShape()->index.kind) {
    case ElementIndex::Slot:
        return std::make_unique<ElementAssignNode<V, ElementIndex::Slot>>(offset, std::move(target), std::move(value));
    case ElementIndex::Constant:
        return std::make_unique<ElementAssignNode<V, ElementIndex::Constant>>(offset, std::move(target),
                                                                             std::move(value));
    case ElementIndex::TwoSlots:
        return std::make_unique<ElementAssignNode<V, ElementIndex::TwoSlots>>(offset, std::move(target),
                                                                             std::move(value));
    case ElementIndex::Name:
        return std::make_unique<ElementAssignNode<V, ElementIndex::Name>>(offset, std::move(target), std::move(value));
    default:
        return std::make_unique<ElementAssignNode<V, ElementIndex::Node>>(offset, std::move(target), std::move(value));
    }
}

} // namespace

StmtCode assignElement(int offset, ExprCode target, ExprCode value)
{
    if (const Variant* constant = value->constantValue(); constant && constant->type() == automation::VarType::Boolean)
        return make<BooleanConstant>(offset, std::move(target), std::move(value));
    switch (Operand(*value).kind) {
    case ConstantOperand: return make<ConstantOperand>(offset, std::move(target), std::move(value));
    case LocalOperand: return make<LocalOperand>(offset, std::move(target), std::move(value));
    case ElementOperand: return make<ElementOperand>(offset, std::move(target), std::move(value));
    default: return make<AnyOperand>(offset, std::move(target), std::move(value));
    }
}

} // namespace vbs::nodes
