#include "clsTemplate.h"
#include "RunMenus.h"
#include "clsDocument.h"

#include "core/clsApp.h"
#include "mainwindow/frmMain.h"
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
    m_active = true;
    frmMain &window = Globals::frmMain();
    RunMenus::setRunMode(window, false);
    window.showView(window.ctrTemplate);
    Globals::App().RefreshProjectExplorer(false);
}
