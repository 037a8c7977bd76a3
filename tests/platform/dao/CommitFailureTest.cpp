// Writes the back end could not commit: another connection still reading the
// file, a full disk. Each is reported, and nothing reported as saved is lost.
#include "DaoTestEnvironment.h"
#include "FileReader.h"
#include "FullDisk.h"
#include "TestErrors.h"
#include "TestSupport.h"

#include "dao/Connection.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Fields.h"
#include "dao/Recordset.h"
#include "dao/RecordsetType.h"
#include "dao/Workspace.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace dao;

namespace {

class CommitFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = velmotest::processTempDir() + QStringLiteral("/commit-failure.db");
        QFile::remove(file);
        auto db = DBEngine::instance().workspaces(0)->createDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, V VARCHAR(200))"));
        db->execute(QStringLiteral("INSERT INTO T VALUES (1, 'one'), (2, 'two'), (3, 'three')"));
        db->close();
        DBEngine::reset();
        Connection::setLockTimeout(50);
    }
    void TearDown() override
    {
        DBEngine::reset();
        Connection::setLockTimeout(2000);
    }

    // What another connection finds in the file (or in another one).
    QVariant stored(const QString &sql, const QString &in = QString()) const
    {
        QVariant value;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checker"));
            other.setDatabaseName(in.isEmpty() ? file : in);
            other.open();
            QSqlQuery query(other);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("checker"));
        return value;
    }

    static std::shared_ptr<Recordset> rowsOf(const std::shared_ptr<Database> &db)
    {
        return db->openRecordset(QStringLiteral("SELECT * FROM T ORDER BY ID"), RecordsetType::Dynaset);
    }
    static void setV(const std::shared_ptr<Recordset> &rs, const QString &value)
    {
        rs->fields()->item(QStringLiteral("V"))->setValue(value);
    }
    static QString v(const std::shared_ptr<Recordset> &rs)
    {
        return rs->fields()->item(QStringLiteral("V"))->value().toString();
    }
    // The keys of the rows the recordset holds, first to last.
    static QString keys(const std::shared_ptr<Recordset> &rs)
    {
        QStringList ids;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            ids << rs->fields()->item(QStringLiteral("ID"))->value().toString();
        return ids.join(QLatin1Char(' '));
    }

    QString file;
};

// Another program reading the file (a large result still being shown) keeps
// SQLite from committing: the write fails with the lock error, the record
// stays unsaved (the recordset holds no row the file does not) and can be
// saved, once, when the reader is done.
TEST_F(CommitFailure, AReaderOnTheFileFailsTheUpdateAndKeepsTheRecordUnsaved)
{
    auto db = DBEngine::instance().workspaces(0)->openDatabase(file);
    auto rs = rowsOf(db);
    {
        FileReader reading(file, QStringLiteral("T"));
        ASSERT_TRUE(reading.holding());
        rs->edit();
        setV(rs, QStringLiteral("uno"));
        EXPECT_EQ(daoErrorOf([&] { rs->update(); }), ErrorCode::Locked);
        EXPECT_EQ(rs->editMode(), EditMode::InProgress);
        EXPECT_EQ(v(rs), QStringLiteral("uno")) << "the typed value waits in the edit";

        rs->cancelUpdate();
        for (const bool retried : {false, true}) {
            SCOPED_TRACE(retried ? "the add tried again" : "the add given up");
            rs->addNew();
            rs->fields()->item(QStringLiteral("ID"))->setValue(9);
            setV(rs, QStringLiteral("nine"));
            EXPECT_EQ(daoErrorOf([&] { rs->update(); }), ErrorCode::Locked);
            EXPECT_EQ(rs->editMode(), EditMode::Add);
            EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM T")).toInt(), 3);
            if (retried)
                break;
            rs->cancelUpdate();
            EXPECT_EQ(keys(rs), QStringLiteral("1 2 3"));
        }

        reading.finish();
        EXPECT_EQ(daoErrorOf([&] { rs->update(); }), 0) << "saved once the reader is done";
        EXPECT_EQ(rs->editMode(), EditMode::None);
        EXPECT_EQ(keys(rs), QStringLiteral("1 2 3 9"));
        rs->moveFirst();
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT V FROM T WHERE ID = 1")).toString(), QStringLiteral("one"));
    EXPECT_EQ(stored(QStringLiteral("SELECT V FROM T WHERE ID = 9")).toString(), QStringLiteral("nine"));
    EXPECT_EQ(v(rs), QStringLiteral("one")) << "the record held is the one stored";
}

// A commit of the user's own transaction refused the same way ends the
// transaction and says its changes were undone (a retry has nothing left to
// commit): the writes after it commit by themselves again.
TEST_F(CommitFailure, ARefusedCommitSaysItsChangesWereUndoneAndLeavesNoTransactionBehind)
{
    auto workspace = DBEngine::instance().workspaces(0);
    auto db = workspace->openDatabase(file);
    auto rs = rowsOf(db);
    {
        FileReader reading(file, QStringLiteral("T"));
        ASSERT_TRUE(reading.holding());
        workspace->beginTrans();
        rs->edit();
        setV(rs, QStringLiteral("uno"));
        rs->update();
        QString refusal;
        try {
            workspace->commitTrans();
        } catch (const dao::Error &e) {
            EXPECT_EQ(e.number(), ErrorCode::Locked);
            refusal = e.description();
        }
        EXPECT_TRUE(refusal.startsWith(Error::standardText(ErrorCode::Locked))) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(QStringLiteral("\nThe transaction's changes were not saved: they were undone.")))
            << refusal.toStdString();
        EXPECT_FALSE(workspace->inTransaction());
        reading.finish();
        EXPECT_EQ(daoErrorOf([&] { workspace->commitTrans(); }), ErrorCode::NoTransaction);
        EXPECT_EQ(stored(QStringLiteral("SELECT V FROM T WHERE ID = 1")).toString(), QStringLiteral("one"));
    }
    rs->moveLast();
    rs->edit();
    setV(rs, QStringLiteral("tres"));
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("SELECT V FROM T WHERE ID = 3")).toString(), QStringLiteral("tres"));
    EXPECT_EQ(stored(QStringLiteral("SELECT V FROM T WHERE ID = 1")).toString(), QStringLiteral("one"));
}

// One transaction over two databases of a workspace, the commit refused by
// one of them: the other has kept its changes, and the message says which
// database kept them and which undid them instead of calling it all undone.
TEST_F(CommitFailure, ARefusedCommitOverTwoDatabasesSaysWhichKeptTheChanges)
{
    const QString other = velmotest::processTempDir() + QStringLiteral("/commit-other.db");
    QFile::remove(other);
    auto workspace = DBEngine::instance().workspaces(0);
    auto kept = workspace->createDatabase(other);
    kept->execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, V VARCHAR(200))"));
    kept->execute(QStringLiteral("INSERT INTO T VALUES (1, 'one')"));
    auto refused = workspace->openDatabase(file);
    {
        FileReader reading(file, QStringLiteral("T"));
        ASSERT_TRUE(reading.holding());
        workspace->beginTrans();
        for (const auto &db : {kept, refused})
            db->execute(QStringLiteral("UPDATE T SET V = 'uno' WHERE ID = 1"));
        QString refusal;
        try {
            workspace->commitTrans();
            ADD_FAILURE() << "the commit went through";
        } catch (const dao::Error &e) {
            EXPECT_EQ(e.number(), ErrorCode::Locked);
            refusal = e.description();
        }
        const QStringList lines = refusal.split(QLatin1Char('\n'));
        EXPECT_TRUE(refusal.startsWith(Error::standardText(ErrorCode::Locked))) << refusal.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("The transaction's changes were saved in %1.").arg(other)))
            << refusal.toStdString();
        EXPECT_TRUE(lines.contains(
            QStringLiteral("The transaction's changes were not saved in %1: they were undone.").arg(file)))
            << refusal.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("The transaction's changes were not saved: they were undone.")))
            << refusal.toStdString();
        EXPECT_FALSE(workspace->inTransaction());
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT V FROM T WHERE ID = 1"), other).toString(), QStringLiteral("uno"));
    EXPECT_EQ(stored(QStringLiteral("SELECT V FROM T WHERE ID = 1")).toString(), QStringLiteral("one"));
}

// A server that ends the session in the middle of a transaction: the rollback
// fails, and says so, on the database that lost it, while the other database
// is undone. The driver keeps its transaction mode until an end succeeds, so
// the workspace counts the transaction as running there (and refuses a new
// one) until that database is closed or its end is tried again.
TEST_F(CommitFailure, AFailedRollbackIsReportedAndLeavesTheTransactionOpenWhereItFailed)
{
    VELMO_POSTGRES_OR_SKIP(server)
    auto workspace = DBEngine::instance().workspaces(0);
    const QString connect = server->connectString(server->createDatabase());
    auto lost = workspace->openDatabase(QString(), 0, false, connect);
    lost->execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, V VARCHAR(10))"));
    auto local = workspace->openDatabase(file);
    workspace->beginTrans();
    for (const auto &db : {lost, local})
        db->execute(QStringLiteral("INSERT INTO T VALUES (7, 'seven')"));
    auto admin = DBEngine::instance()
                     .createWorkspace(QString(), QString(), QString(), 1)
                     ->openDatabase(QString(), 1, false, server->connectString(QStringLiteral("postgres")));
    admin->openRecordset(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                        "WHERE datname <> 'postgres' AND pid <> pg_backend_pid()"),
                         RecordsetType::Snapshot, 64);

    QString failure;
    try {
        workspace->rollback();
        ADD_FAILURE() << "the rollback went through";
    } catch (const dao::Error &e) {
        failure = e.description();
    }
    const QStringList lines = failure.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("The transaction's changes were undone in %1.").arg(file)))
        << failure.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("The transaction's changes were not undone in %1: it is still open there.")
                                   .arg(lost->name())))
        << failure.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM T WHERE ID = 7")).toInt(), 0);
    EXPECT_TRUE(workspace->inTransaction()) << "still open on the server's database";
    EXPECT_EQ(daoErrorOf([&] { workspace->beginTrans(); }), ErrorCode::TooManyTransactions);

    lost->close();
    EXPECT_FALSE(workspace->inTransaction()) << "closing the database ended its transaction";
    EXPECT_EQ(daoErrorOf([&] { workspace->beginTrans(); }), 0);
    workspace->rollback();
}

// A disk that fills up while rows are added: the add that no longer fits
// says so, and every add reported as saved is in the file.
TEST_F(CommitFailure, AFullDiskFailsTheAddThatNoLongerFits)
{
    int saved = 0;
    int failure = 0;
    {
        const FullDisk disk(256 * 1024);
        auto db = DBEngine::instance().workspaces(0)->openDatabase(file);
        auto rs = rowsOf(db);
        for (int i = 0; i < 1500 && failure == 0; ++i) {
            rs->addNew();
            setV(rs, QString(150, QLatin1Char('x')));
            failure = daoErrorOf([&] { rs->update(); });
            if (failure == 0)
                ++saved;
        }
        EXPECT_EQ(failure, ErrorCode::DiskFull);
        EXPECT_EQ(rs->editMode(), EditMode::Add) << "the row that did not fit is still the one being added";
        rs->cancelUpdate();
        DBEngine::reset();
    }
    EXPECT_GT(saved, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM T")).toInt(), 3 + saved);
}

} // namespace
