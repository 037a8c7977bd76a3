/*
 * Turns a compile error number and a character offset into a complete CompileError.
 * makeCompileError takes the wording from compileErrorDescription and finds line, column and line
 * text with one scan of the source up to the offset. Nothing is thrown here: the caller throws the
 * returned value, as Compiler::fail does. The constant text table is the only state kept between
 * calls.
 */
#include "vbscript/CompileError.h"

#include <QHash>

namespace vbs {

QString compileErrorDescription(int number)
{
    static const QHash<int, const char*> texts = {
        {1001, "Out of memory"},
        {1002, "Syntax error"},
        {1005, "Expected '('"},
        {1006, "Expected ')'"},
        {1010, "Expected identifier"},
        {1011, "Expected '='"},
        {1012, "Expected 'If'"},
        {1013, "Expected 'To'"},
        {1014, "Expected 'End'"},
        {1015, "Expected 'Function'"},
        {1016, "Expected 'Sub'"},
        {1017, "Expected 'Then'"},
        {1018, "Expected 'Wend'"},
        {1019, "Expected 'Loop'"},
        {1020, "Expected 'Next'"},
        {1021, "Expected 'Case'"},
        {1022, "Expected 'Select'"},
        {1023, "Expected expression"},
        {1024, "Expected statement"},
        {1025, "Expected end of statement"},
        {1026, "Expected integer constant"},
        {1027, "Expected 'While' or 'Until'"},
        {1028, "Expected 'While', 'Until' or end of statement"},
        {1029, "Expected 'With'"},
        {1031, "Invalid number"},
        {1032, "Invalid character"},
        {1033, "Unterminated string constant"},
        {1037, "Invalid use of 'Me' keyword"},
        {1038, "'loop' without 'do'"},
        {1039, "Invalid 'exit' statement"},
        {1040, "Invalid 'for' loop control variable"},
        {1041, "Name redefined"},
        {1042, "Must be first statement on the line"},
        {1044, "Cannot use parentheses when calling a Sub"},
        {1045, "Expected literal constant"},
        {1046, "Expected 'In'"},
        {1047, "Expected 'Class'"},
        {1048, "Must be defined inside a Class"},
        {1049, "Expected Let or Set or Get in property declaration"},
        {1050, "Expected 'Property'"},
        {1052, "Cannot have multiple default property/method in a Class"},
        {1053, "Class initialize or terminate do not have arguments"},
        {1054, "Property set or let must have at least one argument"},
        {1055, "Unexpected 'Next'"},
        {1057, "'Default' declaration must also specify 'Public'"},
        {1058, "'Default' declaration can only be on Property Get"},
        {1060, "Nesting too deep"},
    };
    const char* text = texts.value(number, nullptr);
    // An unlisted number gets the wording of 1002, while makeCompileError still reports the number
    // it was given.
    return text ? QString::fromLatin1(text) : QStringLiteral("Syntax error");
}

CompileError makeCompileError(int number, const QString& source, int offset)
{
    CompileError error;
    error.number = number;
    error.description = compileErrorDescription(number);
    // An offset equal to the size is allowed and means the end of the text. The clamp keeps
    // source.at(i) in range below.
    offset = qBound(0, offset, int(source.size()));
    int lineStart = 0;
    error.line = 1;
    const bool countLineFeeds = lineFeedsCountAsLines(source);
    for (int i = 0; i < offset; ++i) {
        const QChar c = source.at(i);
        if (c == u'\r') {
            ++error.line;
            lineStart = i + 1;
        } else if (c == u'\n') {
            if (countLineFeeds)
                ++error.line;
            lineStart = i + 1;
        }
    }
    // No line end lies between lineStart and offset, so the search for the end can begin at the
    // offset.
    int lineEnd = offset;
    while (lineEnd < source.size() && source.at(lineEnd) != u'\r' && source.at(lineEnd) != u'\n')
        ++lineEnd;
    error.column = offset - lineStart;
    error.text = source.mid(lineStart, lineEnd - lineStart);
    return error;
}

} // namespace vbs
