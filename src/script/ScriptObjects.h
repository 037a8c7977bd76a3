#pragma once

#include "automation/ClassInfo.h"
#include "automation/Variant.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vbs {
class ScriptControl;
}

// The objects scripts reach by name, in the order the script host adds them.
namespace ScriptObjects {

struct Entry {
    QString name;
    // The object that fills the role now; nothing when it is not added (the
    // connection's objects while no database is connected). Failures throw.
    std::function<std::optional<automation::Variant>()> make;
};

std::vector<Entry> list();
// Makes the entry's object and adds it to engine. An object that cannot be
// made fails with its error kept as the engine's error, its Source naming
// the object (the error's own Source where it has one), so that the error
// report and the error log say what failed and why.
void addTo(vbs::ScriptControl &engine, const Entry &entry);
// What add-ins see: the same objects, but "Grid" is the design sheet, and the
// add-in manager itself as "Addins" after them.
std::vector<Entry> addInList();

// The classes of the objects made from member functions (Project,
// FormEditor's clsTemplate, ProgressBar's clsProgress), for type information.
std::vector<const automation::ClassInfo *> serviceClasses();

// The program's one registry key object ("Reg"), created on first use by the
// registry library's class identifier with the root HKEY_LOCAL_MACHINE;
// throws error 429 with Source "Reg" and a description naming the registry
// store's file and the reason when it cannot be created.
automation::Variant Reg();
void releaseReg();

// The form designer as scripts see it ("FormEditor", App.Tml).
automation::Variant formEditorObject();

} // namespace ScriptObjects
