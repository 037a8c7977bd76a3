#include "IconThemeIndex.h"

#include <QFile>
#include <QSettings>

std::optional<IconThemeIndex> IconThemeIndex::readPlain(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parsePlain(file.readAll());
}

std::optional<IconThemeIndex> IconThemeIndex::parsePlain(const QByteArray &text)
{
    static const QStringList used{QStringLiteral("Size"),    QStringLiteral("Type"),    QStringLiteral("Threshold"),
                                  QStringLiteral("MinSize"), QStringLiteral("MaxSize"), QStringLiteral("Scale")};
    IconThemeIndex index;
    QString section;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (section.contains(QLatin1Char('%')) || section.contains(QLatin1Char('\\'))
                || section.contains(QLatin1Char('"')))
                return std::nullopt;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const bool inherits = section == QStringLiteral("Icon Theme") && key == QStringLiteral("Inherits");
        if (!inherits && !used.contains(key))
            continue;
        const QString full = section + QLatin1Char('/') + key;
        // QSettings reads keys outside a section and in [General] as keys of no section.
        if (section.isEmpty() || section == QStringLiteral("General") || index.values.contains(full) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\\'))
            || key.contains(QLatin1Char('%')) || key.contains(QLatin1Char('\\')))
            return std::nullopt;
        if (inherits) {
            if (value.contains(QStringLiteral(", ")) || value.contains(QStringLiteral(" ,")))
                return std::nullopt;
            index.parents = value.split(QLatin1Char(','));
        }
        index.values.insert(full, value);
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
