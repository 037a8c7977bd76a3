#pragma once

#include "automation/Object.h"

#include <QString>

namespace automation {
class TypeLibrary;
}

// The type descriptions of one library as the code editor holds them in
// ObjInfos: scripts see how many there are and their names; the completion
// handlers look types up through library().
class TypeInfos : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    explicit TypeInfos(const automation::TypeLibrary &library) : m_library(&library) {}

    const automation::TypeLibrary &library() const { return *m_library; }
    qint32 Count() const;
    // The name of the type at a 1-based position; error 9 outside 1…Count.
    QString Item(qint32 Index) const;

private:
    const automation::TypeLibrary *m_library;
};
