#include "ZipEntryReader.h"

#include "fileio/InputFile.h"
#include "sheet/SheetError.h"

#include "dynlib/ZipApi.h"

#include <QFile>

namespace sheet {

using dynlib::zipApi;

namespace {

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw SheetError(SheetError::BadImage, QStringLiteral("'%1' is not a readable Excel workbook: %2.").arg(path, why));
}

} // namespace

ZipEntryReader::ZipEntryReader(const QString &path) : m_path(path)
{
    if (!zipApi().available())
        throw SheetError(SheetError::FileError,
                         QStringLiteral("The file '%1' cannot be read: %2.").arg(path, zipApi().error));
    QString reason;
    if (!fileio::InputFile::check(path, fileio::InputFile::ArchiveLimit, &reason))
        throw SheetError(SheetError::FileError, QStringLiteral("The file '%1' cannot be read: %2.").arg(path, reason));
    int error = 0;
    m_zip = zipApi().zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        if (error == ZIP_ER_OPEN || error == ZIP_ER_NOENT || error == ZIP_ER_READ)
            throw SheetError(SheetError::FileError, QStringLiteral("The file '%1' cannot be read.").arg(path));
        refuse(path, QStringLiteral("not a zip archive"));
    }
    if (zipApi().zip_get_num_entries(m_zip, 0) > kMaxEntries) {
        zipApi().zip_discard(m_zip);
        m_zip = nullptr;
        refuse(path, QStringLiteral("too many parts"));
    }
}

ZipEntryReader::~ZipEntryReader()
{
    if (m_zip)
        zipApi().zip_discard(m_zip);
}

std::optional<QByteArray> ZipEntryReader::read(const QString &name)
{
    const zip_int64_t index = locate(name);
    if (index < 0)
        return std::nullopt;
    // What the part expands to is known before a byte is inflated: a part
    // that would pass the limits is refused at once, not after the work.
    const qint64 declared = declaredSize(index);
    if (declared > kMaxEntryBytes || m_totalRead + declared > kMaxTotalBytes)
        refuse(m_path, QStringLiteral("the part '%1' would expand to %2 MB, more than the %3 MB a workbook may hold")
                           .arg(name)
                           .arg(declared >> 20)
                           .arg((declared > kMaxEntryBytes ? kMaxEntryBytes : kMaxTotalBytes) >> 20));
    zip_file_t *file = zipApi().zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        refuse(m_path, QStringLiteral("the part '%1' cannot be read").arg(name));
    QByteArray data;
    data.reserve(qsizetype(declared));
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zipApi().zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            zipApi().zip_fclose(file);
            refuse(m_path, QStringLiteral("the part '%1' is damaged").arg(name));
        }
        if (n == 0)
            break;
        m_totalRead += n;
        // More than the header said: a damaged or forged part.
        if (data.size() + n > declared) {
            zipApi().zip_fclose(file);
            refuse(m_path, QStringLiteral("the part '%1' is damaged: it holds more than its size").arg(name));
        }
        data.append(buffer, qsizetype(n));
    }
    zipApi().zip_fclose(file);
    return data;
}

qint64 ZipEntryReader::size(const QString &name)
{
    const zip_int64_t index = locate(name);
    return index < 0 ? 0 : declaredSize(index);
}

qint64 ZipEntryReader::locate(const QString &name) const
{
    const QByteArray entry = name.toUtf8();
    zip_int64_t index = zipApi().zip_name_locate(m_zip, entry.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        index = zipApi().zip_name_locate(m_zip, entry.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    return index;
}

qint64 ZipEntryReader::declaredSize(qint64 index) const
{
    zip_stat_t st;
    zipApi().zip_stat_init(&st);
    if (zipApi().zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        refuse(m_path, QStringLiteral("a part's size cannot be read"));
    // Beyond every limit, whatever the header's number.
    return st.size > zip_uint64_t(kMaxTotalBytes) ? kMaxTotalBytes + 1 : qint64(st.size);
}

} // namespace sheet
