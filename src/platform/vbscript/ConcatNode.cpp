#include "vbscript/Nodes.h"

#include "vbscript/Ops.h"
#include "vbscript/TextLimit.h"

#include <QVarLengthArray>

#include <algorithm>

namespace vbs::nodes {

namespace {

// a & b & c …: the pieces evaluated in order and joined once, instead of a
// new text for every & that copies all that came before. Each piece is
// taken as its & takes it (the operator's own rule, ops::concatText), right
// after it is evaluated, and each & checks its result's length before the
// next piece runs. From the first piece that is neither a text nor a plain
// value (an object, whose default value its & reads once the next operand
// is known; an array) the operator joins the rest, pair by pair, as the
// operators compiled one by one would.
class ConcatChainNode : public ExprNode, private FastForm {
public:
    ConcatChainNode(int offset, std::vector<ExprCode> pieces) : ExprNode(offset), m_pieces(std::move(pieces))
    {
        for (const ExprCode& piece : m_pieces) {
            const Variant* constant = piece->constantValue();
            m_constants.push_back(constant && constant->isString() ? constant : nullptr);
        }
    }

    Variant eval(Frame& frame) const override
    {
        QVarLengthArray<QString, 8> texts;
        qsizetype length = 0;
        bool anyNotNull = false;    // the result so far is a text (else Null)
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            if (const Variant* constant = m_constants[i]) {
                texts.append(constant->rawString());
            } else {
                Variant held = m_pieces[i]->eval(frame);
                const Variant& value = held.deref();
                if (!value.isString() && !holdsPlainValue(value))
                    return finishGeneral(frame, texts, anyNotNull, i, std::move(held));
                QString text;
                if (!automation::ops::concatText(value, text))
                    continue;
                texts.append(std::move(text));
            }
            checkTextLength(length + texts.back().size());
            anyNotNull = true;
            length += texts.back().size();
        }
        if (!anyNotNull)
            return Variant::null();
        QString joined(length, Qt::Uninitialized);
        QChar* out = joined.data();
        for (const QString& text : texts) {
            std::copy_n(text.constData(), text.size(), out);
            out += text.size();
        }
        return Variant(std::move(joined));
    }

private:
    // Piece `at` (evaluated into `piece`) is neither a text nor a plain
    // value: the general rules from there on.
    [[gnu::noinline]] Variant finishGeneral(Frame& frame, const QVarLengthArray<QString, 8>& texts, bool anyNotNull,
                                            size_t at, Variant piece) const
    {
        Variant result;
        if (at == 0) {
            // The first & reads the object's default value after its right
            // operand is evaluated.
            result = concatenate(std::move(piece), m_pieces[1]->eval(frame));
            at = 1;
        } else {
            QString sofar;
            for (const QString& text : texts)
                sofar += text;
            result = concatenate(anyNotNull ? Variant(std::move(sofar)) : Variant::null(), piece);
        }
        for (size_t i = at + 1; i < m_pieces.size(); ++i)
            result = concatenate(std::move(result), m_pieces[i]->eval(frame));
        return result;
    }

    std::vector<ExprCode> m_pieces;
    std::vector<const Variant*> m_constants;   // a piece that is a literal text, read where it is kept
};

} // namespace

Variant concatenate(Variant left, const Variant& right)
{
    if (left.isObject())
        left = left.value();
    if (right.isObject())
        return ops::binary(ast::Op::Concat, left, right.value());
    return ops::binary(ast::Op::Concat, left, right);
}

ExprCode concatChain(int offset, std::vector<ExprCode> pieces)
{
    // Fast paths off: one & after another, as written.
    if (!fastPaths()) {
        ExprCode chain = std::move(pieces.front());
        for (size_t i = 1; i < pieces.size(); ++i)
            chain = binary(offset, ast::Op::Concat, std::move(chain), std::move(pieces[i]), false);
        return chain;
    }
    return std::make_unique<ConcatChainNode>(offset, std::move(pieces));
}

} // namespace vbs::nodes
