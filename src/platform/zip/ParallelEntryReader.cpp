#include "zip/ParallelEntryReader.h"

#include "zip/ZipArchive.h"
#include "zip/ZipResult.h"

#include <algorithm>
#include <atomic>
#include <system_error>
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
    const auto work = [&](bool reporting) noexcept {
        ZipArchive archive;
        bool open = false;
        try {
            open = archive.open(path) == zrSuccess;
        } catch (...) {
        }
        while (open) {
            const int i = next.fetch_add(1);
            if (i >= count)
                break;
            const Wanted &wanted = entries.at(i);
            try {
                QByteArray bytes;
                if (archive.entry(wanted.index).name == wanted.name
                    && archive.read(wanted.index, password, maxSize, &bytes) == zrSuccess) {
                    results[static_cast<size_t>(i)] = std::move(bytes);
                } else {
                    // A failed read may leave the library's handle in any state.
                    open = archive.open(path) == zrSuccess;
                }
            } catch (...) {
                // No room for this entry: the caller's own read will say so.
                open = false;
            }
            const int finished = done.fetch_add(1) + 1;
            if (reporting && progress)
                progress(finished);
        }
    };

    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const int threads = std::clamp(static_cast<int>(std::min(hardware, MaxThreads)), 1,
                                   (count + EntriesPerThread - 1) / EntriesPerThread);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work, false);
        } catch (const std::system_error &) {
            break; // no more threads to be had: fewer do the work
        }
    }
    work(true);
    for (std::thread &helper : helpers)
        helper.join();
    if (progress)
        progress(count);
    return results;
}

} // namespace archive
