#pragma once

#include <QString>

namespace ui {

// Outside text quoted in a message (a file name, a setting's value, a cell)
// is cut to this many characters and marked with "…": a 10 MB value must
// not make the message box lay out megabytes of text.
constexpr qsizetype QuotedTextLimit = 260;
// The longest prompt a message or input box shows at all, as VB's MsgBox.
constexpr qsizetype PromptTextLimit = 1024;

// text, or its first QuotedTextLimit characters followed by "…".
QString quoted(const QString &text);
// text cut to limit characters, the last of them "…".
QString cutText(const QString &text, qsizetype limit);

} // namespace ui
