#include "clsZip.h"
#include "core/HostedControls.h"
#include "Components.h"
#include "Form.h"
#include "Project.h"

#include "core/AppSettings.h"
#include "core/AppWindow.h"
#include "core/CurrentFolder.h"
#include "core/Settings.h"
#include "core/PackagePasswordSetting.h"
#include "core/ProgramFileDialog.h"
#include "core/clsApp.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "core/modCommonFunctions.h"
#include "fileio/AtomicFile.h"
#include "fileio/NativeName.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"
#include "zip/ZipControl.h"
#include "zip/ZipResult.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


clsZip &Globals::PackageZip()
{
    static clsZip zip;
    return zip;
}

namespace {
void showUnsuccessful(const QString &description)
{
    ui::PromptService::msgBox(QStringLiteral("Unsuccessful. \r\nDescription: ") + description, ui::vbOKOnly);
}

// The archive layer's text for a package that could not be written, naming
// the package as the user chose it.
QString cannotWrite(const QString &target, const QString &reason)
{
    return archive::zipResultDescription(archive::zrCannotWrite, target, QString(), reason);
}

// Removes the image files written only for packing, however packing ends.
class PackingFiles {
public:
    explicit PackingFiles(QStringList files) : m_files(std::move(files)) {}
    ~PackingFiles()
    {
        for (const QString &file : m_files)
            QFile::remove(file);
    }
    PackingFiles(const PackingFiles &) = delete;
    PackingFiles &operator=(const PackingFiles &) = delete;

private:
    QStringList m_files;
};

struct Entries {
    QStringList files;    // in package order
    QStringList images;   // the ones to remove afterwards
};

Entries packageEntries()
{
    Entries entries;
    // An untitled project, or form, has no image beside a file of its own:
    // nothing of another folder is packed or removed in its name.
    if (!Globals::App().File.isEmpty()) {
        const QString projectImage = clsApp::objectFileFor(Globals::App().File);
        entries.files << projectImage;
        entries.images << projectImage;
    }
    Components &registry = Globals::ProjectComponents();
    std::vector<const Component *> modules;
    for (int i = 1; i <= registry.Count(); ++i) {
        const Component *c = registry.Item(QVariant(i));
        if (!c->Lib.isEmpty())
            continue;
        if (c->ObjType == Components::FormType && !c->File().isEmpty()) {
            const QString image = CurrentFolder::resolve(Form::imageFileFor(c->File()));
            entries.files << image << CurrentFolder::resolve(Form::scriptFileFor(c->File()));
            entries.images << image;
        } else if (c->ObjType == Components::ModuleType) {
            modules.push_back(c);
        }
    }
    for (const Component *c : modules)
        entries.files << CurrentFolder::resolve(c->File());
    return entries;
}

// Every file of the open project that a package must never replace: the
// project file, each own form's workbook and script, each own module and the
// images that packing writes and then deletes.
QStringList projectOwnFiles()
{
    QStringList files = packageEntries().files;
    if (!Globals::App().File.isEmpty())
        files << CurrentFolder::resolve(Globals::App().File);
    Components &registry = Globals::ProjectComponents();
    for (int i = 1; i <= registry.Count(); ++i) {
        const Component *c = registry.Item(QVariant(i));
        if (c->Lib.isEmpty() && c->ObjType == Components::FormType && !c->File().isEmpty())
            files << CurrentFolder::resolve(c->File());
    }
    return files;
}

// The project's own file that target names, or "". Compared as the system
// knows files (device and inode): names in a folder reached through its
// handle say nothing as text.
QString ownFileAt(const QString &target)
{
    for (const QString &file : projectOwnFiles())
        if (!QFileInfo(file).fileName().isEmpty() && fileio::NativeName::sameFile(file, target))
            return file;
    return QString();
}

bool refusedAsOwnFile(const QString &target)
{
    const QString own = ownFileAt(target);
    if (own.isEmpty())
        return false;
    ui::PromptService::msgBox(QStringLiteral("Cannot compile into '") + ui::quoted(target) +
                                  QStringLiteral("': it is a file of the open project"),
                              ui::vbCritical);
    return true;
}

int compressLevel()
{
    bool ok = false;
    const int level = Globals::App().Settings()->text(QStringLiteral("CompressLevel")).trimmed().toInt(&ok);
    return ok ? level : 6;
}

class ProgressShown {
public:
    explicit ProgressShown(const QString &text) { ::ProgressBar().Show(text); }
    ~ProgressShown() { ::ProgressBar().Hide(); }
};
} // namespace

bool clsZip::Save()
{
    // A text still being typed is part of what is packed; one refused stops
    // the compile before it asks for anything.
    if (!Globals::Window().finishPendingEdit())
        return false;
    std::optional<QString> chosen;
    try {
        // The project's own files are refused before the overwrite question.
        chosen = ProgramFileDialog::save(QStringLiteral("Compile"), Globals::Project().Name(),
                                         QStringLiteral("Application Files (*.vmx)|*.vmx|Library Files (*.vml)|*.vml"),
                                         refusedAsOwnFile);
    } catch (...) {
        return false;
    }
    if (!chosen)
        return false;
    const QString target = CurrentFolder::resolve(*chosen);

    // A package without a form or module the project names would not run.
    const QStringList missing = Globals::ProjectComponents().MissingFiles();
    if (!missing.isEmpty()) {
        ui::PromptService::msgBox(QStringLiteral("Cannot compile: files not found:\r\n") + missing.join(QStringLiteral("\r\n")),
                                  ui::vbCritical);
        return false;
    }

    std::optional<PackingFiles> images;
    int code = 0;
    archive::ZipControl *zip = nullptr;
    QString partial;
    try {
        const bool saved = [&] {
            try {
                return Globals::App().Save(true);
            } catch (...) {
                return false;
            }
        }();
        const Entries entries = packageEntries();
        images.emplace(entries.images);
        if (!saved) {
            ui::PromptService::msgBox(QStringLiteral("Error save project's files"), ui::vbCritical);
            return false;
        }
        // A project saved only as a template is still untitled: it has no
        // image to pack.
        if (Globals::App().File.isEmpty()) {
            ui::PromptService::msgBox(QStringLiteral("Cannot compile: the project has no file yet"), ui::vbCritical);
            return false;
        }
        // An untitled project got its name only now.
        if (refusedAsOwnFile(target))
            return false;
        ProgressShown progress(QStringLiteral("Compile..."));
        zip = &Globals::Controls().zipControl();
        UnzipMemory = false;
        zip->setFileMask(QString());
        for (const QString &file : entries.files)
            zip->addFile(file);
        // Packed into a free temporary file beside the target and put in its
        // place only when whole, so a failing compile leaves the old package
        // (and every other file) as it was. The archive library writes through
        // a temporary of its own, that name and ".XXXXXX", which must fit too.
        constexpr qsizetype ArchiveTemporarySuffix = 7;
        QString reason;
        partial = fileio::AtomicFile::createTemporary(target, &reason, ArchiveTemporarySuffix);
        if (partial.isEmpty()) {
            showUnsuccessful(cannotWrite(target, reason));
            return false;
        }
        zip->setZipFileName(partial);
        zip->setEncryptionPassword(PackagePasswordSetting::value());
        zip->setPreservePaths(false);
        zip->setCompressionLevel(qint16(compressLevel()));
        code = zip->zip();
        zip->setZipFileName(target);
        if (code == 0) {
            // A package written over an older one keeps that one's mode.
            if (!fileio::AtomicFile::replace(partial, target, &reason)) {
                QFile::remove(partial);
                showUnsuccessful(cannotWrite(target, reason));
                return false;
            }
        }
    } catch (...) {
        QFile::remove(partial);
        return false;
    }
    images.reset();
    if (code != 0) {
        QFile::remove(partial);
        // The archive was written under its temporary name; the user knows
        // the package by the name chosen.
        QString description = zip->getErrorDescription(0, code);
        description.replace(QStringLiteral("'%1'").arg(QDir::cleanPath(partial)), QStringLiteral("'%1'").arg(target));
        showUnsuccessful(description);
        return false;
    }
    return true;
}

namespace {

// A script's call leaves the program's control as it found it: its options
// come back when the call ends, and its file list is emptied. Meanwhile the
// script's relative names resolve against the program's current folder.
class SavedZipOptions {
public:
    explicit SavedZipOptions(archive::ZipControl &zip)
        : m_zip(zip)
        , m_folder(zip.workingFolder())
        , m_password(zip.encryptionPassword())
        , m_preserve(zip.preservePaths())
        , m_level(zip.compressionLevel())
        , m_subfolders(zip.processSubfolders())
        , m_skip(zip.skipIfOlderDate())
    {
        zip.setWorkingFolder(CurrentFolder::path());
    }
    ~SavedZipOptions()
    {
        m_zip.setWorkingFolder(m_folder);
        m_zip.setEncryptionPassword(m_password);
        m_zip.setPreservePaths(m_preserve);
        m_zip.setCompressionLevel(m_level);
        m_zip.setProcessSubfolders(m_subfolders);
        m_zip.setSkipIfOlderDate(m_skip);
        m_zip.setFileMask(QString());
    }
    SavedZipOptions(const SavedZipOptions &) = delete;
    SavedZipOptions &operator=(const SavedZipOptions &) = delete;

private:
    archive::ZipControl &m_zip;
    QString m_folder;
    QString m_password;
    bool m_preserve;
    qint16 m_level;
    bool m_subfolders;
    bool m_skip;
};

} // namespace

bool clsZip::Zip(const QString &FileMask, const QString &ZipFileName, const QString &EncryptionPassword,
                 bool PreservePaths, qint16 CompressionLevel, bool ProcessSubfolders, bool SkipIfOlderDate)
{
    UnzipMemory = false;
    archive::ZipControl &zip = Globals::Controls().zipControl();
    zip.setFileMask(QString());
    zip.addFile(FileMask);
    zip.setZipFileName(ZipFileName);
    SavedZipOptions saved(zip);
    zip.setEncryptionPassword(EncryptionPassword);
    zip.setPreservePaths(PreservePaths);
    zip.setCompressionLevel(CompressionLevel);
    zip.setProcessSubfolders(ProcessSubfolders);
    zip.setSkipIfOlderDate(SkipIfOlderDate);
    int code = 0;
    {
        ProgressShown progress(QStringLiteral("Wait..."));
        code = zip.zip();
    }
    return code == 0;
}

bool clsZip::UnZip(const QString &ZipFileName, const QString &UnZipToFolder, const QString &FileMask,
                   const QString &EncryptionPassword, bool PreservePaths, bool SkipIfOlderDate)
{
    UnzipMemory = false;
    archive::ZipControl &zip = Globals::Controls().zipControl();
    SavedZipOptions saved(zip);
    zip.setFileMask(FileMask);
    zip.setZipFileName(ZipFileName);
    zip.setUnZipToFolder(UnZipToFolder);
    zip.setEncryptionPassword(EncryptionPassword);
    zip.setPreservePaths(PreservePaths);
    zip.setSkipIfOlderDate(SkipIfOlderDate);
    int code = 0;
    {
        ProgressShown progress(QStringLiteral("Wait..."));
        code = zip.unZip();
    }
    return code == 0;
}
