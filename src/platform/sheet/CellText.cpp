#include "CellText.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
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

// The decimal and group separators a number is shown with.
struct Separators {
    QString point = QStringLiteral(".");
    QString group = QStringLiteral(",");

    static const Separators &plain()
    {
        static const Separators separators;
        return separators;
    }
    explicit Separators() = default;
    explicit Separators(const QLocale &locale) : point(locale.decimalPoint()), group(locale.groupSeparator()) {}
};

QString groupThousands(const QString &digits, const QString &group)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += group;
        out += digits[i];
    }
    return out;
}

// A locale-free number text ("-1234.5", "1.2E+12") with the decimal point given.
QString withPoint(QString text, const Separators &separators)
{
    if (separators.point != u'.')
        text.replace(u'.', separators.point);
    return text;
}

// One section of a number format, taken apart once: "0", "0.00",
// "#,##0.00", "0%", "0.00E+00", a date or time pattern, or literal text.
struct Section {
    bool date = false;
    QString dateFormat; // the QDateTime pattern of a date section
    bool literal = false; // no digits part: the section's text is shown
    QString text;         // that text
    QString prefix, suffix; // literal text around the digits ("$", quoted text; "_)" padding dropped)
    bool percent = false;
    bool exponent = false;
    int decimals = 0;
    int requiredDecimals = 0; // places up to the last "0"; later "#" places drop their zeros
    bool grouped = false;
    bool zeroWhole = true; // a whole part of 0 is shown ("0.5", not ".5")
};

Section numberSection(QString fmt)
{
    Section s;
    static const QRegularExpression digitsPart(QStringLiteral("[#0?,.%E+\\-]+"));
    const auto m = digitsPart.match(fmt);
    if (!m.hasMatch()) {
        s.literal = true;
        s.text = fmt.remove(u'"');
        return s;
    }
    s.prefix = fmt.left(m.capturedStart()).remove(u'"').remove(u'\\');
    s.suffix = fmt.mid(m.capturedEnd()).remove(u'"').remove(u'\\');
    static const QRegularExpression padding(QStringLiteral("_."));
    s.suffix.remove(padding);
    s.prefix.remove(padding);
    const QString core = m.captured();
    s.percent = core.contains(u'%');
    const qsizetype ePos = core.indexOf(u'E');
    const qsizetype dot = core.indexOf(u'.');
    if (ePos >= 0) {
        s.exponent = true;
        s.decimals = dot >= 0 && dot < ePos ? int(ePos - dot - 1) : 0;
        return s;
    }
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < core.size() && (core[i] == u'0' || core[i] == u'#'); ++i) {
            ++s.decimals;
            if (core[i] == u'0')
                s.requiredDecimals = s.decimals;
        }
    s.grouped = core.contains(u',');
    s.zeroWhole = core.left(dot < 0 ? core.size() : dot).contains(u'0');
    s.suffix.remove(u'%');
    return s;
}

QString formatNumber(double v, const Section &s, const Separators &separators)
{
    if (s.literal)
        return s.text;
    if (s.percent)
        v *= 100;
    if (s.exponent) {
        QString text = QString::number(v, 'E', s.decimals);
        // Two-digit exponent as spreadsheets write it: 1.23E+05
        const qsizetype e = text.indexOf(u'E');
        QString exp = text.mid(e + 2);
        while (exp.size() > 2 && exp.startsWith(u'0'))
            exp.remove(0, 1);
        return s.prefix + withPoint(text.left(e + 2), separators) + exp + (s.percent ? QStringLiteral("%") : QString())
             + s.suffix;
    }
    const QString digits = QString::number(std::fabs(v), 'f', s.decimals);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    if (!s.zeroWhole && whole == QLatin1String("0"))
        whole.clear();
    if (s.grouped)
        whole = groupThousands(whole, separators.group);
    QString text = s.prefix;
    text.reserve(s.prefix.size() + digits.size() + whole.size() / 3 + s.suffix.size() + 3);
    const bool negative = v < 0 && std::any_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c >= u'1' && c <= u'9';
    });
    if (negative)
        text += u'-';
    text += whole;
    if (s.decimals > 0) {
        text += separators.point;
        if (point >= 0) {
            QStringView fraction = QStringView(digits).mid(point + 1);
            while (fraction.size() > s.requiredDecimals && fraction.endsWith(u'0'))
                fraction.chop(1);
            text += fraction;
        }
    }
    if (s.percent)
        text += u'%';
    return text + s.suffix;
}

bool dateFormat(const QString &fmt)
{
    QString f = fmt.toLower();
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    f.remove(quoted);
    return f.contains(u'y') || f.contains(u'd') || (f.contains(u'm') && (f.contains(u'/') || f.contains(u'-')))
        || f.contains(u'h');
}

// The QDateTime pattern of a date or time section.
QString datePattern(const QString &fmt)
{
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
    return out;
}

QString formatDate(double serial, const Section &s)
{
    const QDate base(1899, 12, 30);
    const double whole = std::floor(serial);
    const QDate date = base.addDays(qint64(whole));
    const int seconds = int(std::lround((serial - whole) * 86400.0)) % 86400;
    const QTime time = QTime(0, 0).addSecs(seconds);
    return QLocale::c().toString(QDateTime(date, time), s.dateFormat);
}

// A number format's sections (positive;negative;zero), taken apart once per
// format text: a sheet shows thousands of cells in a handful of formats.
const QList<Section> &sections(const QString &numberFormat)
{
    // Neighbouring cells mostly share a format: the last one is at hand.
    thread_local QString lastFormat;
    thread_local QList<Section> lastSections;
    if (!lastSections.isEmpty() && numberFormat == lastFormat)
        return lastSections;
    thread_local QHash<QString, QList<Section>> parsed;
    lastFormat = numberFormat;
    auto it = parsed.constFind(numberFormat);
    if (it != parsed.cend())
        return lastSections = *it;
    if (parsed.size() >= 256)
        parsed.clear();
    QList<Section> list;
    for (const QString &text : numberFormat.split(u';')) {
        Section s;
        if (dateFormat(text)) {
            s.date = true;
            s.dateFormat = datePattern(text);
        } else {
            s = numberSection(text);
        }
        list.append(s);
    }
    return lastSections = *parsed.insert(numberFormat, list);
}

} // namespace

namespace {

QString displayWith(const CellValue &value, const QString &numberFormat, const Separators &separators)
{
    switch (value.type) {
    case ValueType::Empty: return QString();
    case ValueType::Text:
    case ValueType::Error: return value.text;
    case ValueType::Boolean: return value.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueType::Number: break;
    }
    if (numberFormat.isEmpty() || numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return withPoint(CellText::general(value.number), separators);
    const QList<Section> &parts = sections(numberFormat);
    const Section *section = &parts[0];
    double v = value.number;
    if (v < 0 && parts.size() > 1) {
        section = &parts[1];
        v = -v;
    } else if (v == 0 && parts.size() > 2) {
        section = &parts[2];
    }
    if (section->date)
        return formatDate(v, *section);
    return formatNumber(v, *section, separators);
}

} // namespace

QString CellText::display(const CellValue &value, const QString &numberFormat)
{
    return displayWith(value, numberFormat, Separators::plain());
}

QString CellText::display(const CellValue &value, const QString &numberFormat, const QLocale &locale)
{
    if (value.type != ValueType::Number)
        return displayWith(value, numberFormat, Separators::plain());
    return displayWith(value, numberFormat, Separators(locale));
}

QString CellText::entry(const CellData &cell)
{
    if (cell.isFormula())
        return u'=' + cell.formula;
    if (cell.value.type == ValueType::Number)
        return general(cell.value.number);
    return display(cell.value, QString());
}

QString CellText::entry(const CellData &cell, const QLocale &locale)
{
    if (!cell.isFormula() && cell.value.type == ValueType::Number)
        return withPoint(general(cell.value.number), Separators(locale));
    return entry(cell);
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

CellText::Entry CellText::parseEntry(const QString &text, const QLocale &locale)
{
    if (locale.decimalPoint() == u'.' || text.startsWith(u'\'') || text.startsWith(u'='))
        return parseEntry(text);
    // Read as the locale writes numbers ("1,10", "1.234,5", "15%"), as the
    // data grid and the dialogs read them.
    QString t = text.trimmed();
    const bool percent = t.endsWith(u'%');
    if (percent)
        t = t.chopped(1).trimmed();
    bool ok = false;
    const double v = t.isEmpty() ? 0 : locale.toDouble(t, &ok);
    Entry e;
    if (ok && std::isfinite(v)) {
        e.value = CellValue::fromNumber(percent ? v / 100 : v);
        if (percent)
            e.numberFormat = QStringLiteral("0%");
        return e;
    }
    // A number written with "." is none under this locale: it stays the text typed.
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d*\\.\\d*)([eE][+-]?\\d+)?$"));
    if (plainNumber.match(t).hasMatch()) {
        e.value = CellValue::fromText(text);
        return e;
    }
    return parseEntry(text);
}

} // namespace sheet
