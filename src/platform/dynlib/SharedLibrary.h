#pragma once

#include <QString>

namespace dynlib {

// A system library opened by its soname (or a module of ours by its path)
// when first needed rather than linked, so the dynamic loader does not map
// and relocate it at every start of the program. The handle is never closed: the function pointers taken from it
// stay valid for the life of the process.
class SharedLibrary {
public:
    // Opens the library at once (all symbols bound now, none exported to
    // libraries opened later). A failure is kept for errorText().
    explicit SharedLibrary(const char *soname);
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // Sets target to the function named name; a missing library or function
    // leaves it null and keeps the first failure for errorText().
    template <class Function>
    void resolve(Function &target, const char *name)
    {
        target = reinterpret_cast<Function>(address(name));
    }

    // What failed, naming the library (and the function); "" when all is well.
    QString errorText() const { return m_error; }

private:
    void *address(const char *name);

    QString m_soname;
    void *m_handle = nullptr;
    QString m_error;
};

// The common part of a table of a library's functions: why the library could
// not be used, "" when every function was found.
struct LibraryFunctions {
    QString error;
    bool available() const { return error.isEmpty(); }
};

} // namespace dynlib

// Defines `const Table &accessor()`, which opens SONAME and fills Table (a
// LibraryFunctions with one pointer per entry of LIST) on its first call, once
// per process and safely from several threads; later calls only return it.
#define VELMO_DYNLIB_TABLE_FIELD(name) decltype(&::name) name = nullptr;
#define VELMO_DYNLIB_TABLE_RESOLVE(name) library.resolve(table.name, #name);
#define VELMO_DYNLIB_DEFINE_ACCESSOR(Table, accessor, LIST, SONAME)                                                    \
    const Table &accessor()                                                                                            \
    {                                                                                                                  \
        static const Table loaded = [] {                                                                               \
            Table table;                                                                                               \
            ::dynlib::SharedLibrary library(SONAME);                                                                   \
            LIST(VELMO_DYNLIB_TABLE_RESOLVE)                                                                           \
            table.error = library.errorText();                                                                         \
            return table;                                                                                              \
        }();                                                                                                           \
        return loaded;                                                                                                 \
    }
