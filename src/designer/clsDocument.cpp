/*
 * Holds the one run-document view and switches the main window into run mode. The view is made on
 * first use and its constructor empties the run sheet, which is why runModeActive looks at the
 * pointer without creating anything. Activate hands the work to the RunStart steps in a fixed
 * order and raises Active only after the start form is up, so a start that stops early never reads
 * as run mode.
 */
#include "clsDocument.h"

#include "RunStart.h"

#include "automation/Error.h"
#include "core/AppSettings.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "core/modMain.h"
#include "mainwindow/frmMain.h"
#include "sheet/F1Book.h"

#include <memory>

namespace {
std::unique_ptr<clsDocument> &instance()
{
    static std::unique_ptr<clsDocument> view;
    return view;
}
} // namespace

clsDocument &Globals::RunDocument()
{
    if (!instance())
        instance() = std::make_unique<clsDocument>();
    return *instance();
}

bool Globals::runModeActive()
{
    return instance() && instance()->Active;
}

// The next RunDocument call after this builds a new view and so empties the run sheet again.
void Globals::releaseRunDocument()
{
    instance().reset();
}

clsDocument::clsDocument()
    : m_grid(Globals::frmMain().ctrDocument)
{
    modCommonFunctions::skipOnError([this] { m_grid->InitTable(); });
}

QRectF clsDocument::lastClickedObject() const
{
    const frmMain &window = Globals::frmMain();
    return QRectF(QPointF(window.LastObjX1, window.LastObjY1), QPointF(window.LastObjX2, window.LastObjY2));
}

void clsDocument::setStartedFrom(const QString &formName)
{
    Globals::frmMain().strProjectActiveForm = formName;
}

sheet::F1Book *clsDocument::Grid() const
{
    // The QPointer turns null when a replacement sheet is destroyed, and the window's own run
    // sheet then takes its place.
    return m_grid ? m_grid.data() : Globals::frmMain().ctrDocument;
}

void clsDocument::setGrid(sheet::F1Book *grid)
{
    if (!grid)
        throw automation::Error(424, QStringLiteral("Object required"));
    m_grid = grid;
}

bool clsDocument::MenuSetting(const QString &name)
{
    if (modMain::NoMenuSwitch)
        return false;
    // Text that is not a number converts to 0 and so reads as off; "-1" and "1" both read as on.
    return Globals::App().Settings()->text(name).trimmed().toDouble() != 0;
}

bool clsDocument::Activate()
{
    frmMain &window = Globals::frmMain();
    // Held for the whole method, so inProgress stays true through each return path, the early ones
    // included.
    const RunStart::Running starting;
    RunStart::switchWindow(window);
    // An exit here leaves the window half switched: the callers end the
    // program or open the code editor.
    if (!RunStart::loadApplication())
        return false;
    RunStart::applyMenuSettings(window);
    if (!RunStart::showStartForm(window, RunStart::startFormName(window)))
        return false;
    Active = true;
    return true;
}
