#pragma once

#include <QString>

namespace vbs {

enum class TokenKind {
    EndOfText,
    NewLine,     // CR, LF or CR LF: ends a statement and a single-line If
    Colon,       // ':' ends a statement only
    Identifier,  // also keywords; `keyword` tells them apart
    Integer,     // whole-number literal, value in `integer`
    Real,        // literal with a fraction or exponent, value in `real`
    String,      // text literal, quotes undone, value in `text`
    Date,        // #...# literal, inner text in `text`
    Operator,    // one of the operator spellings, in `text`
    Dot,         // '.', `spaceBefore` tells a With-member from a member access
};

// Keywords the parser treats specially. Names that are not reserved words
// (Property, Error, Explicit, Step, Preserve, Default, Each...) are ordinary
// identifiers and compared by text where the grammar needs them.
enum class Keyword {
    None, And, ByRef, ByVal, Call, Case, Class, Const, Dim, Do, Each, Else, ElseIf, Empty,
    End, Eqv, Erase, Exit, False, For, Function, Get, GoTo, If, Imp, In, Is, Let, Loop, Mod,
    New, Next, Not, Nothing, Null, On, Option, Or, Private, Public, ReDim, Resume, Select,
    Set, Sub, Then, To, True, Until, Wend, While, With, Xor, Rem, Stop
};

struct Token {
    TokenKind kind = TokenKind::EndOfText;
    Keyword keyword = Keyword::None;
    QString text;              // identifier spelling, operator, string value, date text
    qint64 integer = 0;
    double real = 0;
    bool hexOrOctal = false;   // &H / &O literal: wraps into 16 or 32 bits
    bool isLong = false;       // &H / &O literal that is a Long (see Lexer::readAmpersandLiteral)
    bool spaceBefore = false;  // blank, tab or line start right before the token
    bool bracketed = false;    // [name]
    int offset = 0;            // position in the source text
    int line = 1;              // 1 + carriage returns before the token
    int column = 0;            // 0-based, from the last line break

    bool isKeyword(Keyword k) const { return kind == TokenKind::Identifier && keyword == k; }
    bool isOperator(const char* op) const { return kind == TokenKind::Operator && text == QLatin1String(op); }
    bool endsStatement() const
    {
        return kind == TokenKind::NewLine || kind == TokenKind::Colon || kind == TokenKind::EndOfText;
    }
};

} // namespace vbs
