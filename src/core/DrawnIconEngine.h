#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPixmap>

#include <functional>
#include <memory>

// An icon of one square picture that is drawn only when first shown: the
// main window asks for a hundred icons while it is built, most of them for
// menus and toolbars nobody has opened yet. Sizes, modes (a disabled button's
// grey picture) and scaling are those of an icon made from the picture.
class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(int side, std::function<QPixmap()> draw);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;
    bool isNull() override { return false; }

private:
    // Shared by the clones Qt makes when an icon is detached, so the picture
    // is drawn once.
    struct Picture {
        std::function<QPixmap()> draw;
        QIcon icon;
    };
    DrawnIconEngine(int side, std::shared_ptr<Picture> picture);
    const QIcon &drawn() const;

    int m_side;
    std::shared_ptr<Picture> m_picture;
};
