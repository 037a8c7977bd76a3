#include "dynlib/ZipApi.h"

namespace dynlib {

VELMO_DYNLIB_DEFINE_ACCESSOR(ZipApi, zipApi, VELMO_ZIP_FUNCTIONS, VELMO_SONAME_LIBZIP)

} // namespace dynlib
