#include "zip/ParallelEntryReader.h"

#include "zip/ZipArchive.h"
#include "zip/ZipResult.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace archive {

namespace {
// A thread opens the archive and lists it first: below this many entries
// for each, another thread costs more than it saves.
constexpr int EntriesPerThread = 8;
constexpr unsigned MaxThreads = 8;
} // namespace

std::vector<std::optional<QByteArray>> ParallelEntryReader::read(const QString &path, const QString &password,
                                                                 qint64 maxSize, const QList<Wanted> &entries,
                                                                 const Progress &progress)
{
    const int count = static_cast<int>(entries.size());
    std::vector<std::optional<QByteArray>> results(static_cast<size_t>(count));
    if (count == 0)
        return results;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    // One reader per thread. Nothing may leave it: a thread ends the process
    // on an exception, and so does this noexcept body on the calling thread.
    struct Reader {
        std::optional<ZipArchive> archive;
        bool open = false;
    };
    const auto start = [&](Reader &reader) noexcept {
        try {
            reader.archive.emplace();
            reader.open = reader.archive->open(path) == zrSuccess;
        } catch (...) {
            reader.open = false;
        }
    };
    // Reads the next wanted entry; false once none is left or the archive
    // cannot be read any more.
    const auto readNext = [&](Reader &reader) noexcept {
        if (!reader.open)
            return false;
        const int i = next.fetch_add(1);
        if (i >= count)
            return false;
        const Wanted &wanted = entries.at(i);
        try {
            QByteArray bytes;
            if (reader.archive->entry(wanted.index).name == wanted.name
                && reader.archive->read(wanted.index, password, maxSize, &bytes) == zrSuccess) {
                results[static_cast<size_t>(i)] = std::move(bytes);
            } else {
                // A failed read may leave the library's handle in any state.
                reader.open = reader.archive->open(path) == zrSuccess;
            }
        } catch (...) {
            // No room for this entry: the caller's own read will say so.
            reader.open = false;
        }
        done.fetch_add(1);
        return true;
    };
    const auto work = [&]() noexcept {
        Reader reader;
        start(reader);
        while (readNext(reader)) {
        }
    };

    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const int threads = std::clamp(static_cast<int>(std::min(hardware, MaxThreads)), 1,
                                   (count + EntriesPerThread - 1) / EntriesPerThread);
    std::vector<std::thread> helpers;
    try {
        // Room for every helper first: a vector that grew between two
        // starts could fail with threads started and never joined.
        helpers.reserve(static_cast<size_t>(threads - 1));
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (...) {
        // No more threads (or no memory) to be had: fewer do the work.
    }
    const auto joinHelpers = [&helpers]() noexcept {
        for (std::thread &helper : helpers)
            if (helper.joinable())
                helper.join();
    };
    // The calling thread reads too, and reports between its reads, outside
    // the readers' noexcept bodies: a progress that throws stops the reading
    // and reaches the caller once every helper has finished.
    try {
        Reader reader;
        start(reader);
        while (readNext(reader))
            if (progress)
                progress(done.load());
        joinHelpers();
        if (progress)
            progress(count);
    } catch (...) {
        next.store(count);
        joinHelpers();
        throw;
    }
    return results;
}

} // namespace archive
