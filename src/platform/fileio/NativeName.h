#pragma once

#include <QByteArray>
#include <QString>

namespace fileio {

// File names are bytes; the program's paths are text. A name whose bytes
// are UTF-8 becomes text as usual. Qt's text paths cannot hold other bytes
// (each becomes U+FFFD, which names no file), so a folder named in another
// encoding is opened once and reached through this process's handle for it
// (/proc/self/fd/N): every access by that text reaches the same folder,
// whose name stays the bytes it is.
class NativeName {
public:
    // The text that reaches the named file. A name whose last part is not
    // UTF-8 itself, or whose folder cannot be opened, is decoded as Qt
    // decodes it (and is not found later: FailureText says why).
    static QString toPath(const QByteArray &name);

    // The current folder, reached the same way.
    static QString currentFolder();

    // True for a path made through a folder handle: it means something only
    // in this process, so it is never remembered for another session.
    static bool isProcessLocal(const QString &path);

    // The path for a person to read: a folder handle is shown as its
    // folder's name, each byte that is not UTF-8 as U+FFFD. Other paths as
    // they are.
    static QString shown(const QString &path);
};

} // namespace fileio
