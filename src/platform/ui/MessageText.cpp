#include "MessageText.h"

namespace ui {

namespace {

constexpr QChar Ellipsis(0x2026);

// Never split a surrogate pair: a cut position moved onto a whole character.
qsizetype headEnd(const QString &text, qsizetype keep)
{
    if (keep > 0 && keep < text.size() && text.at(keep - 1).isHighSurrogate())
        --keep;
    return keep;
}

qsizetype tailStart(const QString &text, qsizetype start)
{
    if (start > 0 && start < text.size() && text.at(start).isLowSurrogate())
        ++start;
    return start;
}

// text with its middle replaced by "…" so that it is at most limit characters long.
QString middleCut(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    const qsizetype kept = limit - 1;
    const qsizetype head = headEnd(text, kept - kept / 2);
    const qsizetype tail = tailStart(text, text.size() - kept / 2);
    return text.left(head) + Ellipsis + text.mid(tail);
}

} // namespace

QString cutText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit || limit < 1)
        return text;
    return text.left(headEnd(text, limit - 1)) + Ellipsis;
}

QString quoted(const QString &text)
{
    if (text.size() <= QuotedTextLimit)
        return text;
    // A text that quotes a long name ("Cannot read '<file>': why") keeps the
    // words around the name whole and shortens the name in its middle, so
    // that the name's start, its end and the reason all show.
    qsizetype open = -1;
    qsizetype longest = 0;
    qsizetype longestOpen = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\''))
            continue;
        if (open < 0) {
            open = i;
        } else {
            if (i - open - 1 > longest) {
                longest = i - open - 1;
                longestOpen = open;
            }
            open = -1;
        }
    }
    const qsizetype around = text.size() - longest;
    if (longestOpen >= 0 && around + 3 <= QuotedTextLimit + 1) {
        const QString name = text.mid(longestOpen + 1, longest);
        const QString cut = middleCut(name, QuotedTextLimit + 1 - around);
        return text.left(longestOpen + 1) + cut + text.mid(longestOpen + 1 + longest);
    }
    return middleCut(text, QuotedTextLimit + 1);
}

} // namespace ui
