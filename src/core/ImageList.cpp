#include "ImageList.h"

#include <QPainter>
#include <QPixmap>

ImageList::ImageList(int count, QColor tint, QString keyPrefix)
    : m_count(count), m_tint(tint), m_keyPrefix(std::move(keyPrefix))
{
}

QIcon ImageList::icon(int position) const
{
    if (position < 1 || position > m_count)
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_tint;
    fill.setHsv((m_tint.hsvHue() + position * 37) % 360, 90 + (position * 13) % 120, 200);
    painter.setBrush(fill);
    painter.setPen(fill.darker(160));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    return QIcon(pixmap);
}

int ImageList::indexOf(const QString &key) const
{
    if (m_keyPrefix.isEmpty() || !key.startsWith(m_keyPrefix))
        return 0;
    bool ok = false;
    const int number = key.mid(m_keyPrefix.size()).toInt(&ok);
    // The toolbar list has no "k93": positions from 93 on carry the next key.
    if (!ok || number < 1 || number == 93 || number > m_count + 1)
        return 0;
    return number < 93 ? number : number - 1;
}

const ImageList &ImageList::toolbarIcons()
{
    static const ImageList list(156, QColor(70, 110, 190), QStringLiteral("k"));
    return list;
}

const ImageList &ImageList::menuTreeIcons()
{
    static const ImageList list(40, QColor(190, 140, 60));
    return list;
}

const ImageList &ImageList::sqlEditorIcons()
{
    static const ImageList list(6, QColor(60, 160, 120));
    return list;
}
