#include "MessageText.h"

namespace ui {

QString cutText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit || limit < 1)
        return text;
    qsizetype keep = limit - 1;
    // Never split a surrogate pair.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

QString quoted(const QString &text)
{
    return text.size() <= QuotedTextLimit ? text : cutText(text, QuotedTextLimit + 1);
}

} // namespace ui
