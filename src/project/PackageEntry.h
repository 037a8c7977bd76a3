#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace archive {
class ZipControl;
}
namespace sheet {
class F1Book;
}

// Package entries read straight into memory through the zip control's
// events; nothing is ever extracted to disk. One entry is read at a time.
class PackageEntry {
public:
    // The wanted entry's name; ".VOP" (any case) means the project image,
    // any entry whose name contains ".vop".
    static QString &UnzipEntryName();
    // The bytes of the last entry delivered to memory.
    static QByteArray &UnzipBuffer();

    // Gives the control the program's handlers of its entry-filter,
    // entry-data and progress events.
    static void attach(archive::ZipControl &control);

    // Reads the entry of that name from the package ("" = the running
    // package) with the package password. On failure the control's text
    // for its result is shown and nothing is returned; an unzip that
    // delivers no entry fails too.
    static std::optional<QByteArray> read(const QString &package, const QString &entryName);
    // Decrypts the named entries of the package ("" = the running package)
    // together, on several threads, for the reads of them that follow in
    // any order; each such read then behaves as ever, its failure reported
    // by that read alone. What is not read is forgotten by dropReadAhead,
    // by a read of another package, or when the package changes.
    static void readAhead(const QString &package, const QStringList &entryNames);
    static void dropReadAhead();
    // The readers' rule: intType 1 gives the entry's text; any other type
    // reads the entry as a workbook image into target and gives ""; "Error"
    // when the entry cannot be read, the image is damaged or there is no
    // room to read it ("Low memory"), the workbook then unchanged.
    static QString load(const QString &package, const QString &entryName, qint16 intType, sheet::F1Book &target);
};
