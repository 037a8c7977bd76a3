#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace fileio {

// Files a user names (projects, forms, scripts, packages, imports, settings)
// may be anything: a FIFO with no writer would block an ordinary open for
// ever, a link to /dev/zero never ends. Every such file is checked to be a
// regular file before it is opened, and read no further than the limit of
// its kind (docs/architecture.md lists them).
class InputFile {
public:
    // The limits of each kind, in bytes.
    static constexpr qint64 WorkbookLimit = qint64(1) << 31;  // project, form, template, workbook image
    static constexpr qint64 ArchiveLimit = qint64(1) << 31;   // packages, .xlsx, .xls and dBase imports
    static constexpr qint64 TextTableLimit = qint64(1) << 30; // delimited text imported as a table
    static constexpr qint64 ScriptLimit = qint64(64) << 20;   // scripts, add-ins, SQL and text files
    static constexpr qint64 SettingsLimit = qint64(16) << 20; // settings and language files

    // The whole file, or nothing with the reason: the system's for a file
    // that cannot be opened or read, "not a regular file", or
    // "too large: N bytes". Never blocks on a FIFO or a device.
    static std::optional<QByteArray> read(const QString &path, qint64 limit, QString *reason = nullptr);

    // At most the first count bytes of the file (fewer when it is shorter),
    // with the checks read() makes: for looking at a file's header before
    // reading it whole.
    static std::optional<QByteArray> readStart(const QString &path, qint64 limit, qsizetype count,
                                               QString *reason = nullptr);

    // The file opened for reading a piece at a time, with the checks read()
    // makes: for readers that take only what the file's structure declares.
    // Null with the reason when it cannot be opened.
    static std::unique_ptr<QFile> open(const QString &path, qint64 limit, QString *reason = nullptr);

    // For files a library opens by name itself: true when path is a regular
    // file of at most limit bytes, else false with the reason as read()
    // gives it. A missing file fails with the system's reason.
    static bool check(const QString &path, qint64 limit, QString *reason = nullptr);

    // "too large: N bytes"
    static QString tooLarge(qint64 bytes);
    // "not a regular file"
    static QString notRegular();
};

} // namespace fileio
