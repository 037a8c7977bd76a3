#include "HelpDocument.h"

#include "ui/DesktopServices.h"
#include "ui/PromptService.h"

#include <QFileInfo>
#include <QUrl>

namespace HelpDocument {

bool open(const QString &path, int missingIcon)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) {
        ui::PromptService::msgBox(QStringLiteral("File '%1' not found.").arg(path), ui::vbOKOnly | missingIcon);
        return false;
    }
    if (!ui::DesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()))) {
        ui::PromptService::msgBox(QStringLiteral("No program on this desktop opens the help file '%1'.").arg(path),
                                  ui::vbOKOnly | ui::vbCritical);
        return false;
    }
    return true;
}

} // namespace HelpDocument
