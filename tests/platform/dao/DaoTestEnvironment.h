#pragma once

#include "PostgresServer.h"

#include <QString>

#include <gtest/gtest.h>

// Process-wide set-up of the DAO tests: a private odbc.ini/odbcinst.ini (named
// by ODBCINI and ODBCSYSINI) with a data source on the SQLite ODBC driver, and
// one PostgreSQL server for the whole test executable, started when a test
// first needs it and stopped when the executable ends.
class DaoTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    static QString odbcFolder();
    // Name of the SQLite data source in the private odbc.ini.
    static QString sqliteDsn() { return QStringLiteral("VelmoSQLite"); }
    // The running server, or nullptr with the reason in reason.
    static PostgresServer *postgres(QString *reason);
    // True when the tests run in CI, where nothing may be skipped.
    static bool inCi();
};

// In a test's body: `server` names the running PostgreSQL server, or the test
// is skipped (the server packages missing outside CI) or fails.
#define VELMO_POSTGRES_OR_SKIP(server)                                                                       \
    QString server##Reason;                                                                                 \
    PostgresServer *server = DaoTestEnvironment::postgres(&server##Reason);                                 \
    if (!server) {                                                                                           \
        if (PostgresServer::binaryFolder().isEmpty() && !DaoTestEnvironment::inCi())                         \
            GTEST_SKIP() << "PostgreSQL server packages are not installed: " << server##Reason.toStdString(); \
        FAIL() << server##Reason.toStdString();                                                              \
    }
