#pragma once

// Icon themes made by tests: the icon-theme.cache format and a small theme
// folder of SVG pictures that the program's theme search finds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>

namespace icontheme {

inline void put32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(value >> shift));
}

// An icon-theme.cache of the given folders in which every icon is held by
// the folders of the given indexes, in that order (one bucket).
inline QByteArray iconCache(const QStringList &folders, const QList<QPair<QString, QList<int>>> &icons)
{
    QByteArray out(12, '\0');
    const auto text = [&](const QString &s) {
        const quint32 at = quint32(out.size());
        out.append(s.toUtf8()).append('\0');
        while (out.size() % 4)
            out.append('\0');
        return at;
    };
    QList<quint32> folderTexts;
    for (const QString &folder : folders)
        folderTexts.append(text(folder));
    const quint32 list = quint32(out.size());
    put32(out, quint32(folders.size()));
    for (const quint32 at : folderTexts)
        put32(out, at);
    quint32 chain = 0;
    for (const auto &[name, held] : icons) {
        const quint32 nameAt = text(name);
        const quint32 images = quint32(out.size());
        put32(out, quint32(held.size()));
        for (const int index : held) {
            put32(out, quint32(index) << 16);
            put32(out, 0);
        }
        const quint32 icon = quint32(out.size());
        put32(out, chain);
        put32(out, nameAt);
        put32(out, images);
        chain = icon;
    }
    const quint32 table = quint32(out.size());
    put32(out, 1);
    put32(out, chain);
    QByteArray head;
    head.append('\0').append('\1').append('\0').append('\0');
    put32(head, table);
    put32(head, list);
    out.replace(0, 12, head);
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A 22-pixel square SVG filled with colour ("#rrggbb": every colour gives a
// file of the same size).
inline QByteArray squareSvg(const char *colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\">"
                      "<rect width=\"22\" height=\"22\" fill=\"")
           + colour + "\"/></svg>\n";
}

// Theme `name` in folder (a folder of the icon search path) with one
// picture folder, actions/22, holding name.svg for each of pictures; its
// cache dated after every file so that it is trusted. The path of each
// picture's file is under folder/name/actions/22/.
inline bool writeTheme(const QString &folder, const QString &name, const QList<QPair<QString, QByteArray>> &pictures)
{
    const QDir theme(QDir(folder).filePath(name));
    if (!theme.mkpath(QStringLiteral("actions/22")))
        return false;
    if (!writeFile(theme.filePath(QStringLiteral("index.theme")),
                   "[Icon Theme]\nName=" + name.toUtf8() + "\nDirectories=actions/22\n\n[actions/22]\nSize=22\nType=Fixed\n"))
        return false;
    QList<QPair<QString, QList<int>>> held;
    for (const auto &[picture, svg] : pictures) {
        if (!writeFile(theme.filePath(QStringLiteral("actions/22/") + picture + QStringLiteral(".svg")), svg))
            return false;
        held.append({picture, {0}});
    }
    const QString cache = theme.filePath(QStringLiteral("icon-theme.cache"));
    if (!writeFile(cache, iconCache({QStringLiteral("actions/22")}, held)))
        return false;
    std::error_code error;
    const std::filesystem::path cachePath = cache.toStdString();
    std::filesystem::last_write_time(cachePath, std::filesystem::last_write_time(cachePath, error) + std::chrono::hours(1),
                                     error);
    return !error;
}

} // namespace icontheme
