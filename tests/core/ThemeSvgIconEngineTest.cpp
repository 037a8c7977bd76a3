#include "IconThemeFixture.h"
#include "core/IconThemeCache.h"
#include "core/IconThemeIndex.h"
#include "core/ImageList.h"
#include "core/ThemeSvgIconEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

// Every picture the program takes from the icon theme is drawn from the
// theme's SVG files read once, and is the picture Qt's own theme icon gives:
// the same file for each size, the same pixels in every mode and state, the
// same sizes and name.
TEST(ThemeSvgIconEngineTest, DrawsEveryThemePictureAsQtDoes)
{
    ImageList::installIconTheme();
    // Qt draws every picture itself while a theme's cache is out of date.
    for (const QString &theme : {QIcon::themeName(), QStringLiteral("hicolor")}) {
        for (const QString &path : QIcon::themeSearchPaths()) {
            const QString folder = QDir(path).filePath(theme);
            if (QFileInfo(folder).isDir() && !IconThemeCache(folder).valid())
                GTEST_SKIP() << "the icon cache of " << folder.toStdString() << " is out of date";
        }
    }
    const ImageList *lists[] = {&ImageList::toolbarIcons(), &ImageList::explorerIcons(), &ImageList::menuTreeIcons(),
                                &ImageList::sqlEditorIcons()};
    int names = 0;
    int drawnHere = 0;
    for (const ImageList *list : lists) {
        for (int position = 1; position <= list->count(); ++position) {
            const QString name = list->themeName(position);
            if (name.isEmpty())
                continue;
            SCOPED_TRACE(name.toStdString());
            const QIcon qt = QIcon::fromTheme(name);
            const QIcon ours = ThemeSvgIconEngine::fromTheme(name, QIcon(), false);
            ++names;
            if (ours.cacheKey() == qt.cacheKey())
                continue; // left to Qt
            ++drawnHere;
            EXPECT_EQ(ours.name(), qt.name());
            EXPECT_EQ(ours.availableSizes(), qt.availableSizes());
            for (const int side : {12, 16, 22, 24, 32, 48}) {
                const QSize size(side, side);
                EXPECT_EQ(ours.actualSize(size), qt.actualSize(size)) << side;
                for (const QIcon::State state : {QIcon::Off, QIcon::On})
                    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
                        EXPECT_EQ(ours.pixmap(size, mode, state).toImage(), qt.pixmap(size, mode, state).toImage())
                            << side << " mode " << mode << " state " << state;
            }
            EXPECT_EQ(ours.pixmap(QSize(16, 16), 2.0).toImage(), qt.pixmap(QSize(16, 16), 2.0).toImage());
            QImage painted[2];
            for (int i = 0; i < 2; ++i) {
                painted[i] = QImage(22, 22, QImage::Format_ARGB32_Premultiplied);
                painted[i].fill(Qt::transparent);
                QPainter painter(&painted[i]);
                (i ? qt : ours).paint(&painter, painted[i].rect(), Qt::AlignCenter, QIcon::Disabled);
            }
            EXPECT_EQ(painted[0], painted[1]);
        }
    }
    EXPECT_GT(names, 100);
    EXPECT_EQ(drawnHere, names) << "the shipped theme's pictures are drawn from their files read once";
}

// Where the desktop named its theme, the files found are checked against
// Qt's icon; a name no theme has gives the fallback either way.
TEST(ThemeSvgIconEngineTest, ChecksItsFilesWithQtWhereAskedAndFallsBack)
{
    ImageList::installIconTheme();
    const QIcon qt = QIcon::fromTheme(QStringLiteral("document-open"));
    const QIcon checked = ThemeSvgIconEngine::fromTheme(QStringLiteral("document-open"), QIcon(), true);
    EXPECT_NE(checked.cacheKey(), qt.cacheKey()) << "drawn from its files";
    EXPECT_EQ(checked.pixmap(22).toImage(), qt.pixmap(22).toImage());

    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon fallback(red);
    for (const bool askQt : {false, true})
        EXPECT_EQ(ThemeSvgIconEngine::fromTheme(QStringLiteral("no-such-picture-anywhere"), fallback, askQt).cacheKey(),
                  fallback.cacheKey());
}

// The cache tells the folders holding a name in its own order; a cache older
// than a folder it lists is not trusted, nor is one cut short.
TEST(ThemeSvgIconEngineTest, IconCacheListsTheFoldersHoldingANameWhileUpToDate)
{
    const QByteArray cache = icontheme::iconCache({"actions/16", "actions/22", "apps/48"},
                                       {{"document-open", {1, 0}}, {"go-home", {2}}});
    bool ok = true;
    EXPECT_EQ(IconThemeCache::folders(cache, &ok), QStringList({"actions/16", "actions/22", "apps/48"}));
    EXPECT_EQ(IconThemeCache::lookup(cache, u"document-open", &ok), QStringList({"actions/22", "actions/16"}));
    EXPECT_EQ(IconThemeCache::lookup(cache, u"go-home", &ok), QStringList({"apps/48"}));
    EXPECT_TRUE(IconThemeCache::lookup(cache, u"edit-find", &ok).isEmpty());
    EXPECT_TRUE(ok);
    bool cut = true;
    EXPECT_TRUE(IconThemeCache::lookup(cache.left(cache.size() - 2), u"go-home", &cut).isEmpty());
    EXPECT_FALSE(cut);

    QTemporaryDir theme;
    QDir(theme.path()).mkpath("actions/16");
    QDir(theme.path()).mkpath("actions/22");
    QDir(theme.path()).mkpath("apps/48");
    QFile file(theme.filePath("icon-theme.cache"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cache);
    file.close();
    const auto touch = [&](const char *folder, std::chrono::hours by) {
        const std::filesystem::path path = theme.filePath(folder).toStdString();
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + by);
    };
    for (const char *folder : {"", "actions/16", "actions/22", "apps/48"})
        touch(folder, std::chrono::hours(-1));
    EXPECT_EQ(IconThemeCache(theme.path()).lookup(u"go-home"), QStringList({"apps/48"}));
    touch("apps/48", std::chrono::hours(2));
    IconThemeCache stale(theme.path());
    EXPECT_FALSE(stale.valid());
    EXPECT_TRUE(stale.lookup(u"go-home").isEmpty());
}

// An index read directly gives what QSettings reads of it (the folders' keys
// and the themes inherited); one that is not plain is left to QSettings.
TEST(ThemeSvgIconEngineTest, ThemeIndexReadsAsQSettingsReadsIt)
{
    const QStringList used{"Size", "Type", "Threshold", "MinSize", "MaxSize", "Scale"};
    const auto compare = [&](const QString &path) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<IconThemeIndex> plain = IconThemeIndex::readPlain(path);
        const IconThemeIndex settings = IconThemeIndex::readSettings(path);
        const IconThemeIndex read = IconThemeIndex::read(path);
        EXPECT_EQ(read.parents, settings.parents);
        // A folder's keys, as the loader looks them up.
        const auto folderKeys = [&](const IconThemeIndex &index) {
            QHash<QString, QString> keys;
            for (auto it = index.values.cbegin(); it != index.values.cend(); ++it)
                if (it.key().contains(QLatin1Char('/')) && used.contains(it.key().section(QLatin1Char('/'), -1)))
                    keys.insert(it.key(), it.value());
            return keys;
        };
        EXPECT_EQ(folderKeys(read), folderKeys(settings));
        return plain.has_value();
    };
    int plainOnes = 0;
    for (const char *theme : {"breeze", "breeze-dark", "hicolor", "Adwaita"}) {
        const QString path = QStringLiteral("/usr/share/icons/%1/index.theme").arg(QLatin1String(theme));
        if (QFile::exists(path))
            plainOnes += int(compare(path));
    }
    EXPECT_GT(plainOnes, 0);

    QTemporaryDir folder;
    struct Case {
        const char *name;
        const char *text;
        bool plain;
    };
    const Case cases[] = {
        {"plain", "[Icon Theme]\nName=T\nInherits=a,b\n# a comment=1\n; another\n[x/16]\r\nSize = 16\nType=Fixed\n[x/s]\nSize=32\nType=Scalable\nMinSize=8\nMaxSize=512\nScale=2\n", true},
        // Only ASCII spaces are trimmed.
        {"other than ASCII", "[Icon Theme]\nName[hi]=\xe0\xa4\xac\xe0\xa5\x8d\xe0\xa4\xb0\xe0\xa5\x80\nInherits=a\n[x/16]\n Size=16 \xc2\xa0\n\xc2\xa0Type=Fixed\n", true},
        {"quoted", "[Icon Theme]\nInherits=\"a,b\"\n[x/16]\nSize=16\n", false},
        {"a key twice", "[x/16]\nSize=16\nSize=22\n", false},
        {"a key of no section", "Size=16\n[x/16]\nSize=16\n", false},
        {"an escaped section", "[x%2F16]\nSize=16\n", false},
        // A ';' ends a line wherever it stands outside quotes.
        {"a comment after a value", "[Icon Theme]\nInherits=a;b\n[x/16]\nSize=16;22\nType=Fixed ; as drawn\n[x/22] ;\nSize=22\n", true},
        // A carriage return alone ends a line.
        {"bare carriage returns", "[Icon Theme]\rInherits=a,b\r[x/16]\rSize=16\rType=Fixed\r\n[x/22]\r\rSize=22", true},
        {"a section's name up to its ']'", "[a]\nType=Fixed\n[x/16]trailing\nSize=16\n", true},
        {"spaces but space and tab kept in a value", "[x/16]\nSize=\v16\nType=Fixed\f\n", true},
        {"a line continued", "[x/16]\nComment=a\\\nSize=22\nType=Fixed\n", false},
        {"a quote open past the line's end", "[x/16]\nComment=\"a\nSize=22\n\"\nType=Fixed\n", false},
        {"[General] in capitals", "[GENERAL]\nSize=16\n[x/16]\nType=Fixed\n", false},
        {"a list for a value", "[x/16]\nSize=16\nType=Fixed,Scalable\n", false},
        {"a list of parents with tabs", "[Icon Theme]\nInherits=a\t,b\n[x/16]\nSize=16\n", false},
        {"an escaped key", "[x/16]\nSi%7Ae=16\nType=Fixed\n", false},
        {"a key naming its folder", "[x]\n16/Size=16\n[x/16]\nType=Fixed\n", false},
        {"doubled slashes in a section", "[x//16/]\nSize=16\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".theme");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        EXPECT_EQ(compare(path), c.plain);
    }
}

// A bare X server's platform names only "hicolor", the theme every other
// one falls back to: that is no choice of the user's, and the program's
// theme stands in its place as on a platform that names none. A desktop's
// own theme is kept.
TEST(ThemeSvgIconEngineTest, TheFallbackThemeAloneCountsAsNoThemeNamed)
{
    const QString before = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("hicolor"));
    ImageList::installIconTheme();
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("breeze"));
    EXPECT_TRUE(ImageList::themeIsOurs());

    QIcon::setThemeName(QStringLiteral("Adwaita"));
    ImageList::installIconTheme();
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
    EXPECT_FALSE(ImageList::themeIsOurs());

    QIcon::setThemeName(before);
    ImageList::installIconTheme();
}
