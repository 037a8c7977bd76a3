#include "ScanPageCache.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

namespace dao {

namespace {

// No transaction open on the SQLite connection: neither the program's nor
// one a statement began.
bool outsideTransaction(const QSqlDatabase &db)
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || std::strcmp(handle.metaType().name(), "sqlite3*") != 0)
        return false;
    sqlite3 *native = *static_cast<sqlite3 *const *>(handle.constData());
    return native && sqlite3_get_autocommit(native) != 0;
}

} // namespace

ScanPageCache::ScanPageCache(const QSqlDatabase &db) : m_db(db)
{
    if (!outsideTransaction(db))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA cache_size")) || !query.next())
        return;
    bool number = false;
    const int own = query.value(0).toInt(&number);
    query.finish();
    if (number && own != Pages && query.exec(QStringLiteral("PRAGMA cache_size = %1").arg(Pages)))
        m_own = own;
}

ScanPageCache::~ScanPageCache()
{
    if (m_own)
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(*m_own));
}

} // namespace dao
