#pragma once

#include "dynlib/ZipApi.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

#include <utility>

// Office files made and taken apart by tests: a zip archive of named parts.
namespace velmotest {

using ZipPart = std::pair<QString, QByteArray>;

// Writes the parts, deflated (or stored as they are), in the order given;
// false when libzip failed.
inline bool writeZipParts(const QString &path, const QList<ZipPart> &parts, bool stored = false)
{
    const auto &api = dynlib::zipApi();
    int error = 0;
    zip_t *archive = api.zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, bytes] : parts) {
        zip_source_t *source = api.zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = source ? api.zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || (stored && api.zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)) {
            api.zip_discard(archive);
            return false;
        }
    }
    return api.zip_close(archive) == 0;
}

// Every part of the archive by name, its bytes as inflated; empty when it
// cannot be read.
inline QMap<QString, QByteArray> readZipParts(const QString &path)
{
    const auto &api = dynlib::zipApi();
    QMap<QString, QByteArray> parts;
    int error = 0;
    zip_t *archive = api.zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return parts;
    const zip_int64_t count = api.zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        api.zip_stat_init(&st);
        api.zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        zip_file_t *file = api.zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file)
            continue;
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t n = api.zip_fread(file, bytes.data(), st.size);
        api.zip_fclose(file);
        bytes.resize(n < 0 ? 0 : qsizetype(n));
        parts.insert(QString::fromUtf8(st.name), bytes);
    }
    api.zip_discard(archive);
    return parts;
}

} // namespace velmotest
