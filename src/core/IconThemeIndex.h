#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What Qt's icon loader reads of a theme's index.theme, as QSettings reads
// it: the folders' keys ("actions/22/Size", "Type", "Threshold", "MinSize",
// "MaxSize", "Scale") with their texts, and the themes it inherits.
struct IconThemeIndex {
    QHash<QString, QString> values;
    QStringList parents;

    QString value(const QString &key) const { return values.value(key); }
    int number(const QString &key, int absent) const
    {
        const auto it = values.constFind(key);
        return it == values.cend() ? absent : it->toInt();
    }

    static IconThemeIndex read(const QString &path);
    // The plain lines an index consists of, read directly: QSettings costs
    // ten times as much. None where a line is not plain (quotes, escapes, a
    // key given twice): QSettings reads it.
    static std::optional<IconThemeIndex> readPlain(const QString &path);
    static std::optional<IconThemeIndex> parsePlain(const QByteArray &text);
    static IconThemeIndex readSettings(const QString &path);
};
