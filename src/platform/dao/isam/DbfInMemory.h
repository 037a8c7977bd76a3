#pragma once

#include <QByteArray>
#include <QString>

#include <shapefil.h>

namespace dao::isam {

// A .dbf that shapelib makes in memory rather than in its file. shapelib
// does not look at what every write of its returns (the last records and
// the header go out when the table is closed, and a failure there is
// dropped), so a table it wrote itself could end short on a full disk while
// the export counted as done. Made here, the bytes go to disk through the
// atomic writer, which checks every write and replaces nothing unless all
// of it succeeded.
//
// The handle create() gives reads and writes this memory (shapelib's file
// functions carry no context, so the object being made is the thread's
// current one while it lives); close it (DBFClose) before reading bytes().
class DbfInMemory {
public:
    DbfInMemory();
    ~DbfInMemory();
    DbfInMemory(const DbfInMemory &) = delete;
    DbfInMemory &operator=(const DbfInMemory &) = delete;

    // The table shapelib makes at path (as DBFCreateEx does) with the
    // language driver n ("LDID/n", the code page); null when it refuses.
    DBFHandle create(const QString &path, int languageDriver);
    // The file's bytes, and the name shapelib gave it (path with its
    // extension made ".dbf").
    QByteArray &bytes() { return m_bytes; }
    QString fileName() const { return m_fileName; }

private:
    struct Handle;
    static SAFile open(const char *name, const char *access);
    static SAOffset read(void *data, SAOffset size, SAOffset count, SAFile file);
    static SAOffset write(void *data, SAOffset size, SAOffset count, SAFile file);
    static SAOffset seek(SAFile file, SAOffset offset, int whence);
    static SAOffset tell(SAFile file);
    static int flush(SAFile file);
    static int close(SAFile file);

    QByteArray m_bytes;
    QString m_fileName;
    DbfInMemory *m_outer;
};

} // namespace dao::isam
