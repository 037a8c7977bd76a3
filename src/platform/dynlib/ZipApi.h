#pragma once

#include "dynlib/SharedLibrary.h"

#include <zip.h>

// The functions velmo calls of libzip: reading and writing archives (the package and zip layers, the
// .xlsx reader).
// The library is opened on first use (see SharedLibrary); a function missing
// from this list does not link, since the library itself is not linked.
#define VELMO_ZIP_FUNCTIONS(X) \
    X(zip_close) \
    X(zip_delete) \
    X(zip_discard) \
    X(zip_error_clear) \
    X(zip_error_code_zip) \
    X(zip_error_fini) \
    X(zip_error_init_with_code) \
    X(zip_error_strerror) \
    X(zip_fclose) \
    X(zip_file_add) \
    X(zip_file_get_error) \
    X(zip_file_get_external_attributes) \
    X(zip_file_set_encryption) \
    X(zip_fopen_index) \
    X(zip_fopen_index_encrypted) \
    X(zip_fread) \
    X(zip_get_error) \
    X(zip_get_num_entries) \
    X(zip_name_locate) \
    X(zip_open) \
    X(zip_register_progress_callback_with_state) \
    X(zip_set_file_compression) \
    X(zip_source_buffer) \
    X(zip_source_file) \
    X(zip_source_free) \
    X(zip_stat_index) \
    X(zip_stat_init) \
    X(zip_strerror)

namespace dynlib {

struct ZipApi : LibraryFunctions {
    VELMO_ZIP_FUNCTIONS(VELMO_DYNLIB_TABLE_FIELD)
};

// Opens libzip on the first call. When it cannot be loaded, or lacks one of the
// functions, available() is false and error says why: call none of them then.
const ZipApi &zipApi();

// zip_open's error code for the file at path (its bytes), made true: libzip
// answers "No such file" (ZIP_ER_NOENT) also for an archive that is there
// but whose directory gives an entry's place as 0xFFFFFFFF with no zip64
// field for it, which is a damaged archive (ZIP_ER_INCONS). A file that is
// not there stays ZIP_ER_NOENT.
int zipOpenError(int code, const char *path);

// The name an archive gives two entries, as libzip refuses it (ZIP_ER_EXISTS)
// without saying which; "" when it names none twice or cannot be read.
QString zipEntryNamedTwice(const char *path);

} // namespace dynlib
