#pragma once

#include <QString>

#include <optional>
#include <vector>

// The files of the icon theme that picture a name, found in the order and by
// the rules of Qt's own icon loader (the theme, the name without its last
// "-" parts, the themes it inherits, the fallback theme), so that a picture
// drawn from them is the one QIcon::fromTheme gives. Each theme's
// icon-theme.cache tells which of its folders hold a name (IconThemeCache);
// where a theme on the way has none that is up to date, or a name has a
// bitmap among its files, none is given and the caller leaves the name to Qt.
class IconThemeFiles {
public:
    struct Directory {
        enum Type { Fixed, Scalable, Threshold };
        QString path; // relative to the theme's folder, "actions/22"
        int size = 0;
        Type type = Threshold;
        int threshold = 2;
        int minSize = 0;
        int maxSize = 0;
        int scale = 1;
    };
    struct Entry {
        QString file;
        Directory directory;
    };
    struct Found {
        QString name; // the name the files carry
        std::vector<Entry> entries;
    };

    static std::optional<Found> find(const QString &name);

    // The entry Qt's loader draws for a picture of `size` pixels at `scale`:
    // the first whose folder is meant for that size, else the nearest.
    static const Entry *entryForSize(const std::vector<Entry> &entries, int size, int scale = 1);
};
