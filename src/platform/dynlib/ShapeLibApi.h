#pragma once

#include "dynlib/SharedLibrary.h"

#include <shapefil.h>

// The functions velmo calls of shapelib: reading and writing dBase .dbf tables.
// The library is opened on first use (see SharedLibrary); a function missing
// from this list does not link, since the library itself is not linked.
#define VELMO_SHAPELIB_FUNCTIONS(X) \
    X(DBFAddNativeFieldType) \
    X(DBFClose) \
    X(DBFCreateLL) \
    X(DBFGetCodePage) \
    X(DBFGetFieldCount) \
    X(DBFGetFieldInfo) \
    X(DBFGetNativeFieldType) \
    X(DBFGetRecordCount) \
    X(DBFIsAttributeNULL) \
    X(DBFIsRecordDeleted) \
    X(DBFOpen) \
    X(DBFReadStringAttribute) \
    X(DBFWriteAttributeDirectly) \
    X(DBFWriteNULLAttribute) \
    X(SASetupDefaultHooks)

namespace dynlib {

struct ShapeLibApi : LibraryFunctions {
    VELMO_SHAPELIB_FUNCTIONS(VELMO_DYNLIB_TABLE_FIELD)
};

// Opens libshp on the first call. When it cannot be loaded, or lacks one of the
// functions, available() is false and error says why: call none of them then.
const ShapeLibApi &shapeLibApi();

} // namespace dynlib
