// velmo-regsvr: registers or unregisters a component library through its own
// DllRegisterServer / DllUnregisterServer, in the user's registry store.
//   velmo-regsvr [-u] [-s] library.so
#include "com/ComTypes.h"
#include "com/ClassFactory.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

// Asked for (--help), the usage goes to standard output and ends well;
// after a wrong command line, to standard error with status 2.
int usage(bool asked = false)
{
    std::fprintf(asked ? stdout : stderr, "Usage: velmo-regsvr [-u] [-s] library.so\n"
                                          "  -u  unregister instead of register\n"
                                          "  -s  print nothing on success\n");
    return asked ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    bool unregister = false;
    bool silent = false;
    const char *library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return usage(true);
        if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "/u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "-s") == 0 || std::strcmp(argv[i], "/s") == 0)
            silent = true;
        else if (!library && argv[i][0] != '-')
            library = argv[i];
        else
            return usage();
    }
    if (!library)
        return usage();

    // The library registers the path it is loaded from, so load it by its full path.
    char fullPath[PATH_MAX];
    if (!realpath(library, fullPath)) {
        std::fprintf(stderr, "velmo-regsvr: '%s' does not exist\n", library);
        return 1;
    }
    void *handle = dlopen(fullPath, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "velmo-regsvr: cannot load '%s': %s\n", fullPath, dlerror());
        return 1;
    }
    const char *entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto function = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, entry));
    if (!function) {
        std::fprintf(stderr, "velmo-regsvr: '%s' does not export %s\n", fullPath, entry);
        dlclose(handle);
        return 1;
    }
    const HRESULT result = function();
    dlclose(handle);
    if (FAILED(result)) {
        std::fprintf(stderr, "velmo-regsvr: %s in '%s' failed with 0x%08X\n", entry, fullPath,
                     static_cast<unsigned>(result));
        return 1;
    }
    if (!silent)
        std::printf("%s in '%s' succeeded.\n", entry, fullPath);
    return 0;
}
