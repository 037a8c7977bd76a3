#include "IconThemeFixture.h"
#include "core/IconPictureCache.h"
#include "core/IconPictureFile.h"
#include "core/IconThemeFiles.h"
#include "core/ImageList.h"
#include "core/ThemeSvgIconEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QMultiMap>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList ThemeNames{QStringLiteral("document-open"), QStringLiteral("edit-find"),
                             QStringLiteral("document-save"), QStringLiteral("edit-copy")};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pictures of the theme's icons kept in the user's cache folder: a start
// after the first reads them instead of drawing them, and gets the same
// pixels. Each test has a cache folder of its own; restart() is the next
// start of the program, which reads the file anew.
class IconPictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImageList::installIconTheme();
        for (const QString &name : ThemeNames)
            if (!IconThemeFiles::find(name))
                GTEST_SKIP() << "the theme's pictures are left to Qt here (" << name.toStdString() << ")";
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        setCacheHome(m_home.filePath(QStringLiteral("cache")));
    }
    void TearDown() override
    {
        qputenv("XDG_CACHE_HOME", m_oldCache);
        IconPictureCache::release();
    }

    void setCacheHome(const QString &folder)
    {
        qputenv("XDG_CACHE_HOME", folder.toUtf8());
        restart();
    }
    static void restart() { IconPictureCache::release(); }
    static IconPictureCache &cache() { return IconPictureCache::shared(); }
    static void runPostedEvents() { QCoreApplication::sendPostedEvents(); }

    // What the program shows of names, from icons made anew (as a new
    // start makes them): every size and ratio, and a disabled picture.
    static std::vector<QPixmap> shown(const QStringList &names = ThemeNames)
    {
        std::vector<QPixmap> pictures;
        for (const QString &name : names) {
            const QIcon icon = ThemeSvgIconEngine::fromTheme(name, QIcon(), false);
            for (const int side : {16, 22, 32})
                for (const qreal ratio : {1.0, 2.0})
                    pictures.push_back(icon.pixmap(QSize(side, side), ratio));
            pictures.push_back(icon.pixmap(QSize(22, 22), 1.0, QIcon::Disabled));
        }
        return pictures;
    }
    static void expectSame(const std::vector<QPixmap> &shown, const std::vector<QPixmap> &expected)
    {
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(shown[i].isNull());
            EXPECT_EQ(shown[i].devicePixelRatio(), expected[i].devicePixelRatio());
            EXPECT_EQ(shown[i].toImage(), expected[i].toImage());
        }
    }
    static std::optional<std::vector<IconPictureFile::Picture>> kept(const QByteArray &bytes)
    {
        return IconPictureFile::decode(bytes, IconPictureCache::generation());
    }
    // The pictures' keys in the file, each with the name of its SVG file.
    static std::optional<QMultiMap<QString, QByteArray>> keptKeys(const QString &path)
    {
        const QByteArray bytes = readAll(path);
        const std::optional<std::vector<IconPictureFile::Picture>> pictures = kept(bytes);
        if (!pictures)
            return std::nullopt;
        QMultiMap<QString, QByteArray> keys;
        for (const IconPictureFile::Picture &picture : *pictures) {
            const QByteArray key = picture.key.toByteArray();
            keys.insert(QString::fromUtf8(key.left(key.indexOf('\n'))).section(QLatin1Char('/'), -1), key);
        }
        return keys;
    }

    QTemporaryDir m_home;
    QByteArray m_oldCache;
};

TEST_F(IconPictureCacheTest, ServesThePicturesDrawnInAnEarlierRunPixelForPixel)
{
    const std::vector<QPixmap> drawn = shown();
    // Each disabled picture is made from a normal one drawn just before.
    const int servedDrawing = cache().served();
    EXPECT_EQ(servedDrawing, ThemeNames.size());
    ASSERT_TRUE(cache().save());
    const std::optional<std::vector<IconPictureFile::Picture>> pictures = kept(readAll(cache().path()));
    ASSERT_TRUE(pictures);
    EXPECT_GE(pictures->size(), size_t(ThemeNames.size() * 3));

    restart();
    expectSame(shown(), drawn);
    EXPECT_EQ(cache().served(), servedDrawing + int(pictures->size())) << "every picture read from the file";
    EXPECT_FALSE(cache().save()) << "nothing was drawn anew";
}

// Nothing is written while the pictures are drawn: once after the paint
// that drew them (an event posted then), and only when one was new. The file
// holds what its run used.
TEST_F(IconPictureCacheTest, WritesAfterThePaintWhatTheRunUsed)
{
    const QString file = cache().path();
    ASSERT_TRUE(file.startsWith(m_home.path()));
    shown(ThemeNames.mid(0, 2));
    EXPECT_FALSE(QFileInfo::exists(file));
    runPostedEvents();
    const std::optional<QMultiMap<QString, QByteArray>> first = keptKeys(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(QSet<QString>(first->keyBegin(), first->keyEnd()),
              QSet<QString>({ThemeNames[0] + ".svg", ThemeNames[1] + ".svg"}));

    // The next run uses one of those names and draws another.
    const QByteArray before = readAll(file);
    restart();
    shown({ThemeNames[0], ThemeNames[2]});
    EXPECT_TRUE(readAll(file) == before) << "not while drawing";
    runPostedEvents();
    const QByteArray written = readAll(file);
    const std::optional<QMultiMap<QString, QByteArray>> second = keptKeys(file);
    ASSERT_TRUE(second);
    EXPECT_EQ(QSet<QString>(second->keyBegin(), second->keyEnd()),
              QSet<QString>({ThemeNames[0] + ".svg", ThemeNames[2] + ".svg"}));
    EXPECT_EQ(second->values(ThemeNames[0] + ".svg"), first->values(ThemeNames[0] + ".svg"));

    // A run that drew nothing anew leaves the file as it was.
    restart();
    shown({ThemeNames[0]});
    runPostedEvents();
    EXPECT_TRUE(readAll(file) == written);
}

// A file that is not a whole cache of this program's is read as none: every
// picture is drawn from its SVG file, and the file is written anew.
TEST_F(IconPictureCacheTest, IgnoresADamagedFileAndReplacesIt)
{
    const std::vector<QPixmap> drawn = shown();
    ASSERT_TRUE(cache().save());
    const QString file = cache().path();
    const QByteArray good = readAll(file);
    ASSERT_GT(good.size(), 1000);

    // The same pictures under the same keys, drawn by another Qt or on a
    // machine of the other byte order: the pixels are not this run's.
    std::vector<std::pair<QByteArray, QImage>> same;
    const std::optional<std::vector<IconPictureFile::Picture>> goodPictures = kept(good);
    ASSERT_TRUE(goodPictures);
    for (const IconPictureFile::Picture &picture : *goodPictures)
        same.emplace_back(picture.key.toByteArray(), IconPictureFile::image(picture));
    QByteArray otherOrder = IconPictureCache::generation();
    otherOrder.replace(otherOrder.endsWith(" le") ? " le" : " be", otherOrder.endsWith(" le") ? " be" : " le");
    // A picture whose format is no QImage::Format at all.
    QByteArray foreignFormat = IconPictureFile::encode({same.front()}, IconPictureCache::generation());
    const qsizetype formatAt = foreignFormat.size() - qsizetype(same.front().second.sizeInBytes()) - 4;
    ASSERT_EQ(qFromLittleEndian<quint32>(foreignFormat.constData() + formatAt), quint32(same.front().second.format()));
    qToLittleEndian(quint32(1024), foreignFormat.data() + formatAt);

    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    // Whole and sealed, but claiming more pictures than it holds.
    QByteArray hugeCount = IconPictureFile::encode({}, IconPictureCache::generation());
    hugeCount.replace(hugeCount.size() - 4, 4, QByteArray(4, '\xff'));
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"cut short", good.left(good.size() - 7)},
        {"a byte changed", flipped},
        {"a foreign file", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(4000, 'x')},
        {"a count past its end", IconPictureFile::sealed(hugeCount)},
        {"written by another Qt", IconPictureFile::encode({{"a key", drawn[0].toImage()}}, "Qt 5.15.8 le")},
        {"its pictures by another Qt", IconPictureFile::encode(same, "Qt 5.15.8 le")},
        {"its pictures in the other byte order", IconPictureFile::encode(same, otherOrder)},
        {"a format value of 1024", IconPictureFile::sealed(foreignFormat)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(icontheme::writeFile(file, c.bytes));
        restart();
        expectSame(shown(), drawn);
        EXPECT_EQ(cache().served(), ThemeNames.size()) << "drawn from the files";
        runPostedEvents();
        const std::optional<std::vector<IconPictureFile::Picture>> pictures = kept(readAll(file));
        ASSERT_TRUE(pictures) << "written anew";
        EXPECT_EQ(pictures->size(), kept(good)->size());
    }
}

// A cache that can be neither read nor written changes nothing the user
// sees, and says nothing (a prompt would fail the test).
TEST_F(IconPictureCacheTest, CacheFolderThatCannotBeUsedChangesNothing)
{
    const std::vector<QPixmap> drawn = shown();
    ASSERT_TRUE(icontheme::writeFile(m_home.filePath(QStringLiteral("a-file")), "not a folder"));
    for (const QString &home : {m_home.filePath(QStringLiteral("a-file/cache")), m_home.filePath(QStringLiteral("taken"))}) {
        SCOPED_TRACE(home.toStdString());
        setCacheHome(home);
        // The cache file's own name taken by a folder.
        QDir().mkpath(cache().path());
        expectSame(shown(), drawn);
        runPostedEvents();
        EXPECT_FALSE(cache().save());
        restart();
        expectSame(shown(), drawn);
        EXPECT_EQ(cache().served(), ThemeNames.size());
    }
}

// The cache file's name is the program's own, in a folder where anything
// may have been put: a link found there is followed neither to read nor to
// write. What it points to stays as it was, the link stays, and the pictures
// are drawn as without a cache.
TEST_F(IconPictureCacheTest, ALinkAtTheCacheFilesNameIsNeverFollowed)
{
    const std::vector<QPixmap> drawn = shown();
    ASSERT_TRUE(cache().save());
    const QString file = cache().path();
    const QByteArray good = readAll(file);
    const QString users = m_home.filePath(QStringLiteral("users-file"));
    const QString goodCopy = m_home.filePath(QStringLiteral("a-cache-file"));
    const QString fifo = m_home.filePath(QStringLiteral("fifo"));
    ASSERT_TRUE(icontheme::writeFile(users, "the user's own words"));
    ASSERT_TRUE(icontheme::writeFile(goodCopy, good));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char *what;
        QString target;
    } cases[] = {
        {"a link to a file", users},
        {"a link to a FIFO", fifo},
        {"a link to nothing", m_home.filePath(QStringLiteral("missing"))},
        {"a link to a whole cache file", goodCopy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::unlink(QFile::encodeName(file).constData()), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(c.target).constData(), QFile::encodeName(file).constData()), 0);
        restart();
        expectSame(shown(), drawn);
        EXPECT_EQ(cache().served(), ThemeNames.size()) << "drawn from the files";
        runPostedEvents();
        EXPECT_FALSE(cache().save());
        EXPECT_EQ(std::filesystem::read_symlink(file.toStdString()), c.target.toStdString());
    }
    EXPECT_EQ(readAll(users), QByteArray("the user's own words"));
    EXPECT_TRUE(readAll(goodCopy) == good);
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath(QStringLiteral("missing"))));
}

// The XDG rules ignore a relative XDG_CACHE_HOME: the file goes where it
// goes when the variable is unset, never under the current folder.
TEST_F(IconPictureCacheTest, ARelativeCacheHomeIsIgnored)
{
    const QByteArray oldHome = qgetenv("HOME");
    const QString current = QDir::currentPath();
    const QString home = m_home.filePath(QStringLiteral("home"));
    const QString working = m_home.filePath(QStringLiteral("working"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(working));
    qputenv("HOME", QFile::encodeName(home));
    ASSERT_TRUE(QDir::setCurrent(working));
    qunsetenv("XDG_CACHE_HOME");
    restart();
    const QString unset = cache().path();
    setCacheHome(QStringLiteral("relative/cache"));
    const QString relative = cache().path();
    shown();
    runPostedEvents();
    QDir::setCurrent(current);
    qputenv("HOME", oldHome);
    EXPECT_TRUE(unset.startsWith(home + QStringLiteral("/.cache/"))) << unset.toStdString();
    EXPECT_EQ(relative, unset);
    EXPECT_TRUE(kept(readAll(unset)));
    EXPECT_TRUE(QDir(working).isEmpty());
}

// Two programs at once: each writes the whole file of its own run, so the
// file is always one of them, never a mix.
TEST(IconPictureCacheFileTest, TwoWritersLeaveOneWholeFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pictures"));
    QImage red(4, 3, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QImage blue(5, 5, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    IconPictureCache first(path);
    IconPictureCache second(path);
    EXPECT_TRUE(first.find("red").isNull());
    EXPECT_TRUE(second.find("blue").isNull());
    first.keep("red", red);
    second.keep("blue", blue);
    ASSERT_TRUE(first.save());
    ASSERT_TRUE(second.save());
    IconPictureCache next(path);
    EXPECT_TRUE(next.find("red").isNull());
    EXPECT_EQ(next.find("blue"), blue);
    EXPECT_EQ(next.find("blue").format(), QImage::Format_RGB32);
}

// A theme of our own whose picture file changes between two runs.
class ChangedThemeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", m_folder.filePath(QStringLiteral("cache")).toUtf8());
        IconPictureCache::release();
        m_paths = QIcon::themeSearchPaths();
        m_theme = QIcon::themeName();
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
        qputenv("XDG_CACHE_HOME", m_oldCache);
        IconPictureCache::release();
    }

    QTemporaryDir m_folder;
    QByteArray m_oldCache;
    QStringList m_paths;
    QString m_theme;
};

// A picture's file that was touched, or replaced by another of the same
// size and time, is drawn anew, not taken from the cache.
TEST_F(ChangedThemeFileTest, DrawsAChangedFileAnew)
{
    using Clock = std::filesystem::file_time_type;
    struct Case {
        const char *what;
        bool replaced; // else written in place
        std::chrono::hours moved;
    };
    const Case cases[] = {
        {"touched", false, std::chrono::hours(1)},
        {"replaced, its time kept", true, std::chrono::hours(0)},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString searched = m_folder.filePath(QStringLiteral("icons%1").arg(++number));
        const QString theme = QStringLiteral("changing%1").arg(number);
        ASSERT_TRUE(icontheme::writeTheme(searched, theme, {{"velmo-test", icontheme::squareSvg("#ff0000")}}));
        QIcon::setThemeSearchPaths({searched});
        QIcon::setThemeName(theme);
        const QString svg = searched + '/' + theme + QStringLiteral("/actions/22/velmo-test.svg");
        const auto centre = [] {
            const QIcon icon = ThemeSvgIconEngine::fromTheme(QStringLiteral("velmo-test"), QIcon(), false);
            return icon.pixmap(22).toImage().pixel(11, 11);
        };

        IconPictureCache::release();
        EXPECT_EQ(centre(), qRgb(255, 0, 0));
        ASSERT_TRUE(IconPictureCache::shared().save());
        IconPictureCache::release();
        EXPECT_EQ(centre(), qRgb(255, 0, 0));
        EXPECT_EQ(IconPictureCache::shared().served(), 1) << "kept from the run before";

        const std::filesystem::path path = svg.toStdString();
        const Clock time = std::filesystem::last_write_time(path);
        if (c.replaced) {
            const QString beside = svg + QStringLiteral(".new");
            ASSERT_TRUE(icontheme::writeFile(beside, icontheme::squareSvg("#0000ff")));
            std::filesystem::last_write_time(beside.toStdString(), time);
            std::filesystem::rename(beside.toStdString(), path);
        } else {
            ASSERT_TRUE(icontheme::writeFile(svg, icontheme::squareSvg("#0000ff")));
            std::filesystem::last_write_time(path, time + c.moved);
        }
        IconPictureCache::release();
        EXPECT_EQ(centre(), qRgb(0, 0, 255));
        EXPECT_EQ(IconPictureCache::shared().served(), 0);
    }
}

} // namespace
