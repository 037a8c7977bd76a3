#pragma once

// Counts the instructions a piece of work executes in this process (user
// space only): through the kernel's hardware counter (perf_event_open) when
// the machine offers one, else, when the benchmark runs under callgrind with
// VELMO_CALLGRIND_OUT naming callgrind's --callgrind-out-file, from the
// figure callgrind dumps for that piece. Neither: no count (-1).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VELMO_HAVE_CALLGRIND 1
#endif

namespace bench {

class InstructionCounter {
public:
    InstructionCounter()
    {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
#ifdef VELMO_HAVE_CALLGRIND
        if (m_fd < 0 && RUNNING_ON_VALGRIND)
            m_callgrindOut = qgetenv("VELMO_CALLGRIND_OUT");
#endif
    }
    ~InstructionCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    // What counts, for the table's heading; empty when nothing does.
    QString source() const
    {
        if (m_fd >= 0)
            return QStringLiteral("hardware counter");
        return m_callgrindOut.isEmpty() ? QString() : QStringLiteral("callgrind");
    }

    void start()
    {
        if (m_fd >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_RESET, 0);
            ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
            return;
        }
#ifdef VELMO_HAVE_CALLGRIND
        if (!m_callgrindOut.isEmpty())
            CALLGRIND_ZERO_STATS;
#endif
    }

    // The instructions since start(), -1 when nothing counts.
    double stop()
    {
        if (m_fd >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
            long long count = 0;
            return read(m_fd, &count, sizeof count) == sizeof count ? double(count) : -1;
        }
#ifdef VELMO_HAVE_CALLGRIND
        if (!m_callgrindOut.isEmpty()) {
            CALLGRIND_DUMP_STATS;
            // Callgrind numbers its dumps from 1 and writes each to <out>.<n>.
            QFile dump(QString::fromLocal8Bit(m_callgrindOut) + u'.' + QString::number(++m_dumps));
            if (dump.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : dump.readAll().split('\n')) {
                    if (line.startsWith("totals:"))
                        return line.mid(7).trimmed().toDouble();
                }
            }
        }
#endif
        return -1;
    }

private:
    int m_fd = -1;
    QByteArray m_callgrindOut;
    int m_dumps = 0;
};

} // namespace bench
