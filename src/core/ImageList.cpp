#include "ImageList.h"
#include "DrawnIconEngine.h"

#include <QPainter>
#include <QPixmap>

ImageList::ImageList(int count, QColor tint, QString keyPrefix, QHash<int, QString> themeNames)
    : m_count(count), m_tint(tint), m_keyPrefix(std::move(keyPrefix)), m_themeNames(std::move(themeNames))
{
}

QIcon ImageList::icon(int position) const
{
    if (position < 1 || position > m_count)
        return {};
    // Drawn once per position: trees ask for one per node, thousands at a time.
    if (const auto drawn = m_drawn.constFind(position); drawn != m_drawn.cend())
        return *drawn;
    QColor fill = m_tint;
    fill.setHsv((m_tint.hsvHue() + position * 37) % 360, 90 + (position * 13) % 120, 200);
    const QIcon tile(new DrawnIconEngine(16, [fill] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(fill);
        painter.setPen(fill.darker(160));
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        return pixmap;
    }));
    const QString name = m_themeNames.value(position);
    const QIcon icon = name.isEmpty() ? tile : QIcon::fromTheme(name, tile);
    m_drawn.insert(position, icon);
    return icon;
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
    // The main toolbar's pictures, by the position its buttons name (k1 …
    // k53, one per keyed button in toolbar order), as freedesktop icon names.
    static const QHash<int, QString> names{
        {1, "go-home"},
        {2, "view-list-tree"},
        {3, "document-new"},
        {4, "document-open"},
        {5, "document-save"},
        {6, "document-print"},
        {7, "document-print-preview"},
        {8, "document-page-setup"},
        {9, "edit-cut"},
        {10, "edit-copy"},
        {11, "edit-paste"},
        {12, "edit-undo"},
        {13, "edit-redo"},
        {14, "media-playback-start"},
        {15, "x-office-spreadsheet"},
        {16, "text-x-script"},
        {17, "x-office-database"},
        {18, "view-list-details"},
        {19, "network-server-database"},
        {20, "format-justify-fill"},
        {21, "network-connect"},
        {22, "system-search"},
        {23, "system-run"},
        {24, "document-properties"},
        {25, "document-properties"},
        {26, "go-top"},
        {27, "go-previous"},
        {28, "go-next"},
        {29, "go-bottom"},
        {30, "document-edit"},
        {31, "edit-find"},
        {32, "list-add"},
        {33, "list-remove"},
        {34, "view-refresh"},
        {35, "document-save"},
        {36, "insert-object"},
        {37, "edit-delete"},
        {38, "view-list-icons"},
        {39, "x-office-spreadsheet"},
        {40, "zoom-in"},
        {41, "zoom-out"},
        {42, "mail-send"},
        {43, "applications-utilities"},
        {44, "format-indent-more"},
        {45, "format-indent-less"},
        {46, "format-text-strikethrough"},
        {47, "format-text-direction-ltr"},
        {48, "bookmark-new"},
        {49, "go-down"},
        {50, "go-up"},
        {51, "edit-clear"},
        {52, "insert-text"},
        {53, "help-contents"},
        // The format toolbar, the SQL pane's wizards and the navigator's Cancel.
        {56, "format-text-bold"},
        {57, "format-text-italic"},
        {58, "format-text-underline"},
        {59, "format-justify-left"},
        {62, "format-justify-center"},
        {63, "format-justify-right"},
        {64, "format-justify-fill"},
        {65, "document-properties"},
        {66, "object-locked"},
        {68, "format-border-set-all"},
        {69, "view-sort-ascending"},
        {70, "accessories-calculator"},
        {72, "view-fullscreen"},
        {73, "tools-wizard"},
        {74, "document-export"},
        {75, "process-stop"},
    };
    static const ImageList list(156, QColor(70, 110, 190), QStringLiteral("k"), names);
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

const ImageList &ImageList::editorIcons()
{
    static const ImageList list(4, QColor(150, 90, 170));
    return list;
}
