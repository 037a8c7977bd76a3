#include "clsSQLEditor.h"

#include "core/ImageList.h"

#include "core/AppMenus.h"
#include "core/AppWindow.h"
#include "core/CodeEditor.h"
#include "core/CurrentFolder.h"
#include "core/DatabaseTreeView.h"
#include "core/DesignView.h"
#include "core/ExplorerTrees.h"
#include "core/ViewPanes.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "DataNavigator.h"
#include "LazyQueryModel.h"
#include "EditorSettings.h"
#include "SqlText.h"
#include "TransferWizard.h"
#include "clsODBC.h"

#include "core/AppSetting.h"
#include "core/AppSettings.h"
#include "core/MenuStep.h"
#include "core/ProgramFileDialog.h"
#include "core/ProgramFolder.h"
#include "core/RunView.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "core/modMain.h"
#include "data/frmODBCLogon.h"
#include "project/ActiveForm.h"
#include "core/Settings.h"
#include "data/query/QuickWizards.h"
#include "data/query/clsSQLBrowser.h"
#include "view/View.h"

#include "automation/Error.h"
#include "codeedit/CodeEditControl.h"
#include "codeedit/CodeSenseGlobals.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/ErrorCode.h"
#include "dao/Field.h"
#include "dao/Fields.h"
#include "dao/Property.h"
#include "dao/SqlDialect.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefs.h"
#include "dao/Workspace.h"
#include "sheet/CellFormat.h"
#include "sheet/F1Book.h"
#include "sheet/widget/SheetControl.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using ui::PromptService;

namespace {

const QString SqlFilter = QStringLiteral("SQL Script Files (*.sql)|*.sql");

sheet::ColorRef rgb(int r, int g, int b)
{
    return sheet::ColorRef(r) | (sheet::ColorRef(g) << 8) | (sheet::ColorRef(b) << 16);
}

} // namespace

clsSQLEditor &Globals::SQLEditor()
{
    // Never destroyed: its widgets must not outlive the application object.
    static clsSQLEditor *editor = new clsSQLEditor;
    return *editor;
}

clsSQLEditor::clsSQLEditor()
{
    wrkDefault = dao::DBEngine::instance().workspaces(0);
    // The templates and the first stored query fill the controls when they
    // are made: a start that never opens the SQL view makes none.
    if (!modMain::PackageMode)
        CurQuery = 1;
}

clsSQLEditor::~clsSQLEditor()
{
    if (m_workField)
        delete m_workField; // the SQL toolbar sits on its page 1; the data control is its child
    else
        delete m_dataControl;
}

codeedit::CodeSenseGlobals &clsSQLEditor::Globals()
{
    if (!m_globals)
        m_globals = automation::makeRef<codeedit::CodeSenseGlobals>();
    return *m_globals;
}

namespace {

// Swallows the tool tip Qt would make of a button's text.
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::ToolTip; }
};

// The SQL toolbar's tips and pictures; "ExpImp" has no tip at all.
void dressQueryButtons(QToolBar *bar)
{
    const struct {
        const char *key, *tip, *picture;
    } looks[] = {
        {"Execute", "Execute", "k134"},         {"Prev", "Previous Query", "k27"},
        {"Next", "Next Query", "k28"},          {"Open", "Open SQL Script", "k2"},
        {"Save", "Save SQL Script", "k3"},      {"Template", "Insert fromTemplate", "k52"},
        {"Builder", "Query Builder", "k22"},    {"Wizard", "Wizards", "k73"},
        {"ExpImp", "", "k74"},
    };
    for (const auto &look : looks) {
        QAction *button = bar->findChild<QAction *>(QString::fromLatin1(look.key), Qt::FindDirectChildrenOnly);
        if (!button)
            continue;
        button->setToolTip(QString::fromLatin1(look.tip));
        button->setIcon(ImageList::toolbarIcons().icon(QString::fromLatin1(look.picture)));
        if (!*look.tip)
            if (QWidget *face = bar->widgetForAction(button))
                face->installEventFilter(new NoToolTip(face));
    }
}

} // namespace

void clsSQLEditor::createControls()
{
    if (m_workField)
        return;
    m_workField = new QTabWidget;
    m_workField->setObjectName(QStringLiteral("WorkField"));
    DataControl()->setParent(m_workField);
    m_data = new DataGrid;
    m_data->setObjectName(QStringLiteral("Data"));
    m_data->setDataControl(m_dataControl);
    m_query = new codeedit::CodeEditControl;
    m_query->setObjectName(QStringLiteral("Query"));
    m_query->setLanguage(QStringLiteral("SQL"));
    m_info = new sheet::F1Book(m_workField);
    m_info->setObjectName(QStringLiteral("Info"));
    m_tbQuery = new QToolBar;
    m_tbQuery->setObjectName(QStringLiteral("tbQuery"));
    // Page 1: the SQL toolbar above the editor.
    auto *queryPage = new QWidget;
    auto *queryLayout = new QVBoxLayout(queryPage);
    queryLayout->setContentsMargins(0, 0, 0, 0);
    queryLayout->setSpacing(0);
    queryLayout->addWidget(m_tbQuery);
    queryLayout->addWidget(m_query);
    // Page 0: the record navigator above the grid.
    m_navigator = new DataNavigator(m_dataControl, m_data, m_workField);
    auto *dataPage = new QWidget;
    auto *dataLayout = new QVBoxLayout(dataPage);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(0);
    dataLayout->addWidget(m_navigator->tbDatabase());
    dataLayout->addWidget(m_data);
    m_workField->addTab(dataPage, QStringLiteral("&Data"));
    m_workField->addTab(queryPage, QStringLiteral("&Query"));
    m_workField->addTab(new sheet::SheetControl(m_info), QStringLiteral("&Info"));
    m_workField->setVisible(false);

    // In order; Wizard and ExpImp come with their wizards' own code.
    const QList<QPair<QString, QString>> buttons = {
        {QStringLiteral("Execute"), QStringLiteral("Execute")}, {QStringLiteral("Prev"), QStringLiteral("Previous")},
        {QStringLiteral("Next"), QStringLiteral("Next")},       {QStringLiteral("Open"), QStringLiteral("Open")},
        {QStringLiteral("Save"), QStringLiteral("Save")},       {QStringLiteral("Template"), QStringLiteral("Template")},
        {QStringLiteral("Builder"), QStringLiteral("Builder")},
    };
    for (const auto &[key, caption] : buttons) {
        QAction *action = m_tbQuery->addAction(caption);
        action->setObjectName(key);
        if (key == QLatin1String("Prev") || key == QLatin1String("Next") || key == QLatin1String("Template")) {
            auto *menu = new QMenu(m_tbQuery);
            menu->setObjectName(key);
            action->setMenu(menu);
            MenuStep::onPick(menu, [this](QAction *entry) {
                const QString key = entry->data().toString();
                if (key.section(QLatin1Char(':'), 0, 0) == QLatin1String("query"))
                    LoadQuery(qint16(key.section(QLatin1Char(':'), 1).toInt()));
                else if (key.section(QLatin1Char(':'), 0, 0) == QLatin1String("tml"))
                    SQLTemplateCopy(entry->text());
            });
        }
    }
    const auto button = [this](const char *key) { return m_tbQuery->findChild<QAction *>(QString::fromLatin1(key)); };
    MenuStep::onTrigger(button("Execute"), [this] { Execute(); });
    MenuStep::onTrigger(button("Open"), [this] { Load(); });
    MenuStep::onTrigger(button("Save"), [this] { SaveAs(); });
    MenuStep::onTrigger(button("Builder"), [this] { ShowBuilder(); });
    MenuStep::onTrigger(button("Prev"), [this] {
        if (CurQuery >= 2)
            LoadQuery(qint16(CurQuery - 1));
    });
    MenuStep::onTrigger(button("Next"), [this] {
        if (CurQuery < QueryHistory::LastSlot && !Query()->Text().isEmpty())
            LoadQuery(qint16(CurQuery + 1));
    });
    QuickWizards::AddMenuButton(m_tbQuery, [this](QString method) { RunWizard(method); });
    TransferWizard::AddButton(m_tbQuery, *this);
    dressQueryButtons(m_tbQuery);
    if (!modMain::PackageMode) {
        LoadSQLTemplates();
        showQuery(1);
    }
    if (m_openedBeforeControls) {
        // As opening the database does to controls already made.
        m_data->ReBind();
        m_query->setText(QString());
    }
}

QTabWidget *clsSQLEditor::WorkField()
{
    createControls();
    return m_workField;
}

codeedit::CodeEditControl *clsSQLEditor::Query()
{
    createControls();
    return m_query;
}

DataGrid *clsSQLEditor::Data()
{
    createControls();
    return m_data;
}

sheet::F1Book *clsSQLEditor::Info()
{
    createControls();
    return m_info;
}

DataControl *clsSQLEditor::DataControl()
{
    // Made apart from the pane's widgets: opening the project's database binds
    // it long before the SQL view is first shown, if it ever is.
    if (!m_dataControl) {
        m_dataControl = new ::DataControl;
        m_dataControl->setObjectName(QStringLiteral("DataControl"));
        QObject::connect(m_dataControl->model(), &LazyQueryModel::readStopped, m_dataControl,
                         [this] { countRowsRead(); });
    }
    return m_dataControl;
}

QToolBar *clsSQLEditor::tbQuery()
{
    createControls();
    return m_tbQuery;
}

DataNavigator *clsSQLEditor::Navigator()
{
    createControls();
    return m_navigator;
}

QToolBar *clsSQLEditor::tbDatabase()
{
    return Navigator()->tbDatabase();
}

QMenu *clsSQLEditor::ButtonMenu(const QString &key)
{
    QAction *button = tbQuery()->findChild<QAction *>(key);
    return button ? button->menu() : nullptr;
}

void clsSQLEditor::bindDataControl(const QString &connect, const QString &databaseName)
{
    DataControl()->setConnect(connect);
    DataControl()->setDatabaseName(databaseName);
    // The main window's record of the binding follows, as the connection dialog sets it.
    DataSourceControl &bound = ::Globals::DatabaseTree().boundSource();
    bound.Connect = DataControl()->Connect();
    bound.DatabaseName = databaseName;
}

void clsSQLEditor::reloadDatabaseTree()
{
    DatabaseTreeView &tree = ::Globals::DatabaseTree();
    tree.setDatabaseTreeLoaded(false);
    tree.LoadDatabase();
}

bool clsSQLEditor::Active()
{
    // Visible as the main window's view, whether or not the window is on screen.
    return m_workField && !m_workField->isHidden();
}

void clsSQLEditor::Hide()
{
    if (m_workField)
        m_workField->setVisible(false);
    ::Globals::Panes().hideSqlPane();
}

void clsSQLEditor::Activate()
{
    AppWindow &window = ::Globals::Window();
    window.widget().setEnabled(true);
    ::Globals::Menus().enterDataView();
    // The code view goes with its text written back into its script, on
    // every road here (a script's SQLEditor.Activate as well as the menu's);
    // a pane never created holds nothing to write.
    if (CodeEditor *code = CodeEditor::existing())
        code->Hide();
    // The pane takes the window's right side and the database tree its left.
    ::Globals::Panes().showSqlPane(WorkField());
    WorkField()->setCurrentIndex(1);
    Query()->SetFocus();
    window.SizeControls(0);
    window.SizeControls2(0, false);
    InitProperties();
    bindDataControl(::Globals::SQL().Connection, ::Globals::SQL().DBname);
    Data()->setAllowUpdate(false);
    CurQuery = 1;
    if (!::Globals::DatabaseTree().databaseTreeLoaded())
        ::Globals::DatabaseTree().LoadDatabase();
}

bool clsSQLEditor::SaveModified()
{
    if (!Query()->Modified())
        return true;
    const int answer = PromptService::msgBox(QStringLiteral("Save query?"), ui::vbQuestion + ui::vbYesNoCancel,
                                             QStringLiteral("Velmora"));
    if (answer == ui::vbCancel)
        return false;
    if (answer == ui::vbNo)
        return true;
    if (!File.isEmpty() && File != QLatin1String("Untitled.sql")) {
        Save();
        return !Query()->Modified();
    }
    return SaveAs();
}

bool clsSQLEditor::Execute()
{
    if (!::Globals::SQL().Connected) {
        PromptService::msgBox(QStringLiteral("Database not found"), ui::vbCritical, QStringLiteral("Velmora"));
        return false;
    }
    // Only blanks count as empty here: a text of line breaks still clears the log.
    if (Query()->Text().count(QLatin1Char(' ')) == Query()->Text().size())
        return false;
    const QString source = Query()->SelText().isEmpty() ? Query()->Text() : Query()->SelText();
    InfoClear();
    bool result = false;
    for (const QString &piece : SqlText::Statements(source)) {
        const QString statement = SqlText::GetSQLCode(piece.trimmed()).trimmed();
        if (statement.isEmpty())
            continue;
        InfoPrintMsg(QStringLiteral("Executed query:"), statement);
        InfoPrintMsg(QStringLiteral("Request started:"),
                     QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat));
        QElapsedTimer clock;
        clock.start();
        const QString head = statement.left(6).toUpper();
        if (head == QLatin1String("SELECT") || head == QLatin1String("TRANSF")) {
            QString sql = statement;
            if (!ReQuery(sql, false)) {
                InfoPrintMsg(QStringLiteral("Execution aborted"));
                InfoPrintMsg(QStringLiteral(" "));
                return false;
            }
            WorkField()->setCurrentIndex(0);
            Data()->SetFocus();
            result = true;
            const auto rows = DataControl()->Recordset();
            InfoPrintMsg(QStringLiteral("Records Retrieved:"), QString::number(rows ? rows->recordCount() : 0));
            m_retrievedRow = Info()->LastRow();
            m_retrieved = rows;
        } else {
            clsODBC &connection = ::Globals::SQL();
            if (!connection.Execute(statement)) {
                InfoPrintMsg(QStringLiteral("Execution aborted"));
                InfoPrintMsg(QStringLiteral(" "));
                return false;
            }
            Refresh();
            InfoPrintMsg(QStringLiteral("Changed or deleted rows:"),
                         QString::number(connection.Dbs ? connection.Dbs->recordsAffected() : 0));
        }
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        InfoPrintMsg(QStringLiteral("Execution time:"), QString::number(elapsed, 'f', 6));
        InfoPrintMsg(QStringLiteral(" "));
    }
    return result;
}

void clsSQLEditor::Clear()
{
    if (!SaveModified())
        return;
    File = QStringLiteral("Untitled.sql");
    Query()->setText(QString());
    Query()->SetSel(std::nullopt, true);
    Query()->setModified(false);
    WorkField()->setCurrentIndex(1);
}

void clsSQLEditor::Load()
{
    if (!SaveModified())
        return;
    const std::optional<QString> chosen =
        ProgramFileDialog::open(QStringLiteral("Open"), QString(), SqlFilter);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;
    if (modCommonFunctions::FileExists(path)) {
        if (!Query()->OpenFile(path)) {
            PromptService::msgBox(QStringLiteral("File '") + ui::quoted(path) + QStringLiteral("' not found"), ui::vbCritical,
                                  QStringLiteral("Velmora"));
            return;
        }
        File = path;
    }
    Query()->setModified(false);
    WorkField()->setCurrentIndex(1);
    SetDeviders();
}

void clsSQLEditor::Save()
{
    if (!File.isEmpty() && File.toUpper() != QLatin1String("UNTITLED.SQL")) {
        // The flag is cleared only once the text is really on disk.
        if (Query()->SaveFile(File, true))
            Query()->setModified(false);
        return;
    }
    SaveAs();
}

bool clsSQLEditor::SaveAs()
{
    const std::optional<QString> chosen = ProgramFileDialog::save(QStringLiteral("Save"), File, SqlFilter);
    if (!chosen)
        return false;
    const QString path = CurrentFolder::resolve(*chosen);
    if (!Query()->SaveFile(path, true))
        return false;
    File = path;
    if (QWidget *window = WorkField()->window(); window && window != WorkField())
        window->setWindowTitle(QStringLiteral("Velmora (") + path + QStringLiteral(")"));
    Query()->setModified(false);
    return true;
}

void clsSQLEditor::InsertText(const QString &strText)
{
    if (!Active() || strText.isEmpty())
        return;
    const codeedit::CodeSenseRange range = Query()->GetSel(false);
    Query()->ReplaceText(strText, codeedit::CodeSensePosition{range.StartLineNo, range.StartColNo});
}

QString clsSQLEditor::QueryToFormText(const QString &sql)
{
    return QStringLiteral("\tDoc.Replace _ \r\n\t\t") + SqlText::ScriptString(sql, QStringLiteral("\t\t"));
}

void clsSQLEditor::InsertQueryToForm()
{
    const QString sql = Query()->Text();
    if (sql.isEmpty())
        return;
    // Into the script the code view holds, where its selection starts as
    // the user made it (the anchor, the caret when nothing is selected).
    CodeEditor &editor = ::Globals::CodePane();
    editor.Show();
    codeedit::CodeEditControl *code = editor.control();
    if (!code)
        return;
    const codeedit::CodeSenseRange at = code->GetSel(false);
    code->ReplaceText(QueryToFormText(sql), codeedit::CodeSensePosition{at.StartLineNo, at.StartColNo});
}

QVariant clsSQLEditor::GetPropertyValue(const dao::Property &prpObj)
{
    try {
        return prpObj.value();
    } catch (const std::exception &) {
        return QStringLiteral("N/A");
    }
}

QString clsSQLEditor::FormatVBS(const QString &str, qint32 Col)
{
    return SqlText::FormatVBS(str, Col);
}

QString clsSQLEditor::FormatReVBS(QString &str)
{
    str = SqlText::FormatReVBS(str);
    return str;
}

bool clsSQLEditor::CallTransaction(TransactionCall call)
{
    try {
        // A script may have set SQLEditor.wrkDefault to Nothing.
        dao::Workspace *workspace = wrkDefault.get();
        if (!workspace)
            throw automation::Error::standard(automation::ErrObjectVariableNotSet);
        // The flag follows the workspace whatever the call did: a refused
        // commit has ended the transaction, a failed rollback may leave it open.
        const auto follow = qScopeGuard([this, workspace] { RunTransaction = workspace->inTransaction(); });
        switch (call) {
        case TransactionCall::Begin:
            workspace->beginTrans();
            break;
        case TransactionCall::Commit:
            workspace->commitTrans(0);
            break;
        case TransactionCall::Rollback:
            workspace->rollback();
            break;
        }
        return true;
    } catch (const automation::Error &error) {
        PromptService::msgBox(error.description(), ui::vbCritical, QStringLiteral("Velmora"));
        return false;
    }
}

bool clsSQLEditor::SettleOpenTransaction()
{
    if (!RunTransaction)
        return true;
    // Disconnecting would end the open transaction unseen: the user decides how.
    const int answer = PromptService::msgBox(QStringLiteral("A transaction is still open. Commit it?"),
                                             ui::vbQuestion + ui::vbYesNoCancel, QStringLiteral("Velmora"));
    if (answer == ui::vbCancel)
        return false;
    // A script may have set wrkDefault to Nothing: no workspace to settle.
    if (!wrkDefault) {
        RunTransaction = false;
        return true;
    }
    const bool commit = answer == ui::vbYes;
    const bool done = CallTransaction(commit ? TransactionCall::Commit : TransactionCall::Rollback);
    // Rolled back (a "No", or a commit the database refused and undid): the
    // forms open in run mode read again what the database holds before
    // anything can write, so that nothing the transaction undid is shown or
    // written back.
    if (!(commit && done) && ::Globals::RunPane().isActive())
        ::View::readAllAgain();
    if (done)
        return true;
    // A refused commit has lost the changes the user meant to keep: the road
    // stops with everything still open, so that what he reads is where he
    // left it. A rollback that failed goes on: the road drops the connection,
    // which ends the transaction and its changes as he asked.
    if (commit)
        return false;
    RunTransaction = false;
    return true;
}

bool clsSQLEditor::CloseDB()
{
    if (!SettleOpenTransaction())
        return false;
    ::Globals::SQL().Disconnect();
    ::Globals::SQLBrowser().QueryBuilderClear();
    if (QTreeWidget *tree = ::Globals::Trees().databaseTree())
        tree->clear();
    bindDataControl(QString(), QString());
    DataControl()->Close();
    DataControl()->Refresh();
    Data()->DBGridCall26();
    Data()->ReBind();
    Data()->Refresh();
    Query()->setText(QString());
    ::Globals::DatabaseTree().setDatabaseTreeLoaded(false);
    ::Globals::SQL().Connected = false;
    return true;
}

void clsSQLEditor::OpenDB(bool ShowLogon)
{
    if (ShowLogon && !frmODBCLogon::ShowModal())
        return;
    // A new connection has no transaction of its own open.
    RunTransaction = false;
    modCommonFunctions::SetStatusText(QStringLiteral("Open Database..."));
    // The dialog has bound the main window's record; the pane's own data
    // control follows the connection in either case.
    bindDataControl(::Globals::SQL().Connection, ::Globals::SQL().DBname);
    if (!ShowLogon)
        reloadDatabaseTree();
    ::Globals::SQLBrowser().QueryBuilderClear();
    if (m_workField) {
        Data()->ReBind();
        Query()->setText(QString());
    } else {
        m_openedBeforeControls = true;
    }
    modCommonFunctions::SetStatusText(QString());
}

void clsSQLEditor::ShowBuilder()
{
    clsSQLBrowser &browser = ::Globals::SQLBrowser();
    if (browser.QueryBuilderShow(automation::Variant(QStringLiteral("QueryBuilder"))))
        Query()->setText(browser.QueryBuilderSQLstringFormated(browser.QueryBuilderSQLstring()));
}

void clsSQLEditor::RunWizard(QString &Method)
{
    const QString text = Query()->Text();
    if (text.count(QLatin1Char(' ')) == text.size()) {
        PromptService::msgBox(QStringLiteral("Query is empty"), ui::vbCritical, QStringLiteral("Velmora"));
        return;
    }
    if (!Execute()) {
        PromptService::msgBox(QStringLiteral("Query invalid.Wizard aborted"), ui::vbCritical,
                              QStringLiteral("Velmora"));
        return;
    }
    if (Method == QLatin1String("QForm"))
        WizardQForm();
    else if (Method == QLatin1String("QBrowse"))
        WizardQBrowse();
    else if (Method == QLatin1String("QReport"))
        WizardQReport();
    ::Globals::CodePane().setLastName(QString());
    ::Globals::DesignPane().Activate();
}

bool clsSQLEditor::WizardQForm()
{
    QuickWizards::QForm(Query()->Text(), DataControl()->model()->columnNames());
    return false;
}

bool clsSQLEditor::WizardQBrowse()
{
    QuickWizards::QBrowse(Query()->Text(), DataControl()->model()->columnNames());
    return false;
}

bool clsSQLEditor::WizardQReport()
{
    QuickWizards::QReport(Query()->Text(), DataControl()->model()->columnNames());
    return false;
}

QString clsSQLEditor::GetFieldNormalName(QString &strField)
{
    return QuickWizards::GetFieldNormalName(strField);
}

namespace {

// Writes the connection into a settings store (the project's or a form's).
// The connect string goes without UID and PWD; a setting the store lacks has
// already shown the store's message and fails the call.
template <typename Store>
void storeConnection(const Store &settings)
{
    const clsODBC &connection = ::Globals::SQL();
    auto put = [&settings](const char *name, const QString &value) {
        auto setting = settings->Item(automation::Variant(QString::fromLatin1(name)));
        setting.require();
        setting->setValue(automation::Variant(value));
    };
    if (connection.DSN.isEmpty()) {
        put("Connect", DataControl::WithoutCredentials(connection.Connection));
        put("DBname", connection.DBname);
    }
    put("DSN", connection.DSN);
    PromptService::msgBox(QStringLiteral("Set connection OK"), ui::vbInformation, QStringLiteral("Velmora"));
}

} // namespace

void clsSQLEditor::SetConnectionApp()
{
    storeConnection(::Globals::App().Settings());
}

void clsSQLEditor::SetConnectionForm()
{
    storeConnection(::Globals::ActiveForm().Settings());
}

void clsSQLEditor::Refresh()
{
    bindDataControl(::Globals::SQL().Connection, ::Globals::SQL().DBname);
    ::Globals::DatabaseTree().setDatabaseTreeLoaded(false);
    try {
        if (const auto &database = ::Globals::SQL().Dbs)
            database->tableDefs()->refresh();
    } catch (const std::exception &) {
    }
    ::Globals::DatabaseTree().LoadDatabase();
}

namespace {
// A statement that starts with SELECT goes to the grid; one that makes a
// table (SELECT … INTO, a transfer into a workbook too) has no rows to show
// there, which the engine's refusal alone does not say.
QString whyNoRows(const QString &statement)
{
    try {
        if (dao::SqlDialect().rewrite(statement).intoTable.isEmpty())
            return QString();
    } catch (const std::exception &) {
        return QString();
    }
    return QStringLiteral("\nA SELECT \u2026 INTO statement makes a table and has no rows for the grid, where the "
                          "SQL pane shows a statement that starts with SELECT: run it with DB.Execute in a script.");
}
} // namespace

void clsSQLEditor::showSqlError(const QString &engineText, const QString &statement)
{
    PromptService::msgBox(QStringLiteral("Incorrect SQL command\r\n") + engineText + QStringLiteral("\r\n\r\n")
                              + statement,
                          ui::vbCritical, QStringLiteral("Velmora"));
}

bool clsSQLEditor::ReQuery(QString &strSQL, bool Table)
{
    strSQL = SqlText::RemoveSQLComments(strSQL);
    const QString code = SqlText::GetSQLCode(strSQL);
    // Unbound, the data control would only empty the grid: nothing is shown.
    if (!DataControl()->Bound()) {
        showSqlError(DataControl::NotBoundText(), code);
        return false;
    }
    DataControl()->setRecordSource(code);
    if (!DataControl()->Refresh()) {
        showSqlError(DataControl()->LastError() + whyNoRows(code), code);
        return false;
    }
    DataControl()->setCaption(Table ? strSQL : QStringLiteral("Query"));
    Data()->ReBind();
    // The count becomes complete; the server counts, the rows stay unread.
    if (const auto recordset = DataControl()->Recordset()) {
        try {
            recordset->moveLast();
            recordset->moveFirst();
        } catch (const automation::Error &error) {
            // An empty result has no last record. Anything else (a file that
            // cannot be read, a row that failed to read) is the user's to
            // know about: the rows shown are not the whole result.
            if (error.number() != dao::ErrorCode::NoCurrentRecord) {
                LazyQueryModel::showError(std::current_exception(), recordset.get());
                return false;
            }
        } catch (const std::exception &) {
        }
    }
    return true;
}

bool clsSQLEditor::ReExecute(QString &strSQL)
{
    strSQL = SqlText::RemoveSQLComments(strSQL);
    const QString code = SqlText::GetSQLCode(strSQL);
    if (!DataControl()->Execute(code)) {
        showSqlError(DataControl()->LastError(), code);
        return false;
    }
    return true;
}

namespace {

// Column A of the information sheet holds the log's captions and the listed
// table's field names: it widens to show the text of the row whole, and
// never narrows.
void fitColumnA(sheet::F1Book &info, int row)
{
    const sheet::CellFormat format = info.DefaultFormat();
    QFont font(format.fontName);
    font.setPointSizeF(format.fontSizeTwips / 20.0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // Two characters' room: the cell's own margins either side.
    const double pixels = QFontMetricsF(font).horizontalAdvance(info.TextRC(row, 1) + QStringLiteral("xx"));
    const int twips = int(std::ceil(pixels * 1440.0 / dpi));
    if (info.ColWidthTwips(1) < twips)
        info.SetColWidthTwips(1, 1, twips, false);
}

} // namespace

void clsSQLEditor::InfoPrintMsg(const QString &text, const QString &Text2, const QString &Text3)
{
    sheet::F1Book *info = Info();
    if (!text.isEmpty()) {
        info->setTextRC(info->LastRow() + 1, 1, text);
        fitColumnA(*info, info->LastRow());
    }
    if (!Text2.isEmpty())
        info->setTextRC(info->LastRow(), 2, Text2);
    if (!Text3.isEmpty())
        info->setTextRC(info->LastRow(), 3, Text3);
}

void clsSQLEditor::countRowsRead()
{
    const auto rows = m_retrieved.lock();
    if (!rows || rows != DataControl()->Recordset() || !rows->readFailure())
        return;
    // The server counted the rows the statement gives; fewer could be read.
    sheet::F1Book *info = Info();
    if (m_retrievedRow < 1 || info->TextRC(m_retrievedRow, 1) != QLatin1String("Records Retrieved:"))
        return;
    info->setTextRC(m_retrievedRow, 2, QString::number(rows->rowsHeld()));
    info->setTextRC(m_retrievedRow, 3, LazyQueryModel::stopText(*rows));
}

void clsSQLEditor::InfoClear()
{
    m_retrievedRow = 0;
    m_retrieved.reset();
    try {
        sheet::F1Book *info = Info();
        if (info->LastRow() >= 1 && info->LastCol() >= 1)
            info->ClearRange(1, 1, info->LastRow(), info->LastCol(), 1);
    } catch (const std::exception &) {
    }
}

void clsSQLEditor::RefreshInfo()
{
    if (CurTable.isEmpty())
        return;
    InfoClear();
    try {
        auto database = DataControl()->OpenDatabase();
        if (!database)
            return;
        auto table = database->tableDefs()->item(CurTable);
        if (!table || table->name().startsWith(QLatin1String("MSys")))
            return;
        sheet::F1Book *info = Info();
        auto fill = [info](int r, int g, int b) { info->SetPattern(1, rgb(r, g, b), rgb(200, 0, 0)); };
        info->setTextRC(1, 1, QStringLiteral("Table: "));
        info->setTextRC(1, 2, table->name());
        info->setSelection(QStringLiteral("$a$1:$c$1"));
        fill(0, 250, 240);
        auto fields = table->fields();
        const int count = fields->count();
        for (int k = 1; k <= count; ++k) {
            info->setTextRC(3, 1, QStringLiteral("Field"));
            info->setTextRC(3, 2, QStringLiteral("Type"));
            info->setTextRC(3, 3, QStringLiteral("Size"));
            info->setSelection(QStringLiteral("$a$3:$c$3"));
            fill(0, 200, 250);
            auto field = fields->item(k - 1);
            const int r = 3 + k;
            info->setTextRC(r, 1, QStringLiteral("  ") + field->name());
            fitColumnA(*info, r);
            info->setTextRC(r, 2, GetFieldTypeName(field->type(), -1));
            if (field->type() != 11 && field->type() != 12)
                info->setTextRC(r, 3, QString::number(field->size()));
            info->SetSelection(r, 1, r, 3);
            fill(0, 250, 150);
        }
    } catch (const std::exception &) {
    }
}

QString clsSQLEditor::GetFieldTypeName(int type, int size)
{
    static const QHash<int, QString> names = {
        {1, QStringLiteral("Boolean")},  {2, QStringLiteral("Byte")},        {3, QStringLiteral("Integer")},
        {4, QStringLiteral("Long")},     {5, QStringLiteral("Currency")},    {6, QStringLiteral("Single")},
        {7, QStringLiteral("Double")},   {8, QStringLiteral("Date")},        {10, QStringLiteral("Text")},
        {11, QStringLiteral("LongBinary")}, {12, QStringLiteral("Memo")},
    };
    QString name = names.value(type, QStringLiteral("(unknown)"));
    if (size >= 0 && type != 11 && type != 12)
        name += QLatin1Char('[') + QString::number(size) + QLatin1Char(']');
    return name;
}

void clsSQLEditor::SaveProperties()
{
    EditorSettings::sql().Save(*Query(), Globals(), modMain::IniFile());
}

void clsSQLEditor::InitProperties()
{
    EditorSettings::sql().Apply(*Query(), Globals(), modMain::IniFile());
}

QString clsSQLEditor::GetLex(bool LineAll)
{
    const codeedit::CodeSenseRange range = Query()->GetSel(true);
    QString s = Query()->GetLine(range.EndLineNo).left(range.EndColNo).toUpper();
    if (s.endsWith(QLatin1Char(' ')) && !LineAll)
        return QString();
    s = s.trimmed().remove(QLatin1Char('\t'));
    QString result = SqlText::GetWord(s);
    if (result.endsWith(QLatin1Char('.')))
        result.chop(1);
    return result;
}

QString clsSQLEditor::GetWord(const QString &strLex)
{
    return SqlText::GetWord(strLex);
}

bool clsSQLEditor::SetDeviders()
{
    codeedit::CodeEditControl *query = Query();
    const int lines = query->LineCount();
    for (int line = 0; line < lines; ++line) {
        query->SetDivider(line, false);
        if (query->GetLine(line).contains(QLatin1Char(';')))
            query->SetDivider(line, true);
    }
    return false;
}

void clsSQLEditor::SQLTemplateCopy(const QString &Name)
{
    const QString text = m_templates.Text(Name);
    if (!text.isEmpty())
        Query()->InsertTemplateText(text);
}

QString clsSQLEditor::RemoveSQLComments(QString &text)
{
    text = SqlText::RemoveSQLComments(text);
    return text;
}

QString clsSQLEditor::GetSQLCode(QString &text)
{
    RemoveSQLComments(text);
    return SqlText::GetSQLCode(text);
}

void clsSQLEditor::LoadSQLTemplates()
{
    m_templates.Load(ProgramFolder::filePath(QStringLiteral("velmo.tml")));
    QMenu *menu = ButtonMenu(QStringLiteral("Template"));
    menu->clear();
    const QStringList names = m_templates.Names();
    for (int i = 0; i < names.size(); ++i) {
        QAction *entry = menu->addAction(names.at(i));
        entry->setData(QStringLiteral("tml:") + QString::number(i + 1));
    }
}

void clsSQLEditor::fillMenu(QMenu *menu, const QList<QueryHistory::MenuEntry> &entries)
{
    menu->clear();
    for (const auto &[key, text] : entries)
        menu->addAction(text)->setData(key);
}

void clsSQLEditor::ExportImportWizard(QString &Method)
{
    TransferWizard::Run(*this, Method);
}

void clsSQLEditor::LoadQuery(qint16 Index)
{
    m_history.setQueries(CurQuery, Query()->Text());
    CurQuery = Index;
    showQuery(Index);
}

void clsSQLEditor::showQuery(qint16 Index)
{
    Query()->setText(m_history.Queries(Index));
    SetDeviders();
    fillMenu(ButtonMenu(QStringLiteral("Next")), m_history.NextEntries(Index));
    fillMenu(ButtonMenu(QStringLiteral("Prev")), m_history.PrevEntries(Index));
    tbQuery()->findChild<QAction *>(QStringLiteral("Prev"))->setEnabled(!ButtonMenu(QStringLiteral("Prev"))->isEmpty());
}
