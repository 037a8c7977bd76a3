/*
 * Turns an icon name into the SVG files that picture it, and picks one of those files for a size.
 * find() drives search(), which walks a theme and the themes it inherits and adds hits to one
 * shared Found. The folders and index of a theme come from theme(), which keeps what readTheme()
 * built in a static table. A false from search() means "leave this name to Qt" and ends the whole
 * walk, whereas true with no entries only means nothing was found so far. entryForSize() works
 * later on the entries alone.
 */
#include "IconThemeFiles.h"
#include "IconThemeCache.h"
#include "IconThemeIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>

#include <algorithm>
#include <climits>
#include <memory>

#include <sys/stat.h>

namespace {

// Parallel lists: contentFolders, nativeFolders and caches share one index, one slot per search
// path that has the theme's folder; directories and nativePaths share another, which directoryAt
// gives for a path. An entry added to one list has to be added to its partners in the same step.
struct Theme {
    bool valid = false;
    QStringList contentFolders;
    std::vector<QByteArray> nativeFolders; // contentFolders' names on disk
    // Shared pointers because a Theme is copied into the table of theme(), and a cache holds a
    // QFile, which cannot be copied.
    std::vector<std::shared_ptr<IconThemeCache>> caches;
    std::vector<IconThemeFiles::Directory> directories;
    QHash<QString, size_t> directoryAt; // by path
    std::vector<QByteArray> nativePaths; // the directories' paths on disk
    QStringList parents;
};

Theme readTheme(const QString &name)
{
    Theme theme;
    QString index;
    for (const QString &path : QIcon::themeSearchPaths()) {
        const QString folder = QDir(path).path() + QLatin1Char('/') + name;
        if (QFileInfo(folder).isDir()) {
            theme.contentFolders.append(folder);
            theme.nativeFolders.push_back(QFile::encodeName(folder));
            theme.caches.push_back(std::make_shared<IconThemeCache>(folder));
        }
        // The first search path with an index.theme supplies the index; later paths still add
        // their folders above, so icons may be spread over several places.
        if (!theme.valid) {
            index = folder + QStringLiteral("/index.theme");
            theme.valid = QFile::exists(index);
        }
    }
    if (!theme.valid)
        return theme;
    const IconThemeIndex reader = IconThemeIndex::read(index);
    for (auto it = reader.values.cbegin(); it != reader.values.cend(); ++it) {
        const QString &key = it.key();
        if (!key.endsWith(QStringLiteral("/Size")))
            continue;
        // A Size that is missing its number reads as 0, and such a folder stays out of
        // directoryAt, so search() passes over it.
        const int size = it.value().toInt();
        if (!size)
            continue;
        IconThemeFiles::Directory directory;
        // Cuts the five characters of "/Size": "actions/22/Size" gives "actions/22".
        directory.path = key.left(key.size() - 5);
        directory.size = size;
        const QString type = reader.value(directory.path + QStringLiteral("/Type"));
        // A missing or unknown Type counts as Threshold.
        directory.type = type == QStringLiteral("Fixed")      ? IconThemeFiles::Directory::Fixed
                         : type == QStringLiteral("Scalable") ? IconThemeFiles::Directory::Scalable
                                                              : IconThemeFiles::Directory::Threshold;
        directory.threshold = reader.number(directory.path + QStringLiteral("/Threshold"), 2);
        // Without limits of its own a folder's range shrinks to its one size: Size 22 alone gives
        // 22 to 22.
        directory.minSize = reader.number(directory.path + QStringLiteral("/MinSize"), size);
        directory.maxSize = reader.number(directory.path + QStringLiteral("/MaxSize"), size);
        directory.scale = reader.number(directory.path + QStringLiteral("/Scale"), 1);
        theme.directoryAt.insert(directory.path, theme.directories.size());
        theme.nativePaths.push_back(QFile::encodeName(directory.path));
        theme.directories.push_back(directory);
    }
    theme.parents = reader.parents;
    // An Inherits line with no value splits into one empty name, which would hide from the next
    // test that there are no parents.
    theme.parents.removeAll(QString());
    if (theme.parents.isEmpty() && !QIcon::fallbackThemeName().isEmpty())
        theme.parents.append(QIcon::fallbackThemeName());
    if (!theme.parents.contains(QStringLiteral("hicolor")))
        theme.parents.append(QStringLiteral("hicolor"));
    return theme;
}

Theme &theme(const QString &name)
{
    // Read once per theme and search path, as Qt's loader keeps them.
    static QHash<QString, Theme> themes;
    // The search paths are part of the key, so a theme is read afresh after they change.
    const QString key = name + QLatin1Char('\n') + QIcon::themeSearchPaths().join(QLatin1Char('\n'));
    auto it = themes.find(key);
    if (it == themes.end())
        it = themes.insert(key, readTheme(name));
    return *it;
}

// Whether a file of that name is there, as QFile::exists tells.
bool exists(const QByteArray &nativeName)
{
    // stat follows symbolic links, so a link whose target is gone counts as absent.
    struct stat info {};
    return ::stat(nativeName.constData(), &info) == 0;
}

// Qt's search in one theme and those it inherits. False where the answer
// cannot be told as Qt would.
bool search(const QString &themeName, const QString &name, QStringList &visited, IconThemeFiles::Found &found)
{
    visited.append(themeName);
    Theme &t = theme(themeName);
    // This holds for inherited themes too: a parent without an index.theme, reached before
    // anything is found, makes find() return nothing.
    if (!t.valid)
        return false;
    QStringView fallback(name);
    // A file's name on disk, built in one buffer: the start afresh asks for
    // a few hundred of them.
    QByteArray candidate;
    candidate.reserve(256);
    // Each round tries a shorter name: "document-open-recent", then "document-open", then
    // "document". The round ends only after the theme's folders on all search paths were asked, so
    // the entries found share one name.
    while (found.entries.empty()) {
        const QByteArray stem = QFile::encodeName(fallback.toString());
        for (qsizetype i = 0; i < t.contentFolders.size(); ++i) {
            IconThemeCache &cache = *t.caches[size_t(i)];
            if (!cache.valid())
                return false;
            // valid() is asked again after the lookup because damage may only be found while the
            // cache is read.
            const QStringList holding = cache.lookup(fallback);
            if (!cache.valid())
                return false;
            for (const QString &path : holding) {
                const auto directory = t.directoryAt.constFind(path);
                if (directory == t.directoryAt.cend())
                    continue;
                // Empties the text but keeps the reserved memory, which clear() would give up.
                candidate.truncate(0);
                candidate += t.nativeFolders[size_t(i)];
                candidate += '/';
                candidate += t.nativePaths[*directory];
                candidate += '/';
                candidate += stem;
                const qsizetype end = candidate.size();
                // Gives up the whole search, even when SVG files were already collected.
                if (exists(candidate += ".png"))
                    return false; // a bitmap: Qt's own engine draws those
                // Takes ".png" off again, so that the next suffix follows the bare stem.
                candidate.truncate(end);
                if (exists(candidate += ".svg")) {
                    QString file = t.contentFolders.at(i);
                    file += QLatin1Char('/');
                    file += path;
                    file += QLatin1Char('/');
                    file += fallback;
                    file += QStringLiteral(".svg");
                    found.entries.push_back({std::move(file), t.directories[*directory]});
                }
            }
        }
        if (!found.entries.empty()) {
            found.name = fallback.toString();
            break;
        }
        const qsizetype dash = fallback.lastIndexOf(QLatin1Char('-'));
        if (dash == -1)
            break;
        fallback.truncate(dash);
    }
    if (found.entries.empty()) {
        // Parents are asked only once the shortest form has failed here, and they start again from
        // the full name. The first parent with a hit ends the walk; visited keeps themes that
        // inherit each other from recursing forever.
        for (const QString &parent : t.parents) {
            const QString parentName = parent.trimmed();
            if (!visited.contains(parentName) && !search(parentName, name, visited, found))
                return false;
            if (!found.entries.empty())
                break;
        }
    }
    return true;
}

bool matchesSize(const IconThemeFiles::Directory &d, int size, int scale)
{
    // The scale must be equal, and size is compared unscaled: a folder of size 16 and scale 2 does
    // not match a request for 32 at scale 1.
    if (d.scale != scale)
        return false;
    switch (d.type) {
    case IconThemeFiles::Directory::Fixed:
        return d.size == size;
    case IconThemeFiles::Directory::Scalable:
        return size <= d.maxSize && size >= d.minSize;
    case IconThemeFiles::Directory::Threshold:
        // Size 22 with threshold 2 takes 20 to 24, both ends included.
        return size >= d.size - d.threshold && size <= d.size + d.threshold;
    }
    return false;
}

// Distances are measured in real pixels, size times scale, so folders of different scales can be
// compared: a Fixed folder of 16 at scale 2 is 10 away from a request for 22 at scale 1.
int sizeDistance(const IconThemeFiles::Directory &d, int size, int scale)
{
    const int scaled = size * scale;
    switch (d.type) {
    case IconThemeFiles::Directory::Fixed:
        return qAbs(d.size * d.scale - scaled);
    case IconThemeFiles::Directory::Scalable:
        if (scaled < d.minSize * d.scale)
            return d.minSize * d.scale - scaled;
        if (scaled > d.maxSize * d.scale)
            return scaled - d.maxSize * d.scale;
        return 0;
    case IconThemeFiles::Directory::Threshold:
        if (scaled < (d.size - d.threshold) * d.scale)
            return d.minSize * d.scale - scaled;
        if (scaled > (d.size + d.threshold) * d.scale)
            return scaled - d.maxSize * d.scale;
        return 0;
    }
    return INT_MAX;
}

} // namespace

std::optional<IconThemeFiles::Found> IconThemeFiles::find(const QString &name)
{
    Found found;
    QStringList visited;
    if (!QIcon::themeName().isEmpty() && !search(QIcon::themeName(), name, visited, found))
        return std::nullopt;
    // The fallback theme is searched even if it was visited as a parent, but its own parents are
    // skipped where they were visited already.
    if (found.entries.empty() && !QIcon::fallbackThemeName().isEmpty()
        && !search(QIcon::fallbackThemeName(), name, visited, found))
        return std::nullopt;
    if (found.entries.empty())
        return std::nullopt;
    return found;
}

// The result points into the given vector, so it lasts only as long as that vector stays
// unchanged; it is null for an empty one.
const IconThemeFiles::Entry *IconThemeFiles::entryForSize(const std::vector<Entry> &entries, int size, int scale)
{
    for (const Entry &entry : entries)
        if (matchesSize(entry.directory, size, scale))
            return &entry;
    const Entry *nearest = nullptr;
    int distance = INT_MAX;
    for (const Entry &entry : entries) {
        const int d = sizeDistance(entry.directory, size, scale);
        // Strictly less, so the earlier entry wins a tie: for 19, Fixed folders of 16 and 22 are
        // both 3 away and the first listed is kept.
        if (d < distance) {
            distance = d;
            nearest = &entry;
        }
    }
    return nearest;
}
