#pragma once

#include <QSqlDatabase>

#include <optional>

namespace dao {

// Gives an SQLite connection a small page cache for the length of one pass
// over a table, and its own size back afterwards. A pass uses each page
// once, so a few hundred KiB of cache serve it as well as SQLite's 2 000 KiB;
// and they stay in the processor's own cache, where SQLite's reuse of its
// slots and the kernel's copies of the file's pages into them cost least:
// about an eighth of a count over a large table. Inside a transaction the
// cache is left as it is: a smaller one would make SQLite spill the
// transaction's changed pages into the file before its commit.
class ScanPageCache {
public:
    static constexpr int Pages = 64;

    explicit ScanPageCache(const QSqlDatabase &db);
    ~ScanPageCache();
    ScanPageCache(const ScanPageCache &) = delete;
    ScanPageCache &operator=(const ScanPageCache &) = delete;

private:
    QSqlDatabase m_db;
    std::optional<int> m_own; // the connection's setting while the pass runs with the small one
};

} // namespace dao
