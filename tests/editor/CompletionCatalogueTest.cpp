// The completion catalogue: every type the type resolution can name is found
// in the catalogue it chooses; the script engine's global functions; the sheet
// control's fixed member list; the type-description view of parameters.

#include "EditorFixture.h"
#include "../core/KeystashRegistration.h"

#include "core/modMain.h"
#include "editor/CodeTipText.h"
#include "mainwindow/CodeCompletion.h"
#include "script/TypeInfoReader.h"
#include "script/clsScript.h"

#include "automation/TypeLibrary.h"
#include "vbscript/Builtins.h"
#include "vbscript/runtime/RuntimeLibrary.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Checks the type descriptions behind completion without typing a key. A word goes to the editor's
// GetObj, which answers with a type name, and objInfosLibrary then gives the library in which that
// name must be found. Other tests ask the shared TypeInfoReader for a library by file name and
// compare its members with the runtime's own tables. The registration of the keystash library and
// the package flag outlive a single editor, so tests that change them call Globals::releaseAll and
// let control() build a new one.
class CompletionCatalogueTest : public EditorFixture {
protected:
    void SetUp() override
    {
        // Before the editor exists: it reads its catalogue once.
        ASSERT_EQ(callKeystash("DllRegisterServer"), S_OK);
        // A failed registration returns before this call, and googletest then skips the test body,
        // so no test runs on a half-built fixture.
        EditorFixture::SetUp();
    }
};

TEST_F(CompletionCatalogueTest, EveryTypeTheResolutionNamesIsInItsCatalogue)
{
    // Words as GetObj receives them, one per row of its table (and public
    // classes reached by their own names).
    const char *words[] = {
        "",  "REG",       "REG.SUBKEYS", "REG.VALUES", "X.FIELDS.VALUES", "REG.VALUE", "X.RS.FIELD.VALUE",
        "FIELD.VALUE", "ERR", "GRID", "RS", "DB", "WS", "APP", "OBJ", "VIEW.OBJ", "OBJS", "VIEW.OBJS",
        "POPUPMENU", "CHART", "SYS", "INIFILE", "SQL", "ADDINS", "REPORT", "FORMEDITOR", "CALENDAR",
        "PROGRESSBAR", "SQLBROWSER", "SQLEDITOR", "SCRIPTEDITOR", "X.RS.FIELD", "VIEW.FIELD", "FIELD",
        "VIEW.ACTIVEFIELD", "ACTIVEFIELD", "X.RS.FIELDS", "VIEW.FIELDS", "FIELDS", "ACTIVEFORM", "FORMS",
        "VIEW", "PROJECT",
    };
    // Types that are still to come, with the work that brings each: none now.
    const QSet<QString> pending;
    control().setText(QStringLiteral("\r\n"));
    for (const char *w : words) {
        QString word = QString::fromLatin1(w);
        const QString type = editor().GetObj(word);
        ASSERT_FALSE(type.isEmpty()) << w;
        if (pending.contains(type))
            continue;
        // Read after GetObj, because the library belongs to the word just resolved. Asking earlier
        // would pair this type name with the previous word's library.
        const automation::TypeLibrary *library = editor().objInfosLibrary();
        ASSERT_NE(library, nullptr) << w << " -> " << type.toStdString();
        const automation::TypeInfo *found = library->findType(type);
        ASSERT_NE(found, nullptr) << w << " -> " << type.toStdString() << " in " << library->name().toStdString();
        EXPECT_TRUE(found->interface() != nullptr) << type.toStdString();
    }
}

TEST_F(CompletionCatalogueTest, GlobalObjHoldsTheBuiltInFunctionsAndErrObjTheErrMembers)
{
    const automation::TypeLibrary *vbscript =
        Globals::TypeInfoReader().TypeLibInfoFromFile(QStringLiteral("/usr/lib/VBScript.DLL"));
    ASSERT_NE(vbscript, nullptr);
    QSet<QString> functions;
    for (const auto &entry : vbs::runtime::kFunctions)
        functions.insert(QString::fromLatin1(entry.name).toLower());
    // These four are looked up in Builtins rather than taken from the kFunctions table, so they
    // are added by hand. Without them the comparison below would report them as extra entries.
    for (const char *core : {"Eval", "Execute", "ExecuteGlobal", "GetRef"}) {
        ASSERT_NE(vbs::Builtins::find(QString::fromLatin1(core).toLower()), nullptr) << core;
        functions.insert(QString::fromLatin1(core).toLower());
    }
    QSet<QString> listed;
    for (const automation::MemberInfo &member : vbscript->findClass(u"globalobj")->members())
        listed.insert(member.name.toLower());
    // Comparing whole sets fails both for a runtime function that is not listed and for a listed
    // name the runtime lacks. Both sides are lower-cased, so a difference in spelling alone
    // passes.
    EXPECT_EQ(listed, functions);

    QStringList err;
    for (const automation::MemberInfo &member : vbscript->findClass(u"ErrObj")->members())
        err << member.name;
    // A list comparison, unlike the set above, also fixes the order of the members.
    EXPECT_EQ(err, QStringList({"Number", "Description", "Source", "HelpFile", "HelpContext", "Raise", "Clear"}));

    // Signatures as documented; an enumeration-typed parameter reads 0 and
    // names an enumeration of the same library.
    const automation::MemberInfo *inStr = vbscript->findClass(u"GlobalObj")->memberByName(u"InStr");
    EXPECT_EQ(CodeTipText::of(*inStr),
              "InStr([start As Long], string1 As String, string2 As String, [compare]) As Long");
    // Index 3 is the fourth parameter, compare. Its 0 goes with the signature above, where
    // [compare] carries no type; the enumeration has to be reached through enumOf.
    EXPECT_EQ(CodeTipText::varTypeOf(inStr->params[3]), 0);
    const automation::EnumInfo *compare = vbscript->enumOf(inStr->params[3].type);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->members().front().name, "vbBinaryCompare");
}

TEST_F(CompletionCatalogueTest, TheSheetListHasItsEntriesInTheTextsOrder)
{
    const QStringList entries = QString::fromLatin1(CodeCompletion::GridMembers).split(QLatin1Char(','));
    ASSERT_EQ(entries.size(), 244);
    // The two counts add up to the 244 entries, so each entry starts with m or p.
    EXPECT_EQ(entries.filter(QRegularExpression(QStringLiteral("^m"))).size(), 108);
    EXPECT_EQ(entries.filter(QRegularExpression(QStringLiteral("^p"))).size(), 136);
    EXPECT_EQ(entries.mid(0, 5), QStringList({"mAddColPageBreak", "mAddPageBreak", "mAddRowPageBreak",
                                              "mAddSelection", "pAllowArrows"}));
    EXPECT_TRUE(entries.contains(QStringLiteral("pTopLeftTex")));
    // The order ignores the leading letter and case: mAddSelection comes before pAllowArrows
    // because AddSelection sorts before AllowArrows. The comparison is strict, so a duplicate
    // fails, as would an m and a p entry with the same remainder.
    for (qsizetype i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].mid(1).compare(entries[i].mid(1), Qt::CaseInsensitive), 0) << entries[i].toStdString();
}

// The folder is ignored with either kind of slash, and so is case, but the file name must match as
// a whole: velmo without its extension and keystash.dll.bak both find nothing.
TEST_F(CompletionCatalogueTest, LibrariesAreFoundByFileNameAndTypesWithoutCase)
{
    const TypeInfoReader &reader = Globals::TypeInfoReader();
    EXPECT_NE(reader.TypeLibInfoFromFile(QStringLiteral("C:\\Windows\\System32\\TTF16.OCX"))->findType(u"f1book"),
              nullptr);
    EXPECT_NE(reader.TypeLibInfoFromFile(QStringLiteral("/opt/velmo/velmo.exe"))->findType(u"FORMS"), nullptr);
    EXPECT_NE(reader.TypeLibInfoFromFile(QStringLiteral("dao360.dll"))->findType(u"recordset"), nullptr);
    EXPECT_NE(reader.TypeLibInfoFromFile(QStringLiteral("keystash.dll")), nullptr);
    EXPECT_EQ(reader.TypeLibInfoFromFile(QStringLiteral("velmo")), nullptr);
    EXPECT_EQ(reader.TypeLibInfoFromFile(QStringLiteral("keystash.dll.bak")), nullptr);

    // The script host declares the constants the editor lists: the program's
    // enumerations come first, from the same library.
    const QString constants = Globals::ScriptHost().GetConstApp();
    const automation::EnumInfo *first =
        reader.TypeLibInfoFromFile(QLatin1String(TypeInfoReader::ProgramFile))->enums().front();
    EXPECT_TRUE(constants.startsWith(QStringLiteral("Const ") + first->members().front().name)) << constants.left(80).toStdString();
}

TEST_F(CompletionCatalogueTest, ARunningPackageReadsNoCatalogue)
{
    // The editor from SetUp already has its catalogue, so it is dropped first. The flag must be
    // set before control() builds the next one.
    Globals::releaseAll();
    modMain::PackageMode = true;
    control();
    QString word = QStringLiteral("SYS");
    editor().GetObj(word);
    EXPECT_EQ(editor().objInfosLibrary(), nullptr) << "no library is read while a package runs";
    // The flag is global and would carry over into later tests. The check above is an EXPECT, so
    // this line is reached even when it fails; an ASSERT would return before it.
    modMain::PackageMode = false;
}

TEST_F(CompletionCatalogueTest, AnUnregisteredRegistryLibraryLeavesItsCatalogueEmpty)
{
    ASSERT_EQ(callKeystash("DllUnregisterServer"), S_OK);
    EXPECT_EQ(Globals::TypeInfoReader().TypeLibInfoFromFile(QStringLiteral("keystash.dll")), nullptr);
    Globals::releaseAll();
    control(); // a new editor reads its catalogue afresh
    QString word = QStringLiteral("REG");
    // The word still resolves to its type name, since only the library behind it is gone.
    EXPECT_EQ(editor().GetObj(word), "RegistryKey");
    EXPECT_EQ(editor().objInfosLibrary(), nullptr);
    // ObjInfos is an object variant holding no object, which is not the same as an Empty variant,
    // so both halves are checked.
    EXPECT_EQ(editor().ObjInfos.type(), automation::VarType::Object);
    EXPECT_FALSE(editor().ObjInfos.toObject());
}

} // namespace
