#include "clsTemplate.h"
#include "RunMenus.h"
#include "clsDocument.h"

#include "core/clsApp.h"
#include "editor/clsEditor.h"
#include "inspector/clsPropView.h"
#include "mainwindow/ViewMenu.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QToolBar>
#include "sheet/F1Book.h"

#include <memory>

namespace {
std::unique_ptr<clsTemplate> &instance()
{
    static std::unique_ptr<clsTemplate> view;
    return view;
}
} // namespace

clsTemplate &Globals::FormEditor()
{
    if (!instance())
        instance() = std::make_unique<clsTemplate>();
    return *instance();
}

void Globals::releaseFormEditor()
{
    instance().reset();
}

sheet::F1Book *clsTemplate::Grid() const
{
    return Globals::frmMain().ctrTemplate;
}

bool clsTemplate::Active() const
{
    const QWidget *sheet = Globals::frmMain().widgetOf(Grid());
    return sheet && !sheet->isHidden();
}

void clsTemplate::Create()
{
    sheet::F1Book &grid = *Grid();
    grid.setVisible(false);
    grid.InitTable();
    grid.setSheetCount(6);
    const char *names[] = {"Form", "Fields", "SQL", "Settings", "Help", "ChartStore"};
    for (int i = 0; i < 6; ++i)
        grid.setSheetName(i + 1, QString::fromLatin1(names[i]));
    grid.setSheet(1);
    grid.setShowColHeading(false);
    grid.setShowRowHeading(false);
}

void clsTemplate::Activate()
{
    Globals::RunDocument().Active = false;
    // The code view's text goes back into its script before the sheet takes the window.
    if (clsEditor *editor = Globals::ScriptEditorIfCreated())
        editor->Hide();
    // The caption names the form on the design sheet: the current form.
    Globals::App().updateCaption();
    frmMain &window = Globals::frmMain();
    RunMenus::setRunMode(window, false);
    window.showView(window.ctrTemplate);
    // The format band comes back as its View item says (the data view hid it).
    if (QAction *format = window.menuItem(QStringLiteral("mnpViewFormatToolbar")))
        window.tbToolbarFormat->setVisible(format->isChecked());
    window.HideCoolBar();
    ViewMenu::setFor(window, ViewMenu::Current::DesignView);
    Globals::App().RefreshProjectExplorer(false);
    clsPropView &inspector = Globals::PropertyInspector();
    inspector.Activate();
    try {
        inspector.RefreshProperties();
    } catch (...) {
    }
}
