#include "HelpDocument.h"

#include "ui/DesktopServices.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"

#include <QFileInfo>

namespace HelpDocument {

bool open(const QString &path, int missingIcon)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) {
        ui::PromptService::msgBox(QStringLiteral("File '%1' not found.").arg(path), ui::vbOKOnly | missingIcon);
        return false;
    }
    // A desktop with no viewer for the file says so only once its opener has
    // tried, after this returned: the message comes then.
    const auto refused = [path](const QString &reason) {
        QString text = QStringLiteral("No program on this desktop opens the help file '%1'.").arg(path);
        if (!reason.isEmpty())
            text += QStringLiteral("\n") + ui::quoted(reason);
        ui::PromptService::msgBox(text, ui::vbOKOnly | ui::vbCritical);
    };
    if (!ui::DesktopServices::openDocument(file.absoluteFilePath(), refused)) {
        refused(QString());
        return false;
    }
    return true;
}

} // namespace HelpDocument
