#pragma once

#include <QString>

namespace ui {

// Outside text quoted in a message (a file name, a setting's value, a cell)
// is cut to about this many characters and marked with "…": a 10 MB value
// must not make the message box lay out megabytes of text.
constexpr qsizetype QuotedTextLimit = 260;
// The longest prompt a message or input box shows at all, as VB's MsgBox.
constexpr qsizetype PromptTextLimit = 1024;

// text, or at most QuotedTextLimit + 1 characters of it: its start and its
// end with "…" between, so that a long name keeps the start and end by which
// the user knows it. Where the text quotes a long name in single quotes, only
// that name is shortened and the words after it (the reason) stay whole.
QString quoted(const QString &text);
// text cut to limit characters, the last of them "…".
QString cutText(const QString &text, qsizetype limit);

} // namespace ui
