#include "DbfInMemory.h"

#include "dynlib/ShapeLibApi.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dao::isam {

namespace {
thread_local DbfInMemory *current = nullptr;
}

// One open "file": the memory of the table being made and a place in it.
struct DbfInMemory::Handle {
    QByteArray *bytes;
    qint64 at = 0;
};

DbfInMemory::DbfInMemory() : m_outer(current)
{
    current = this;
}

DbfInMemory::~DbfInMemory()
{
    current = m_outer;
}

DBFHandle DbfInMemory::create(const QString &path, int languageDriver)
{
    const dynlib::ShapeLibApi &shp = dynlib::shapeLibApi();
    SAHooks hooks;
    shp.SASetupDefaultHooks(&hooks);
    hooks.FOpen = open;
    hooks.FRead = read;
    hooks.FWrite = write;
    hooks.FSeek = seek;
    hooks.FTell = tell;
    hooks.FFlush = flush;
    hooks.FClose = close;
    // Remove stays the library's own: it removes a code page file (.cpg) of
    // the table's name, which no longer describes the table made here.
    const QByteArray codePage = "LDID/" + QByteArray::number(languageDriver);
    return shp.DBFCreateLL(QFile::encodeName(path).constData(), codePage.constData(), &hooks);
}

SAFile DbfInMemory::open(const char *name, const char *access)
{
    // Only the table itself is opened here (a language driver needs no code
    // page file of its own).
    if (!current || (!current->m_fileName.isEmpty() && current->m_fileName != QFile::decodeName(name)))
        return nullptr;
    current->m_fileName = QFile::decodeName(name);
    if (access[0] == 'w')
        current->m_bytes.clear();
    return reinterpret_cast<SAFile>(new Handle{&current->m_bytes});
}

SAOffset DbfInMemory::read(void *data, SAOffset size, SAOffset count, SAFile file)
{
    Handle &h = *reinterpret_cast<Handle *>(file);
    if (size == 0)
        return 0;
    const qint64 whole = std::max<qint64>(0, std::min<qint64>(qint64(size * count), h.bytes->size() - h.at)) / qint64(size);
    std::memcpy(data, h.bytes->constData() + h.at, size_t(whole) * size);
    h.at += whole * qint64(size);
    return SAOffset(whole);
}

SAOffset DbfInMemory::write(void *data, SAOffset size, SAOffset count, SAFile file)
{
    Handle &h = *reinterpret_cast<Handle *>(file);
    const qint64 bytes = qint64(size * count);
    if (h.at + bytes > h.bytes->size())
        h.bytes->resize(qsizetype(h.at + bytes), '\0');
    std::memcpy(h.bytes->data() + h.at, data, size_t(bytes));
    h.at += bytes;
    return count;
}

SAOffset DbfInMemory::seek(SAFile file, SAOffset offset, int whence)
{
    Handle &h = *reinterpret_cast<Handle *>(file);
    const qint64 base = whence == SEEK_CUR ? h.at : whence == SEEK_END ? h.bytes->size() : 0;
    const qint64 at = base + qint64(offset);
    if (at < 0)
        return SAOffset(-1);
    h.at = at;
    return 0;
}

SAOffset DbfInMemory::tell(SAFile file)
{
    return SAOffset(reinterpret_cast<Handle *>(file)->at);
}

int DbfInMemory::flush(SAFile)
{
    return 0;
}

int DbfInMemory::close(SAFile file)
{
    delete reinterpret_cast<Handle *>(file);
    return 0;
}

} // namespace dao::isam
