#include "DrawnIconEngine.h"

DrawnIconEngine::DrawnIconEngine(int side, std::function<QPixmap()> draw)
    : DrawnIconEngine(side, std::make_shared<Picture>(Picture{std::move(draw), QIcon()}))
{
}

DrawnIconEngine::DrawnIconEngine(int side, std::shared_ptr<Picture> picture) : m_side(side), m_picture(std::move(picture))
{
}

const QIcon &DrawnIconEngine::drawn() const
{
    if (m_picture->icon.isNull() && m_picture->draw) {
        m_picture->icon = QIcon(m_picture->draw());
        m_picture->draw = nullptr;
    }
    return m_picture->icon;
}

void DrawnIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DrawnIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // As an icon of one picture answers, without drawing it: the picture's
    // size, scaled down to fit.
    QSize actual(m_side, m_side);
    if (actual.width() > size.width() || actual.height() > size.height())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QPixmap DrawnIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return drawn().pixmap(size, mode, state);
}

QPixmap DrawnIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return drawn().pixmap(size, scale, mode, state);
}

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return drawn().availableSizes(mode, state);
}

QString DrawnIconEngine::key() const
{
    return QStringLiteral("DrawnIconEngine");
}

QIconEngine *DrawnIconEngine::clone() const
{
    return new DrawnIconEngine(m_side, m_picture);
}
