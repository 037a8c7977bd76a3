#pragma once

#include "QueryHistory.h"
#include "SqlTemplates.h"

#include "automation/Ref.h"

#include <QString>
#include <QVariant>

#include <memory>

class QMenu;
class QTabWidget;
class QToolBar;
class DataControl;
class DataGrid;
class DataNavigator;
namespace codeedit {
class CodeEditControl;
class CodeSenseGlobals;
}
namespace dao {
class Field;
class Property;
class Recordset;
class Workspace;
}
namespace sheet {
class F1Book;
}

// The SQL editor pane: the SQL text, the data grid over its hidden data
// control, the information sheet of executions and the query history.
class clsSQLEditor {
public:
    clsSQLEditor();
    ~clsSQLEditor();
    clsSQLEditor(const clsSQLEditor &) = delete;
    clsSQLEditor &operator=(const clsSQLEditor &) = delete;

    QString File;
    QString CurTable;
    QString EditorKeyPress;
    std::shared_ptr<dao::Workspace> wrkDefault;
    bool RunTransaction = false;
    qint16 CurQuery = 0;
    codeedit::CodeSenseGlobals &Globals();

    // The pane's controls, created on first use: the tab control WorkField
    // with page 0 the data grid, page 1 the SQL editor, page 2 the log sheet.
    QTabWidget *WorkField();
    // The tab control when it has been made, else null (nothing is made).
    QTabWidget *madeWorkField() const { return m_workField; }
    codeedit::CodeEditControl *Query();
    DataGrid *Data();
    sheet::F1Book *Info();
    ::DataControl *DataControl();
    QToolBar *tbQuery();
    // The data tab's record navigator and its toolbar (above the grid).
    DataNavigator *Navigator();
    QToolBar *tbDatabase();
    // Drop-down menus of the SQL toolbar's "Next", "Prev" and "Template".
    QMenu *ButtonMenu(const QString &key);

    QString Queries(qint16 Index) const { return m_history.Queries(Index); }
    void setQueries(qint16 Index, const QString &text) { m_history.setQueries(Index, text); }

    bool Active();
    void Hide();
    void Activate();
    bool SaveModified();
    bool Execute();
    void Clear();
    void Load();
    void Save();
    bool SaveAs();
    void InsertText(const QString &strText);
    // Puts the SQL text into the code editor as a Doc.Replace statement.
    void InsertQueryToForm();
    static QString QueryToFormText(const QString &sql);
    static QString FormatVBS(const QString &str, qint32 Col);
    static QString FormatReVBS(QString &str);
    // Closes the connection; an open transaction is settled first, and a
    // Cancel there keeps everything open (False).
    bool CloseDB();
    // With a transaction open asks "A transaction is still open. Commit it?":
    // Yes commits, No rolls back; False on Cancel, nothing done. A commit
    // that fails is shown and answers False too, so that the caller keeps
    // everything open; a rollback that fails is shown and answers True, as
    // the caller's disconnect ends the transaction. True at once without an
    // open transaction.
    bool SettleOpenTransaction();
    enum class TransactionCall { Begin, Commit, Rollback };
    // Runs BeginTrans, CommitTrans or Rollback on wrkDefault and sets
    // RunTransaction to whether the workspace's transaction still runs; an
    // error is shown in a critical box (False), the flag left as it was only
    // when there is no workspace.
    bool CallTransaction(TransactionCall call);
    // With ShowLogon the connection dialog connects (a transaction still open
    // is settled before the old connection closes); either way the pane
    // follows the connection and no transaction counts as running.
    void OpenDB(bool ShowLogon = true);
    void ShowBuilder();
    // The quick wizards: check and run the query, build the named form
    // ("QForm", "QBrowse", "QReport"), open the designer.
    void RunWizard(QString &Method);
    bool WizardQForm();
    bool WizardQBrowse();
    bool WizardQReport();
    static QString GetFieldNormalName(QString &strField);

    // Stores the connection as the project's default (without user and password).
    void SetConnectionApp();
    // The same for the current form's settings.
    void SetConnectionForm();
    // The property's value, or "N/A" when the engine cannot give it.
    static QVariant GetPropertyValue(const dao::Property &prpObj);
    void Refresh();
    bool ReQuery(QString &strSQL, bool Table = false);
    bool ReExecute(QString &strSQL);
    void InfoPrintMsg(const QString &text, const QString &Text2 = QString(), const QString &Text3 = QString());
    void InfoClear();
    void RefreshInfo();
    static QString GetFieldTypeName(int type, int size);

    void SaveProperties();
    void InitProperties();

    QString GetLex(bool LineAll = false);
    static QString GetWord(const QString &strLex);
    bool SetDeviders();
    void SQLTemplateCopy(const QString &Name);
    static QString RemoveSQLComments(QString &text);
    static QString GetSQLCode(QString &text);
    void LoadQuery(qint16 Index);
    // The "ExpImp" entries: exports the query or imports a table (TransferWizard).
    void ExportImportWizard(QString &Method);

private:
    void createControls();
    void bindDataControl(const QString &connect, const QString &databaseName);
    void reloadDatabaseTree();
    void LoadSQLTemplates();
    void showQuery(qint16 Index);
    void fillMenu(QMenu *menu, const QList<QueryHistory::MenuEntry> &entries);
    void showSqlError(const QString &engineText, const QString &statement);
    // Once a row of the result in the grid fails to read, the log's count of
    // that result becomes the rows actually read.
    void countRowsRead();

    QueryHistory m_history;
    SqlTemplates m_templates;
    automation::Ref<codeedit::CodeSenseGlobals> m_globals; // scripts may hold it too
    QTabWidget *m_workField = nullptr;
    codeedit::CodeEditControl *m_query = nullptr;
    DataGrid *m_data = nullptr;
    sheet::F1Book *m_info = nullptr;
    ::DataControl *m_dataControl = nullptr;
    bool m_openedBeforeControls = false;
    QToolBar *m_tbQuery = nullptr;
    DataNavigator *m_navigator = nullptr;
    // The log row of the last "Records Retrieved:" and the result it counts.
    int m_retrievedRow = 0;
    std::weak_ptr<dao::Recordset> m_retrieved;
};

namespace Globals {
clsSQLEditor &SQLEditor();
} // namespace Globals
