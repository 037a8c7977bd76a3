#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace archive {

// Reads many entries of one archive into memory on several threads. Each AES
// entry has a salt of its own, so each costs a key derivation of its own:
// read one after the other, a package's modules made its start grow by a
// millisecond or more a module. Every thread opens the archive for itself,
// as a libzip handle is never shared between threads.
class ParallelEntryReader {
public:
    struct Wanted {
        int index = -1;
        QString name; // as listed when the indices were taken
    };
    using Progress = std::function<void(int done)>;

    // The bytes of each wanted entry, in the order asked, read whole and
    // checked as ZipArchive::read does; nullopt where the read failed or the
    // archive no longer lists that name at that index: the caller reads that
    // entry again on its own for the failure's code and reason. progress is
    // called on the calling thread only.
    static std::vector<std::optional<QByteArray>> read(const QString &path, const QString &password, qint64 maxSize,
                                                       const QList<Wanted> &entries, const Progress &progress = {});
};

} // namespace archive
