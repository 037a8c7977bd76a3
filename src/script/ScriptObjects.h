#pragma once

#include "automation/ClassInfo.h"
#include "automation/Variant.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The objects scripts reach by name, in the order the script host adds them.
namespace ScriptObjects {

struct Entry {
    QString name;
    // The object that fills the role now; nothing when it is not added (the
    // connection's objects while no database is connected). Failures throw.
    std::function<std::optional<automation::Variant>()> make;
};

std::vector<Entry> list();
// What add-ins see: the same objects, but "Grid" is the design sheet, and the
// add-in manager itself as "Addins" after them.
std::vector<Entry> addInList();

// The classes of the objects made from member functions (Project,
// FormEditor's clsTemplate, ProgressBar's clsProgress), for type information.
std::vector<const automation::ClassInfo *> serviceClasses();

// The program's one registry key object ("Reg"), created on first use with
// the root HKEY_LOCAL_MACHINE; throws when the registry library is missing.
automation::Variant Reg();
void releaseReg();

} // namespace ScriptObjects
