#include "vbscript/Nodes.h"

#include "vbscript/Ops.h"
#include "vbscript/TextLimit.h"

#include <QVarLengthArray>

#include <array>

namespace vbs::nodes {

namespace {

// `s = s & a & b …` on a variable s (a local, a field, a module-level name)
// that holds a text: the pieces are appended to the text where it is
// stored, so that building a text piece by piece copies each piece once
// instead of the whole text each time. The pieces are evaluated in order
// and joined as the operators join them (the operator's own rule,
// ops::concatText, and its length check after each piece), an object as
// its default value, read right after the piece as its & reads it. Anything else (an array) and a variable that holds no text take the
// general way (the assignment as compiled), with nothing evaluated twice.
class AppendNode : public StmtNode, private FastForm {
public:
    static constexpr size_t MaxPieces = 8;

    AppendNode(int offset, ExprCode target, std::vector<ExprCode> pieces, StmtCode general)
        : StmtNode(offset), m_target(std::move(target)), m_pieces(std::move(pieces)), m_general(std::move(general))
    {
    }

    Flow exec(Frame& frame) const override
    {
        const Variant* variable = m_target->existing(frame);
        if (!variable || !variable->deref().isString())
            return m_general->exec(frame);
        // The left operand as the operator reads it: the text, shared.
        QString left = variable->deref().rawString();
        // Each piece is held until all are known: a later one may run code
        // that changes an earlier one's variable (or the target). Only as
        // many as there are pieces are made and let go.
        QVarLengthArray<Variant, MaxPieces> held(qsizetype(m_pieces.size()));
        std::array<const Variant*, MaxPieces> pieces;
        const size_t count = m_pieces.size();
        qsizetype length = left.size();
        for (size_t i = 0; i < count; ++i) {
            // A single piece is read where it is stored: nothing runs after
            // it, and it is appended before anything changes (even when it
            // is the target itself).
            const Variant* piece = count == 1 ? m_pieces[i]->peek(frame) : nullptr;
            if (!piece || piece->isObject() || piece->isByRef()) {
                held[i] = m_pieces[i]->eval(frame);
                piece = &held[i];
            }
            const Variant* value = &piece->deref();
            if (value->isObject()) {
                held[i] = value->value();
                value = &held[i];
            }
            if (value->isString()) {
                pieces[i] = value;
            } else if (holdsPlainValue(*value)) {
                // Taken as its & takes it, where that & would: before the
                // next piece runs (Null adds nothing to a text).
                QString text;
                automation::ops::concatText(*value, text);
                held[i] = Variant(std::move(text));
                pieces[i] = &held[i];
            } else {
                return finishGeneral(frame, std::move(left), pieces, i, *value);
            }
            // Each & checks its result's length before the next piece runs.
            length += pieces[i]->rawString().size();
            checkTextLength(length);
        }
        // Appended in place when the variable still holds the text read
        // first; the pieces may have changed it (or the names).
        if (Variant* now = m_target->existing(frame); now && now->deref().isString()) {
            Variant& stored = now->target();
            const QString& text = stored.rawString();
            if (text.constData() == left.constData() && text.size() == left.size()) {
                left = QString();
                // The variable's own text: the Variant only hands it out read-only.
                // (No reserve: appends grow the text by steps, a reserve of
                // the exact length would copy it at every statement.)
                QString& target = const_cast<QString&>(text);
                for (size_t i = 0; i < count; ++i)
                    target.append(pieces[i]->rawString());
                return Flow::Normal;
            }
        }
        QString joined;
        joined.reserve(length);
        joined.append(left);
        for (size_t i = 0; i < count; ++i)
            joined.append(pieces[i]->rawString());
        m_target->assign(frame, Variant(std::move(joined)), false);
        return Flow::Normal;
    }

private:
    // Piece `at` is no text: the operators' general rules from there on.
    [[gnu::noinline]] Flow finishGeneral(Frame& frame, QString left, const std::array<const Variant*, MaxPieces>& pieces,
                                         size_t at, const Variant& piece) const
    {
        for (size_t i = 0; i < at; ++i)
            left.append(pieces[i]->rawString());
        Variant value = concatenate(Variant(std::move(left)), piece);
        for (size_t i = at + 1; i < m_pieces.size(); ++i)
            value = concatenate(std::move(value), m_pieces[i]->eval(frame));
        m_target->assign(frame, std::move(value), false);
        return Flow::Normal;
    }
    ExprCode m_target;
    std::vector<ExprCode> m_pieces;
    StmtCode m_general;
};

} // namespace

size_t maxAppendedPieces() { return AppendNode::MaxPieces; }

StmtCode append(int offset, ExprCode target, std::vector<ExprCode> pieces, StmtCode general)
{
    if (!fastPaths())
        return general;
    return std::make_unique<AppendNode>(offset, std::move(target), std::move(pieces), std::move(general));
}

} // namespace vbs::nodes
