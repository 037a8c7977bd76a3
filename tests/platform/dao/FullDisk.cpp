/*
 * Puts a copy of SQLite's default file layer in front of the real one and makes it the default.
 * Opening a file goes to the real layer, then the file's method table is swapped for one whose
 * write draws on a shared budget. That budget and the tables are globals, so one FullDisk may live
 * at a time.
 */
#include "FullDisk.h"

#include <sqlite3.h>

#include <atomic>

namespace {

sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_full;
const sqlite3_io_methods *g_realMethods = nullptr;
sqlite3_io_methods g_fullMethods;
std::atomic<qint64> g_budget{0};

int fullWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    // fetch_sub returns the budget before the subtraction: with 10 left, a write of 10 passes and
    // one of 12 is refused whole. Zeroing it then keeps later, smaller writes failing too.
    if (g_budget.fetch_sub(amount) < amount) {
        g_budget = 0;
        return SQLITE_FULL;
    }
    return g_realMethods->xWrite(file, data, amount, offset);
}

// The file is the real file layer's own; only its write is counted.
int fullOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = g_real->xOpen(g_real, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods)
        return rc;
    if (!g_realMethods) {
        g_realMethods = file->pMethods;
        g_fullMethods = *file->pMethods;
        g_fullMethods.xWrite = &fullWrite;
    }
    if (file->pMethods == g_realMethods)
        file->pMethods = &g_fullMethods;
    return rc;
}

} // namespace

FullDisk::FullDisk(qint64 budget)
{
    g_budget = budget;
    g_real = sqlite3_vfs_find(nullptr);
    g_full = *g_real;
    g_full.zName = "velmo-full-disk";
    g_full.pNext = nullptr;
    g_full.xOpen = &fullOpen;
    sqlite3_vfs_register(&g_full, 1);
}

FullDisk::~FullDisk()
{
    sqlite3_vfs_unregister(&g_full);
    sqlite3_vfs_register(g_real, 1);
}
