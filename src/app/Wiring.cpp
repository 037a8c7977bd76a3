#include "Wiring.h"

#include "core/GlobalServices.h"
#include "core/RunWindow.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "editor/ProgramClasses.h"
#include "script/ProgramTypeLibrary.h"
#include "editor/clsEditor.h"
#include "inspector/OptionsDialogs.h"
#include "inspector/clsPropView.h"
#include "mainwindow/EventBarrier.h"
#include "mainwindow/RunWindowAdapter.h"
#include "mainwindow/frmMain.h"
#include "report/clsPrint.h"
#include "report/clsReport.h"

#include "core/CurrentFolder.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "sheet/print/SheetPrinting.h"

namespace {
// The windows are created on first use, so each interface is asked of the
// window alive at the time of the call.
template <class Interface>
Interface &mainWindow()
{
    return Globals::frmMain();
}

void releaseWindows()
{
    OptionsDialogs::instance().closeAll();
    Globals::releasePropertyInspector();
    Globals::releaseFormEditor();
    Globals::releaseRunDocument();
    // The code pane holds the main window's editor control: it goes first.
    Globals::releaseScriptEditor();
    Globals::releaseFrmMain();
}
} // namespace

void wiring::install()
{
    Installed<HostedControls>::install(&mainWindow<HostedControls>);
    Installed<AppWindow>::install(&mainWindow<AppWindow>);
    Installed<AppMenus>::install(&mainWindow<AppMenus>);
    Installed<ViewPanes>::install(&mainWindow<ViewPanes>);
    Installed<ExplorerTrees>::install(&mainWindow<ExplorerTrees>);
    Installed<DatabaseTreeView>::install(&mainWindow<DatabaseTreeView>);
    Installed<DesignView>::install([]() -> DesignView & { return Globals::FormEditor(); });
    Installed<RunView>::install([]() -> RunView & { return Globals::RunDocument(); });
    Installed<RunWindow>::install(&mainRunWindow);
    Installed<CodeEditor>::install([]() -> CodeEditor & { return Globals::ScriptEditor(); });
    CodeEditor::installExisting([]() -> CodeEditor * { return Globals::ScriptEditorIfCreated(); });
    ScriptDebugger::install([]() -> ScriptDebugger * { return Globals::ScriptEditorIfCreated(); });
    Installed<PrintService>::install([]() -> PrintService & { return Globals::DocumentPrint(); });
    Installed<ReportFactory>::install(&Globals::ReportMaking);
    Installed<PropertyDialogs>::install([]() -> PropertyDialogs & { return OptionsDialogs::instance(); });
    Globals::installWindowRelease(&releaseWindows);
    ProgramTypeLibrary::addClassesOnFirstUse(&ProgramClasses::registerAll);
    EventBarrier::install();
    // A print to a file is proposed beside the project; an untitled project
    // has no folder of its own.
    // Prints are named after what they show.
    sheet::SheetPrinting::setDocumentNamer(
        [](const sheet::F1Book &sheet) { return Globals::DocumentPrint().documentName(sheet); });
    sheet::SheetPrinting::setFileFolder([]() -> QString {
        const QString project = Globals::App().File;
        return project.isEmpty() ? QString() : modCommonFunctions::FolderOf(CurrentFolder::resolve(project));
    });
}
