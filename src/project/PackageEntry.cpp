#include "PackageEntry.h"
#include "core/HostedControls.h"
#include "ScriptText.h"
#include "clsZip.h"

#include "core/FailureText.h"
#include "core/PackagePasswordSetting.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "sheet/F1Book.h"
#include "sheet/SheetError.h"
#include "zip/ZipControl.h"
#include "zip/ZipResult.h"

#include <QDir>
#include <QSet>

namespace {
const QString projectImage = QStringLiteral(".VOP");

bool &delivered()
{
    static bool flag = false;
    return flag;
}

// The name the delivered entry has in the package (the project image is
// asked for by ".VOP" but stored as "<name>.vop").
QString &deliveredName()
{
    static QString name;
    return name;
}

// The control set to read the package's entries with its password; the
// package's file.
QString readingFrom(archive::ZipControl &zip, const QString &package)
{
    const QString file = package.isEmpty() ? Globals::PackageZip().File : package;
    zip.setZipFileName(file);
    zip.setEncryptionPassword(PackagePasswordSetting::value());
    return file;
}
} // namespace

QString &PackageEntry::UnzipEntryName()
{
    static QString name;
    return name;
}

QByteArray &PackageEntry::UnzipBuffer()
{
    static QByteArray buffer;
    return buffer;
}

void PackageEntry::attach(archive::ZipControl &control)
{
    control.setEntryFilter([&control](const QString &entryName) {
        if (!Globals::PackageZip().UnzipMemory)
            return archive::EntryDestination::ToDisk;
        const QString wanted = UnzipEntryName().toUpper();
        const QString name = entryName.toUpper();
        const bool chosen = wanted == projectImage ? name.contains(projectImage) : name == wanted;
        return chosen ? archive::EntryDestination::ToMemory : archive::EntryDestination::Exclude;
    });
    control.setEntryData([](const QString &name, const QByteArray &bytes) {
        UnzipBuffer() = bytes;
        deliveredName() = name;
        delivered() = true;
    });
    control.setProgress([](int percent) {
        qint16 value = qint16(percent);
        ProgressBar().setValue(value);
    });
}

void PackageEntry::readAhead(const QString &package, const QStringList &entryNames)
{
    archive::ZipControl &zip = Globals::Controls().zipControl();
    readingFrom(zip, package);
    // Names compare without case, as the reads' entry filter does.
    QSet<QString> wanted;
    for (const QString &name : entryNames)
        wanted.insert(name.toUpper());
    zip.readAhead([&wanted](const QString &entryName) { return wanted.contains(entryName.toUpper()); });
}

void PackageEntry::dropReadAhead()
{
    Globals::Controls().zipControl().dropReadAhead();
}

std::optional<QByteArray> PackageEntry::read(const QString &package, const QString &entryName)
{
    archive::ZipControl &zip = Globals::Controls().zipControl();
    Globals::PackageZip().UnzipMemory = true;
    const QString file = readingFrom(zip, package);
    // Every entry is either excluded or delivered to memory: the folder
    // only completes the control's settings.
    zip.setUnZipToFolder(QDir::tempPath());
    // A file list left from packing would narrow the choice; the name alone
    // decides. A named entry is asked for by that name, which the control
    // looks up instead of walking every entry of the package.
    const bool byExtension = entryName.compare(projectImage, Qt::CaseInsensitive) == 0;
    zip.setFileMask(byExtension ? QString() : entryName);
    UnzipEntryName() = entryName;
    UnzipBuffer().clear();
    deliveredName().clear();
    delivered() = false;
    const int code = zip.unZip();
    // Asked by name, an entry that is not there matches no file of the mask.
    const bool notFound = code == archive::zrEntryNotFound || code == archive::zrNoFileMatches;
    if (code != 0 && !notFound) {
        // The project image is asked for by its extension alone: no name to give.
        const QString wanted = byExtension ? QString() : entryName;
        ui::PromptService::msgBox(zip.lastResultDescription(wanted), ui::vbCritical);
        return std::nullopt;
    }
    // The control knows no entry it did not find: the message names the one wanted.
    if (!delivered()) {
        ui::PromptService::msgBox(archive::zipResultDescription(archive::zrEntryNotFound, file, entryName, {}),
                                  ui::vbCritical);
        return std::nullopt;
    }
    return UnzipBuffer();
}

QString PackageEntry::load(const QString &package, const QString &entryName, qint16 intType, sheet::F1Book &target)
{
    const auto bytes = read(package, entryName);
    if (!bytes)
        return QStringLiteral("Error");
    if (intType == 1)
        return ScriptText::fromBytes(*bytes);
    try {
        target.ReadFromBlob(*bytes, 0);
    } catch (const std::bad_alloc &) {
        // Nothing was read: callers must not go on with the image they had.
        ui::PromptService::msgBox(QStringLiteral("Low memory"), ui::vbCritical);
        return QStringLiteral("Error");
    } catch (const sheet::SheetError &) {
        // A damaged image: the workbook stays as it was.
        const QString file = package.isEmpty() ? Globals::PackageZip().File : package;
        const QString entry = deliveredName().isEmpty() ? entryName : deliveredName();
        ui::PromptService::msgBox(FailureText::damagedEntry(file, entry, std::current_exception()), ui::vbCritical);
        return QStringLiteral("Error");
    }
    return {};
}
