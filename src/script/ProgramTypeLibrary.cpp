/*
 * Keeps the one type library of the program, holding its enumerations and its script-visible
 * classes. The enumerations are added when the library is first built; the classes come through
 * addClasses, either directly or from a function left with addClassesOnFirstUse. That function
 * waits in pendingClasses until library() is called, which runs it before handing the library out.
 * Readers must therefore go through library(), since programLibrary() alone may still lack the
 * classes.
 */
#include "ProgramTypeLibrary.h"

#include "automation/EnumInfo.h"
#include "automation/TypeLibrary.h"

#include <utility>

namespace {

// Gives the library in a form that can be changed, without running a waiting class function. The
// lambda runs at the first call only, so the enumerations are added once and every later call
// returns the same object.
automation::TypeLibrary &programLibrary()
{
    static automation::TypeLibrary &library = []() -> automation::TypeLibrary & {
        static automation::TypeLibrary lib(QStringLiteral("Velmo"));
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmTypeRecordSet"),
                                         {{QStringLiteral("vmOpenTable"), 1},
                                          {QStringLiteral("vmOpenDynaset"), 2},
                                          {QStringLiteral("vmOpenSnapshot"), 4},
                                          {QStringLiteral("vmOpenForwardOnly"), 8},
                                          {QStringLiteral("vmOpenDynamic"), 16},
                                          {QStringLiteral("vmOpenDefault"), 32}}));
        // The numbers are not consecutive: 3 to 5, 9 and 10 have no name here, so each value is
        // written out and must not be renumbered when an entry is added.
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmDataTypes"),
                                         {{QStringLiteral("vmDT_NONE"), -1},
                                          {QStringLiteral("vmDT_MSACCESS"), 0},
                                          {QStringLiteral("vmDT_DBASEIV"), 1},
                                          {QStringLiteral("vmDT_DBASEIII"), 2},
                                          {QStringLiteral("vmDT_PARADOX4X"), 6},
                                          {QStringLiteral("vmDT_PARADOX3X"), 7},
                                          {QStringLiteral("vmDT_BTRIEVE"), 8},
                                          {QStringLiteral("vmDT_EXCEL80"), 11},
                                          {QStringLiteral("vmDT_TEXTFILE"), 12},
                                          {QStringLiteral("vmDT_SQLDB"), 13}}));
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmViewRefreshConstants"),
                                         {{QStringLiteral("vmViewRefreshNormal"), 0},
                                          {QStringLiteral("vmViewRefreshWithOutDoShowProcedure"), 1},
                                          {QStringLiteral("vmViewRefreshReBuildAll"), 2}}));
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmShowFormConstants"),
                                         {{QStringLiteral("vmShowFormNormal"), 0},
                                          {QStringLiteral("vmShowFormWithOutDoShowProcedure"), 1},
                                          {QStringLiteral("vmShowFormReBuildAll"), 2}}));
        // From vmModal on the values are separate bits, so a sum stays unambiguous: vmModal with
        // vmAutoPosition is 1 + 4 = 5. A new constant needs the next free bit, 16.
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmgModalFormshowConstants"),
                                         {{QStringLiteral("vmNonModal"), 0},
                                          {QStringLiteral("vmModal"), 1},
                                          {QStringLiteral("vmMenu"), 2},
                                          {QStringLiteral("vmAutoPosition"), 4},
                                          {QStringLiteral("vmScrollBarOff"), 8}}));
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmFieldTypeCalc"),
                                         {{QStringLiteral("vmSum"), 0},
                                          {QStringLiteral("vmAvg"), 1},
                                          {QStringLiteral("vmMin"), 2},
                                          {QStringLiteral("vmMax"), 3},
                                          {QStringLiteral("vmCnt"), 4}}));
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmTypeMousePointer"),
                                         {{QStringLiteral("vmNormal"), 0}, {QStringLiteral("vmHourglass"), 11}}));
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmTypeObject"),
                                         {{QStringLiteral("vmButton"), 1},
                                          {QStringLiteral("vmCheckBox"), 2},
                                          {QStringLiteral("vmListBox"), 3}}));
        // Apart from the default 0, each value is a bit of its own: vmRefreshValues with
        // vmRefreshFormats is 2 + 4 = 6. Bit 1 has no name here.
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmRefreshTypeConstants"),
                                         {{QStringLiteral("vmRefreshDefault"), 0},
                                          {QStringLiteral("vmRefreshValues"), 2},
                                          {QStringLiteral("vmRefreshFormats"), 4},
                                          {QStringLiteral("vmRefreshInsertMethod"), 8},
                                          {QStringLiteral("vmRefreshShowError"), 16},
                                          {QStringLiteral("vmRefreshDeleteEntry"), 32},
                                          {QStringLiteral("vmRefreshInsertEntry"), 64},
                                          {QStringLiteral("vmRefreshExcludeNotDataField"), 128},
                                          {QStringLiteral("vmRefreshNotResizeWidth"), 256},
                                          {QStringLiteral("vmRefreshNotResizeHeight"), 512}}));
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmUpdateTypeConstants"),
                                         {{QStringLiteral("vmUpdateNormal"), 1},
                                          {QStringLiteral("vmUpdateShowError"), 2}}));
        lib.addEnum(automation::EnumInfo(QStringLiteral("vmFieldFindValueConstants"),
                                         {{QStringLiteral("vmFieldFindValueReturnIndex"), 0},
                                          {QStringLiteral("vmFieldFindValueReturnRow"), 1},
                                          {QStringLiteral("vmFieldFindValueReturnColumn"), 2},
                                          {QStringLiteral("vmFieldFindValueReturnAbsRow"), 3},
                                          {QStringLiteral("vmFieldFindValueReturnAbsColumn"), 4}}));
        return lib;
    }();
    return library;
}

} // namespace

namespace {
// The function that will add the classes; null when none was given or when it has already been
// taken by library().
void (*pendingClasses)() = nullptr;
} // namespace

const automation::TypeLibrary &ProgramTypeLibrary::library()
{
    // The pointer is cleared before the function is called. So it runs once, and a call to
    // library() from inside it finds nothing waiting and returns the library as filled so far,
    // instead of starting the function again.
    if (void (*addAll)() = std::exchange(pendingClasses, nullptr))
        addAll();
    return programLibrary();
}

void ProgramTypeLibrary::addClassesOnFirstUse(void (*addAll)())
{
    // One function can wait at a time: a second call before the library is read replaces the
    // first, whose classes are then not added. A function given after a read runs at the next call
    // of library().
    pendingClasses = addAll;
}

void ProgramTypeLibrary::addClasses(std::initializer_list<const automation::ClassInfo *> classes)
{
    // Taken from programLibrary(), not from library(): adding classes must not set off a waiting
    // function, and this method may itself be called from that function.
    automation::TypeLibrary &library = programLibrary();
    for (const automation::ClassInfo *info : classes) {
        // The first class of a name stays and later ones are skipped, so the same list may be
        // given twice. The pointers are followed without a test and must not be null.
        if (!library.findType(info->name()))
            library.addClass(*info);
    }
}
