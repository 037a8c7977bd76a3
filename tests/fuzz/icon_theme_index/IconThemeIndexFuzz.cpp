// An icon theme's index.theme comes from the system's or the user's icon
// folders: the direct reading of its plain lines must never crash, and
// gives the themes inherited only from the key that names them.

#include "IconThemeIndex.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<IconThemeIndex> index = IconThemeIndex::parsePlain(text))
        if (!index->parents.isEmpty() && !index->values.contains(QStringLiteral("Icon Theme/Inherits")))
            std::abort();
    return 0;
}
