#pragma once

#include "CellArea.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace sheet {

// A workbook name: spelling kept, compared without case; the range may carry
// a sheet name ("DATA!$A$1").
struct DefinedName {
    QString name;
    QString sheetName; // the "Sheet!" prefix as written, empty when none
    int sheet = 0;     // the sheet the areas lie on (1-based): the prefix's, else the
                       // sheet current when the name was defined; 0 = not known
    AreaList areas;
    friend bool operator==(const DefinedName &, const DefinedName &) = default;
};

// The workbook's names in a stable order (order of first definition), found
// by name through an index: a form defines a name per field, and redefines
// them all whenever the sheet is recalculated.
class DefinedNames {
public:
    static bool isValidName(const QString &name);

    const DefinedName *find(const QString &name) const;
    DefinedName *find(const QString &name);
    // Defines or redefines; a redefinition keeps the name's place and first spelling.
    void define(const DefinedName &entry);
    bool remove(const QString &name);
    void removeAt(qsizetype i);
    void clear();

    qsizetype size() const { return m_names.size(); }
    const DefinedName &at(qsizetype i) const { return m_names[i]; }
    // The entries to change in place (sheets, areas); a name's spelling and
    // the order change only through the members above, which keep the index.
    std::span<DefinedName> all() { return {m_names.data(), size_t(m_names.size())}; }
    const QList<DefinedName> &all() const { return m_names; }
    friend bool operator==(const DefinedNames &a, const DefinedNames &b) { return a.m_names == b.m_names; }

private:
    // The key two names share exactly when they compare equal ignoring case.
    static QString key(const QString &name);
    qsizetype indexOf(const QString &name) const;
    void reindex() const;

    QList<DefinedName> m_names;
    mutable QHash<QString, qsizetype> m_index; // key -> place in m_names
    mutable bool m_indexStale = false;
};

} // namespace sheet
