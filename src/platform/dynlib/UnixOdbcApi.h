#pragma once

#include "dynlib/SharedLibrary.h"

#include <sql.h>
#include <sqlext.h>

// The functions velmo calls of unixODBC's driver manager: the few calls Qt SQL does not offer (data
// sources, DBMS name, index statistics).
// The library is opened on first use (see SharedLibrary); a function missing
// from this list does not link, since the library itself is not linked.
#define VELMO_UNIXODBC_FUNCTIONS(X) \
    X(SQLAllocHandle) \
    X(SQLCancel) \
    X(SQLDataSources) \
    X(SQLFetch) \
    X(SQLFreeHandle) \
    X(SQLGetData) \
    X(SQLGetDiagRec) \
    X(SQLGetInfo) \
    X(SQLPrimaryKeys) \
    X(SQLSetEnvAttr) \
    X(SQLSetStmtAttr) \
    X(SQLStatistics)

namespace dynlib {

struct UnixOdbcApi : LibraryFunctions {
    VELMO_UNIXODBC_FUNCTIONS(VELMO_DYNLIB_TABLE_FIELD)
};

// Opens libodbc on the first call. When it cannot be loaded, or lacks one of the
// functions, available() is false and error says why: call none of them then.
const UnixOdbcApi &unixOdbcApi();

} // namespace dynlib
