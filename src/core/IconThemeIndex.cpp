#include "IconThemeIndex.h"

#include <QFile>
#include <QSettings>

#include <algorithm>
#include <iterator>

namespace {

// QSettings trims a line of ASCII spaces only.
QByteArrayView trimmed(QByteArrayView bytes)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!bytes.isEmpty() && space(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && space(bytes.back()))
        bytes.chop(1);
    return bytes;
}

bool holds(QByteArrayView bytes, char c)
{
    return bytes.indexOf(c) >= 0;
}

// One trimmed line read into index under section; false where it is not
// plain.
bool readLine(QByteArrayView line, QString &section, IconThemeIndex &index)
{
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
        return true;
    if (line.startsWith('[') && line.endsWith(']')) {
        const QByteArrayView name = trimmed(line.sliced(1, line.size() - 2));
        if (holds(name, '%') || holds(name, '\\') || holds(name, '"'))
            return false;
        section = QString::fromUtf8(name);
        return true;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return true;
    const QByteArrayView key = trimmed(line.first(equals));
    const QByteArrayView value = trimmed(line.sliced(equals + 1));
    const bool inherits = key == "Inherits" && section == QLatin1StringView("Icon Theme");
    static constexpr QByteArrayView used[] = {"Size", "Type", "Threshold", "MinSize", "MaxSize", "Scale"};
    if (!inherits && std::find(std::begin(used), std::end(used), key) == std::end(used))
        return true;
    QString full;
    full.reserve(section.size() + 1 + key.size());
    full += section;
    full += QLatin1Char('/');
    full += QLatin1StringView(key);
    // QSettings reads keys outside a section and in [General] as keys of no section.
    if (section.isEmpty() || section == QLatin1StringView("General") || index.values.contains(full)
        || holds(value, '"') || holds(value, '\\'))
        return false;
    QString text = QString::fromUtf8(value);
    if (inherits) {
        if (value.indexOf(", ") >= 0 || value.indexOf(" ,") >= 0)
            return false;
        index.parents = text.split(QLatin1Char(','));
    }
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
    while (true) {
        const qsizetype end = rest.indexOf('\n');
        if (!readLine(trimmed(end < 0 ? rest : rest.first(end)), section, index))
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
