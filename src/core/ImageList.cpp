#include "ImageList.h"
#include "DrawnIconEngine.h"
#include "ThemeSvgIconEngine.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include <utility>

ImageList::ImageList(int count, QColor tint, QString keyPrefix, QHash<int, QString> themeNames)
    : m_count(count), m_tint(tint), m_keyPrefix(std::move(keyPrefix)), m_themeNames(std::move(themeNames))
{
}

QIcon ImageList::icon(int position) const
{
    if (position < 1 || position > m_count)
        return {};
    // Made once per position: trees ask for one per node, thousands at a
    // time. A change of icon theme makes them afresh.
    const QString theme = QIcon::themeName() + QLatin1Char('/') + QIcon::fallbackThemeName();
    if (theme != m_theme) {
        m_drawn.clear();
        m_theme = theme;
    }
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
    // The theme is searched when the icon is first shown, not for every
    // menu item while the window is built.
    const QIcon icon = name.isEmpty() ? tile : QIcon(new DrawnIconEngine([name, tile] {
        return ThemeSvgIconEngine::fromTheme(name, tile, !themeIsOurs());
    }));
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

namespace {

// The theme installIconTheme set; empty where the desktop named its own.
QString &themeSetHere()
{
    static QString name;
    return name;
}

// Position of key "k" + number in the toolbar list, which has no "k93".
int toolbarPosition(int keyNumber)
{
    return keyNumber < 93 ? keyNumber : keyNumber - 1;
}

} // namespace

void ImageList::installIconTheme()
{
    // A complete freedesktop theme behind the desktop's own, which still
    // wins where it names an icon. Where no platform theme names one (the
    // offscreen platform), or names only "hicolor", the theme every theme
    // falls back to and all a bare X server's platform knows, it is the
    // theme itself.
    const QString theme = QStringLiteral("breeze");
    QIcon::setFallbackThemeName(theme);
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = QDir(data).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons))
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        QIcon::setThemeName(theme);
        themeSetHere() = theme;
    }
}

bool ImageList::themeIsOurs()
{
    return !themeSetHere().isEmpty() && QIcon::themeName() == themeSetHere();
}

const ImageList &ImageList::toolbarIcons()
{
    // By key number: what the menus bind to the key, and the pictures the
    // toolbars choose for their commands.
    static const std::pair<int, const char *> pictures[] = {
        // The menus' keys.
        {132, "document-new"},
        {2, "document-open"},
        {3, "document-save"},
        {4, "document-print"},
        {5, "document-print-preview"},
        {6, "document-page-setup-symbolic"},
        {60, "application-exit"},
        {114, "edit-undo"},
        {113, "edit-redo"},
        {13, "edit-cut"},
        {14, "edit-copy"},
        {154, "edit-paste"},
        {85, "draw-brush"},
        {16, "view-sort-ascending"},
        {26, "edit-find"},
        {30, "media-playback-start"},
        {107, "view-form"},
        {108, "text-x-script"},
        {116, "view-list-tree"},
        {95, "document-properties"},
        {96, "configure"},
        {71, "edit-table-insert-column-right"},
        {12, "table"},
        {105, "draw-rectangle"},
        {117, "insert-button"},
        {118, "gnumeric-object-checkbox"},
        {106, "gnumeric-object-list"},
        {129, "office-chart-bar"},
        {76, "insert-image"},
        {87, "network-connect"},
        {134, "system-run"},
        {67, "preferences-plugin"},
        {115, "help-contents"},
        {156, "help-about"},
        {98, "go-home"},
        {61, "document-edit"},
        {145, "go-top"},
        {54, "go-up"},
        {55, "go-down"},
        {144, "go-bottom"},
        {38, "list-add"},
        {39, "list-remove"},
        {42, "view-refresh"},
        {41, "dialog-ok-apply"},
        {9, "edit-table-insert-row-below"},
        {25, "edit-table-delete-row"},
        {40, "application-menu"},
        {48, "x-office-spreadsheet"},
        // Toolbar commands no menu item pictures.
        {1, "view-sidetree"},
        {7, "text-x-sql"},
        {8, "server-database"},
        {10, "show-menu"},
        {11, "zoom-in"},
        {15, "zoom-out"},
        {17, "mail-send"},
        {18, "tools"},
        {19, "format-indent-more"},
        {20, "format-indent-less"},
        {21, "edit-comment"},
        {22, "view-filter"},
        {24, "delete-comment"},
        {27, "go-previous"},
        {28, "go-next"},
        {29, "bookmark-new"},
        {32, "bookmark-remove"},
        {52, "document-new-from-template"},
        {56, "format-text-bold"},
        {57, "format-text-italic"},
        {58, "format-text-underline"},
        {59, "format-justify-left"},
        {62, "format-justify-center"},
        {63, "format-justify-right"},
        {64, "edit-table-cell-merge"},
        {66, "object-locked"},
        {68, "format-border-set-all"},
        {70, "black_sum"},
        {72, "view-preview"},
        {73, "tools-wizard"},
        {74, "document-export"},
        {75, "process-stop"},
    };
    static const ImageList list = [] {
        QHash<int, QString> names;
        for (const auto &[key, name] : pictures)
            names.insert(toolbarPosition(key), QString::fromLatin1(name));
        return ImageList(156, QColor(70, 110, 190), QStringLiteral("k"), names);
    }();
    return list;
}

const ImageList &ImageList::explorerIcons()
{
    // The positions the project explorer's node kinds name.
    static const ImageList list(156, QColor(70, 110, 190), QStringLiteral("k"),
                                {
                                    {30, "application-x-executable-script"},
                                    {59, "dialog-error"},
                                    {86, "text-field"},
                                    {92, "folder"},
                                    {111, "office-chart-bar"},
                                    {129, "code-function"},
                                    {138, "project-development"},
                                    {140, "application-x-sharedlib"},
                                    {141, "gnumeric-object-checkbox"},
                                    {142, "gnumeric-object-list"},
                                    {143, "insert-button"},
                                    {145, "view-form"},
                                    {146, "text-x-script"},
                                    {156, "draw-rectangle"},
                                });
    return list;
}

const ImageList &ImageList::menuTreeIcons()
{
    // The pictures a menu-tree label may carry (the icon palette's 40):
    // folders, documents, charts, people, money, tasks ...
    static const QHash<int, QString> names{
        {1, "folder"},
        {2, "folder-open"},
        {3, "x-office-document"},
        {4, "x-office-spreadsheet"},
        {5, "view-form"},
        {6, "office-chart-bar"},
        {7, "office-chart-pie"},
        {8, "view-list-details"},
        {9, "view-calendar"},
        {10, "user-identity"},
        {11, "system-users"},
        {12, "mail-message"},
        {13, "document-print"},
        {14, "view-statistics"},
        {15, "help-contents"},
        {16, "go-home"},
        {17, "configure"},
        {18, "server-database"},
        {19, "table"},
        {20, "edit-find"},
        {21, "bookmarks"},
        {22, "emblem-important"},
        {23, "flag"},
        {24, "view-pim-contacts"},
        {25, "view-bank"},
        {26, "view-financial-account-cash"},
        {27, "office-chart-line"},
        {28, "document-export"},
        {29, "document-import"},
        {30, "view-pim-tasks"},
        {31, "view-pim-notes"},
        {32, "globe"},
        {33, "folder-documents"},
        {34, "view-pim-journal"},
        {35, "office-chart-area"},
        {36, "x-office-presentation"},
        {37, "view-calendar-list"},
        {38, "emblem-favorite"},
        {39, "tag"},
        {40, "view-process-tree"},
    };
    static const ImageList list(40, QColor(190, 140, 60), {}, names);
    return list;
}

const ImageList &ImageList::sqlEditorIcons()
{
    static const ImageList list(6, QColor(60, 160, 120), {},
                                {
                                    {1, "table"},
                                    {2, "insert-link"},
                                    {3, "text-field"},
                                    {4, "database-index"},
                                    {5, "document-properties"},
                                    {6, "view-filter"},
                                });
    return list;
}

const ImageList &ImageList::editorIcons()
{
    static const ImageList list(4, QColor(150, 90, 170));
    return list;
}
