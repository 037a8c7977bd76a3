#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// An ordered list of small images addressed by 1-based position or by key.
// The pictures are drawn by the program itself: a tinted tile per position,
// so that neighbouring positions are told apart on screen.
class ImageList {
public:
    ImageList(int count, QColor tint, QString keyPrefix = {});

    int count() const { return m_count; }
    // An empty icon for a position outside 1…count.
    QIcon icon(int position) const;
    // Position of a key ("k1" … of the toolbar list), 0 when there is none.
    int indexOf(const QString &key) const;

    // The main window's lists: the toolbar images (tvProject, toolbars) and
    // the menu-tree images (tvDocs).
    static const ImageList &toolbarIcons();
    static const ImageList &menuTreeIcons();
    // The database browser's list (tvDatabase): table, attached table,
    // column, index, property, saved query.
    static const ImageList &sqlEditorIcons();

private:
    int m_count;
    QColor m_tint;
    QString m_keyPrefix;
};
