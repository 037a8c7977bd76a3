#pragma once

#include "FormulaNode.h"

#include "../CellStore.h"

#include <cmath>
#include <vector>

namespace sheet::formula {

// The short way for the most common formulas: plain arithmetic (+ - * /,
// unary minus) over numbers and cells of the formula's own sheet, compiled
// to a flat program. It answers only when every cell it reads holds a number
// or is empty and nothing divides by zero; otherwise the caller evaluates the
// tree, which gives the same result with full spreadsheet semantics.
class FastFormula {
public:
    // Empty when the tree is not plain arithmetic.
    static FastFormula compile(const FormulaNode &tree);

    bool isEmpty() const { return m_ops.empty(); }
    // The result, or false when the tree must be evaluated instead.
    bool run(const CellStore &cells, double &result) const { return run(m_ops.data(), m_ops.size(), cells, result); }

    // An operation of the program. An operation whose right operand is a
    // single number or cell carries it itself (`A1*2+B1` is three operations,
    // not five), which saves most of the dispatching. Packed (9 bytes, not
    // 16): programs lie side by side, and a change reaching every other
    // formula of the order reads the lines of those it passes over too.
    struct [[gnu::packed]] Op {
        enum Code : uint8_t {
            Number, Cell, Negate,
            Add, Subtract, Multiply, Divide,             // both operands on the stack
            AddNumber, SubtractNumber, MultiplyNumber, DivideNumber, // right operand `number`
            AddCell, SubtractCell, MultiplyCell, DivideCell,         // right operand the cell
        };
        Code code;
        union {
            double number;
            struct {
                int row;
                int col;
            } cell;
        };
    };
    const std::vector<Op> &ops() const { return m_ops; }
    // Runs a program copied elsewhere (a recalculation keeps all of them in one
    // block). `cells` reads cells as CellStore::numberOrEmpty does.
    template <typename Cells>
    Q_ALWAYS_INLINE static bool run(const Op *ops, size_t count, const Cells &cells, double &result);

private:
    static constexpr int kMaxStack = 16;
    bool add(const FormulaNode &node, int depth);
    // Applies an operation whose right operand it carries (AddNumber ..
    // DivideCell) to `top`; false where the tree must decide.
    template <typename Cells>
    Q_ALWAYS_INLINE static bool applyOperand(const Op &op, const Cells &cells, double &top);

    std::vector<Op> m_ops;
};

template <typename Cells>
Q_ALWAYS_INLINE bool FastFormula::run(const Op *ops, size_t count, const Cells &cells, double &result)
{
    if (count == 0)
        return false;
    // The top of the stack stays in `top` (a register), the values under it
    // in `below`: a chain of formulas each reading the one before (a running
    // total) then waits on the arithmetic alone, not on stack memory.
    double top;
    double below[kMaxStack + 1];
    int depth = 0;
    // Cells are read into `operand`, never straight into `top`, so that `top`
    // can stay in a register.
    double operand;
    // A program starts with an operand: taken before the loop, which saves a
    // dispatch on every formula.
    if (ops->code == Op::Number)
        operand = ops->number;
    else if (ops->code != Op::Cell || !cells.numberOrEmpty(ops->cell.row, ops->cell.col, operand))
        return false;
    top = operand;
    // The commonest formulas (=A1+B1, =C1*1.1) are an operand and one
    // operation carrying the other: no loop, no stack.
    if (count == 2 && ops[1].code >= Op::AddNumber) {
        if (!applyOperand(ops[1], cells, top))
            return false;
        result = top;
        return std::isfinite(result);
    }
    for (const Op *end = ops++ + count; ops != end; ++ops) {
        const Op &op = *ops;
        switch (op.code) {
        case Op::Number:
            below[depth++] = top;
            top = op.number;
            break;
        case Op::Cell:
            if (!cells.numberOrEmpty(op.cell.row, op.cell.col, operand))
                return false; // texts, Booleans, errors: the tree knows what to do
            below[depth++] = top;
            top = operand;
            break;
        case Op::Negate: top = -top; break;
        case Op::Add: top = below[--depth] + top; break;
        case Op::Subtract: top = below[--depth] - top; break;
        case Op::Multiply: top = below[--depth] * top; break;
        case Op::Divide:
            if (top == 0)
                return false;
            top = below[--depth] / top;
            break;
        case Op::AddNumber:
        case Op::SubtractNumber:
        case Op::MultiplyNumber:
        case Op::DivideNumber:
        case Op::AddCell:
        case Op::SubtractCell:
        case Op::MultiplyCell:
        case Op::DivideCell:
            if (!applyOperand(op, cells, top))
                return false;
            break;
        }
    }
    if (depth != 0)
        return false;
    result = top;
    return std::isfinite(result);
}

template <typename Cells>
Q_ALWAYS_INLINE bool FastFormula::applyOperand(const Op &op, const Cells &cells, double &top)
{
    double operand;
    switch (op.code) {
    case Op::AddNumber: top += op.number; return true;
    case Op::SubtractNumber: top -= op.number; return true;
    case Op::MultiplyNumber: top *= op.number; return true;
    case Op::DivideNumber:
        if (op.number == 0)
            return false;
        top /= op.number;
        return true;
    default: break;
    }
    if (!cells.numberOrEmpty(op.cell.row, op.cell.col, operand))
        return false; // texts, Booleans, errors: the tree knows what to do
    switch (op.code) {
    case Op::AddCell: top += operand; return true;
    case Op::SubtractCell: top -= operand; return true;
    case Op::MultiplyCell: top *= operand; return true;
    case Op::DivideCell:
        if (operand == 0)
            return false;
        top /= operand;
        return true;
    default: return false;
    }
}

} // namespace sheet::formula
