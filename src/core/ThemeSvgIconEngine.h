#pragma once

#include "IconThemeFiles.h"

#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPixmap>

#include <memory>

// A theme's icon drawn from its SVG files, each file read once. Qt 6.4's own
// SVG engine parses a file twice when its icon is made and once more for
// each picture drawn, which made the toolbar's pictures a tenth of the
// program's start. The files, the picture chosen for each size and the
// pictures of the other modes are those QIcon::fromTheme gives. A picture
// drawn once is kept in the user's cache (IconPictureCache) under its file's
// identity, so a later start reads its pixels instead.
class ThemeSvgIconEngine : public QIconEngine {
public:
    // The theme's icon of that name: drawn here where its files are found
    // as Qt finds them, else Qt's own; `fallback` where the theme has none.
    // `askQt`: where a desktop's theme may draw its icons its own way, the
    // files found must be those Qt's icon lists, or Qt's icon is given.
    static QIcon fromTheme(const QString &name, const QIcon &fallback, bool askQt);


    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QString iconName() override;
    QIconEngine *clone() const override;
    bool isNull() override { return false; }

private:
    // A picture drawn: its file's entry, its size, mode and state.
    struct PictureKey {
        const IconThemeFiles::Entry *entry;
        int width;
        int height;
        int mode;
        int state;
        bool operator==(const PictureKey &) const = default;
        friend size_t qHash(const PictureKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.entry, key.width, key.height, key.mode, key.state);
        }
    };
    struct Data {
        IconThemeFiles::Found found;
        QHash<QString, QByteArray> stamps;
        QHash<QString, QByteArray> files;
        QHash<PictureKey, QPixmap> pictures;
    };
    explicit ThemeSvgIconEngine(std::shared_ptr<Data> data) : m_data(std::move(data)) {}
    QPixmap picture(const IconThemeFiles::Entry *entry, const QSize &size, int scale, QIcon::Mode mode,
                    QIcon::State state);
    QImage drawn(const QString &file, const QSize &size);
    const QByteArray &stamp(const QString &file);

    // Shared by the clones Qt makes when an icon is detached.
    std::shared_ptr<Data> m_data;
};
