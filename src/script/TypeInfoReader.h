#pragma once

#include <QString>

namespace automation {
class TypeLibrary;
}

// The type-library reader: gives the type descriptions of the five libraries
// the code editor completes from and the script host declares constants of,
// by the file names the program spells them with. The program's own, the
// data-access library's, the sheet control's and the script engine's are
// compiled into the program; the registry library's is read from the file
// its registration names. One reader serves both, so the constants listed
// and the constants declared come from one source.
class TypeInfoReader {
public:
    static constexpr const char *ProgramFile = "velmo.exe";
    static constexpr const char *DaoFile = "dao360.dll";
    static constexpr const char *GridFile = "ttf16.ocx";
    static constexpr const char *VBScriptFile = "vbscript.dll";
    static constexpr const char *RegistryFile = "keystash.dll";

    // The library of a file, found by the file's name (the part after the
    // last "/" or "\", any case); the folder before it is not looked at.
    // Null for a file that carries none, and for the registry library while
    // it is not registered or cannot be read.
    const automation::TypeLibrary *TypeLibInfoFromFile(const QString &path) const;
};

namespace Globals {
// The reader, created at its first use and kept for the rest of the run.
TypeInfoReader &TypeInfoReader();
bool typeInfoReaderCreated();
} // namespace Globals
