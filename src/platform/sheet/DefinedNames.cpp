#include "DefinedNames.h"

#include "RangeText.h"

#include "automation/FoldedKey.h"


namespace sheet {

bool DefinedNames::isValidName(const QString &name)
{
    // A letter, "_" or a backslash first, then letters, digits, "_", "." and "?";
    // nothing else anywhere, a line break at the end neither.
    const auto isLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (name.isEmpty() || name.size() > 255)
        return false;
    if (!isLetter(name.front()) && name.front() != u'_' && name.front() != u'\\')
        return false;
    for (qsizetype i = 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'.' && c != u'?')
            return false;
    }
    // A name that reads as a cell reference would shadow the cell.
    if (RangeText::parseArea(name))
        return false;
    return name.compare(QLatin1String("R"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0;
}

QString DefinedNames::key(const QString &name)
{
    // Simple folding, character by character: the same as a comparison ignoring case.
    return automation::foldedKey(name);
}

qsizetype DefinedNames::indexOf(const QString &name) const
{
    if (m_indexStale)
        reindex();
    return m_index.value(key(name), -1);
}

void DefinedNames::reindex() const
{
    m_indexStale = false;
    m_index.clear();
    // Backwards, so that of equal spellings the first is kept, as a search finds it.
    for (qsizetype i = m_names.size() - 1; i >= 0; --i)
        m_index.insert(key(m_names[i].name), i);
}

const DefinedName *DefinedNames::find(const QString &name) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? nullptr : &m_names[i];
}

DefinedName *DefinedNames::find(const QString &name)
{
    const qsizetype i = indexOf(name);
    return i < 0 ? nullptr : &m_names[i];
}

void DefinedNames::define(const DefinedName &entry)
{
    if (DefinedName *existing = find(entry.name)) {
        existing->sheetName = entry.sheetName;
        existing->sheet = entry.sheet;
        existing->areas = entry.areas;
        return;
    }
    m_index.insert(key(entry.name), m_names.size());
    m_names.append(entry);
}

bool DefinedNames::remove(const QString &name)
{
    const qsizetype i = indexOf(name);
    if (i < 0)
        return false;
    removeAt(i);
    return true;
}

void DefinedNames::removeAt(qsizetype i)
{
    m_names.removeAt(i);
    // Rebuilt at the next lookup: moved cells may take many names at once.
    m_indexStale = true;
}

void DefinedNames::clear()
{
    m_names.clear();
    m_index.clear();
    m_indexStale = false;
}

} // namespace sheet
