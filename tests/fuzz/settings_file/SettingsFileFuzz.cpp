// Feeds arbitrary bytes as a settings file ("Velmo.ini", a language file,
// an add-in list): parsing must end, whatever the lines, and a file the
// store wrote must read back to the same text. (What it reads from outside
// may change once on the first write: blank lines and the spacing around
// lines are not kept, comments and unused lines are.)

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
    clsINI written;
    written.parseText(ini.toText());
    const QString text = written.toText();
    clsINI again;
    again.parseText(text);
    if (again.toText() != text)
        std::abort(); // what the store writes must read back the same
    return 0;
}
