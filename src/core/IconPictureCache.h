#pragma once

#include "IconPictureFile.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>

// Icon pictures drawn in one run and read back in the next, so that a start
// shows the toolbars' pictures without parsing and drawing their SVG files
// again. Each picture is kept under a key its drawer makes of everything the
// pixels depend on; the file (IconPictureFile) is read at the first look-up
// and written, through the atomic writer, only when a picture was drawn anew:
// once after the paint that drew the first one (a posted event, ahead of the
// events posted with it) and again when the program ends if more were drawn
// since. It holds the pictures the run used, so it never grows beyond one
// run's. A file that cannot be read is ignored and one that cannot be
// written is not: either way the pictures are drawn as without it, and the
// user hears nothing of it.
class IconPictureCache {
public:
    // The cache of the user's cache folder (XDG_CACHE_HOME), made on first use.
    static IconPictureCache &shared();
    // Drops it; the next use reads the file again.
    static void release();

    explicit IconPictureCache(QString path);
    ~IconPictureCache();
    IconPictureCache(const IconPictureCache &) = delete;
    IconPictureCache &operator=(const IconPictureCache &) = delete;

    // The picture kept under key; a null image when there is none.
    QImage find(const QByteArray &key);
    // Keeps a picture drawn anew for the file's next writing.
    void keep(const QByteArray &key, const QImage &image);
    // Writes the pictures this run used when one was drawn anew since the
    // last writing; false when nothing needed writing or it failed.
    bool save();

    QString path() const { return m_path; }
    // How many look-ups a kept picture answered.
    int served() const { return m_served; }

    // What the kept pixels were drawn by: another Qt draws anew.
    static QByteArray generation();

private:
    void load();
    void scheduleSave();

    QString m_path;
    bool m_loaded = false;
    // The file's bytes, which the stored pictures view into.
    QByteArray m_bytes;
    QHash<QByteArray, IconPictureFile::Picture> m_stored;
    // What this run used, served or drawn: the next file's pictures.
    QHash<QByteArray, QImage> m_used;
    bool m_changed = false;
    bool m_scheduled = false;
    QPointer<QObject> m_saver;
    int m_served = 0;
};
