#include "ThemeSvgIconEngine.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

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
    return QIcon(new ThemeSvgIconEngine(std::make_shared<Data>(Data{std::move(*found), {}, {}})));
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
    return picture(IconThemeFiles::entryForSize(m_data->found.entries, qMin(size.width(), size.height())), size, mode,
                   state);
}

QPixmap ThemeSvgIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    const int integerScale = int(std::ceil(scale));
    const QSize asked = size / qMax(integerScale, 1);
    return picture(IconThemeFiles::entryForSize(m_data->found.entries, qMin(asked.width(), asked.height()), integerScale),
                   size, mode, state);
}

QPixmap ThemeSvgIconEngine::picture(const IconThemeFiles::Entry *entry, const QSize &size, QIcon::Mode mode,
                                    QIcon::State state)
{
    if (!entry)
        return {};
    const QString key = QStringLiteral("%1 %2x%3 %4 %5")
                            .arg(entry->file)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(mode))
                            .arg(int(state));
    if (const auto kept = m_data->pictures.constFind(key); kept != m_data->pictures.cend())
        return *kept;
    auto file = m_data->files.find(entry->file);
    if (file == m_data->files.end()) {
        QFile source(entry->file);
        file = m_data->files.insert(entry->file, source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray());
    }
    // Drawn as Qt's SVG engine draws: the picture's own size scaled into the
    // size asked, keeping its proportions.
    QBuffer buffer(&*file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    QSize actual = reader.size();
    QPixmap pixmap;
    if (!actual.isNull())
        actual.scale(size, Qt::KeepAspectRatio);
    if (!actual.isEmpty()) {
        reader.setScaledSize(actual);
        pixmap = QPixmap::fromImage(reader.read());
    }
    // The file pictures the normal mode, in either state; the other modes are
    // made from it as the style makes them.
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
