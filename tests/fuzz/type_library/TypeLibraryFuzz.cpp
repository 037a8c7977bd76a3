// Feeds arbitrary bytes as a component library's type information: as the
// text embedded in the library and as the library file itself. Reading it,
// turning it into the automation layer's classes and looking every class,
// interface and member type up must end in a result or a refusal, never a
// crash or a hang.

#include "com/TypeLibrary.h"
#include "com/bridge/ComponentTypes.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <cstdint>

namespace {

void lookUpEverything(const com::TypeLibrary &library)
{
    const com::ComponentTypes types(library);
    for (const com::TypeLibClass &c : library.classes) {
        types.classInfo(c.name);
        types.classInfo(c.clsid);
        types.classInfoForType(c.defaultInterface);
    }
    for (const com::TypeLibInterface &i : library.interfaces) {
        types.classInfo(i.name);
        for (const com::TypeLibMember &m : i.members)
            types.classInfoForType(m.returnType);
    }
    for (const com::TypeLibEnum &e : library.enums)
        library.findEnum(e.name);
    types.automationLibrary();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (auto library = com::TypeLibrary::fromJson(bytes))
        lookUpEverything(*library);

    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(bytes);
    file.close();
    if (auto library = com::TypeLibrary::fromFile(file.fileName()))
        lookUpEverything(*library);
    return 0;
}
