/*
 * Fills the Form menu and runs its commands on the fields of the active form. build makes and
 * connects the items; Click then sets what is enabled each time the menu opens, from the database
 * connection and the design sheet's active cell. Commands that change the set of fields restart
 * the undo history through SnapReset, and only when they find that a field was added or removed.
 */
#include "FormMenu.h"

#include "frmMain.h"

#include "core/MenuStep.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "data/clsODBC.h"
#include "data/query/clsSQLBrowser.h"
#include "designer/clsTemplate.h"
#include "inspector/clsPropView.h"
#include "project/ActiveForm.h"
#include "project/Fields.h"
#include "sheet/F1Book.h"

#include <QAction>
#include <QMenu>

using modCommonFunctions::skipOnError;

namespace {
// An empty caption makes a separator. The name becomes the object name, by which menuItem finds
// the item later.
QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = caption.isEmpty() ? menu->addSeparator() : menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// The design sheet's active cell holds a field marker: both brackets, no formula.
bool onMarker(const sheet::F1Book &design)
{
    return design.Formula().isEmpty() && modCommonFunctions::HasBrackets(design.Text());
}

} // namespace

void FormMenu::build(frmMain &window)
{
    QMenu *form = window.mnpForm;
    form->setObjectName(QStringLiteral("mnpForm"));
    form->menuAction()->setObjectName(QStringLiteral("mnpForm"));
    window.mnpFormAddFieldsFromDatabase = addItem(form, "mnpFormAddFieldsFromDatabase", QStringLiteral("&Add Fields..."));
    QAction *remove = addItem(form, "mnpFormRemoveField", QStringLiteral("&Remove Field"));
    addItem(form, "mnpFormBar1", QString());
    QAction *recalc = addItem(form, "mnpFormRecalc", QStringLiteral("Re&fresh"));
    addItem(form, "mnpFormBar2", QString());
    QAction *properties = addItem(form, "mnpFormProperties", QStringLiteral("&Properties..."));

    QObject::connect(form, &QMenu::aboutToShow, &window, [&window] { Click(window); });
    MenuStep::onTrigger(window.mnpFormAddFieldsFromDatabase, &AddFieldsFromDatabase);
    MenuStep::onTrigger(remove, [&window] { RemoveField(window); });
    MenuStep::onTrigger(recalc, &Recalc);
    window.Handlers.mnpFormProperties = &Properties;
    MenuStep::onTrigger(properties, [&window] {
        // The slot is read at each trigger, so a handler put there after build is used, and an
        // emptied slot does nothing.
        if (window.Handlers.mnpFormProperties)
            window.Handlers.mnpFormProperties();
    });
}

void FormMenu::Click(frmMain &window)
{
    QAction *add = window.mnpFormAddFieldsFromDatabase;
    QAction *remove = window.menuItem(QStringLiteral("mnpFormRemoveField"));
    const sheet::F1Book &design = *window.ctrTemplate;
    skipOnError([&] { add->setEnabled(Globals::SQL().Connected); });
    skipOnError([&] { remove->setEnabled(onMarker(design)); });
    // Comes last because its two false values have to override what the steps above set. An error
    // in one of those leaves its item as it was and does not stop the others.
    skipOnError([&] {
        if (design.Sheet() == 5) {
            add->setEnabled(false);
            remove->setEnabled(false);
        }
    });
}

void FormMenu::AddFieldsFromDatabase()
{
    ActiveForm &form = Globals::ActiveForm();
    // A form without a field collection counts as 0. Fields() is asked for again after the picker,
    // so a collection made meanwhile is counted: going from 3 to 5 restarts the history, 3 to 3
    // does not.
    const int before = form.Fields() ? form.Fields()->Count() : 0;
    Globals::SQLBrowser().AddFields();
    // Restarting for a cancelled picker would only throw the history away.
    if (form.Fields() && form.Fields()->Count() > before)
        form.SnapReset();
}

void FormMenu::RemoveField(frmMain &window)
{
    ActiveForm &form = Globals::ActiveForm();
    sheet::F1Book *grid = form.Grid();
    if (!grid || grid->Sheet() != 1)
        return;
    sheet::F1Book &design = *window.ctrTemplate;
    // The objects selected when the command starts, in selection order.
    QStringList selected;
    // Names are gathered before anything is deleted, so the loop below does not depend on the
    // selection staying as it is. An error midway keeps the names gathered so far.
    skipOnError([&] {
        for (int n = 0, count = design.ObjGetSelectionCount(); n < count; ++n)
            selected << modCommonFunctions::RemoveBrackets(design.ObjName(design.ObjGetSelection(n)));
    });
    bool removed = false;
    skipOnError([&] {
        if (!onMarker(design))
            return;
        const QString name = modCommonFunctions::RemoveBrackets(design.Text());
        if (!form.HasField(name))
            return;
        form.Fields()->Delete(automation::Variant(name));
        design.setText(QString());
        removed = true;
    });
    // Names are guarded one by one, so a failure skips that field alone. HasField is asked again
    // because the marker step may already have deleted the same field.
    for (const QString &name : selected)
        skipOnError([&] {
            if (form.HasField(name) && form.HasObj(name)) {
                form.Fields()->Delete(automation::Variant(name));
                removed = true;
            }
        });
    // Any change of the set of fields restarts the history, fields of
    // selected objects included.
    if (removed)
        skipOnError([&] { form.SnapReset(); });
    // Both refreshes run even when nothing was removed.
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
    skipOnError([] { Globals::PropertyInspector().RefreshProperties(); });
}

void FormMenu::Recalc()
{
    Globals::ActiveForm().Recalculate();
}

void FormMenu::Properties()
{
    Globals::FormEditor().ShowFormProperties();
}

bool FormMenu::InsertDefaultField()
{
    if (!modCommonFunctions::AddFieldAtCursor())
        return false;
    Globals::ActiveForm().SnapReset();
    return true;
}
