#include "ThemeSvgIconEngine.h"
#include "IconPictureCache.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <charconv>
#include <cmath>
#include <initializer_list>

#include <sys/stat.h>

namespace {

// Numbers written after bytes, each after a space: a key's parts.
void appendNumbers(QByteArray &bytes, std::initializer_list<qint64> numbers)
{
    char text[21 * 8];
    char *at = text;
    for (const qint64 number : numbers) {
        if (at + 21 > std::end(text))
            break;
        *at++ = ' ';
        at = std::to_chars(at, std::end(text), number).ptr;
    }
    bytes.append(text, at - text);
}

} // namespace

QIcon ThemeSvgIconEngine::fromTheme(const QString &name, const QIcon &fallback, bool askQt)
{
    std::optional<IconThemeFiles::Found> found = IconThemeFiles::find(name);
    if (!found)
        return QIcon::fromTheme(name, fallback);
    if (askQt) {
        // Qt's answer is the measure: the same files (their folders' sizes,
        // in order) under the same name, or Qt's icon itself.
        const QIcon qt = QIcon::fromTheme(name, fallback);
        QList<QSize> sizes;
        for (const IconThemeFiles::Entry &entry : found->entries)
            sizes.append(QSize(entry.directory.size, entry.directory.size));
        if (qt.name() != found->name || qt.availableSizes() != sizes)
            return qt;
    }
    return QIcon(new ThemeSvgIconEngine(std::make_shared<Data>(Data{std::move(*found), {}, {}, {}})));
}

void ThemeSvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
}

QSize ThemeSvgIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const IconThemeFiles::Entry *entry = IconThemeFiles::entryForSize(m_data->found.entries, qMin(size.width(), size.height()));
    if (!entry)
        return QSize(0, 0);
    if (entry->directory.type == IconThemeFiles::Directory::Scalable)
        return size;
    const int side = qMin(entry->directory.size, qMin(size.width(), size.height()));
    return QSize(side, side);
}

QPixmap ThemeSvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return picture(IconThemeFiles::entryForSize(m_data->found.entries, qMin(size.width(), size.height())), size, 1,
                   mode, state);
}

QPixmap ThemeSvgIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    const int integerScale = qMax(int(std::ceil(scale)), 1);
    const QSize asked = size / integerScale;
    return picture(IconThemeFiles::entryForSize(m_data->found.entries, qMin(asked.width(), asked.height()), integerScale),
                   size, integerScale, mode, state);
}

QPixmap ThemeSvgIconEngine::picture(const IconThemeFiles::Entry *entry, const QSize &size, int scale,
                                    QIcon::Mode mode, QIcon::State state)
{
    if (!entry)
        return {};
    const PictureKey key{entry, size.width(), size.height(), int(mode), int(state)};
    if (const auto kept = m_data->pictures.constFind(key); kept != m_data->pictures.cend())
        return *kept;
    // The file pictures the normal mode, in either state: that picture is
    // what the user's cache keeps, under everything its pixels depend on.
    QImage image;
    QByteArray cacheKey;
    if (const QByteArray &file = stamp(entry->file); !file.isEmpty()) {
        cacheKey.reserve(file.size() + 3 * 12);
        cacheKey += file;
        appendNumbers(cacheKey, {size.width(), size.height(), scale});
        image = IconPictureCache::shared().find(cacheKey);
    }
    if (image.isNull()) {
        image = drawn(entry->file, size);
        if (!cacheKey.isEmpty() && !image.isNull())
            IconPictureCache::shared().keep(cacheKey, image);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // The other modes are made from it as the style makes them.
    if (!pixmap.isNull() && mode != QIcon::Normal && qobject_cast<QApplication *>(qApp)) {
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        if (!generated.isNull())
            pixmap = generated;
    }
    m_data->pictures.insert(key, pixmap);
    return pixmap;
}

QImage ThemeSvgIconEngine::drawn(const QString &path, const QSize &size)
{
    auto file = m_data->files.find(path);
    if (file == m_data->files.end()) {
        QFile source(path);
        file = m_data->files.insert(path, source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray());
    }
    // Drawn as Qt's SVG engine draws: the picture's own size scaled into the
    // size asked, keeping its proportions.
    QBuffer buffer(&*file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    QSize actual = reader.size();
    if (!actual.isNull())
        actual.scale(size, Qt::KeepAspectRatio);
    if (actual.isEmpty())
        return {};
    reader.setScaledSize(actual);
    return reader.read();
}

// What names the file's contents: its path and the identity and times of
// the file it leads to, so that a file changed, touched or put in its place
// is drawn anew. Empty where it cannot be told: such a file is not kept.
const QByteArray &ThemeSvgIconEngine::stamp(const QString &path)
{
    auto it = m_data->stamps.find(path);
    if (it != m_data->stamps.end())
        return *it;
    QByteArray stamp;
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        stamp.reserve(native.size() + 5 + 7 * 21);
        stamp += "svg ";
        stamp += native;
        stamp += '\n';
        appendNumbers(stamp, {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec),
                              qint64(info.st_mtim.tv_nsec), qint64(info.st_ctim.tv_sec), qint64(info.st_ctim.tv_nsec)});
    }
    return *m_data->stamps.insert(path, stamp);
}

QList<QSize> ThemeSvgIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const IconThemeFiles::Entry &entry : m_data->found.entries)
        sizes.append(QSize(entry.directory.size, entry.directory.size));
    return sizes;
}

QString ThemeSvgIconEngine::key() const
{
    return QStringLiteral("ThemeSvgIconEngine");
}

QString ThemeSvgIconEngine::iconName()
{
    return m_data->found.name;
}

QIconEngine *ThemeSvgIconEngine::clone() const
{
    return new ThemeSvgIconEngine(m_data);
}
