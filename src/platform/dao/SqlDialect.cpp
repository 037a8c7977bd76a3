#include "SqlDialect.h"

#include "Error.h"
#include "ErrorCode.h"
#include "LikePattern.h"
#include "SqlTokenizer.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace dao {

SqlDialect::SqlDialect(Kind kind, QChar identifierQuote) : m_kind(kind), m_quote(identifierQuote) {}

SqlDialect SqlDialect::fromDbmsName(const QString &dbmsName, QChar identifierQuote)
{
    if (dbmsName.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
        return SqlDialect(SQLite);
    if (dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return SqlDialect(PostgreSQL);
    if (dbmsName.contains(QLatin1String("MySQL"), Qt::CaseInsensitive)
        || dbmsName.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
        return SqlDialect(MySQL, QLatin1Char('`'));
    return SqlDialect(Other, identifierQuote.isSpace() ? QLatin1Char('"') : identifierQuote);
}

QString SqlDialect::quoteIdentifier(const QString &name) const
{
    QString inner = name;
    inner.replace(m_quote, QString(m_quote) + m_quote);
    return m_quote + inner + m_quote;
}

QString SqlDialect::jetIdentifier(const QString &name) const
{
    if (m_kind != PostgreSQL)
        return quoteIdentifier(name);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QStringList reserved = {
        QStringLiteral("all"), QStringLiteral("and"), QStringLiteral("any"), QStringLiteral("as"), QStringLiteral("asc"),
        QStringLiteral("between"), QStringLiteral("by"), QStringLiteral("case"), QStringLiteral("check"),
        QStringLiteral("column"), QStringLiteral("create"), QStringLiteral("current_date"), QStringLiteral("current_user"),
        QStringLiteral("default"), QStringLiteral("desc"), QStringLiteral("distinct"), QStringLiteral("do"),
        QStringLiteral("else"), QStringLiteral("end"), QStringLiteral("false"), QStringLiteral("for"),
        QStringLiteral("foreign"), QStringLiteral("from"), QStringLiteral("grant"), QStringLiteral("group"),
        QStringLiteral("having"), QStringLiteral("in"), QStringLiteral("into"), QStringLiteral("is"),
        QStringLiteral("join"), QStringLiteral("like"), QStringLiteral("limit"), QStringLiteral("not"),
        QStringLiteral("null"), QStringLiteral("offset"), QStringLiteral("on"), QStringLiteral("or"),
        QStringLiteral("order"), QStringLiteral("primary"), QStringLiteral("references"), QStringLiteral("select"),
        QStringLiteral("table"), QStringLiteral("then"), QStringLiteral("to"), QStringLiteral("true"),
        QStringLiteral("union"), QStringLiteral("unique"), QStringLiteral("user"), QStringLiteral("using"),
        QStringLiteral("when"), QStringLiteral("where"), QStringLiteral("with")};
    if (!plain.match(name).hasMatch())
        return quoteIdentifier(name);
    const QString folded = name.toLower();
    return reserved.contains(folded) ? quoteIdentifier(folded) : name;
}

QString SqlDialect::dateLiteral(int year, int month, int day, int hour, int minute, int second) const
{
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0'));
    const bool withTime = hour >= 0;
    const QString time = withTime ? QStringLiteral(" %1:%2:%3")
                                        .arg(hour, 2, 10, QLatin1Char('0'))
                                        .arg(minute, 2, 10, QLatin1Char('0'))
                                        .arg(second, 2, 10, QLatin1Char('0'))
                                  : QString();
    switch (m_kind) {
    case SQLite:
    case MySQL:
        return QLatin1Char('\'') + date + time + QLatin1Char('\'');
    case PostgreSQL:
        return (withTime ? QStringLiteral("TIMESTAMP '") : QStringLiteral("DATE '")) + date + time + QLatin1Char('\'');
    case Other:
        break;
    }
    return withTime ? QStringLiteral("{ts '%1%2'}").arg(date, time) : QStringLiteral("{d '%1'}").arg(date);
}

QString SqlDialect::dateToken(const QString &jetDate) const
{
    // Jet reads #…# in US order: month/day/year, optionally a time.
    static const QRegularExpression rx(QStringLiteral(
        "^\\s*(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    static const QRegularExpression isoRx(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QString inner = jetDate.mid(1, jetDate.size() - 2);
    int year, month, day, hour = -1, minute = 0, second = 0;
    auto m = rx.match(inner);
    if (m.hasMatch()) {
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() <= 2)
            year += year < 30 ? 2000 : 1900;
        if (!m.captured(4).isEmpty()) {
            hour = m.captured(4).toInt();
            minute = m.captured(5).toInt();
            second = m.captured(6).toInt();
            const QString ampm = m.captured(7).toUpper();
            if (ampm == QLatin1String("PM") && hour < 12)
                hour += 12;
            if (ampm == QLatin1String("AM") && hour == 12)
                hour = 0;
        }
    } else if ((m = isoRx.match(inner)).hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        if (!m.captured(4).isEmpty()) {
            hour = m.captured(4).toInt();
            minute = m.captured(5).toInt();
            second = m.captured(6).toInt();
        }
    } else {
        throw Error::make(ErrorCode::SqlSyntax);
    }
    if (!QDate(year, month, day).isValid())
        throw Error::make(ErrorCode::SqlSyntax);
    return dateLiteral(year, month, day, hour, minute, second);
}

namespace {

bool endsOperand(const SqlToken &t)
{
    static const char *const words[] = {"SELECT", "DISTINCT", "ALL", "WHERE", "AND", "OR", "NOT", "ON", "AS",
                                        "FROM", "WHEN", "THEN", "ELSE", "CASE", "END", "LIKE", "IN", "IS",
                                        "BETWEEN", "HAVING", "BY", "SET", "VALUES", "INTO", "JOIN", "UNION",
                                        "ORDER", "GROUP", "LIMIT", "ESCAPE", "TOP", "PERCENT"};
    static const char *const puncts[] = {"=", "<>", "<", ">", "<=", ">=", "!=", ",", ";", "&"};
    if (t.kind == SqlToken::Word)
        for (const char *w : words)
            if (t.isWord(w))
                return true;
    if (t.kind == SqlToken::Punct)
        for (const char *p : puncts)
            if (t.isPunct(p))
                return true;
    return false;
}

// A token that takes part in the expression (blanks, comments and removed words do not).
bool counts(const SqlToken &t)
{
    return t.isSignificant() && !t.text.isEmpty();
}

} // namespace

// Jet's "&" joins texts and treats Null as "": each chain a & b & c becomes
// concat(a, b, c) (PostgreSQL) or (COALESCE(a, '') || COALESCE(b, '') …).
void SqlDialect::rewriteConcatenation(QList<SqlToken> &tokens) const
{
    // First token of the operand that ends at `end`, walking left over balanced parentheses.
    auto operandStart = [&](int end) {
        int start = -1;
        for (int i = end; i >= 0; --i) {
            const SqlToken &t = tokens[i];
            if (!counts(t))
                continue;
            if (t.isPunct(")")) {
                int depth = 0;
                for (; i >= 0; --i) {
                    if (tokens[i].isPunct(")"))
                        ++depth;
                    else if (tokens[i].isPunct("(") && --depth == 0)
                        break;
                }
                start = std::max(i, 0);
                continue;
            }
            if (t.isPunct("(") || endsOperand(t))
                break;
            start = i;
        }
        return start;
    };
    auto operandEnd = [&](int begin) {
        int end = -1;
        for (int i = begin; i < tokens.size(); ++i) {
            const SqlToken &t = tokens[i];
            if (!counts(t))
                continue;
            if (t.isPunct("(")) {
                int depth = 0;
                for (; i < tokens.size(); ++i) {
                    if (tokens[i].isPunct("("))
                        ++depth;
                    else if (tokens[i].isPunct(")") && --depth == 0)
                        break;
                }
                end = std::min(i, int(tokens.size()) - 1);
                continue;
            }
            if (t.isPunct(")") || endsOperand(t))
                break;
            end = i;
        }
        return end;
    };

    for (int i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isPunct("&"))
            continue;
        // A chain: operand & operand & … at one level.
        QList<QPair<int, int>> operands;
        QList<int> joins;
        const int firstStart = operandStart(i - 1);
        if (firstStart < 0)
            throw Error::make(ErrorCode::SqlSyntax);
        operands.append({firstStart, i - 1});
        int amp = i;
        for (;;) {
            const int end = operandEnd(amp + 1);
            if (end < 0)
                throw Error::make(ErrorCode::SqlSyntax);
            operands.append({amp + 1, end});
            joins.append(amp);
            int next = end + 1;
            while (next < tokens.size() && !counts(tokens[next]))
                ++next;
            if (next < tokens.size() && tokens[next].isPunct("&")) {
                amp = next;
                continue;
            }
            break;
        }
        auto firstCounted = [&](QPair<int, int> range) {
            int k = range.first;
            while (k < range.second && !counts(tokens[k]))
                ++k;
            return k;
        };
        auto lastCounted = [&](QPair<int, int> range) {
            int k = range.second;
            while (k > range.first && !counts(tokens[k]))
                --k;
            return k;
        };
        if (m_kind == PostgreSQL || m_kind == MySQL) {
            tokens[firstCounted(operands.first())].text.prepend(QStringLiteral("concat("));
            tokens[lastCounted(operands.last())].text.append(QLatin1Char(')'));
            for (int j : joins)
                tokens[j].text = QStringLiteral(",");
        } else {
            for (const auto &range : operands) {
                tokens[firstCounted(range)].text.prepend(QStringLiteral("COALESCE("));
                tokens[lastCounted(range)].text.append(QStringLiteral(", '')"));
            }
            tokens[firstCounted(operands.first())].text.prepend(QLatin1Char('('));
            tokens[lastCounted(operands.last())].text.append(QLatin1Char(')'));
            for (int j : joins)
                tokens[j].text = QStringLiteral("||");
        }
        i = operands.last().second;
    }
}

RewrittenSql SqlDialect::rewrite(const QString &jetSql) const
{
    QList<SqlToken> tokens = SqlTokenizer::tokenize(jetSql);
    RewrittenSql result;

    auto nextSignificant = [&](int from) {
        for (int i = from; i < tokens.size(); ++i)
            if (tokens[i].isSignificant())
                return i;
        return -1;
    };

    const int firstIndex = nextSignificant(0);
    if (firstIndex < 0) {
        result.text = jetSql;
        return result;
    }
    const SqlToken &first = tokens[firstIndex];
    if (first.isWord("TRANSFORM") || first.isWord("PARAMETERS"))
        throw Error(ErrorCode::InvalidOperation,
                    Error::standardText(ErrorCode::InvalidOperation)
                        + QStringLiteral("\n%1 statements are not supported by this database engine.")
                              .arg(first.text.toUpper()));
    result.isSelect = first.isWord("SELECT") || first.isPunct("(");

    // Limits to append per nesting depth: depth -> "LIMIT n".
    struct PendingLimit {
        int depth;
        QString limit;
    };
    QList<PendingLimit> limits;
    const bool useLimit = m_kind == SQLite || m_kind == PostgreSQL || m_kind == MySQL;

    // SELECT … INTO target FROM … at depth 0 becomes CREATE TABLE target AS SELECT … FROM ….
    int depth = 0;
    int intoIndex = -1;
    for (int i = 0; i < tokens.size(); ++i) {
        SqlToken &t = tokens[i];
        if (t.isPunct("(")) {
            ++depth;
            continue;
        }
        if (t.isPunct(")")) {
            for (int k = limits.size() - 1; k >= 0; --k) {
                if (limits[k].depth == depth) {
                    t.text = QLatin1Char(' ') + limits[k].limit + t.text;
                    limits.removeAt(k);
                }
            }
            --depth;
            continue;
        }
        switch (t.kind) {
        case SqlToken::Bracketed:
            if (!t.text.contains(QLatin1Char(';')))
                t.text = jetIdentifier(t.unquotedName());
            break;
        case SqlToken::DateLiteral:
            t.text = dateToken(t.text);
            break;
        case SqlToken::Word:
            if (t.isWord("DISTINCTROW")) {
                t.text = QStringLiteral("DISTINCT");
            } else if ((t.isWord("TRUE") || t.isWord("FALSE")) && m_kind == SQLite) {
                t.text = t.isWord("TRUE") ? QStringLiteral("1") : QStringLiteral("0");
            } else if (t.isWord("LIKE")) {
                const int p = nextSignificant(i + 1);
                if (p >= 0 && tokens[p].kind == SqlToken::String) {
                    QString inner = tokens[p].text.mid(1, tokens[p].text.size() - 2);
                    inner.replace(QLatin1String("''"), QLatin1String("'"));
                    const auto like = LikePattern::toSqlLike(inner);
                    QString literal = like.pattern;
                    literal.replace(QLatin1String("'"), QLatin1String("''"));
                    tokens[p].text = QLatin1Char('\'') + literal + QLatin1Char('\'');
                    if (like.needsEscape)
                        tokens[p].text += QStringLiteral(" ESCAPE '\\'");
                    i = p;
                }
            } else if (t.isWord("SELECT")) {
                int p = nextSignificant(i + 1);
                if (p >= 0 && (tokens[p].isWord("DISTINCT") || tokens[p].isWord("DISTINCTROW") || tokens[p].isWord("ALL")))
                    p = nextSignificant(p + 1);
                if (p >= 0 && tokens[p].isWord("TOP")) {
                    const int numberIndex = nextSignificant(p + 1);
                    if (numberIndex < 0 || tokens[numberIndex].kind != SqlToken::Number)
                        throw Error::make(ErrorCode::SqlSyntax);
                    const double n = tokens[numberIndex].text.toDouble();
                    const int percentIndex = nextSignificant(numberIndex + 1);
                    const bool percent = percentIndex >= 0 && tokens[percentIndex].isWord("PERCENT");
                    const int last = percent ? percentIndex : numberIndex;
                    if (percent) {
                        if (depth != 0 || !useLimit)
                            throw Error(ErrorCode::InvalidOperation,
                                        Error::standardText(ErrorCode::InvalidOperation)
                                            + QStringLiteral("\nTOP … PERCENT is supported only in the outer SELECT."));
                        result.topPercent = n;
                    } else if (useLimit) {
                        // A count beyond the 64-bit range (or infinite) asks for
                        // every row: no LIMIT at all.
                        if (n >= -0x1p63 && n < 0x1p63)
                            limits.append({depth, QStringLiteral("LIMIT %1").arg(qint64(std::floor(n)))});
                    }
                    if (useLimit || percent)
                        for (int k = p; k <= last; ++k)
                            tokens[k].text.clear();
                    i = last;
                }
            } else if (t.isWord("INTO") && depth == 0 && first.isWord("SELECT") && intoIndex < 0) {
                intoIndex = i;
            }
            break;
        default:
            break;
        }
    }

    if (intoIndex >= 0) {
        const int target = nextSignificant(intoIndex + 1);
        if (target < 0)
            throw Error::make(ErrorCode::SqlSyntax);
        // The target may be written as a bracketed, quoted or bare name, or as
        // [kind;database=…].name for a table of another database.
        const QList<SqlToken> original = SqlTokenizer::tokenize(jetSql);
        int nameIndex = target;
        if (original.at(target).kind == SqlToken::Bracketed && original.at(target).text.contains(QLatin1Char(';'))) {
            result.intoPrefix = original.at(target).unquotedName();
            const int dot = nextSignificant(target + 1);
            nameIndex = dot >= 0 && tokens[dot].isPunct(".") ? nextSignificant(dot + 1) : -1;
            if (nameIndex < 0)
                throw Error::make(ErrorCode::SqlSyntax);
            tokens[target].text.clear();
            tokens[dot].text.clear();
        }
        QString targetText = tokens[nameIndex].text;
        result.intoTable = original.at(nameIndex).unquotedName();
        tokens[intoIndex].text.clear();
        tokens[nameIndex].text.clear();
        tokens[firstIndex].text = QStringLiteral("CREATE TABLE ") + targetText + QStringLiteral(" AS ") + tokens[firstIndex].text;
        result.isSelect = false;
    }

    rewriteConcatenation(tokens);
    QString text = SqlTokenizer::join(tokens);
    for (const auto &pending : limits) {
        if (pending.depth != 0)
            continue;
        // At the end of the statement, before a trailing ";".
        int end = text.size();
        while (end > 0 && (text.at(end - 1).isSpace() || text.at(end - 1) == QLatin1Char(';')))
            --end;
        text.insert(end, QLatin1Char(' ') + pending.limit);
    }
    result.text = text;
    return result;
}

} // namespace dao
