/*
 * Handles picks from the toolbar's drop-down lists in run mode. install wraps the window's current
 * handler in a function that checks the mode at each pick: run mode goes to runModeClick, design
 * mode to the wrapped handler. The entry's object name then decides between a form's tool and an
 * export.
 */
#include "MainToolbarMenus.h"

#include "frmMain.h"

#include "automation/Variant.h"
#include "core/CurrentFolder.h"
#include "core/ProgramFileDialog.h"
#include "core/modCommonFunctions.h"
#include "designer/clsDocument.h"
#include "project/ActiveForm.h"
#include "view/View.h"

#include <QAction>
#include <QMenu>

#include <vector>

using automation::Variant;

namespace {
// The entry's 1-based place in its button's list.
qint16 entryIndex(const QAction *button, QAction *entry)
{
    const QMenu *list = button ? button->menu() : nullptr;
    // indexOf gives -1 for an entry not in the list, so that case also yields 0; the third entry
    // yields 3.
    return list ? qint16(list->actions().indexOf(entry) + 1) : qint16(0);
}
} // namespace

void MainToolbarMenus::install(frmMain &window)
{
    // The old handler is moved into the new one before the member is overwritten, so it stays
    // callable.
    window.tbToolBar_ButtonMenuClick = [before = std::move(window.tbToolBar_ButtonMenuClick)](QAction *button,
                                                                                            QAction *entry) {
        if (Globals::RunDocument().Active) {
            if (entry)
                runModeClick(button, entry);
            // A run-mode pick never reaches the earlier handler, even without an entry.
            return;
        }
        if (before)
            before(button, entry);
    };
}

// The entry must not be null, which install checks; a null button only makes the index 0.
void MainToolbarMenus::runModeClick(QAction *button, QAction *entry)
{
    const QString key = entry->objectName();
    if (modCommonFunctions::GetToken(1, key, QStringLiteral(":")) == QLatin1String("Tools")) {
        std::vector<Variant> arguments{Variant(entry->text()), Variant(entryIndex(button, entry))};
        Globals::ActiveForm().Run(QStringLiteral("Form_Tools"), arguments);
    } else if (key == QLatin1String("DocExData")) {
        Globals::ActiveForm().View()->ExportToExcel(QString(), true, true);
    } else if (key == QLatin1String("DocExFile")) {
        // The export writes a workbook of today's format, so its name and
        // filter say .xlsx; the dialog asks before replacing a file.
        const auto chosen = ProgramFileDialog::save(QStringLiteral("Save As"),
                                                    Globals::ActiveForm().Caption().trimmed() + QStringLiteral(".xlsx"),
                                                    QStringLiteral("MS Excel Files (*.xlsx)|*.xlsx"));
        // A cancelled dialog ends the pick with nothing written.
        if (!chosen)
            return;
        Globals::ActiveForm().View()->ExportToExcel(CurrentFolder::resolve(*chosen), false, false);
    }
}
