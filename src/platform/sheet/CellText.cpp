#include "CellText.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace sheet {

QString CellText::general(double number)
{
    if (number == 0)
        return QStringLiteral("0");
    if (!std::isfinite(number))
        return QStringLiteral("#NUM!");
    const double magnitude = std::fabs(number);
    if (magnitude >= 1e11 || magnitude < 1e-9) {
        QString s = QString::number(number, 'E', 5);
        // "1.23450E+12" -> "1.2345E+12", "1.00000E+15" -> "1E+15"
        const qsizetype e = s.indexOf(u'E');
        QString mantissa = s.left(e);
        while (mantissa.contains(u'.') && (mantissa.endsWith(u'0') || mantissa.endsWith(u'.')))
            mantissa.chop(1);
        QString exponent = s.mid(e + 2);
        while (exponent.size() > 2 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        return mantissa + s.mid(e, 2) + exponent;
    }
    // At most 11 characters, as a standard-width column shows them.
    const int wholeDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    const int decimals = qMax(0, 11 - wholeDigits - 1 - (number < 0 ? 1 : 0));
    QString s = QString::number(number, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

namespace {

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Formats the number part of one section: "0", "0.00", "#,##0.00", "0%", "0.00E+00".
QString formatNumber(double v, QString fmt)
{
    QString prefix, suffix;
    // Literal text around the digits ("$", quoted text, "_)" padding) is kept simply.
    static const QRegularExpression digitsPart(QStringLiteral("[#0?,.%E+\\-]+"));
    const auto m = digitsPart.match(fmt);
    if (!m.hasMatch())
        return fmt.remove(u'"');
    prefix = fmt.left(m.capturedStart()).remove(u'"').remove(u'\\');
    suffix = fmt.mid(m.capturedEnd()).remove(u'"').remove(u'\\');
    static const QRegularExpression padding(QStringLiteral("_."));
    suffix.remove(padding);
    prefix.remove(padding);
    QString core = m.captured();
    const bool percent = core.contains(u'%');
    if (percent)
        v *= 100;
    const qsizetype ePos = core.indexOf(u'E');
    if (ePos >= 0) {
        const qsizetype dot = core.indexOf(u'.');
        const int decimals = dot >= 0 && dot < ePos ? int(ePos - dot - 1) : 0;
        QString s = QString::number(v, 'E', decimals);
        // Two-digit exponent as spreadsheets write it: 1.23E+05
        const qsizetype e = s.indexOf(u'E');
        QString exp = s.mid(e + 2);
        while (exp.size() > 2 && exp.startsWith(u'0'))
            exp.remove(0, 1);
        return prefix + s.left(e + 2) + exp + suffix;
    }
    const qsizetype dot = core.indexOf(u'.');
    int decimals = 0;
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < core.size() && (core[i] == u'0' || core[i] == u'#'); ++i)
            ++decimals;
    const bool grouped = core.contains(u',');
    QString s = QString::number(std::fabs(v), 'f', decimals);
    QString whole = s.section(u'.', 0, 0);
    const QString frac = s.section(u'.', 1);
    if (whole == QLatin1String("0") && !core.left(dot < 0 ? core.size() : dot).contains(u'0'))
        whole.clear();
    if (grouped)
        whole = groupThousands(whole);
    QString text = whole + (decimals > 0 ? u'.' + frac : QString());
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    if (v < 0 && text.contains(nonZero))
        text.prepend(u'-');
    return prefix + text + (percent ? QStringLiteral("%") : QString()) + suffix.remove(u'%');
}

bool dateFormat(const QString &fmt)
{
    QString f = fmt.toLower();
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    f.remove(quoted);
    return f.contains(u'y') || f.contains(u'd') || (f.contains(u'm') && (f.contains(u'/') || f.contains(u'-')))
        || f.contains(u'h');
}

QString formatDate(double serial, const QString &fmt)
{
    const QDate base(1899, 12, 30);
    const double whole = std::floor(serial);
    const QDate date = base.addDays(qint64(whole));
    const int seconds = int(std::lround((serial - whole) * 86400.0)) % 86400;
    const QTime time = QTime(0, 0).addSecs(seconds);
    QString f = fmt;
    f.remove(u'"');
    const bool ampm = f.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
    f.replace(QLatin1String("AM/PM"), QLatin1String("AP"), Qt::CaseInsensitive);
    // Spreadsheet "m" after "h" means minutes; Qt wants "mm" for minutes, "M" for months.
    QString out;
    QString lower = f.toLower();
    bool lastWasHour = false;
    for (qsizetype i = 0; i < lower.size();) {
        const QChar ch = lower[i];
        qsizetype run = 1;
        while (i + run < lower.size() && lower[i + run] == ch)
            ++run;
        if (ch == u'y')
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (ch == u'd')
            out += QString(run, u'd');
        else if (ch == u'm')
            out += lastWasHour ? QString(qMax<qsizetype>(run, 2), u'm') : QString(run, u'M');
        else if (ch == u'h')
            out += ampm ? QString(run, u'h') : QString(run, u'H');
        else if (ch == u's')
            out += QString(run, u's');
        else if (ch == u'a' || ch == u'p')
            out += QString(run, lower[i] == u'a' ? u'A' : u'P');
        else
            out += u'\'' + f.mid(i, run) + u'\'';
        if (ch == u'h')
            lastWasHour = true;
        else if (ch != u':' && ch != u' ')
            lastWasHour = false;
        i += run;
    }
    return QLocale::c().toString(QDateTime(date, time), out);
}

} // namespace

QString CellText::display(const CellValue &value, const QString &numberFormat)
{
    switch (value.type) {
    case ValueType::Empty: return QString();
    case ValueType::Text:
    case ValueType::Error: return value.text;
    case ValueType::Boolean: return value.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueType::Number: break;
    }
    if (numberFormat.isEmpty() || numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return general(value.number);
    // Sections: positive;negative;zero
    const QStringList sections = numberFormat.split(u';');
    QString fmt = sections[0];
    double v = value.number;
    if (v < 0 && sections.size() > 1) {
        fmt = sections[1];
        v = -v;
    } else if (v == 0 && sections.size() > 2) {
        fmt = sections[2];
    }
    if (dateFormat(fmt))
        return formatDate(v, fmt);
    return formatNumber(v, fmt);
}

QString CellText::entry(const CellData &cell)
{
    if (cell.isFormula())
        return u'=' + cell.formula;
    if (cell.value.type == ValueType::Number)
        return general(cell.value.number);
    return display(cell.value, QString());
}

bool CellText::isDateFormat(const QString &numberFormat)
{
    if (numberFormat.isEmpty() || numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    return dateFormat(numberFormat.section(u';', 0, 0));
}

double CellText::dateSerial(int year, int month, int day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

CellText::Entry CellText::parseEntry(const QString &text)
{
    Entry e;
    if (text.isEmpty())
        return e;
    if (text.startsWith(u'\'')) {
        e.value = CellValue::fromText(text.mid(1));
        return e;
    }
    if (text.startsWith(u'=') && text.size() > 1) {
        e.formula = text.mid(1);
        return e;
    }
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
        e.value = CellValue::fromBool(true);
        return e;
    }
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        e.value = CellValue::fromBool(false);
        return e;
    }
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?(%?)$"));
    const auto n = number.match(t);
    if (n.hasMatch()) {
        bool ok = false;
        double v = t.left(t.size() - n.captured(4).size()).toDouble(&ok);
        if (ok) {
            if (!n.captured(4).isEmpty()) {
                v /= 100;
                e.numberFormat = QStringLiteral("0%");
            }
            e.value = CellValue::fromNumber(v);
            return e;
        }
    }
    static const QRegularExpression usDate(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    static const QRegularExpression isoDate(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    int y = 0, m = 0, d = 0;
    if (const auto u = usDate.match(t); u.hasMatch()) {
        m = u.captured(1).toInt();
        d = u.captured(2).toInt();
        y = u.captured(3).toInt();
        if (u.captured(3).size() == 2)
            y += y < 30 ? 2000 : 1900;
    } else if (const auto i = isoDate.match(t); i.hasMatch()) {
        y = i.captured(1).toInt();
        m = i.captured(2).toInt();
        d = i.captured(3).toInt();
    }
    if (y && QDate::isValid(y, m, d)) {
        e.value = CellValue::fromNumber(dateSerial(y, m, d));
        e.numberFormat = QStringLiteral("m/d/yyyy");
        return e;
    }
    e.value = CellValue::fromText(text);
    return e;
}

} // namespace sheet
