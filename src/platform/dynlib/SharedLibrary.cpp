#include "SharedLibrary.h"

#include <dlfcn.h>

namespace dynlib {

SharedLibrary::SharedLibrary(const char *soname)
    : m_soname(QString::fromUtf8(soname))
{
    // RTLD_NOW: a library lacking a symbol it needs fails here, with the
    // loader's text, instead of stopping the program at the first call.
    // RTLD_LOCAL: its symbols never stand in for another library's.
    m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char *why = dlerror();
        m_error = QStringLiteral("The library %1 could not be loaded: %2")
                      .arg(m_soname, why ? QString::fromLocal8Bit(why) : QStringLiteral("unknown error"));
    }
}

void *SharedLibrary::address(const char *name)
{
    if (!m_handle)
        return nullptr;
    dlerror();
    void *found = dlsym(m_handle, name);
    if (!found && m_error.isEmpty())
        m_error = QStringLiteral("The library %1 has no function %2").arg(m_soname, QString::fromUtf8(name));
    return found;
}

} // namespace dynlib
