#pragma once

#include <initializer_list>

namespace automation {
class ClassInfo;
class TypeLibrary;
}

// The program's own type information as scripts and the code editor see it:
// its script-visible classes and the enumerations whose constants the Global
// module declares (record-set types, data kinds of table transfers, view
// refresh options, mouse pointers, sheet object kinds).
class ProgramTypeLibrary {
public:
    static const automation::TypeLibrary &library();
    // Adds the script-visible classes, each once by name, after those already
    // there. The program's one list of them (ProgramClasses) is given at
    // start-up by the wiring: the windows' classes are out of this tier's reach.
    static void addClasses(std::initializer_list<const automation::ClassInfo *> classes);
    // Instead of adding them at start-up, the wiring may name the function
    // that adds them: it runs once, when the library is first read, so a start
    // that runs no script does not build every class's description.
    static void addClassesOnFirstUse(void (*addAll)());
};
