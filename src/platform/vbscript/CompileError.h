#pragma once

#include <QString>
#include <stdexcept>

namespace vbs {

// A script that does not compile: number and description as the language
// reports them, and where it happened in the text as it was added.
struct CompileError {
    int number = 0;
    QString description;
    int line = 0;      // 1 + line ends before the position
    int column = 0;    // 0-based within the physical line
    QString text;      // the source line
};

// Whether a lone LF ends a line of this text for line numbers. CR LF is one
// line end and a lone CR is one; a text that uses CR at all counts its lines
// by CR, so text a host splices between the CR and the LF of a line break
// keeps every later line number. A text with LF alone (written on Linux)
// counts its LFs.
inline bool lineFeedsCountAsLines(const QString& source) { return !source.contains(QChar(u'\r')); }

// Builds a CompileError for a position of a source text.
CompileError makeCompileError(int number, const QString& source, int offset);

// The standard description of a compile error number.
QString compileErrorDescription(int number);

} // namespace vbs
