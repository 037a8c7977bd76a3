#include "zip/ZipArchive.h"
#include "fileio/InputFile.h"
#include "fileio/NativeName.h"

#include "zip/EntryPath.h"
#include "zip/WinZipAesCheck.h"
#include "zip/ZipResult.h"

#include "dynlib/CryptoApi.h"
#include "dynlib/ZipApi.h"

#include <QFileInfo>
#include <zlib.h>

#include <algorithm>

namespace archive {

using dynlib::cryptoApi;
using dynlib::zipApi;

namespace {

bool isAesMethod(zip_uint16_t method)
{
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

QString libraryText(zip_error_t *error)
{
    return QString::fromUtf8(zipApi().zip_error_strerror(error));
}

enum class Encryption { None, Aes, Traditional };

// A failed password check is a wrong password. Data that fails after the
// check passed is damaged where the check is sure (AES: 16 bits of password
// check, and the data's own authentication code); old-style encryption
// checks one byte, which about one wrong password in 256 passes, so there
// it may be either.
int dataFailure(Encryption encryption)
{
    return encryption == Encryption::Traditional ? zrDamagedOrOtherPassword : zrDamagedArchive;
}

int readFailure(int libzipCode, Encryption encryption)
{
    switch (libzipCode) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return zrWrongPassword;
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
        return dataFailure(encryption);
    case ZIP_ER_MEMORY:
        return zrEntryTooLarge;
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
        return zrCannotRead;
    default:
        return zrDamagedArchive;
    }
}

} // namespace

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zipApi().zip_discard(m_zip);
}

int ZipArchive::open(const QString &path)
{
    m_detail.clear();
    if (m_zip) {
        zipApi().zip_discard(m_zip);
        m_zip = nullptr;
    }
    m_entries.clear();
    m_byFileName.clear();
    m_entriesRead = false;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return zrArchiveNotFound;
    if (!zipApi().available()) {
        m_detail = zipApi().error;
        return zrInternalError;
    }
    // Never a FIFO or a device: libzip's open would block on one or read it
    // without end.
    QString reason;
    if (!fileio::InputFile::check(path, fileio::InputFile::ArchiveLimit, &reason)) {
        m_detail = reason;
        return zrCannotRead;
    }
    int errorCode = 0;
    const QByteArray name = fileio::NativeName::bytesOf(path);
    m_zip = zipApi().zip_open(name.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode);
    if (m_zip)
        return zrSuccess;
    errorCode = dynlib::zipOpenError(errorCode, name.constData());
    zip_error_t error;
    zipApi().zip_error_init_with_code(&error, errorCode);
    m_detail = libraryText(&error);
    zipApi().zip_error_fini(&error);
    // libzip says "File already exists" of an entry named twice: the name says more.
    if (const QString twice = errorCode == ZIP_ER_EXISTS ? dynlib::zipEntryNamedTwice(name.constData()) : QString();
        !twice.isEmpty())
        m_detail = QStringLiteral("it holds the entry '%1' twice").arg(twice);
    switch (errorCode) {
    case ZIP_ER_NOENT: return zrArchiveNotFound;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ: return zrCannotRead;
    case ZIP_ER_MEMORY: return zrInternalError;
    default: return zrDamagedArchive;
    }
}

int ZipArchive::count() const
{
    return m_zip ? static_cast<int>(zipApi().zip_get_num_entries(m_zip, 0)) : 0;
}

ZipEntryInfo ZipArchive::entry(int index) const
{
    const QList<ZipEntryInfo> &all = entries();
    return index >= 0 && index < all.size() ? all.at(index) : ZipEntryInfo();
}

const QList<ZipEntryInfo> &ZipArchive::entries() const
{
    if (!m_entriesRead) {
        m_entriesRead = true;
        const int n = count();
        m_entries.reserve(n);
        for (int i = 0; i < n; ++i) {
            m_entries.append(readEntry(i));
            const QString name = EntryPath::normalized(m_entries.last().name);
            m_byFileName.insert(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).toCaseFolded(), i);
        }
    }
    return m_entries;
}

QList<int> ZipArchive::entriesNamed(const QString &fileName) const
{
    entries();
    QList<int> found = m_byFileName.values(fileName.toCaseFolded());
    std::sort(found.begin(), found.end());
    return found;
}

ZipEntryInfo ZipArchive::readEntry(int index) const
{
    ZipEntryInfo info;
    if (!m_zip) // also when libzip could not be loaded: nothing of it may be called
        return info;
    zip_stat_t st;
    zipApi().zip_stat_init(&st);
    if (zipApi().zip_stat_index(m_zip, index, ZIP_FL_ENC_GUESS, &st) != 0)
        return info;
    info.name = QString::fromUtf8(st.name);
    info.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0;
    if (st.valid & ZIP_STAT_MTIME)
        info.modified = QDateTime::fromSecsSinceEpoch(st.mtime);
    info.isDirectory = info.name.endsWith(QLatin1Char('/'));
    info.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zipApi().zip_file_get_external_attributes(m_zip, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX)
        info.isSymlink = ((attributes >> 16) & 0170000) == 0120000;
    return info;
}

bool ZipArchive::aesEntryAuthentic(int index, const zip_stat_t &st, const QByteArray &password)
{
    // The check holds the stored bytes in memory; larger entries of this kind
    // stay unreadable.
    constexpr zip_uint64_t Limit = zip_uint64_t(256) * 1024 * 1024;
    if (!(st.valid & ZIP_STAT_COMP_SIZE) || st.comp_size > Limit)
        return false;
    zip_file_t *file = zipApi().zip_fopen_index(m_zip, index, ZIP_FL_ENCRYPTED);
    if (!file)
        return false;
    QByteArray stored(static_cast<qsizetype>(st.comp_size), Qt::Uninitialized);
    const zip_int64_t got = zipApi().zip_fread(file, stored.data(), st.comp_size);
    zipApi().zip_fclose(file);
    const int keyBits = st.encryption_method == ZIP_EM_AES_128 ? 128 : (st.encryption_method == ZIP_EM_AES_192 ? 192 : 256);
    return got == static_cast<zip_int64_t>(st.comp_size) && WinZipAesCheck::authentic(stored, keyBits, password);
}

int ZipArchive::read(int index, const QString &password, qint64 maxSize, QByteArray *data)
{
    data->clear();
    QByteArray bytes;
    const int code = readTo(index, password, maxSize, [&bytes](const char *chunk, qint64 length) {
        bytes.append(chunk, static_cast<qsizetype>(length));
        return true;
    });
    if (code == zrSuccess)
        *data = std::move(bytes);
    return code;
}

int ZipArchive::readTo(int index, const QString &password, qint64 maxSize, const Sink &sink)
{
    m_detail.clear();
    if (!m_zip)
        return zrEntryNotFound;
    zip_stat_t st;
    zipApi().zip_stat_init(&st);
    if (zipApi().zip_stat_index(m_zip, index, 0, &st) != 0)
        return zrEntryNotFound;
    const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    const bool aes = encrypted && isAesMethod(st.encryption_method);
    const Encryption encryption = !encrypted ? Encryption::None : aes ? Encryption::Aes : Encryption::Traditional;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(maxSize))
        return zrEntryTooLarge;

    const QByteArray secret = password.toUtf8();
    zip_file_t *file =
        zipApi().zip_fopen_index_encrypted(m_zip, index, 0, secret.isEmpty() ? nullptr : secret.constData());
    if (!file) {
        zip_error_t *error = zipApi().zip_get_error(m_zip);
        m_detail = libraryText(error);
        const int code = readFailure(zipApi().zip_error_code_zip(error), encryption);
        zipApi().zip_error_clear(m_zip);
        return code;
    }

    uLong crc = crc32_z(0L, Z_NULL, 0);
    qint64 total = 0;
    char chunk[64 * 1024];
    zip_int64_t got = 0;
    while ((got = zipApi().zip_fread(file, chunk, sizeof chunk)) > 0) {
        total += got;
        if (total > maxSize) {
            zipApi().zip_fclose(file);
            return zrEntryTooLarge;
        }
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(chunk), static_cast<z_size_t>(got));
        if (!sink(chunk, got)) {
            zipApi().zip_fclose(file);
            return zrCannotWrite;
        }
    }
    if (got < 0) {
        zip_error_t *error = zipApi().zip_file_get_error(file);
        const int libzipCode = zipApi().zip_error_code_zip(error);
        m_detail = libraryText(error);
        zipApi().zip_fclose(file);
        // An AE-2 entry carries no CRC; the failure at its end may be this
        // libzip checking one anyway. The entry's own code then decides.
        const bool unusedCrc = aes && (st.valid & ZIP_STAT_CRC) && st.crc == 0;
        if (libzipCode == ZIP_ER_CRC && unusedCrc && !cryptoApi().available()) {
            // Without libcrypto the entry can be neither trusted nor refused.
            m_detail = cryptoApi().error;
            return zrInternalError;
        }
        if (!(libzipCode == ZIP_ER_CRC && unusedCrc && aesEntryAuthentic(index, st, secret)))
            return readFailure(libzipCode, encryption);
        m_detail.clear();
    } else {
        zipApi().zip_fclose(file);
    }

    // AES entries are vouched for by their authentication code, checked while
    // reading (their CRC field may be left empty or unused). Every other entry
    // must match its stored CRC: old-style encryption lets about one wrong
    // password in 256 through its check byte.
    if ((st.valid & ZIP_STAT_CRC) && !aes && crc != st.crc) {
        m_detail = QStringLiteral("CRC error");
        return dataFailure(encryption);
    }
    return zrSuccess;
}

} // namespace archive
