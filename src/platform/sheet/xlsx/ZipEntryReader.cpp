#include "ZipEntryReader.h"

#include "fileio/InputFile.h"
#include "sheet/SheetError.h"

#include "dynlib/ZipApi.h"

#include <QFile>
#include <QSet>

namespace sheet {

using dynlib::zipApi;

namespace {

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw SheetError(SheetError::BadImage, QStringLiteral("'%1' is not a readable Excel workbook: %2.").arg(path, why));
}

} // namespace

// One entry, inflated as it is read. Bytes beyond the header's size or the
// archive's total end the read with an error (the reason noted on the
// reader), which the XML parser sees as the part ending early.
//
// The XML parser holds a run of character data whole: a part of blanks
// would cost twice its size. A run of blanks is cut at kKeptBlanks (between
// elements it means nothing, and a text holding it is longer than a cell
// holds either way), and any other run of more than kMaxRun bytes between
// delimiters ends the read: no text a sheet holds comes near it, nor does
// any tag (the parser holds a tag's attributes whole too).
class ZipEntryReader::EntryDevice : public QIODevice {
public:
    EntryDevice(ZipEntryReader &owner, zip_file_t *file, const QString &name, qint64 declared)
        : m_owner(owner), m_file(file), m_name(name), m_declared(declared)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~EntryDevice() override { zipApi().zip_fclose(m_file); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_stopped || maxSize <= 0)
            return m_stopped ? -1 : 0;
        for (;;) {
            const zip_int64_t n = zipApi().zip_fread(m_file, data, zip_uint64_t(maxSize));
            if (n < 0)
                return stop(QStringLiteral("the part '%1' is damaged").arg(m_name));
            if (n == 0)
                return 0;
            m_done += n;
            m_owner.m_totalRead += n;
            // More than the header said: a damaged or forged part.
            if (m_done > m_declared)
                return stop(QStringLiteral("the part '%1' is damaged: it holds more than its size").arg(m_name));
            if (m_owner.m_totalRead > kMaxTotalBytes)
                return stop(totalTooLarge(m_name, m_owner.m_totalRead));
            if (m_owner.m_progress)
                m_owner.m_progress(m_owner.m_totalRead);
            const qint64 kept = keepRuns(data, n);
            if (kept < 0 && m_inTag)
                return stop(QStringLiteral("the part '%1' holds an element tag (its name and attributes) of more "
                                           "than %2 bytes, longer than any element of a workbook")
                                .arg(m_name)
                                .arg(kMaxRun));
            if (kept < 0)
                return stop(QStringLiteral("the part '%1' holds a run of more than %2 bytes without markup, longer "
                                           "than any text a sheet holds")
                                .arg(m_name)
                                .arg(kMaxRun));
            // All blanks cut: a read of nothing would mean the end.
            if (kept > 0)
                return kept;
        }
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    static constexpr qint64 kKeptBlanks = 64 * 1024;
    static constexpr qint64 kMaxRun = 1024 * 1024;

    // Drops the blanks of a run past kKeptBlanks from data[0, n) in place;
    // the bytes kept, or -1 for a run of other bytes past kMaxRun (m_inTag
    // tells whether it lies inside a tag).
    qint64 keepRuns(char *data, qint64 n)
    {
        qint64 kept = 0;
        for (qint64 i = 0; i < n; ++i) {
            const char c = data[i];
            if (c == '<' || c == '>') {
                m_run = 0;
                m_blanks = 0;
                m_inTag = c == '<';
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (++m_blanks > kKeptBlanks)
                    continue;
                ++m_run;
            } else {
                m_blanks = 0;
                if (++m_run > kMaxRun)
                    return -1;
            }
            data[kept++] = c;
        }
        return kept;
    }

    qint64 stop(const QString &why)
    {
        m_stopped = true;
        if (m_owner.m_failure.isEmpty())
            m_owner.m_failure = why;
        return -1;
    }

    ZipEntryReader &m_owner;
    zip_file_t *m_file;
    QString m_name;
    qint64 m_declared;
    qint64 m_done = 0;
    qint64 m_run = 0;    // bytes since the last markup delimiter
    qint64 m_blanks = 0; // blanks in a row
    bool m_inTag = false; // the last delimiter opened a tag
    bool m_stopped = false;
};

ZipEntryReader::ZipEntryReader(const QString &path) : m_path(path)
{
    if (!zipApi().available())
        throw SheetError(SheetError::FileError,
                         QStringLiteral("The file '%1' cannot be read: %2.").arg(path, zipApi().error));
    QString reason;
    if (!fileio::InputFile::check(path, fileio::InputFile::ArchiveLimit, &reason))
        throw SheetError(SheetError::FileError, QStringLiteral("The file '%1' cannot be read: %2.").arg(path, reason));
    int error = 0;
    const QByteArray name = QFile::encodeName(path);
    m_zip = zipApi().zip_open(name.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        error = dynlib::zipOpenError(error, name.constData());
        if (error == ZIP_ER_OPEN || error == ZIP_ER_NOENT || error == ZIP_ER_READ)
            throw SheetError(SheetError::FileError, QStringLiteral("The file '%1' cannot be read.").arg(path));
        if (const QString twice = error == ZIP_ER_EXISTS ? dynlib::zipEntryNamedTwice(name.constData()) : QString(); !twice.isEmpty())
            refuse(path, QStringLiteral("it holds the part '%1' twice").arg(twice));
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

QString ZipEntryReader::partTooLarge(const QString &name, qint64 bytes)
{
    return QStringLiteral("the part '%1' would expand to %2 bytes, more than the %3 bytes (%4 MB) one part may hold")
        .arg(name)
        .arg(bytes)
        .arg(kMaxEntryBytes)
        .arg(kMaxEntryBytes >> 20);
}

QString ZipEntryReader::totalTooLarge(const QString &name, qint64 bytes)
{
    return QStringLiteral("its parts would expand to %2 bytes with the part '%1', more than the %3 bytes (%4 MB) "
                          "all parts of a workbook may hold together")
        .arg(name)
        .arg(bytes)
        .arg(kMaxTotalBytes)
        .arg(kMaxTotalBytes >> 20);
}

std::unique_ptr<QIODevice> ZipEntryReader::open(const QString &name)
{
    const zip_int64_t index = locate(name);
    if (index < 0)
        return nullptr;
    // What the part expands to is known before a byte is inflated: a part
    // that would pass the limits is refused at once, not after the work.
    const qint64 declared = declaredSize(index);
    if (declared > kMaxEntryBytes)
        refuse(m_path, partTooLarge(name, declared));
    if (m_totalRead + declared > kMaxTotalBytes)
        refuse(m_path, totalTooLarge(name, m_totalRead + declared));
    zip_file_t *file = zipApi().zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        refuse(m_path, QStringLiteral("the part '%1' cannot be read").arg(name));
    return std::make_unique<EntryDevice>(*this, file, name, declared);
}

void ZipEntryReader::checkFailure() const
{
    if (!m_failure.isEmpty())
        refuse(m_path, m_failure);
}

qint64 ZipEntryReader::size(const QString &name)
{
    const zip_int64_t index = locate(name);
    return index < 0 ? 0 : declaredSize(index);
}

void ZipEntryReader::admit(const QStringList &names)
{
    QSet<qint64> seen;
    qint64 total = m_totalRead;
    for (const QString &name : names) {
        const qint64 index = locate(name);
        if (index < 0 || seen.contains(index))
            continue;
        seen.insert(index);
        const qint64 declared = declaredSize(index);
        if (declared > kMaxEntryBytes)
            refuse(m_path, partTooLarge(name, declared));
        total += declared;
        if (total > kMaxTotalBytes)
            refuse(m_path, totalTooLarge(name, total));
    }
}

QStringList ZipEntryReader::names() const
{
    QStringList names;
    const zip_int64_t count = zipApi().zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zipApi().zip_stat_init(&st);
        if (zipApi().zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            refuse(m_path, QStringLiteral("a part's name cannot be read"));
        names << QString::fromUtf8(st.name);
    }
    return names;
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
    // Beyond every limit, whatever the header's number: kept exact up to a
    // figure no file of this kind can reach.
    return st.size > zip_uint64_t(1) << 62 ? qint64(1) << 62 : qint64(st.size);
}

} // namespace sheet
