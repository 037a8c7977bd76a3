// Feeds arbitrary bytes as a settings file ("Velmo.ini", a language file,
// an add-in list): parsing must end, whatever the lines, and what it read
// must write out and read back to the same sections and entries.

#include "core/clsINI.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    clsINI ini;
    ini.parseText(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)ini.value(QStringLiteral("SYSTEM"), QStringLiteral("LANGUAGE"));
    (void)ini.ValueExists(QStringLiteral("SYSTEM"), QStringLiteral("PROJECT"));
    const QString text = ini.toText();
    clsINI again;
    again.parseText(text);
    if (again.toText() != text)
        std::abort(); // what was read must write and read back the same
    return 0;
}
