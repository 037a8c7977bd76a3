/*
 * Fills the main toolbar from one fixed table and turns a click on a button's face into an action.
 * A click passes through ButtonClick, which tries the code editor's numbered commands first, then
 * the cases a modal form can hold back, then the menu command commandOf finds, and last the zoom
 * and tools buttons, which act by themselves. The tables hold pointers to MenuHandlers members
 * rather than handlers, so a handler may be installed or replaced after build has run. The mode is
 * read afresh at each click.
 */
#include "MainToolbar.h"

#include "core/ImageList.h"
#include "KeyedToolBar.h"
#include "frmMain.h"

#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "designer/clsDocument.h"
#include "project/ActiveForm.h"
#include "project/Project.h"
#include "sheet/F1Book.h"
#include "view/clsModalForm.h"

#include "automation/Variant.h"

#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

using Style = KeyedToolBar::Style;

// One row of the button table. The key ties the row to the command tables below; for a separator,
// build uses just the key and the style.
struct Button {
    const char *key; // "" for a separator without a key
    Style style;
    const char *toolTip;
    const char *picture; // key in the toolbar image list, by the command
};

// Short names for the table below. Inside build, a local named bar hides the separator constant,
// so the full name is spelled out there.
constexpr Style plain = KeyedToolBar::tbrDefault;
constexpr Style bar = KeyedToolBar::tbrSeparator;
constexpr Style check = KeyedToolBar::tbrCheck;
constexpr Style dropDown = KeyedToolBar::tbrDropdown;

// Left to right. Tool tips that are numbers are localised texts; the keyed
// separators go with their groups when the modes show and hide them. A
// button shows the picture the menus give its command (Go Top's for
// "DocGoTop"), or one of its own where no menu item pictures the command.
const Button buttons[] = {
    {"Home", plain, "Go HomePage", "k98"},
    {"Tree", plain, "Menu", "k1"},
    {"New", plain, "New Project", "k132"},
    {"Open", plain, "Open Project...", "k2"},
    {"Save", plain, "Save Project", "k3"},
    {"", bar, "", ""},
    {"Print", plain, "Print Form", "k4"},
    {"PrintPreview", plain, "Preview Form", "k5"},
    {"PrintSetup", plain, "Setup Print Form", "k6"},
    {"", bar, "", ""},
    {"Cut", plain, "Cut", "k13"},
    {"Copy", plain, "Copy", "k14"},
    {"Paste", plain, "Paste", "k154"},
    {"", bar, "", ""},
    {"Undo", plain, "Undo", "k114"},
    {"Redo", plain, "Redo", "k113"},
    {"", bar, "", ""},
    {"Document", plain, "Start", "k30"},
    {"Template", plain, "Forms", "k107"},
    {"Editor", plain, "Scripts", "k108"},
    {"SQL", plain, "Data View", "k7"},
    {"", bar, "", ""},
    {"Project", plain, "Project Explorer", "k116"},
    {"Database", plain, "Database Browser", "k8"},
    {"Menu", plain, "Menu Designer", "k10"},
    {"", bar, "", ""},
    {"DBOpen", plain, "Database Connect", "k87"},
    {"DBBuild", plain, "Query Builder", "k22"},
    {"DBQuery", plain, "Query Execute", "k134"},
    {"", bar, "", ""},
    {"AppProperty", plain, "Project Properties", "k95"},
    {"FormProperty", plain, "Form Properties", "k96"},
    {"Ph0101", bar, "", ""},
    {"DocGoTop", plain, "1168", "k145"},
    {"DocGoPrevious", plain, "1169", "k54"},
    {"DocGoNext", plain, "1170", "k55"},
    {"DocGoBottom", plain, "1171", "k144"},
    {"Ph1111", bar, "", ""},
    {"DocModify", check, "1172", "k61"},
    {"Ph1231", bar, "", ""},
    {"DocFind", plain, "1173", "k26"},
    {"Ph023", bar, "", ""},
    {"DocNew", plain, "1023", "k38"},
    {"DocDelete", plain, "1024", "k39"},
    {"Ph2", bar, "", ""},
    {"DocRefresh", plain, "1018", "k42"},
    {"DocUpdate", plain, "1019", "k41"},
    {"Ph3", bar, "", ""},
    {"DocInsertRow", plain, "1020", "k9"},
    {"DocDeleteRow", plain, "1021", "k25"},
    {"Ph4", bar, "", ""},
    {"DocPopup", plain, "1135", "k40"},
    {"Ph5", bar, "", ""},
    {"DocExportToExcel", dropDown, "1156", "k48"},
    {"", bar, "", ""},
    {"DocIncSize", plain, "1157", "k11"},
    {"DocDecSize", plain, "1158", "k15"},
    {"", bar, "", ""},
    {"DocMail", plain, "1220", "k17"},
    {"", bar, "", ""},
    {"DocTools", dropDown, "1177", "k18"},
    {"EditIndRight", plain, "Indent", "k19"},
    {"EditIndLeft", plain, "Outdent", "k20"},
    {"EditPh1", bar, "", ""},
    {"EditCom", plain, "Comment Block", "k21"},
    {"EditUnCom", plain, "Uncomment Block", "k24"},
    {"EditPh2", bar, "", ""},
    {"EditSetMark", plain, "Toggle Bookmark", "k29"},
    {"EditMarkGoNext", plain, "Next Bookmark", "k28"},
    {"EditMarkGoPrev", plain, "Previous Bookmark", "k27"},
    {"EditMarkDel", plain, "Clear All Bookmarks", "k32"},
    {"EditPh3", bar, "", ""},
    {"EditTemplate", dropDown, "Insert Template", "k52"},
    {"Help", plain, "Help", "k115"},
};

// Buttons that run one menu command, the same in both modes or one for each.
struct Command {
    // Must equal the key in the button table, case included, or the button loses its command.
    const char *key;
    MenuHandlers::Handler MenuHandlers::*design;
    MenuHandlers::Handler MenuHandlers::*run;
};

// The first four rows differ by mode: Print runs mnpFilePrint in design mode and mndFilePrint in
// run mode. The other rows name the same member twice. Tree, Home, Template and Editor are settled
// in commandOf instead.
const Command commands[] = {
    {"Help", &MenuHandlers::mnpHelpContents, &MenuHandlers::mndHelpContenst},
    {"Print", &MenuHandlers::mnpFilePrint, &MenuHandlers::mndFilePrint},
    {"PrintPreview", &MenuHandlers::mnpFilePrintPreview, &MenuHandlers::mndFilePreview},
    {"PrintSetup", &MenuHandlers::mnpFilePageSetup, &MenuHandlers::mndFilePrintSetup},
    {"New", &MenuHandlers::mnpFileNewProject, &MenuHandlers::mnpFileNewProject},
    {"Open", &MenuHandlers::mnpFileOpenProject, &MenuHandlers::mnpFileOpenProject},
    {"Save", &MenuHandlers::mnpFileSaveProject, &MenuHandlers::mnpFileSaveProject},
    {"Cut", &MenuHandlers::mnpEditCut, &MenuHandlers::mnpEditCut},
    {"Copy", &MenuHandlers::mnpEditCopy, &MenuHandlers::mnpEditCopy},
    {"Paste", &MenuHandlers::mnpEditPaste, &MenuHandlers::mnpEditPaste},
    {"Undo", &MenuHandlers::mnpEditUndo, &MenuHandlers::mnpEditUndo},
    {"Redo", &MenuHandlers::mnpEditRedo, &MenuHandlers::mnpEditRedo},
    {"Document", &MenuHandlers::mnpViewPreview, &MenuHandlers::mnpViewPreview},
    {"SQL", &MenuHandlers::mnpViewSQL, &MenuHandlers::mnpViewSQL},
    {"Project", &MenuHandlers::mnpViewProjectExplorer, &MenuHandlers::mnpViewProjectExplorer},
    {"Database", &MenuHandlers::mnpViewDatabaseBrowser, &MenuHandlers::mnpViewDatabaseBrowser},
    {"Menu", &MenuHandlers::mnpViewMenuDesigner, &MenuHandlers::mnpViewMenuDesigner},
    {"AppProperty", &MenuHandlers::mnpProjectProperties, &MenuHandlers::mnpProjectProperties},
    {"FormProperty", &MenuHandlers::mnpFormProperties, &MenuHandlers::mnpFormProperties},
    {"DBOpen", &MenuHandlers::mnpDatabaseConnect, &MenuHandlers::mnpDatabaseConnect},
    {"DBBuild", &MenuHandlers::mnpDatabaseSQLBulder, &MenuHandlers::mnpDatabaseSQLBulder},
    {"DBQuery", &MenuHandlers::mnpDatabaseQueryExecute, &MenuHandlers::mnpDatabaseQueryExecute},
    {"EditCom", &MenuHandlers::CommentsSelection, &MenuHandlers::CommentsSelection},
    {"EditUnCom", &MenuHandlers::UnCommentsSelection, &MenuHandlers::UnCommentsSelection},
    {"DocFind", &MenuHandlers::mndDocumentFind, &MenuHandlers::mndDocumentFind},
    {"DocModify", &MenuHandlers::mndDocumentModify, &MenuHandlers::mndDocumentModify},
    {"DocGoTop", &MenuHandlers::mndDocumentGoTop, &MenuHandlers::mndDocumentGoTop},
    {"DocGoPrevious", &MenuHandlers::mndDocumentGoPrevious, &MenuHandlers::mndDocumentGoPrevious},
    {"DocGoNext", &MenuHandlers::mndDocumentGoNext, &MenuHandlers::mndDocumentGoNext},
    {"DocGoBottom", &MenuHandlers::mndDocumentGoBottom, &MenuHandlers::mndDocumentGoBottom},
    {"DocNew", &MenuHandlers::mndDocumentNew, &MenuHandlers::mndDocumentNew},
    {"DocDelete", &MenuHandlers::mndDocumentDelete, &MenuHandlers::mndDocumentDelete},
    {"DocRefresh", &MenuHandlers::mndDocumentRefresh, &MenuHandlers::mndDocumentRefresh},
    {"DocUpdate", &MenuHandlers::mndDocumentUpdate, &MenuHandlers::mndDocumentUpdate},
    {"DocInsertRow", &MenuHandlers::mndDocumentInsertRow, &MenuHandlers::mndDocumentInsertRow},
    {"DocDeleteRow", &MenuHandlers::mndDocumentDeleteRow, &MenuHandlers::mndDocumentDeleteRow},
    {"DocExportToExcel", &MenuHandlers::mndDocumentExportToExcel, &MenuHandlers::mndDocumentExportToExcel},
    {"DocMail", &MenuHandlers::mndDocumentMail, &MenuHandlers::mndDocumentMail},
    {"DocPopup", &MenuHandlers::mndDocumentPopup, &MenuHandlers::mndDocumentPopup},
};

// Buttons that pass a command number to the code editor.
const std::pair<const char *, int> editorCommands[] = {
    {"EditIndRight", 163},
    {"EditIndLeft", 127},
    {"EditSetMark", 204},
    {"EditMarkGoNext", 206},
    {"EditMarkGoPrev", 205},
    {"EditMarkDel", 207},
};

// Calling an empty std::function throws, so a member that was cleared is skipped here. The
// do-nothing default of a fresh MenuHandlers passes this test and is called.
void call(const MenuHandlers::Handler &handler)
{
    if (handler)
        handler();
}

// The sheet the zoom buttons scale: the run sheet in run mode, else the
// current form's design workbook.
sheet::F1Book *zoomTarget(frmMain &window)
{
    if (Globals::RunDocument().Active)
        return window.ctrDocument;
    return Globals::ActiveForm().Grid();
}

// The sheet holds scales from 10 to 400: a step past them stops at the
// bound, from where the next step starts again at 110 or 90.
void zoom(frmMain &window, qint16 (*step)(qint16))
{
    // Without a sheet to scale, the click does nothing.
    sheet::F1Book *target = zoomTarget(window);
    if (!target)
        return;
    const qint16 scale = step(qint16(target->ViewScale()));
    // A step can leave the range: 395 zoomed in gives 405, held at 400, and 15 zoomed out gives 5,
    // held at 10.
    target->setViewScale(std::clamp<int>(scale, 10, 400));
}

} // namespace

// Meant to run once per window: a second call would connect both signals again, and one click
// would be handled twice.
void MainToolbar::build(frmMain &window)
{
    KeyedToolBar &bar = KeyedToolBar::of(window.tbToolBar);
    const ImageList &icons = ImageList::toolbarIcons();
    for (const Button &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        // A separator has no picture, so it is added before any icon is looked up.
        if (b.style == KeyedToolBar::tbrSeparator) {
            bar.add(key, b.style);
            continue;
        }
        const QIcon icon = icons.icon(QString::fromLatin1(b.picture));
        bar.add(key, b.style, QString::fromLatin1(b.toolTip), &icon);
    }
    // The export list is the window's own; the other two are filled later.
    bar.addButtonMenu(QStringLiteral("DocExportToExcel"), 1, QStringLiteral("DocExData"), QStringLiteral("1218"));
    bar.addButtonMenu(QStringLiteral("DocExportToExcel"), 2, QStringLiteral("DocExFile"), QStringLiteral("1219"));
    // Insert Template has no command of its own: its face opens the list.
    if (QToolButton *templates = bar.toolButton(QStringLiteral("EditTemplate")))
        templates->setPopupMode(QToolButton::InstantPopup);
    // The window is the receiver of both connections, so they end when it is destroyed.
    QObject::connect(&bar, &KeyedToolBar::buttonClick, &window, &frmMain::tbToolBar_ButtonClick);
    QObject::connect(&bar, &KeyedToolBar::buttonMenuClick, &window, [&window](QAction *button, QAction *entry) {
        try {
            // The member is read at each pick, so a handler put in place after build, as
            // MainToolbarMenus::install does, still takes effect. An exception must not travel out
            // through Qt's signal code, so it ends here.
            if (window.tbToolBar_ButtonMenuClick)
                window.tbToolBar_ButtonMenuClick(button, entry);
        } catch (...) {
        }
    });
}

// One step up: 100 gives 110 and 390 gives 400. From 400 on, the count restarts at 100 and gives
// 110. The result is not limited here; zoom does that.
qint16 MainToolbar::zoomIn(qint16 scale)
{
    if (scale >= 400)
        scale = 100;
    return qint16(scale + 10);
}

// One step down: 20 gives 10, while 10 is below 11, so it restarts at 100 and gives 90. A scale of
// 11 still steps, to 1, which zoom raises to 10.
qint16 MainToolbar::zoomOut(qint16 scale)
{
    if (scale < 11)
        scale = 100;
    return qint16(scale - 10);
}

// Searches the table first, then the keys missing from it. The result names a member, not the
// handler stored there, so the caller applies it to a MenuHandlers object; non-null does not mean
// that a real handler has been installed.
MenuHandlers::Handler MenuHandlers::*MainToolbar::commandOf(const QString &key, bool runMode)
{
    for (const Command &command : commands)
        if (key == QLatin1String(command.key))
            return runMode ? command.run : command.design;
    // Tree has a command in run mode only. The null in design mode makes acts report false and
    // lets ButtonClick fall through its branches.
    if (key == QLatin1String("Tree"))
        return runMode ? &MenuHandlers::mndViewTabs : nullptr;
    if (key == QLatin1String("Home"))
        return &MenuHandlers::mndHome;
    if (key == QLatin1String("Template"))
        return runMode ? &MenuHandlers::mndViewProject : &MenuHandlers::mnpViewForm;
    if (key == QLatin1String("Editor"))
        return &MenuHandlers::mnpViewScript;
    return nullptr;
}

// Has to cover the same keys as ButtonClick, so a button given an action of its own there must be
// added here too. A modal form is not considered: Home counts as acting even while one holds it
// back. EditTemplate gives false, since its face only opens a list.
bool MainToolbar::acts(const QString &key, bool runMode)
{
    if (commandOf(key, runMode))
        return true;
    for (const auto &entry : editorCommands)
        if (key == QLatin1String(entry.first))
            return true;
    // The keys ButtonClick handles by name, without a menu command.
    for (const char *own : {"DocIncSize", "DocDecSize", "DocTools"})
        if (key == QLatin1String(own))
            return true;
    return false;
}

// The order of the branches matters: commandOf also knows Editor in run mode, so that special case
// must come before the general lookup, or the project would not be reloaded.
void MainToolbar::ButtonClick(frmMain &window, const QString &key)
{
    const MenuHandlers &h = window.Handlers;
    // Both states are taken before any handler runs, so the whole click is judged by the state it
    // found.
    const bool runMode = Globals::RunDocument().Active;
    const bool noModalForm = Globals::ModalForm().Mode() == 0;
    try {
        for (const auto &[editorKey, number] : editorCommands)
            if (key == QLatin1String(editorKey)) {
                // This handler takes a number, so call does not fit and the test for an empty
                // function is repeated.
                if (h.editorCommand)
                    h.editorCommand(number);
                // The key is used up even when no editor handler is set.
                return;
            }
        // commandOf gives a member for Home in both modes and for Template in run mode, so the
        // pointer used below is not null.
        if (key == QLatin1String("Home") || (runMode && key == QLatin1String("Template"))) {
            // Not while a modal form is up: it would be left behind.
            if (noModalForm)
                call(h.*commandOf(key, runMode));
        } else if (runMode && key == QLatin1String("Editor")) {
            // With a modal form up the click ends here; it does not fall through to the general
            // lookup below.
            if (noModalForm) {
                // Back to the scripts without the form's hide and unload events.
                if (frmProgress *progress = ProgressBar().window())
                    progress->close();
                // The reload comes before the script command, which then finds the project already
                // reloaded.
                Globals::Project().ReLoad();
                call(h.mnpViewScript);
            }
        } else if (auto command = commandOf(key, runMode)) {
            // The remaining menu commands, which run whether or not a modal form is up.
            call(h.*command);
        } else if (key == QLatin1String("DocIncSize"))
            zoom(window, &MainToolbar::zoomIn);
        else if (key == QLatin1String("DocDecSize"))
            zoom(window, &MainToolbar::zoomOut);
        else if (key == QLatin1String("DocTools")) {
            // A click on the face picks no tool, so the form gets an empty text and index 0. A
            // pick from the list passes the entry's text and its place counted from 1.
            std::vector<automation::Variant> arguments{automation::Variant(QString()), automation::Variant(qint16(0))};
            Globals::ActiveForm().Run(QStringLiteral("Form_Tools"), arguments);
        }
    } catch (...) {
        // The handlers report their own failures; the click just ends.
    }
}
