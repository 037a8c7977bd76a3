// An icon theme's icon-theme.cache comes from the system's or the user's
// icon folders: its reader must never read outside the file, nor loop, on
// any bytes, and a cache it finds whole lists its folders.

#include "IconThemeCache.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView cache(reinterpret_cast<const char *>(data), qsizetype(size));
    bool listed = true;
    const QStringList folders = IconThemeCache::folders(cache, &listed);
    if (!listed && !folders.isEmpty())
        std::abort();
    for (const char *name : {"document-open", "edit-find", "go-home", "a", "\xc3\xa4"}) {
        bool ok = true;
        const QStringList holding = IconThemeCache::lookup(cache, QString::fromUtf8(name), &ok);
        if (!ok && !holding.isEmpty())
            std::abort();
    }
    return 0;
}
