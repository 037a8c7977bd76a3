#include "CurrentFolder.h"

#include "fileio/NativeName.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString &current()
{
    static QString folder = fileio::NativeName::currentFolder();
    return folder;
}
} // namespace

QString CurrentFolder::path()
{
    return current();
}

bool CurrentFolder::set(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // ".." of a folder reached through its handle is that folder's parent
    // (applied to the folder's bytes: as text it would leave the handle for
    // the process's table of handles).
    QString target = resolve(folder);
    if (QDir::isRelativePath(target))
        target = QFileInfo(target).absoluteFilePath();
    target = fileio::NativeName::cleanPath(target);
    if (!QFileInfo(target).isDir())
        return false;
    current() = target;
    return true;
}

QString CurrentFolder::resolve(const QString &name)
{
    return fileio::NativeName::resolved(current(), name);
}

void CurrentFolder::reset()
{
    current() = fileio::NativeName::currentFolder();
}
