#pragma once

#include "vbscript/Token.h"

#include <QString>
#include <vector>

namespace vbs {

// Splits a script text into tokens. CR, LF and CR LF each end a statement
// and a line (see lineFeedsCountAsLines). Throws CompileError on text that is
// no token.
class Lexer {
public:
    explicit Lexer(const QString& source);
    std::vector<Token> tokenize();

    static Keyword keywordOf(const QString& lowerName);

private:
    [[noreturn]] void fail(int number, int offset) const;
    QChar peek(int ahead = 0) const;
    bool atLineBreak(int pos) const;
    void skipBlanksAndContinuations();
    void readNumber(Token& token);
    bool startsAmpersandLiteral() const;
    void readAmpersandLiteral(Token& token);
    void readString(Token& token);
    void readDate(Token& token);
    void readIdentifier(Token& token);
    void skipComment();
    void advance(int count = 1);

    const QString& m_source;
    int m_pos = 0;
    int m_line = 1;
    int m_lineStart = 0;
    bool m_countLineFeeds = false;
    bool m_sawSpace = true;
};

} // namespace vbs
