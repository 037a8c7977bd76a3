// A database file removed or replaced while a connection has it open: writes
// are refused with the read-only error's number, and the text says what
// happened to which file instead of calling the database read-only.
#include "TestSupport.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Error.h"
#include "dao/ErrorCode.h"
#include "dao/Field.h"
#include "dao/Fields.h"
#include "dao/Recordset.h"
#include "dao/RecordsetType.h"
#include "dao/Workspace.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace dao;

TEST(MovedDatabaseFile, AWriteAfterTheFileWasRemovedOrReplacedNamesTheFile)
{
    const QString file = velmotest::processTempDir() + QStringLiteral("/moved.db");
    struct Case {
        const char *name;
        bool replace; // by a copy; else removed
    };
    // Both cases take the path away from the open connection; in the second, another file with the
    // same content stands there, so checking that the path exists would not be enough.
    for (const Case c : {Case{"removed", false}, Case{"replaced by a copy", true}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        {
            auto db = DBEngine::instance().workspaces(0)->createDatabase(file);
            db->execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, V VARCHAR(20))"));
            db->execute(QStringLiteral("INSERT INTO T VALUES (1, 'one')"));
            db->close();
        }
        // Drops the engine that created the file, so the connection under test is opened afresh on
        // a finished database.
        DBEngine::reset();
        auto db = DBEngine::instance().workspaces(0)->openDatabase(file);
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM T ORDER BY ID"), RecordsetType::Dynaset);
        const QString copy = file + QStringLiteral(".copy");
        // QFile::copy does not overwrite, so a copy left by an earlier run would make it fail.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(file, copy));
        ASSERT_TRUE(QFile::remove(file));
        if (c.replace)
            ASSERT_TRUE(QFile::rename(copy, file));
        // The edit stays outside the try: only update() may raise the expected error, and one
        // raised earlier fails the test.
        rs->edit();
        rs->fields()->item(QStringLiteral("V"))->setValue(QStringLiteral("uno"));
        try {
            rs->update();
            ADD_FAILURE() << "written";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), ErrorCode::ReadOnly);
            EXPECT_EQ(e.description(), QStringLiteral("Cannot update. The database file '%1' was removed or replaced "
                                                      "since it was opened.")
                                           .arg(file));
        }
        // Lets go of the recordset, then the database, then the engine, so the next pass creates
        // its file with no connection left from this one.
        rs.reset();
        db.reset();
        DBEngine::reset();
        // Only the removed case still has the copy here; in the other it was renamed to the
        // database's path.
        QFile::remove(copy);
    }
    QFile::remove(file);
}
