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
    const QFileInfo info(resolve(folder));
    if (!info.isDir())
        return false;
    current() = QDir::cleanPath(info.absoluteFilePath());
    return true;
}

QString CurrentFolder::resolve(const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return QDir(current()).filePath(name);
}

void CurrentFolder::reset()
{
    current() = fileio::NativeName::currentFolder();
}
