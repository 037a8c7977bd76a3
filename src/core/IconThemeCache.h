#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>

// A theme folder's icon-theme.cache (GTK's format): which of the theme's
// folders hold a picture of a name. Trusted, as Qt's icon loader trusts it,
// only when it is no older than the theme's folder and any folder it lists.
class IconThemeCache {
public:
    explicit IconThemeCache(const QString &folder);

    // False when the file is missing, out of date or found damaged.
    bool valid() const { return m_valid; }
    // The folders holding `name`, in the cache's order.
    QStringList lookup(QStringView name);

    // The format read from its bytes; false in *ok where they are damaged.
    static QStringList folders(QByteArrayView cache, bool *ok);
    static QStringList lookup(QByteArrayView cache, QStringView name, bool *ok);

private:
    QFile m_file;
    QByteArrayView m_data;
    bool m_valid = false;
};
