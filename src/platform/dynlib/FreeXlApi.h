#pragma once

#include "dynlib/SharedLibrary.h"

#include <freexl.h>

// The functions velmo calls of libfreexl: reading the values of old .xls workbooks.
// The library is opened on first use (see SharedLibrary); a function missing
// from this list does not link, since the library itself is not linked.
#define VELMO_FREEXL_FUNCTIONS(X) \
    X(freexl_close) \
    X(freexl_get_cell_value) \
    X(freexl_get_info) \
    X(freexl_get_worksheet_name) \
    X(freexl_open) \
    X(freexl_select_active_worksheet) \
    X(freexl_worksheet_dimensions)

namespace dynlib {

struct FreeXlApi : LibraryFunctions {
    VELMO_FREEXL_FUNCTIONS(VELMO_DYNLIB_TABLE_FIELD)
};

// Opens libfreexl on the first call. When it cannot be loaded, or lacks one of the
// functions, available() is false and error says why: call none of them then.
const FreeXlApi &freeXlApi();

} // namespace dynlib
