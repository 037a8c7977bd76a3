#include "IconThemeIndex.h"

#include <QFile>
#include <QSettings>

#include <algorithm>
#include <iterator>

namespace {

// QSettings skips spaces and tabs before a line and trims a value of them;
// a key or a section's name it trims of every ASCII space.
bool blank(char c)
{
    return c == ' ' || c == '\t';
}

bool space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView trimmed(QByteArrayView bytes, bool (*trim)(char))
{
    while (!bytes.isEmpty() && trim(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && trim(bytes.back()))
        bytes.chop(1);
    return bytes;
}

bool holds(QByteArrayView bytes, char c)
{
    return bytes.indexOf(c) >= 0;
}

// A line whose extent QSettings judges otherwise than by its end: a
// backslash (escapes, and a line continued on the next) or a quote left open
// (a quoted text runs on past the line's end).
bool runsOn(QByteArrayView line)
{
    return holds(line, '\\') || line.count('"') % 2 != 0;
}

// A list whose items QSettings trims: spaces or tabs beside a comma.
bool spacedList(QByteArrayView value)
{
    for (qsizetype at = value.indexOf(','); at >= 0; at = value.indexOf(',', at + 1))
        if ((at > 0 && blank(value[at - 1])) || (at + 1 < value.size() && blank(value[at + 1])))
            return true;
    return false;
}

// One line (without its end) read into index under section; false where it
// is not plain.
bool readLine(QByteArrayView line, QString &section, IconThemeIndex &index)
{
    while (!line.isEmpty() && blank(line.front()))
        line = line.sliced(1);
    // A line that starts with ';' is a comment to its end; "#" starts no
    // comment for QSettings (its line is a key that is never used).
    if (line.isEmpty() || line.startsWith(';'))
        return true;
    if (runsOn(line))
        return false;
    // Elsewhere a ';' outside quotes ends the line (quotes in a key that is
    // used are not plain below).
    if (const qsizetype comment = line.indexOf(';'); comment >= 0)
        line.truncate(comment);
    if (line.startsWith('[')) {
        // The name runs to the first ']'; whatever follows is ignored. Keys
        // are made of the name with its slashes made single, which a plain
        // name needs not.
        const qsizetype end = line.indexOf(']');
        if (end < 0)
            return false;
        const QByteArrayView name = trimmed(line.sliced(1, end - 1), space);
        if (holds(name, '%') || holds(name, '"') || name.startsWith('/') || name.endsWith('/')
            || name.indexOf("//") >= 0)
            return false;
        section = QString::fromUtf8(name);
        return true;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return true;
    const QByteArrayView key = trimmed(line.first(equals), space);
    const QByteArrayView value = trimmed(line.sliced(equals + 1), blank);
    // A key with an escape or a slash may name a used key in another way.
    if (holds(key, '%') || holds(key, '/'))
        return false;
    const bool inherits = key == "Inherits" && section == QLatin1StringView("Icon Theme");
    static constexpr QByteArrayView used[] = {"Size", "Type", "Threshold", "MinSize", "MaxSize", "Scale"};
    if (!inherits && std::find(std::begin(used), std::end(used), key) == std::end(used))
        return true;
    QString full;
    full.reserve(section.size() + 1 + key.size());
    full += section;
    full += QLatin1Char('/');
    full += QLatin1StringView(key);
    // QSettings reads keys outside a section and in [General] (in any case)
    // as keys of no section; a value with a comma is a list.
    if (section.isEmpty() || section.compare(QLatin1StringView("General"), Qt::CaseInsensitive) == 0
        || index.values.contains(full) || holds(value, '"') || (inherits ? spacedList(value) : holds(value, ',')))
        return false;
    QString text = QString::fromUtf8(value);
    if (inherits)
        index.parents = text.split(QLatin1Char(','));
    index.values.insert(full, text);
    return true;
}

} // namespace

std::optional<IconThemeIndex> IconThemeIndex::readPlain(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parsePlain(file.readAll());
}

std::optional<IconThemeIndex> IconThemeIndex::parsePlain(const QByteArray &text)
{
    IconThemeIndex index;
    QString section;
    QByteArrayView rest(text);
    // A line ends at a line feed or a carriage return, as QSettings reads it.
    while (true) {
        const auto lineEnd = std::find_if(rest.begin(), rest.end(), [](char c) { return c == '\n' || c == '\r'; });
        const qsizetype end = lineEnd == rest.end() ? -1 : qsizetype(lineEnd - rest.begin());
        if (!readLine(end < 0 ? rest : rest.first(end), section, index))
            return std::nullopt;
        if (end < 0)
            break;
        rest = rest.sliced(end + 1);
    }
    return index;
}

IconThemeIndex IconThemeIndex::read(const QString &path)
{
    if (std::optional<IconThemeIndex> plain = readPlain(path))
        return std::move(*plain);
    return readSettings(path);
}

IconThemeIndex IconThemeIndex::readSettings(const QString &path)
{
    IconThemeIndex index;
    const QSettings reader(path, QSettings::IniFormat);
    for (const QString &key : reader.allKeys())
        index.values.insert(key, reader.value(key).toString());
    index.parents = reader.value(QStringLiteral("Icon Theme/Inherits")).toStringList();
    return index;
}
