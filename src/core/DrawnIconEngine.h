#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPixmap>

#include <functional>
#include <memory>

// An icon that is drawn, or looked up, only when first shown: the main
// window asks for a hundred icons while it is built, most of them for menus
// and toolbars nobody has opened yet. Sizes, modes (a disabled button's grey
// picture), scaling and the name are those of the icon it stands for.
class DrawnIconEngine : public QIconEngine {
public:
    // One square picture: its size is known without drawing it.
    DrawnIconEngine(int side, std::function<QPixmap()> draw);
    // An icon made on first use (a theme's, say), which must never be null.
    explicit DrawnIconEngine(std::function<QIcon()> make);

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
    // Shared by the clones Qt makes when an icon is detached, so the picture
    // is drawn once.
    struct Picture {
        std::function<QIcon()> make;
        QIcon icon;
    };
    DrawnIconEngine(int side, std::shared_ptr<Picture> picture);
    const QIcon &drawn() const;

    // 0 when only the made icon knows its sizes.
    int m_side;
    std::shared_ptr<Picture> m_picture;
};
