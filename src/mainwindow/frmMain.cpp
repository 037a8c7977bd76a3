#include "frmMain.h"

#include "core/clsApp.h"
#include "core/HelpDocument.h"
#include "core/ProgramFolder.h"
#include "core/frmAbout.h"
#include "core/frmAppAbout.h"
#include "core/modCommonFunctions.h"
#include "core/modMain.h"
#include "designer/clsDocument.h"
#include "designer/AddInTools.h"
#include "designer/RunMenus.h"
#include "designer/RunStart.h"
#include "designer/clsTemplate.h"
#include "designer/DesignSheetDrop.h"
#include "designer/DesignSheetEditing.h"
#include "designer/DesignObjectMoves.h"
#include "designer/DesignSheetSelection.h"
#include "designer/EditCommands.h"
#include "designer/FormatCommands.h"
#include "designer/FormatControls.h"
#include "editor/clsEditor.h"
#include "inspector/InspectorHooks.h"
#include "report/PrintMenus.h"
#include "mainwindow/CodePaneEvents.h"
#include "mainwindow/DataViewTabs.h"
#include "mainwindow/SqlPaneEvents.h"
#include "mainwindow/FileMenu.h"
#include "mainwindow/FormMenu.h"
#include "mainwindow/ProjectMenu.h"
#include "mainwindow/DatabaseBrowser.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/MainToolbar.h"
#include "mainwindow/ExitRoad.h"
#include "mainwindow/KeyPreview.h"
#include "mainwindow/FormatToolbar.h"
#include "mainwindow/MainToolbarMenus.h"
#include "mainwindow/MenuSetup.h"
#include "mainwindow/MenuStyler.h"
#include "mainwindow/Splitters.h"
#include "mainwindow/ToolBands.h"
#include "mainwindow/VMApplication.h"
#include "mainwindow/ViewMenu.h"
#include "mainwindow/WindowPlacement.h"
#include "ui/Twips.h"
#include "mainwindow/PaneLayout.h"
#include "mainwindow/ProjectExplorer.h"
#include "core/ImageList.h"
#include "core/KeyedTree.h"
#include "core/MenuStep.h"
#include "project/PackageEntry.h"
#include "ui/VbConstants.h"
#include "project/Project.h"
#include "data/clsODBC.h"
#include "SqlPaneMenus.h"
#include "CodePaneMenus.h"
#include "ExplorerPanes.h"
#include "designer/MenuDesigner.h"
#include "data/clsSQLEditor.h"
#include "data/query/clsSQLBrowser.h"
#include "project/ActiveForm.h"
#include "dao/Database.h"
#include "dao/TableDef.h"
#include "dao/TableDefs.h"
#include "view/View.h"
#include "script/clsAddIns.h"
#include "propgrid/PropertyGrid.h"
#include "sheet/F1Book.h"
#include "codeedit/CodeEditControl.h"
#include "zip/ZipControl.h"
#include "sheet/widget/SheetControl.h"

#include <QApplication>
#include <QWindow>
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>
#include <memory>

namespace {
std::unique_ptr<frmMain> &instance()
{
    static std::unique_ptr<frmMain> window;
    return window;
}

const QString appName = QStringLiteral("Velmora");
} // namespace

frmMain &Globals::frmMain()
{
    if (!instance())
        instance() = std::make_unique<::frmMain>();
    return *instance();
}

void Globals::releaseFrmMain()
{
    instance().reset();
}

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(appName);
    resize(1000, 700);
    // Becoming the focused window again (after a dialog closed, say) lays the
    // panes out as a resize does. A dialog shares its parent's activation,
    // so the window's own activation events would not tell.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (focus && focus == windowHandle())
            resizeHandling();
    });

    MenuSetup::build(*this);
    FileMenu::build(*this);
    ProjectMenu::build(*this);
    mnpForm = MenuSetup::menu(*this, QStringLiteral("mnpForm"));
    FormMenu::build(*this);
    mnpDatabase = MenuSetup::menu(*this, QStringLiteral("mnpDatabase"));
    mnpDatabaseSQLBulder = mnpDatabase->addAction(QStringLiteral("&Query Builder..."));
    connect(mnpDatabase, &QMenu::aboutToShow, this, &frmMain::mnpDatabase_Click);
    Handlers.mnpDatabaseSQLBulder = [] { Globals::SQLEditor().ShowBuilder(); };
    MenuStep::onTrigger(mnpDatabaseSQLBulder, [this] { Handlers.mnpDatabaseSQLBulder(); });
    mnpAddIns = MenuSetup::menu(*this, QStringLiteral("mnpAddIns"));
    mnpAddInsManager = mnpAddIns->addAction(QStringLiteral("&Add-Ins Manager..."));
    mnpAddInsManager->setObjectName(QStringLiteral("mnpAddInsManager"));
    MenuStep::onTrigger(mnpAddInsManager, [] { Globals::Addins().Show(); });
    mnpAddInsList.append(mnpAddIns->addSeparator());
    MenuStep::onPick(mnpAddIns, [this](QAction *entry) { mnpAddInsList_Click(entry); });
    QMenu *help = MenuSetup::menu(*this, QStringLiteral("mnpHelp"));
    // The key name is text only: F1 is the key preview's.
    QAction *contents = help->addAction(QStringLiteral("&Contents...") + QString(20, QLatin1Char(' ')) + QStringLiteral("F1"));
    contents->setObjectName(QStringLiteral("mnpHelpContents"));
    Handlers.mnpHelpContents = [] {
        HelpDocument::open(ProgramFolder::filePath(QStringLiteral("Velmo.html")), ui::vbInformation);
    };
    MenuHandlers::callOnTrigger(contents, Handlers, &MenuHandlers::mnpHelpContents);
    mnpHelpAbout = help->addAction(QStringLiteral("&About Velmora..."));
    mnpHelpAbout->setObjectName(QStringLiteral("mnpHelpAbout"));
    MenuStep::onTrigger(mnpHelpAbout, [this] { HelpAbout(); });
    tbToolBar = addToolBar(QStringLiteral("Standard"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    SysTimer = new QTimer(this);
    SysTimer->setObjectName(QStringLiteral("SysTimer"));
    SysTimer->setInterval(0);
    connect(SysTimer, &QTimer::timeout, this, &frmMain::SysTimer_Timer);

    // Every pane lies in one container and is placed by SizeControls and
    // SizeControls2, so that a view may cover part of another.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    auto tree = [this](const QString &name) {
        auto *t = new QTreeWidget(m_client);
        t->setObjectName(name);
        t->setHeaderHidden(true);
        return t;
    };
    tvProject = tree(QStringLiteral("tvProject"));
    tvDocs = tree(QStringLiteral("tvDocs"));
    tvDatabase = tree(QStringLiteral("tvDatabase"));
    DbBrowser = new DatabaseBrowser(tvDatabase, tvDatabaseLoad, this);
    tvDocs->setVisible(false);
    tvDatabase->setVisible(false);
    pProp = new propgrid::PropertyGrid(m_client);
    pProp->setObjectName(QStringLiteral("pProp"));

    // Stacked from the bottom: the run sheet lies over the popup sheet it may
    // leave partly uncovered.
    ctrProfile = addSheet(QStringLiteral("ctrProfile"));
    ctrPopup = addSheet(QStringLiteral("ctrPopup"));
    ctrTemplate = addSheet(QStringLiteral("ctrTemplate"));
    ctrDocument = addSheet(QStringLiteral("ctrDocument"));
    widgetOf(ctrDocument)->installEventFilter(this);
    ctrZip = automation::makeRef<archive::ZipControl>();
    PackageEntry::attach(*ctrZip);

    auto grip = [this](const QString &name, Qt::CursorShape pointer) {
        auto *g = new QWidget(m_client);
        g->setObjectName(name);
        g->setCursor(pointer);
        return g;
    };
    imgSplitter = grip(QStringLiteral("imgSplitter"), Qt::SizeHorCursor);
    imgSplitter2 = grip(QStringLiteral("imgSplitter2"), Qt::SizeVerCursor);
    auto bar = [this](const QString &name) {
        auto *b = new QWidget(m_client);
        b->setObjectName(name);
        b->setAutoFillBackground(true);
        QPalette grey = b->palette();
        grey.setColor(QPalette::Window, QColor(128, 128, 128));
        b->setPalette(grey);
        b->setVisible(false);
        return b;
    };
    picSplitter = bar(QStringLiteral("picSplitter"));
    picSplitter2 = bar(QStringLiteral("picSplitter2"));
    setCentralWidget(m_client);
    m_layout = std::make_unique<PaneLayout>(*this);

    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusPanel1 = new QLabel(statusBar());
    sbStatusPanel1->setObjectName(QStringLiteral("sbStatusPanel1"));
    statusBar()->addWidget(sbStatusPanel1, 1);
    modCommonFunctions::setStatusSink([panel = sbStatusPanel1](const QString &text) { panel->setText(text); });
    PrintMenus::install(*this);
    MainToolbar::build(*this);
    AddInTools::install(*this);
    MainToolbarMenus::install(*this);
    ToolBands::build(*this);
    EditCommands::build(*this);
    FormatCommands::build(*this);
    FormatControls::install(*this);
    FormatToolbar::build(*this);
    // The design sheet's handlers: cell edits and Delete, column drops,
    // selection, objects moved and sized with the mouse.
    new DesignSheetEditing(*this);
    new DesignSheetDrop(*this);
    new DesignSheetSelection(*this);
    new DesignObjectMoves(*this);
    ViewMenu::build(*this);
    SqlPaneMenus::build(*this);
    ExitRoad::addExitItem(*this);
    CodePaneMenus::build(*this);
    ExplorerPanes::build(*this);
    InspectorHooks::install(*this);
    RunMenus::install(*this);
    CodePaneEvents::connect(*this);
    SplitterGrips = new Splitters(*this);
    m_keyPreview = new KeyPreview(*this);
    // The band host changing its height moves the container: the panes go
    // back to their stored borders below it.
    m_client->installEventFilter(this);

    // The numbered captions, tool tips and entries take the language's texts
    // before the menus are styled, so run-mode items keep their icons.
    modMain::LocaliseForm(this);
    MenuStyler::attach(*this).apply();
    // Every item is made now: the start goes on to ask for most of them by
    // name, which one walk of the bar answers instead of a search each.
    for (QAction *item : menuBar()->findChildren<QAction *>())
        if (!item->objectName().isEmpty() && !m_menuItems.contains(item->objectName()))
            m_menuItems.insert(item->objectName(), item);
    setMinimumSize(int(std::ceil(ui::Twips::toPixelsX(3000, this))), int(std::ceil(ui::Twips::toPixelsY(3000, this))));
    WindowPlacement::restore(*this);
    // The data control follows the connection; the database tree is filled from it.
    DataControl.Connect = Globals::SQL().Connection;
    DataControl.DatabaseName = Globals::SQL().DBname;
    LoadDatabase();
}

frmMain::~frmMain()
{
    // The editor outlives this body: its last events (a member list closed
    // as it goes) must not reach handlers of a window half gone.
    if (m_editor)
        m_editor->disconnect(this);
    // The SQL pane belongs to the SQL editor object, which outlives this window.
    if (m_sqlPane) {
        m_sqlPane->hide();
        m_sqlPane->setParent(nullptr);
    }
    modCommonFunctions::setStatusSink({});
}

void frmMain::mnpAddInsList_Click(QAction *item)
{
    if (mnpAddInsList.indexOf(item) < 1)
        return;
    try {
        Globals::Addins().Start(item->data().toString());
    } catch (...) {
    }
}

void frmMain::OpenRecentFile(QAction *item)
{
    // Opening another project closes this one: its changes are asked for first.
    if (!ExitRoad::mayCloseProject())
        return;
    QString file = item->data().toString();
    Globals::App().Load(file, true);
    Globals::FormEditor().Activate();
}

namespace {
// The selected explorer node when it is a library reference.
QTreeWidgetItem *selectedReference(QTreeWidget *explorer)
{
    QTreeWidgetItem *node = explorer->currentItem();
    if (!node || !node->isSelected() || !node->parent())
        return nullptr;
    return KeyedTree::tag(node->parent()) == QStringLiteral("References") ? node : nullptr;
}
} // namespace

void frmMain::mnpProject_Click()
{
    mnpProjectRemoveRef->setEnabled(selectedReference(tvProject) != nullptr);
    ProjectMenu::Click(*this);
}

void frmMain::mnpProjectAddRef_Click()
{
    Globals::Project().AddRef(QString());
    Globals::App().RefreshProjectExplorer(false);
}

void frmMain::mnpProjectRemoveRef_Click()
{
    QTreeWidgetItem *node = selectedReference(tvProject);
    if (!node)
        return;
    Globals::Project().RemoveRef(KeyedTree::tag(node));
    Globals::App().RefreshProjectExplorer(false);
}

void frmMain::mnpProjectCompile_Click()
{
    Globals::Project().Compile();
}

void frmMain::mnpForm_Click()
{
    FormMenu::Click(*this);
}

void frmMain::mnpDatabase_Click()
{
    mnpDatabaseSQLBulder->setEnabled(Globals::SQL().Connected);
}

int frmMain::imgSplitterWidth() const
{
    return imgSplitter->width();
}

void frmMain::tbToolBar_ButtonClick(QAction *Button)
{
    if (Button)
        MainToolbar::ButtonClick(*this, KeyedToolBar::Key(Button));
}

void frmMain::HelpAbout()
{
    if (modMain::DesignMode && !Globals::RunDocument().Active)
        frmAbout::showModal(this);
    else if (Globals::FormEditor().Active())
        frmAbout::showModal(this);
    else
        frmAppAbout::showModal(this);
}

bool frmMain::EndEdit()
{
    return View::endRunSheetEdit(*ctrDocument, false);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Move && m_layout) {
        SizeControls(0);
        SizeControls2(0, false);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // A script stopped at a breakpoint is ended first; the window closes
    // once its stack has unwound.
    if (clsEditor *editor = Globals::ScriptEditorIfCreated(); editor && editor->stopped()) {
        event->ignore();
        editor->abandonStops([window = QPointer<frmMain>(this)] {
            if (window)
                window->close();
        });
        return;
    }
    // A close that arrives while run mode is being entered (the stopped
    // script above was ended on the start's way) closes once the start has
    // returned, never under it.
    if (RunStart::inProgress()) {
        event->ignore();
        RunStart::whenDone([window = QPointer<frmMain>(this)] {
            if (window)
                window->close();
        });
        return;
    }
    if (ExitRoad::running() || ExitRoad::Unload(*this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool frmMain::finishPendingEdit()
{
    if (pProp)
        pProp->commitEdit();
    // A text still being typed into the design sheet or the run sheet is
    // ended as Enter ends it, with the checks and events of its end of edit
    // (the run sheet's tell the form that its card changed).
    for (sheet::F1Book *book : {ctrTemplate, ctrDocument}) {
        if (!book || !book->isEditing())
            continue;
        if (auto *control = qobject_cast<sheet::SheetControl *>(widgetOf(book)))
            control->commitUserEdit();
        else
            book->EndEdit();
        if (!book->lastEditWritten())
            return false;
    }
    return true;
}

automation::Variant frmMain::scriptObject()
{
    return automation::Variant(automation::makeRef<VMApplication>().get());
}

void frmMain::HideCoolBar()
{
    ToolBands::HideCoolBar(*this);
}

void frmMain::SysTimer_Timer()
{
    if (Globals::FormEditor().Active() || Globals::ScriptEditor().Active()) {
        Globals::App().setTimer(automation::Variant(int32_t(0)));
        return;
    }
    // A tick inside a running "App_Timer" (its script yields) or while a
    // script waits at a breakpoint would run the procedure within itself.
    if (m_inTimer || Globals::ScriptEditor().Suspend)
        return;
    m_inTimer = true;
    const auto done = qScopeGuard([this] { m_inTimer = false; });
    Globals::App().Run(QStringLiteral("App_Timer"));
}

void frmMain::LoadDatabase()
{
    DbBrowser->LoadDatabase();
}

QVariant frmMain::GetPropertyValue(const dao::Property &prpObj)
{
    return DatabaseBrowser::GetPropertyValue(prpObj);
}

void frmMain::WorkField_Click(int PreviousTab)
{
    DataViewTabs::WorkField_Click(PreviousTab, Globals::SQLEditor().WorkField()->currentIndex());
}

sheet::F1Book *frmMain::addSheet(const QString &name)
{
    auto *book = new sheet::F1Book(this);
    book->setObjectName(name);
    auto *control = new sheet::SheetControl(book, m_client);
    control->setObjectName(name + QStringLiteral("View"));
    m_sheets.append({book, control});
    book->setVisible(false);
    return book;
}

void frmMain::SetMenuDocs()
{
    MenuDesign->SetMenuDocs();
}

void frmMain::enterDataView()
{
    SqlPaneMenus::enterDataView(*this);
}

void frmMain::showProjectExplorer(const ExplorerModel &model)
{
    // Built with every tree hidden, so the pane is not redrawn node by node.
    // Each tree's own state is kept: before the window is shown none is visible.
    QTreeWidget *trees[] = {tvProject, tvDatabase, tvDocs};
    bool visible[3];
    for (int i = 0; i < 3; ++i) {
        visible[i] = !trees[i]->isHidden();
        trees[i]->setVisible(false);
    }
    KeyedTree &tree = KeyedTree::of(tvProject);
    tree.setImageList(&ImageList::explorerIcons());
    tvProject->setEnabled(true);
    ProjectExplorer::build(tree, model);
    for (int i = 0; i < 3; ++i)
        trees[i]->setVisible(visible[i]);
}

QWidget *frmMain::widgetOf(const sheet::F1Book *control) const
{
    for (const auto &[book, widget] : m_sheets)
        if (book == control)
            return widget;
    return nullptr;
}

codeedit::CodeEditControl *frmMain::ctrEditor()
{
    if (m_editor)
        return m_editor;
    m_editor = new codeedit::CodeEditControl(m_client);
    m_editor->setObjectName(QStringLiteral("ctrEditor"));
    m_editor->setLanguage(QStringLiteral("Basic"));
    m_editor->setVisible(false);
    // Where it stood when the window built it with the other views: over the
    // sheets, under the splitters, after the sheets in the focus chain.
    m_editor->stackUnder(imgSplitter);
    QWidget::setTabOrder(widgetOf(ctrDocument), m_editor);
    CodePaneMenus::connectEditor(*this);
    CodePaneEvents::connectEditor(*this);
    relayout();
    return m_editor;
}

void frmMain::showView(QObject *control)
{
    QWidget *widget = control && control == m_editor ? static_cast<QWidget *>(m_editor)
                                                     : widgetOf(qobject_cast<sheet::F1Book *>(control));
    if (!widget)
        return;
    if (m_sqlPane && !m_sqlPane->isHidden())
        hideSqlPane();
    for (const auto &[book, view] : m_sheets)
        book->setVisible(view == widget);
    if (m_editor)
        m_editor->setVisible(widget == m_editor);
}

void frmMain::showSqlPane(QWidget *workField)
{
    if (m_sqlPane != workField) {
        if (m_sqlPane) {
            m_sqlPane->hide();
            m_sqlPane->setParent(nullptr);
        }
        m_sqlPane = workField;
        workField->setParent(m_client);
        if (auto *tabs = qobject_cast<QTabWidget *>(workField))
            DataViewTabs::attach(tabs);
        SqlPaneEvents::attach(*this);
    }
    for (const auto &[book, view] : m_sheets)
        book->setVisible(false);
    if (m_editor)
        m_editor->setVisible(false);
    workField->setVisible(true);
    showTree(tvDatabase);
}

void frmMain::hideSqlPane()
{
    if (m_sqlPane)
        m_sqlPane->hide();
    if (!tvDatabase->isHidden())
        showTree(tvProject);
    SqlPaneMenus::leaveDataView(*this);
}

void frmMain::showTree(QWidget *tree)
{
    for (QWidget *other : {static_cast<QWidget *>(tvProject), static_cast<QWidget *>(tvDocs),
                           static_cast<QWidget *>(tvDatabase)})
        if (other != tree)
            other->setVisible(false);
    tree->setVisible(true);
}

QAction *frmMain::menuItem(const QString &name) const
{
    // Item names are unique, so the search may stop at the first one found.
    // The start-up asks for hundreds, many of them more than once: one found
    // before is taken while it still has the name and is still the menu
    // bar's.
    QMenuBar *bar = menuBar();
    if (QAction *known = m_menuItems.value(name); known && known->objectName() == name) {
        for (QObject *up = known->parent(); up; up = up->parent()) {
            if (up == bar)
                return known;
        }
    }
    QAction *found = bar->findChild<QAction *>(name);
    if (found)
        m_menuItems.insert(name, found);
    else
        m_menuItems.remove(name);
    return found;
}

QAction *frmMain::toolButton(const QString &key) const
{
    return KeyedToolBar::of(tbToolBar).button(key);
}

QObject *frmMain::currentView() const
{
    if (m_editor && !m_editor->isHidden())
        return m_editor;
    if (m_sqlPane && !m_sqlPane->isHidden())
        return m_sqlPane;
    for (sheet::F1Book *book : {ctrTemplate, ctrDocument, ctrPopup, ctrProfile})
        if (!widgetOf(book)->isHidden())
            return book;
    return nullptr;
}

float frmMain::SizeControls(float x)
{
    return m_layout->SizeControls(x);
}

float frmMain::SizeControls2(float y, bool noSave)
{
    return m_layout->SizeControls2(y, noSave);
}

QRectF frmMain::placeOf(const QWidget *control) const
{
    return m_layout->placeOf(control);
}

void frmMain::relayout()
{
    if (!m_layout)
        return;
    // A grip never placed has no position of its own yet: the stored one holds.
    SizeControls(m_layout->isPlaced(imgSplitter) ? float(placeOf(imgSplitter).left()) : 0);
    keepExplorerSplit();
}

void frmMain::keepExplorerSplit()
{
    const bool placed = m_layout && m_layout->isPlaced(imgSplitter2);
    SizeControls2(placed ? float(placeOf(imgSplitter2).top()) : 0, placed && m_editor && currentView() == m_editor);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    resizeHandling();
}

void frmMain::resizeHandling()
{
    // Redrawn once, after every pane has its place.
    setUpdatesEnabled(false);
    const int sheetRedraw = ctrDocument->SheetOption(62);
    ctrDocument->setSheetOption(62, 0);
    try {
        relayout();
    } catch (...) {
    }
    ctrDocument->setSheetOption(62, sheetRedraw);
    setUpdatesEnabled(true);
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The first resize comes before the window counts as shown, when the
    // explorer's split is not placed yet.
    if (!event->spontaneous())
        relayout();
}
