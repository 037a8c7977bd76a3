#include "RecentFiles.h"

#include "fileio/NativeName.h"
#include "ui/PerUserSettings.h"

#include <QAction>

using ui::PerUserSettings;

namespace RecentFiles {

namespace {
const QString App = QStringLiteral("Velmora");
const QString Section = QStringLiteral("RecentFiles");
} // namespace

QString slot(int number)
{
    return PerUserSettings::GetSetting(App, Section, QStringLiteral("File%1").arg(number));
}

bool update(const QString &file)
{
    // A folder reached through this process's handle has no text name that
    // another session could open.
    if (fileio::NativeName::isProcessLocal(file))
        return false;
    for (int i = 1; i <= 3; ++i)
        if (slot(i).toUpper() == file.toUpper())
            return false;
    // A "Last" that is not a slot number (written by hand) starts the ring anew.
    bool ok = false;
    int n = PerUserSettings::GetSetting(App, Section, QStringLiteral("Last"), QStringLiteral("0")).trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    ++n;
    if (n > 3 || n < 1)
        n = 1;
    PerUserSettings::SaveSetting(App, Section, QStringLiteral("File%1").arg(n), file);
    PerUserSettings::SaveSetting(App, Section, QStringLiteral("Last"), QString::number(n));
    return false;
}

QString caption(const QString &path)
{
    return path.size() <= 30 ? path : QStringLiteral("...") + path.right(30);
}

void refresh(const QList<QAction *> &items)
{
    for (int i = 0; i < items.size() && i < 3; ++i) {
        QAction *item = items[i];
        if (!item)
            continue;
        const QString value = slot(i + 1);
        if (value.isEmpty()) {
            item->setVisible(false);
            continue;
        }
        item->setText(caption(value));
        item->setData(value);
        item->setVisible(true);
    }
}

} // namespace RecentFiles
