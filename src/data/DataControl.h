#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace dao {
class Database;
class Recordset;
}
class LazyQueryModel;

// The hidden data control that feeds the data grid: it opens its database
// through the data-access engine (which shares one connection per source, so
// the workspace's transaction covers it) and its rows from RecordSource.
class DataControl : public QObject {
    Q_OBJECT

public:
    explicit DataControl(QObject *parent = nullptr);
    ~DataControl() override;

    // The connect string without UID and PWD: credentials stay in the
    // connection object's memory and reach the driver separately.
    QString Connect() const { return m_connect; }
    void setConnect(const QString &connect);
    // A connect string without its UID and PWD entries.
    static QString WithoutCredentials(const QString &connect);
    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    QString RecordSource() const { return m_recordSource; }
    void setRecordSource(const QString &source) { m_recordSource = source; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    // Bound to a database: a connect string or a database name is set.
    bool Bound() const { return !m_connect.isEmpty() || !m_databaseName.isEmpty(); }
    // The failure's text when no database is bound or opens.
    static QString NotBoundText() { return tr("No data source chosen"); }
    bool Visible() const { return false; }
    void setVisible(bool) {}

    // Reopens the database and the rows of RecordSource (a statement, or a
    // table's or saved query's name) as an updatable-where-safe dynaset that
    // reads its rows on demand. False with LastError set when either fails;
    // unbound (no Connect and no name) it only empties the rows.
    bool Refresh();
    // The engine's text of the last failure.
    QString LastError() const { return m_lastError; }
    int LastErrorNumber() const { return m_lastErrorNumber; }

    std::shared_ptr<dao::Database> Database() const { return m_database; }
    // The database of the binding, opened when the binding has none open yet;
    // nullptr when unbound or it cannot be opened (LastError then says why).
    std::shared_ptr<dao::Database> OpenDatabase();
    // The recordset of the last Refresh (the engine's own object, shared
    // with the grid); nullptr when none is open.
    std::shared_ptr<dao::Recordset> Recordset() const;
    LazyQueryModel *model() const { return m_model; }
    // The recordset's count after a move to its last record, which the
    // server counts without the rows being read; -1 when nothing is open.
    qint64 RecordCount();
    // Runs a statement on the control's database; fails on the first error.
    bool Execute(const QString &sql, int *rowsAffected = nullptr);
    // Closes the recordset (the database stays with the engine).
    void Close();

signals:
    void recordsetChanged();

private:
    bool openDatabase();

    QString m_connect;
    QString m_databaseName;
    QString m_recordSource;
    QString m_caption;
    QString m_lastError;
    int m_lastErrorNumber = 0;
    std::shared_ptr<dao::Database> m_database;
    LazyQueryModel *m_model;
};
