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
    // The text that reaches the named file. A folder whose own name is not
    // UTF-8 is reached through its handle; any other name whose last part is
    // not UTF-8 itself, or whose folder cannot be opened, is decoded as Qt
    // decodes it (and is not found later: FailureText says why).
    static QString toPath(const QByteArray &name);

    // The bytes the system knows the path by: a folder handle's part is its
    // folder's name.
    static QByteArray bytesOf(const QString &path);

    // The path with "." and ".." applied to its bytes: ".." of a folder
    // reached through its handle is that folder's parent, not the table of
    // handles the text would make of it.
    static QString cleanPath(const QString &path);

    // The existing path with every link resolved, reached as toPath reaches
    // a name; "" when it does not exist.
    static QString canonicalPath(const QString &path);

    // Both name the same file: the same device and inode where both exist,
    // the same cleaned name where either does not.
    static bool sameFile(const QString &a, const QString &b);

    // What the link at path points to (read from its bytes, a relative
    // target taken from the link's folder); empty when path is no link.
    static QByteArray linkTarget(const QByteArray &path);

    // The current folder, reached the same way.
    static QString currentFolder();

    // True for a path made through a folder handle: it means something only
    // in this process, so it is never remembered for another session.
    static bool isProcessLocal(const QString &path);

    // The path for a person to read: a folder handle is shown as its
    // folder's name, each byte that is not UTF-8 as U+FFFD. Other paths as
    // they are.
    static QString shown(const QString &path);

    // A text for a person (a message, a status line) with every folder
    // handle it quotes shown as its folder's name: a handle's name means
    // nothing to the user and cannot be typed back.
    static QString shownIn(const QString &text);

    // name taken from folder (an absolute name as it is), with "." and ".."
    // applied to the bytes where the result is reached through a folder
    // handle, and otherwise left as it is.
    static QString resolved(const QString &folder, const QString &name);
};

} // namespace fileio
