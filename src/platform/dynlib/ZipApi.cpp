#include "dynlib/ZipApi.h"

#include <sys/stat.h>

namespace dynlib {

VELMO_DYNLIB_DEFINE_ACCESSOR(ZipApi, zipApi, VELMO_ZIP_FUNCTIONS, VELMO_SONAME_LIBZIP)

int zipOpenError(int code, const char *path)
{
    struct stat info {};
    if (code == ZIP_ER_NOENT && ::stat(path, &info) == 0)
        return ZIP_ER_INCONS;
    return code;
}

} // namespace dynlib
