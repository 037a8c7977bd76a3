// Writes the back end could not commit: another connection still reading the
// file, a full disk. Each is reported, and nothing reported as saved is lost.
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

// Another connection in the middle of reading the file: its statement has
// rows left, so it holds SQLite's read lock until finish().
class Reader {
public:
    explicit Reader(const QString &file)
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        other.setDatabaseName(file);
        m_reading = std::make_unique<QSqlQuery>(other);
        m_holding = other.open() && m_reading->exec(QStringLiteral("SELECT * FROM T")) && m_reading->next();
    }
    ~Reader()
    {
        m_reading.reset();
        QSqlDatabase::database(QStringLiteral("reader"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    }
    bool holding() const { return m_holding; }
    void finish() { m_reading->finish(); }

private:
    std::unique_ptr<QSqlQuery> m_reading;
    bool m_holding = false;
};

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

    // What another connection finds in the file.
    QVariant stored(const QString &sql) const
    {
        QVariant value;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checker"));
            other.setDatabaseName(file);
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
        Reader reading(file);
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
        Reader reading(file);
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
