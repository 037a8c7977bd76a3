#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <QHash>

// An ordered list of small images addressed by 1-based position or by key.
// A position may name an icon of the icon theme; where it names none, or the
// theme has no such icon, the program draws its own: a tinted tile per
// position, so that neighbouring positions are told apart.
class ImageList {
public:
    ImageList(int count, QColor tint, QString keyPrefix = {}, QHash<int, QString> themeNames = {});

    int count() const { return m_count; }
    // An empty icon for a position outside 1…count.
    QIcon icon(int position) const;
    // Position of a key ("k1" … of the toolbar list), 0 when there is none.
    int indexOf(const QString &key) const;
    // The theme's name for the picture of a position; "" where it names none.
    QString themeName(int position) const { return m_themeNames.value(position); }
    // The icon of a key; an empty icon for a key the list does not hold.
    QIcon icon(const QString &key) const { return icon(indexOf(key)); }

    // Makes the icon theme the program ships with (breeze-icon-theme) the
    // one behind the desktop's, so that the names below find pictures.
    static void installIconTheme();
    // True while the icon theme is the one installIconTheme set: Qt's own
    // icon loader then finds every themed picture.
    static bool themeIsOurs();

    // The main window's lists: the toolbar images (toolbars, menus), the
    // project explorer's (tvProject, the same positions, pictured by the
    // node kinds that name them) and the menu-tree images (tvDocs).
    static const ImageList &toolbarIcons();
    static const ImageList &explorerIcons();
    static const ImageList &menuTreeIcons();
    // The database browser's list (tvDatabase): table, attached table,
    // column, index, property, saved query.
    static const ImageList &sqlEditorIcons();
    // The code editor's member-list images (vbaImageListEditor), positions
    // 1 to 4: property or object, method or procedure, event or event
    // procedure, constant.
    static const ImageList &editorIcons();

private:
    int m_count;
    QColor m_tint;
    QString m_keyPrefix;
    QHash<int, QString> m_themeNames;
    mutable QHash<int, QIcon> m_drawn;
    mutable QString m_theme;
};
