#include "AtomicFile.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace fileio {

namespace {
AtomicFile::DeviceFilter &deviceFilter()
{
    static AtomicFile::DeviceFilter filter;
    return filter;
}

// Large files go out in pieces, so a failure part-way is seen where it happens.
constexpr qint64 ChunkBytes = 1 << 20;
} // namespace

AtomicFile::AtomicFile(const QString &path) : m_path(path), m_file(std::make_unique<QSaveFile>(path)) {}

AtomicFile::~AtomicFile()
{
    if (m_open)
        cancel();
}

QSaveFile &AtomicFile::file()
{
    return *m_file;
}

bool AtomicFile::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
    return false;
}

bool AtomicFile::open()
{
    m_error.clear();
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file->errorString());
    m_open = true;
    if (const DeviceFilter &filter = deviceFilter()) {
        m_filter = filter(*m_file);
        if (m_filter && !m_filter->isOpen() && !m_filter->open(QIODevice::WriteOnly))
            return fail(m_filter->errorString());
    }
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (!m_open)
        return fail(QStringLiteral("The file is not open"));
    if (!m_error.isEmpty())
        return false;
    QIODevice &out = m_filter ? *m_filter : static_cast<QIODevice &>(*m_file);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wanted = std::min<qint64>(ChunkBytes, bytes.size() - done);
        const qint64 written = out.write(bytes.data() + done, wanted);
        if (written <= 0) {
            const QString reason = out.errorString();
            return fail(reason.isEmpty() || reason == QStringLiteral("Unknown error")
                            ? QString::fromLocal8Bit(std::strerror(errno ? errno : EIO))
                            : reason);
        }
        done += written;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (!m_open)
        return fail(QStringLiteral("The file is not open"));
    if (!m_error.isEmpty()) {
        cancel();
        return false;
    }
    if (m_filter) {
        m_filter->close();
        m_filter.reset();
    }
    // Delayed allocation may report a full disk only here.
    if (!m_file->flush()) {
        fail(m_file->errorString());
        cancel();
        return false;
    }
    if (::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        cancel();
        return false;
    }
    m_open = false;
    if (!m_file->commit())
        return fail(m_file->errorString());
    return true;
}

void AtomicFile::cancel()
{
    m_filter.reset();
    if (m_open) {
        m_file->cancelWriting();
        m_file->commit();
        m_open = false;
    }
}

bool AtomicFile::write(const QString &path, QByteArrayView bytes, QString *error)
{
    AtomicFile file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

void AtomicFile::setDeviceFilterForTesting(DeviceFilter filter)
{
    deviceFilter() = std::move(filter);
}

} // namespace fileio
