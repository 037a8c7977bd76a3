#pragma once

#include "fileio/AtomicFile.h"

#include <QIODevice>

#include <algorithm>
#include <memory>

namespace velmotest {

// A device put between the atomic writer and its temporary file that passes
// the first `budget` bytes through and then fails every write, as a file
// system that fills up part-way does ("No space left on device").
class FailingDevice : public QIODevice {
public:
    FailingDevice(QIODevice &target, qint64 budget) : m_target(target), m_budget(budget)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_budget <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 now = std::min(size, m_budget);
        const qint64 written = m_target.write(data, now);
        if (written > 0)
            m_budget -= written;
        return written;
    }

private:
    QIODevice &m_target;
    qint64 m_budget;
};

// While it lives, every file written through the atomic writer fails after
// `budget` bytes.
class FailingWrites {
public:
    explicit FailingWrites(qint64 budget = 0)
    {
        fileio::AtomicFile::setDeviceFilterForTesting(
            [budget](QIODevice &file) { return std::make_unique<FailingDevice>(file, budget); });
    }
    ~FailingWrites() { fileio::AtomicFile::setDeviceFilterForTesting({}); }
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;
};

} // namespace velmotest
