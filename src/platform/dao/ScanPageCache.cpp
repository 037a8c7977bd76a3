#include "ScanPageCache.h"

#include "NativeSqlite.h"

#include <QSqlQuery>
#include <QVariant>

namespace dao {

ScanPageCache::ScanPageCache(const QSqlDatabase &db) : m_db(db)
{
    // Neither the program's transaction nor one a statement began.
    if (NativeSqlite::inTransaction(db) != false)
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
