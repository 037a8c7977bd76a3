#pragma once

#include <functional>

class QAction;
class QShortcut;
class QWidget;

// The handlers of the main window's menu commands that other controls call
// as well (the main toolbar's buttons), so that a button and its menu item
// always do the same. Whoever builds a menu item installs its handler here
// and has the item call it; until then the member is a stand-in that does
// nothing. Names are the menu items' own: design-mode menus "mnp", run-mode
// menus "mnd".
struct MenuHandlers {
    using Handler = std::function<void()>;

    // Design mode: File.
    Handler mnpFileNewProject = standIn;
    Handler mnpFileOpenProject = standIn;
    Handler mnpFileSaveProject = standIn;
    Handler mnpFilePrint = standIn;
    Handler mnpFilePrintPreview = standIn;
    Handler mnpFilePageSetup = standIn;
    // Edit (each routes to the active view).
    Handler mnpEditCut = standIn;
    Handler mnpEditCopy = standIn;
    Handler mnpEditPaste = standIn;
    Handler mnpEditUndo = standIn;
    Handler mnpEditRedo = standIn;
    // View.
    Handler mnpViewPreview = standIn;
    Handler mnpViewForm = standIn;
    Handler mnpViewScript = standIn;
    Handler mnpViewSQL = standIn;
    Handler mnpViewProjectExplorer = standIn;
    Handler mnpViewDatabaseBrowser = standIn;
    Handler mnpViewMenuDesigner = standIn;
    // Project, Form, Database, Help.
    Handler mnpProjectProperties = standIn;
    Handler mnpFormProperties = standIn;
    Handler mnpDatabaseConnect = standIn;
    Handler mnpDatabaseSQLBulder = standIn;
    Handler mnpDatabaseQueryExecute = standIn;
    Handler mnpHelpContents = standIn;

    // Run mode: File, View, Help.
    Handler mndHome = standIn;
    Handler mndFilePrint = standIn;
    Handler mndFilePreview = standIn;
    Handler mndFilePrintSetup = standIn;
    Handler mndViewTabs = standIn;
    Handler mndViewProject = standIn;
    Handler mndHelpContenst = standIn;
    // Document.
    Handler mndDocumentModify = standIn;
    Handler mndDocumentFind = standIn;
    Handler mndDocumentGoTop = standIn;
    Handler mndDocumentGoPrevious = standIn;
    Handler mndDocumentGoNext = standIn;
    Handler mndDocumentGoBottom = standIn;
    Handler mndDocumentNew = standIn;
    Handler mndDocumentDelete = standIn;
    Handler mndDocumentRefresh = standIn;
    Handler mndDocumentUpdate = standIn;
    Handler mndDocumentInsertRow = standIn;
    Handler mndDocumentDeleteRow = standIn;
    Handler mndDocumentExportToExcel = standIn;
    Handler mndDocumentMail = standIn;
    Handler mndDocumentPopup = standIn;

    // The code editor's commands, which its toolbar buttons call: an editor
    // command by number (163 indent, 127 outdent, 204 toggle a bookmark,
    // 206 next bookmark, 205 previous bookmark, 207 clear all bookmarks),
    // and commenting the selected lines in and out.
    std::function<void(int)> editorCommand = [](int) {};
    Handler CommentsSelection = standIn;
    Handler UnCommentsSelection = standIn;

    static void standIn() {}

    // Has the item run whatever handler the member holds when it is
    // triggered, so the item and the toolbar button never part.
    static void callOnTrigger(QAction *item, MenuHandlers &handlers, Handler MenuHandlers::*member);
};
