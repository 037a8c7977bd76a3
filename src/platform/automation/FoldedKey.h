#pragma once

#include <QString>

namespace automation {

// A name's key for look-ups that ignore case: the same text as
// QString::toCaseFolded. Names are nearly always ASCII, where folding is
// A-Z to a-z; Qt's folding consults the Unicode tables for every
// character, which made it the largest cost of loading a form's settings.
// A name with nothing to fold is handed back shared, without a copy.
inline QString foldedKey(const QString &name)
{
    const char16_t *text = reinterpret_cast<const char16_t *>(name.constData());
    const qsizetype size = name.size();
    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t c = text[i];
        if (c >= 0x80)
            return name.toCaseFolded();
        if (c >= u'A' && c <= u'Z')
            break;
    }
    if (i == size)
        return name;
    QString folded(name.constData(), size);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (; i < size; ++i) {
        const char16_t c = out[i];
        if (c >= 0x80)
            return name.toCaseFolded();
        if (c >= u'A' && c <= u'Z')
            out[i] = char16_t(c + (u'a' - u'A'));
    }
    return folded;
}

} // namespace automation
