/*
 * Puts four insert actions in a menu and carries out each insert on the design sheet. An action
 * calls Insert with its kind, which creates the object from the selected cells; only a non-zero
 * result lets the later steps run. Those steps find the object again through the sheet's own
 * object selection, so selecting it has to come first. Naming comes before the explorer is
 * rebuilt, because the tree key of a button, check box or list box is made from its name.
 */
#include "ObjectCommands.h"

#include "EditCommands.h"

#include "mainwindow/frmMain.h"

#include "core/KeyedTree.h"
#include "core/MenuStep.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "inspector/clsPropView.h"
#include "project/ActiveForm.h"

#include "sheet/F1Book.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

using modCommonFunctions::skipOnError;

namespace {

constexpr int LinkedCell = 1;

QString captionOf(int kind)
{
    switch (kind) {
    case ObjectCommands::Button: return QStringLiteral("Insert button");
    case ObjectCommands::CheckBox: return QStringLiteral("Insert checkbox");
    case ObjectCommands::ListBox: return QStringLiteral("Insert listbox");
    default: return QStringLiteral("Insert chart");
    }
}

// A key with no node in the project tree leaves the tree's selection as it is.
void selectNode(frmMain &window, const QString &key)
{
    if (QTreeWidgetItem *node = KeyedTree::of(window.tvProject).find(key)) {
        KeyedTree::of(window.tvProject).select(node);
        node->setSelected(true);
    }
}

} // namespace

void ObjectCommands::build(frmMain &window, QMenu *objectMenu)
{
    const struct {
        const char *name;
        const char *caption;
        int kind;
    } items[] = {
        {"mnpFormatObjectButton", "Insert &Button", Button},
        {"mnpFormatObjectCheckBox", "Insert CheckBox", CheckBox},
        {"mnpFormatObjectListBox", "Insert &ListBox", ListBox},
        {"mnpFormatObjectChart", "Insert C&hart", Chart},
    };
    frmMain *w = &window;
    for (const auto &entry : items) {
        QAction *item = objectMenu->addAction(QString::fromLatin1(entry.caption));
        item->setObjectName(QString::fromLatin1(entry.name));
        // The lambda takes its own copy of the kind because the items array is gone once build
        // returns, long before an action is triggered.
        const int kind = entry.kind;
        MenuStep::onTrigger(item, [w, kind] { Insert(*w, kind); });
    }
}

void ObjectCommands::Insert(frmMain &window, int kind)
{
    sheet::F1Book &design = *window.ctrTemplate;
    int32_t created = 0;
    // A failed creation stops here: renaming or linking whatever else is
    // selected would change an object nobody asked for.
    EditCommands::reportingErrors([&] {
        const int r1 = design.SelStartRow();
        const int c1 = design.SelStartCol();
        const bool chart = kind == Chart;
        // A chart takes just the first selected cell, the other kinds the whole selection. Only
        // the start is reduced by one: rows 3 to 5 of columns 2 to 4 give 1, 2, 4, 5, while a
        // chart there gives 1, 2, 2, 3.
        const int r2 = chart ? r1 : design.SelEndRow();
        const int c2 = chart ? c1 : design.SelEndCol();
        created = design.ObjCreate(kind, c1 - 1, r1 - 1, c2, r2);
    });
    if (created == 0)
        return;
    skipOnError([&] { design.ObjSetSelection(created); });
    if (kind != Chart) {
        skipOnError([&] { modCommonFunctions::SetDefaultObjName(design.ObjGetSelection(0), design, kind); });
        if (kind == CheckBox || kind == ListBox)
            skipOnError([&] { design.ObjSetCell(design.ObjGetSelection(0), LinkedCell, design.Row(), design.Col()); });
    }
    skipOnError([&] { Globals::ActiveForm().SnapSave(captionOf(kind)); });
    skipOnError([] { Globals::App().RefreshProjectExplorer(false); });
    skipOnError([] { Globals::PropertyInspector().RefreshProperties(); });
    skipOnError([&] {
        // In a form named Sales, chart 4 is sought as "Sales.Chart.4" and a button Btn1 as
        // "Sales.Btn1".
        const int32_t id = design.ObjGetSelection(0);
        const QString form = Globals::ActiveForm().Name();
        selectNode(window, kind == Chart ? form + QStringLiteral(".Chart.") + QString::number(id)
                                         : form + QLatin1Char('.') + design.ObjName(id));
    });
}
