#pragma once

#include "automation/Ref.h"
#include "CompletionState.h"
#include "core/AppMenus.h"
#include "core/AppWindow.h"
#include "core/DatabaseTreeView.h"
#include "core/ExplorerTrees.h"
#include "core/HostedControls.h"
#include "core/ViewPanes.h"
#include "data/DataSourceControl.h"
#include "mainwindow/MenuHandlers.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;
class DatabaseBrowser;
class KeyPreview;
class MenuDesigner;
class MenuTreePane;
class ProjectExplorerEvents;
class PaneLayout;
class QComboBox;
class Splitters;
namespace dao {
class Property;
}
namespace codeedit {
class CodeEditControl;
}
namespace sheet {
class F1Book;
}
namespace archive {
class ZipControl;
}
namespace propgrid {
class PropertyGrid;
}
namespace ui {
class ColorPicker;
}

// The one main window: the four sheet controls (project workbook, design
// sheet, run sheet, popup sheet), the code editor, the explorers and the
// status bar. Created hidden on first use. Between the tool band and the
// status bar one container holds the left pane's trees, the property grid,
// the splitter grips and every view, all placed by SizeControls and
// SizeControls2; which view is current is read from which one is shown. The
// model reaches it through the interfaces it implements, installed by the
// program's wiring.
class frmMain : public QMainWindow,
                public HostedControls,
                public AppWindow,
                public AppMenus,
                public ViewPanes,
                public ExplorerTrees,
                public DatabaseTreeView {
    Q_OBJECT

public:
    frmMain();
    ~frmMain() override;

    sheet::F1Book *ctrProfile = nullptr;
    sheet::F1Book *ctrTemplate = nullptr;
    sheet::F1Book *ctrDocument = nullptr;
    sheet::F1Book *ctrPopup = nullptr;
    // The zip control packages are read and written with.
    automation::Ref<archive::ZipControl> ctrZip;
    // The code editor pane (language "Basic"); clsEditor drives it. Built
    // when first asked for: a start that shows no code does without it.
    codeedit::CodeEditControl *ctrEditor();
    // The code editor pane when it has been built; nullptr before.
    codeedit::CodeEditControl *editorIfBuilt() const { return m_editor; }
    // Member list and code tip of both editor panes.
    CompletionState Completion;
    // Set after F9 toggled a breakpoint or Shift+F9 added a watch: the next
    // F9 or Shift+F9 only clears it.
    bool SkipNextF9 = false;
    QTreeWidget *tvProject = nullptr;
    QTreeWidget *tvDocs = nullptr;
    QTreeWidget *tvDatabase = nullptr;
    // The property inspector's grid, under the project explorer.
    propgrid::PropertyGrid *pProp = nullptr;
    // The Project menu's library-reference and compile items.
    QMenu *mnpProject = nullptr;
    QAction *mnpProjectAddRef = nullptr;
    QAction *mnpProjectRemoveRef = nullptr;
    QAction *mnpProjectCompile = nullptr;
    // The function-library references of the project: the non-modal References dialog.
    QAction *mnpProjectReferences = nullptr;
    QMenu *mnpForm = nullptr;
    QAction *mnpFormAddFieldsFromDatabase = nullptr;
    QMenu *mnpDatabase = nullptr;
    QAction *mnpDatabaseSQLBulder = nullptr;
    // The Add-Ins menu: "&Add-Ins Manager..." and the add-in list, whose
    // item 0 is the separator before the add-ins' own items (their data is
    // the add-in's key).
    QMenu *mnpAddIns = nullptr;
    QAction *mnpAddInsManager = nullptr;
    QList<QAction *> mnpAddInsList;
    QAction *mnpFileRecentFile1 = nullptr;
    QAction *mnpFileRecentFile2 = nullptr;
    QAction *mnpFileRecentFile3 = nullptr;
    // The data tab's data control and whether the database tree is built.
    DataSourceControl DataControl;
    bool tvDatabaseLoad = false;

    // Rebuilds the database tree from the connection's open database.
    void LoadDatabase() override;
    // The database browser behind tvDatabase (its node handlers and state).
    DatabaseBrowser *DbBrowser = nullptr;
    // The handlers of tvProject and tvDocs, and the menu-tree designer with
    // its design menu "&MenuDesigner".
    ProjectExplorerEvents *ProjectEvents = nullptr;
    MenuTreePane *MenuEvents = nullptr;
    MenuDesigner *MenuDesign = nullptr;
    QMenu *mnpMenuDesigner = nullptr;
    // Lists the project's forms under the design menu's Attach Form.
    void SetMenuDocs();
    // A DAO property's value as the database browser shows it ("N/A" when unreadable).
    static QVariant GetPropertyValue(const dao::Property &prpObj);
    // The data view's tab switch: hides the previous tab's controls, shows the current tab's.
    void WorkField_Click(int PreviousTab);

    QAction *mnpHelpAbout = nullptr;
    // The main toolbar: its buttons by key through KeyedToolBar::of(tbToolBar).
    QToolBar *tbToolBar = nullptr;
    // The format toolbar, the second tool band, on a row of its own.
    QToolBar *tbToolbarFormat = nullptr;
    QComboBox *cmbFontName = nullptr;
    QComboBox *cmbFontSize = nullptr;
    ui::ColorPicker *VColorPickerFore = nullptr;
    ui::ColorPicker *VColorPickerBack = nullptr;
    // Whether a tool band is shown (HideCoolBar keeps it).
    bool CoolBarVisible = true;
    // Shows or hides the band host after a band was switched.
    void HideCoolBar() override;
    // The mouse handlers of the splitter grips.
    Splitters *SplitterGrips = nullptr;
    // The handlers menu items and toolbar buttons share.
    MenuHandlers Handlers;
    // A click on a main toolbar button's face.
    void tbToolBar_ButtonClick(QAction *Button);
    // A pick from a main toolbar drop-down button's list.
    std::function<void(QAction *Button, QAction *ButtonMenu)> tbToolBar_ButtonMenuClick = [](QAction *, QAction *) {};
    // The vertical splitter's grip between the left pane and the views, the
    // horizontal one between the project explorer and the property grid, and
    // the grey bars shown over them while they are dragged.
    QWidget *imgSplitter = nullptr;
    QWidget *imgSplitter2 = nullptr;
    QWidget *picSplitter = nullptr;
    QWidget *picSplitter2 = nullptr;
    // The container between the tool band and the status bar.
    QWidget *clientArea() const { return m_client; }
    // The status bar's first panel, where the status text goes.
    QLabel *sbStatusPanel1 = nullptr;
    // The application timer: each tick runs the Global procedure "App_Timer".
    QTimer *SysTimer = nullptr;

    // The active cell's text when the run sheet's current edit began.
    QString strStartEditValue;
    // Commits the run sheet's edit in progress without its change
    // procedures; True when the cell's validation refused it.
    bool EndEdit();

    // The last sheet object clicked on the run sheet, in sheet coordinates;
    // 0 until one was clicked.
    float LastObjX1 = 0;
    float LastObjY1 = 0;
    float LastObjX2 = 0;
    float LastObjY2 = 0;
    // The current form's name when run mode was started from design.
    QString strProjectActiveForm;
    // Start with the current form instead of the start form (Shift+F5).
    bool blnStartActiveForm = false;
    // A cell edit is in progress on the design sheet.
    bool StartEdit = false;
    // The field whose marker stood in the design cell whose edit began last
    // ("" for none): ending that edit with another marker renames the field.
    QString strOldNameField;
    // A Delete key-down removed fields or objects: its key-up restarts the
    // history and rebuilds the explorer.
    bool flgRefreshNodeProject = false;
    // The field whose marker the last Copy on the design sheet copied ("" when
    // that Copy was of no marker): the next Paste makes a copy of the field.
    QString strCopyNameField;
    // The project explorer's other arrangement, flipped by Shift+F4.
    bool ExplorerViewChange = false;

    // Width in pixels of the vertical grip between the left pane and the views.
    int imgSplitterWidth() const override;
    // Help > About: the program's About window, or in run mode (design view
    // not active) the application's own.
    void HelpAbout();
    // A tick of SysTimer: stops the timer while the design view or the code
    // editor is on screen, else runs "App_Timer".
    void SysTimer_Timer();
    // Opening the Project menu: Remove Reference only while a library node
    // of the project explorer is selected.
    void mnpProject_Click();
    void mnpProjectAddRef_Click();
    void mnpProjectRemoveRef_Click();
    void mnpProjectCompile_Click();
    // Opening the Form menu enables its items (FormMenu).
    void mnpForm_Click();
    void mnpDatabase_Click();
    // An add-in item of the Add-Ins menu starts its add-in.
    void mnpAddInsList_Click(QAction *item);
    // A recent-file item: loads the project it names and shows the design view.
    static void OpenRecentFile(QAction *item);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // Places the left pane, the vertical splitter and the views for a left
    // pane of x twips: x > 0 is saved as the per-user setting
    // Borders\vBorder, x <= 0 takes the saved one. Gives back the width
    // used, 0 when no tree is shown.
    float SizeControls(float x) override;
    // Places the horizontal splitter at y twips, the project explorer above
    // it and the property grid below: unless noSave, y > 0 is saved as
    // Borders\hBorder, 0 takes the saved one, < 0 the default. Gives back
    // the y used, 0 when the project explorer is hidden.
    float SizeControls2(float y, bool noSave) override;
    // Where the layout last put a control, in twips of the client area.
    QRectF placeOf(const QWidget *control) const;

    // Shows one view (a sheet control or the code editor) on the right and
    // hides the others.
    void showView(QObject *control) override;
    // Shows the SQL pane (its tab control) on the right, in place of the
    // other views; the pane stays its owner's and leaves with this window.
    void showSqlPane(QWidget *workField) override;
    // Hides it again (another view takes the window), with the database tree.
    void hideSqlPane() override;
    // Shows one of the left pane's trees (tvProject, tvDocs, tvDatabase) and
    // hides the other two.
    void showTree(QWidget *tree);
    // A design menu, menu item or separator by name; nullptr when absent.
    QAction *menuItem(const QString &name) const;
    // A button of tbToolBar by key; nullptr when absent.
    QAction *toolButton(const QString &key) const;
    // The shown view: the code editor, the SQL pane, or a sheet control
    // (design, run, popup sheet, project workbook in that order); null when
    // none is shown.
    QObject *currentView() const override;
    QWidget *widgetOf(const sheet::F1Book *control) const override;
    // Places the explorer's split again where it stands. The code view's
    // split, low for its one-row page, is its own: it never replaces the
    // split stored for the other views.
    void keepExplorerSplit();
    // The SQL pane while the window holds it.
    QWidget *WorkField() const { return m_sqlPane; }

    // HostedControls
    sheet::F1Book &profileSheet() override { return *ctrProfile; }
    sheet::F1Book &designSheet() override { return *ctrTemplate; }
    sheet::F1Book &runSheet() override { return *ctrDocument; }
    sheet::F1Book &popupSheet() override { return *ctrPopup; }
    archive::ZipControl &zipControl() override { return *ctrZip; }
    // AppWindow
    QWidget &widget() override { return *this; }
    QToolBar *toolBar() override { return tbToolBar; }
    QToolBar *formatToolBar() override { return tbToolbarFormat; }
    QTimer *appTimer() override { return SysTimer; }
    automation::Variant scriptObject() override;
    bool finishPendingEdit() override;
    // AppMenus
    QList<QAction *> recentFileItems() override { return {mnpFileRecentFile1, mnpFileRecentFile2, mnpFileRecentFile3}; }
    QMenu *addInsMenu() override { return mnpAddIns; }
    QList<QAction *> &addInsItems() override { return mnpAddInsList; }
    void enterDataView() override;
    // ExplorerTrees
    QTreeWidget *projectTree() override { return tvProject; }
    QTreeWidget *menuTree() override { return tvDocs; }
    QTreeWidget *databaseTree() override { return tvDatabase; }
    void showProjectExplorer(const ExplorerModel &model) override;
    // DatabaseTreeView
    DataSourceControl &boundSource() override { return DataControl; }
    bool databaseTreeLoaded() const override { return tvDatabaseLoad; }
    void setDatabaseTreeLoaded(bool loaded) override { tvDatabaseLoad = loaded; }

protected:
    // The panes follow the window's size, as the resize handler lays them out.
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Every way out ends here: the exit road decides whether the window may close.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    sheet::F1Book *addSheet(const QString &name);

    // Lays the panes out again with the splitters where they stand.
    void relayout();
    // What a resize and a return to the active window do: relayout() with
    // the run sheet's redraw held off.
    void resizeHandling();

    QWidget *m_client = nullptr;
    std::unique_ptr<PaneLayout> m_layout;
    QList<QPair<sheet::F1Book *, QWidget *>> m_sheets;
    QPointer<QWidget> m_sqlPane;
    KeyPreview *m_keyPreview = nullptr;
    // "App_Timer" is running: a tick meanwhile is let pass.
    bool m_inTimer = false;
    // The menu items found by name: the start-up asks for hundreds, each a
    // search of the whole menu bar.
    mutable QHash<QString, QPointer<QAction>> m_menuItems;
    codeedit::CodeEditControl *m_editor = nullptr;
};

namespace Globals {
// The main window, created hidden on first use.
frmMain &frmMain();
void releaseFrmMain();
} // namespace Globals
