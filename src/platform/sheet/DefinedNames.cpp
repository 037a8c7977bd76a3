#include "DefinedNames.h"

#include "RangeText.h"

#include <QRegularExpression>

namespace sheet {

bool DefinedNames::isValidName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_\\\\][A-Za-z0-9_.?]*$"));
    if (name.isEmpty() || name.size() > 255 || !pattern.match(name).hasMatch())
        return false;
    // A name that reads as a cell reference would shadow the cell.
    if (RangeText::parseArea(name))
        return false;
    return name.compare(QLatin1String("R"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0;
}

const DefinedName *DefinedNames::find(const QString &name) const
{
    for (const DefinedName &n : m_names)
        if (n.name.compare(name, Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

DefinedName *DefinedNames::find(const QString &name)
{
    for (DefinedName &n : m_names)
        if (n.name.compare(name, Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

void DefinedNames::define(const DefinedName &entry)
{
    if (DefinedName *existing = find(entry.name)) {
        existing->sheetName = entry.sheetName;
        existing->sheet = entry.sheet;
        existing->areas = entry.areas;
        return;
    }
    m_names.append(entry);
}

bool DefinedNames::remove(const QString &name)
{
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            m_names.removeAt(i);
            return true;
        }
    return false;
}

} // namespace sheet
