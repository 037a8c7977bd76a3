#pragma once

#include <QtGlobal>

// While one lives, SQLite files opened from then on sit on a disk that fills
// up: once `budget` bytes were written to them, every further write fails as
// a full disk's does (SQLITE_FULL). The files themselves are real; only the
// space is counted.
class FullDisk {
public:
    explicit FullDisk(qint64 budget);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};
