/*
 * Covers script modules, from the text in memory to the file on disk, together with the registry
 * that keeps a component record for each part of the project. Modules are added from files, edited
 * through Script and ScriptModified, and written back by saving the module, the collection or the
 * whole project. The registry tests check its look-ups, its duplicate messages and its writing to
 * the grid. Prompts are queued with the responder before the call that shows them, and a pending
 * count of 0 afterwards proves that they appeared.
 */
#include "RunTimeFixture.h"

#include "project/Modules.h"
#include "project/Project.h"
#include "sheet/F1Book.h"

#include "automation/Dispatch.h"

#include <QFileInfo>

using automation::Variant;

namespace {
class ModulesTest : public RunTimeFixture {
protected:
    static automation::Ref<Modules> modules() { return Globals::App().Modules(); }

    // The file is closed when the local object goes out of scope, so the bytes are on disk by the
    // time the caller goes on.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile out(path(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile in(path(name));
        // A missing file gives a marker text, so a test can't mistake it for a file that exists
        // but is empty.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    // Writes the file, adds it to the project and returns the module with its script loaded. The
    // new module is the last one, so the count is its position.
    automation::Ref<Module> addModule(const QString &file, const QByteArray &script)
    {
        writeFile(file, script);
        // Add takes the name by reference and may change it, as it does for a template, so it gets
        // a copy.
        QString name = file;
        EXPECT_TRUE(modules()->Add(name, true));
        auto module = modules()->Item(Variant(int32_t(modules()->Count())));
        module->LoadScript();
        return module;
    }
};

TEST_F(ModulesTest, ScriptRoundTripThroughItsFile)
{
    auto module = addModule(QStringLiteral("Tools.vmm"), "Sub A()\r\nEnd Sub\r\n");
    EXPECT_EQ(module->Name(), "Tools");
    EXPECT_EQ(module->File(), "Tools.vmm");
    EXPECT_EQ(module->Script, "Sub A()\r\nEnd Sub\r\n");
    module->Script = QStringLiteral("Sub B()\r\nEnd Sub\r\n");
    // The test sets the flag itself after changing the text; saving clears it again.
    module->ScriptModified = true;
    EXPECT_TRUE(modules()->Save());
    EXPECT_EQ(readFile(QStringLiteral("Tools.vmm")), "Sub B()\r\nEnd Sub\r\n");
    EXPECT_FALSE(module->ScriptModified);
    // Emptying the text in memory first makes sure that what is compared next was read from the
    // file.
    module->Script.clear();
    EXPECT_TRUE(module->LoadScript());
    EXPECT_EQ(module->Script, "Sub B()\r\nEnd Sub\r\n");
}

// What a script passes by reference comes back as the file used or chosen.
TEST_F(ModulesTest, ScriptsGetTheFileNamesBack)
{
    auto module = addModule(QStringLiteral("Tools.vmm"), "' tools\r\n");
    const Variant moduleObject(static_cast<automation::Object *>(module.get()));
    const Variant modulesObject(static_cast<automation::Object *>(modules().get()));
    auto call = [](const Variant &target, const char16_t *member, Variant &file) {
        Variant argument = Variant::byRef(file);
        return automation::dispatch::get(target, member, {&argument, 1}).toBool();
    };
    for (const char16_t *member : {u"SaveScript", u"LoadScript"}) {
        // Without a file name, both members work on the module's own file and hand its name back
        // through the reference. SaveAs and Add, further down, ask with a dialog instead and
        // return the full path chosen there.
        Variant file{QString()};
        EXPECT_TRUE(call(moduleObject, member, file));
        EXPECT_EQ(file.toString(), QStringLiteral("Tools.vmm"));
    }
    Variant saved{QString()};
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("Kit.vmm")));
    EXPECT_TRUE(call(moduleObject, u"SaveAs", saved));
    EXPECT_EQ(saved.toString(), path(QStringLiteral("Kit.vmm")));

    writeFile(QStringLiteral("Extra.vmm"), "' extra\r\n");
    Variant added{QString()};
    velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, path(QStringLiteral("Extra.vmm")));
    EXPECT_TRUE(call(modulesObject, u"Add", added));
    EXPECT_EQ(added.toString(), path(QStringLiteral("Extra.vmm")));
}

// A module written in the single-byte code page of its language keeps its
// letters: what is not UTF-8 is read in the locale's code page.
TEST_F(ModulesTest, AModuleInTheLocalesCodePageKeepsItsLetters)
{
    // The default locale decides the code page at the moment the module is read, so it is set
    // before addModule. It is put back straight afterwards, before anything is checked.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto module = addModule(QStringLiteral("Old.vmm"), "' \xCF\xF0\xE8\xE2\xE5\xF2\r\n");
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(module->Script, QStringLiteral("' Привет\r\n"));
    // Saving doesn't return to the old code page: the file is written as UTF-8, and the letters
    // survive the change.
    module->ScriptModified = true;
    EXPECT_TRUE(module->SaveScript());
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("Old.vmm"))), QStringLiteral("' Привет\r\n"));
}

// An emptied script is saved as one blank (an empty file reads as a missing
// one), so the old text never comes back.
TEST_F(ModulesTest, AnEmptiedScriptIsSavedAsOneBlank)
{
    auto module = addModule(QStringLiteral("Tools.vmm"), "' old\r\n");
    module->Script.clear();
    module->ScriptModified = true;
    EXPECT_TRUE(module->SaveScript());
    EXPECT_EQ(readFile(QStringLiteral("Tools.vmm")), " ");
    EXPECT_FALSE(module->ScriptModified);
    module->Script.clear();
    module->ScriptModified = true;
    // The same holds when the text goes to a file named by the caller instead of the module's own.
    EXPECT_TRUE(module->SaveScript(path(QStringLiteral("New.vmm"))));
    EXPECT_EQ(readFile(QStringLiteral("New.vmm")), " ");
}

// A failed load must not touch what the module already has: neither its text in memory nor its
// file changes when the other file can't be found.
TEST_F(ModulesTest, LoadingAnotherMissingFileReportsAndKeepsTheOwnFile)
{
    auto module = addModule(QStringLiteral("Tools.vmm"), "' kept\r\n");
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File 'Gone.vmm' not found"));
    EXPECT_FALSE(module->LoadScript(QStringLiteral("Gone.vmm")));
    EXPECT_EQ(readFile(QStringLiteral("Tools.vmm")), "' kept\r\n");
    EXPECT_EQ(module->Script, "' kept\r\n");
}

TEST_F(ModulesTest, ItemByKeyPositionAndName)
{
    auto module = addModule(QStringLiteral("Tools.vmm"), "' x\r\n");
    EXPECT_EQ(modules()->Item(Variant(QStringLiteral("tools"))).get(), module.get());
    EXPECT_EQ(modules()->Item(Variant(module->ID)).get(), module.get());
    // A blank name finds nothing, and no message is queued for it, unlike the unknown position and
    // key below.
    EXPECT_FALSE(modules()->Item(Variant(QStringLiteral("   "))));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Module 5 not found"));
    EXPECT_FALSE(modules()->Item(Variant(int32_t(5))));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Module _nokey not found"));
    EXPECT_FALSE(modules()->Item(Variant(QStringLiteral("_nokey"))));
}

TEST_F(ModulesTest, CreateTakesTheFirstFreeNameAndTemplatesRecordNoFile)
{
    // Three creations use up Module1 to Module3, so the fourth takes Module4.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(modules()->Create());
    ASSERT_TRUE(modules()->Create());
    EXPECT_EQ(modules()->Item(Variant(int32_t(4)))->Name(), "Module4");

    writeFile(QStringLiteral("Helpers.vmt"), "' template\r\n");
    // The module is named after the template's base name but isn't tied to the file: the argument
    // comes back empty and File stays empty, so saving the module can't overwrite the template.
    QString file = QStringLiteral("Helpers.vmt");
    ASSERT_TRUE(modules()->Add(file, true));
    EXPECT_TRUE(file.isEmpty());
    auto fromTemplate = modules()->Item(Variant(QStringLiteral("Helpers")));
    ASSERT_TRUE(fromTemplate);
    EXPECT_EQ(fromTemplate->File(), "");
}

// The procedures are listed without resetting the engine that runs the project's scripts. Rec
// writes to the fixture's log, and finding both entries there shows that the engine kept its state
// across the listing.
TEST_F(ModulesTest, ProcedureListLeavesTheRunningEngineAlone)
{
    auto module = addModule(QStringLiteral("Tools.vmm"), "Function F()\r\nEnd Function\r\nSub S\r\nEnd Sub\r\n");
    Globals::ScriptHost().engine().executeStatement(QStringLiteral("Rec \"before\""));
    const Variant list = module->GetListProcedures();
    QStringList got;
    for (const Variant &item : list.array().elements())
        got << item.toString();
    EXPECT_EQ(got, (QStringList{"Function F", "Sub S"}));
    Globals::ScriptHost().engine().executeStatement(QStringLiteral("Rec \"after\""));
    EXPECT_EQ(log(), "before;after;");

    // A script that doesn't compile gives no error to the caller. The list then has a single item,
    // a question mark followed by the message and its line.
    module->Script = QStringLiteral("Sub Broken(\r\n");
    const Variant broken = module->GetListProcedures();
    ASSERT_EQ(broken.array().elements().size(), 1u);
    EXPECT_TRUE(broken.array().elements()[0].toString().startsWith(QLatin1Char('?')));
    EXPECT_TRUE(broken.array().elements()[0].toString().endsWith(QStringLiteral(" in Line 1")));
}

TEST_F(ModulesTest, DeleteRemovesTheRecordAndAddRefOfAMissingFileGivesTrue)
{
    auto module = addModule(QStringLiteral("Tools.vmm"), "' x\r\n");
    Components &registry = Globals::ProjectComponents();
    const int records = registry.Count();
    modules()->Delete(Variant(QStringLiteral("TOOLS")));
    EXPECT_EQ(modules()->Count(), 0);
    EXPECT_EQ(registry.Count(), records - 1);

    // A library file that doesn't exist is passed over: AddRef answers true but makes no record,
    // so RemoveRef has nothing to remove.
    EXPECT_TRUE(Globals::Project().AddRef(path(QStringLiteral("NoSuch.vml"))));
    EXPECT_EQ(registry.Count(), records - 1);
    EXPECT_FALSE(Globals::Project().RemoveRef(QStringLiteral("NoSuch.vml")));
}

TEST_F(ModulesTest, RegistryReportsAnEmptyObjIdAndWritesEveryCellItCan)
{
    Components &registry = Globals::ProjectComponents();
    // The empty ObjID is reported, yet the record is still added and returned, with its ObjID left
    // empty.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Duplication ID component Blank\rComponent should be rebuild"));
    Component *blank = registry.Add(QString(), QStringLiteral("b.vmm"), 2, false, QStringLiteral("Blank"));
    EXPECT_TRUE(blank->ObjID.isEmpty());
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);

    // One locked cell of the list refuses its write; the others are written all the same.
    sheet::F1Book &grid = *Globals::App().Grid();
    // The order matters. The whole block is unlocked first, then the one cell at row 2, column 3
    // is locked, and only then is protection switched on, because locks have no effect until the
    // sheet is protected.
    grid.setSheet(2);
    grid.SetSelection(1, 1, 100, 7);
    grid.SetProtection(false, false);
    grid.SetSelection(2, 3, 2, 3);
    grid.SetProtection(true, false);
    grid.setEnableProtection(true);
    registry.Update();
    grid.setEnableProtection(false);
    // Row 1 holds the headings, so the last of n records stands in row n + 1.
    const int last = registry.Count() + 1;
    EXPECT_EQ(grid.TextSRC(2, last, 6), QStringLiteral("Blank")) << "the cells after the refused one";
    EXPECT_EQ(grid.TextSRC(2, last, 3), QStringLiteral("b.vmm"));
    EXPECT_FALSE(registry.Modified);
}

// IDbyObjID compares the ObjID exactly, while ObjNamebyObjID ignores case. HasFile ignores both
// case and surrounding blanks. A caller who swaps one for another changes which records are found.
TEST_F(ModulesTest, RegistryLookUpsDifferInLetterCase)
{
    Components &registry = Globals::ProjectComponents();
    registry.Add(QStringLiteral("_AbC"), QStringLiteral("x.vmm"), 2, false, QStringLiteral("Named"));
    EXPECT_TRUE(registry.IDbyObjID(QStringLiteral("_abc")).isEmpty());
    EXPECT_EQ(registry.ObjNamebyObjID(QStringLiteral("_abc")), "Named");
    EXPECT_TRUE(registry.HasFile(QStringLiteral("  X.VMM ")));
    EXPECT_FALSE(registry.Has(QVariant(QStringLiteral("_none"))));
    // Names are duplicates even when they differ only in case. The second record is kept, but
    // without its name, so the first one still owns it.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Duplication Name component named\rComponent should be rebuild"));
    Component *twin = registry.Add(QStringLiteral("_other"), QString(), 2, false, QStringLiteral("named"));
    EXPECT_TRUE(twin->ObjName.isEmpty());
}
// The registry's look-ups by key and by ObjID stay right while records are
// added, deleted (the later ones move up) and given another ObjID.
TEST_F(ModulesTest, RegistryLookUpsFollowDeletesAndChangedIDs)
{
    Components &registry = Globals::ProjectComponents();
    QStringList keys;
    for (int i = 0; i < 6; ++i) {
        registry.Add(QStringLiteral("_id%1").arg(i), QStringLiteral("m%1.vmm").arg(i), 2);
        keys << registry.IDbyObjID(QStringLiteral("_id%1").arg(i));
    }
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(registry.Item(QVariant(keys[i].toLower()))->ObjID, QStringLiteral("_id%1").arg(i));

    // Deleting by key keeps the test independent of positions, which shift: once the second record
    // is gone, the third moves to its place. The keys of the remaining records must still lead to
    // the same ObjIDs.
    registry.Delete(QVariant(keys[1]));
    registry.Delete(QVariant(keys[3]));
    for (int i : {0, 2, 4, 5}) {
        EXPECT_EQ(registry.IDbyObjID(QStringLiteral("_id%1").arg(i)), keys[i]) << i;
        EXPECT_EQ(registry.Item(QVariant(keys[i]))->ObjID, QStringLiteral("_id%1").arg(i)) << i;
    }
    EXPECT_TRUE(registry.IDbyObjID(QStringLiteral("_id1")).isEmpty());
    EXPECT_FALSE(registry.Has(QVariant(keys[3])));

    // The field is assigned directly on the record, with no call to the registry, and the look-up
    // must still follow: the old ObjID finds nothing, the new one finds the same key.
    registry.Item(QVariant(keys[4]))->ObjID = QStringLiteral("_renamed");
    EXPECT_TRUE(registry.IDbyObjID(QStringLiteral("_id4")).isEmpty());
    EXPECT_EQ(registry.IDbyObjID(QStringLiteral("_renamed")), keys[4]);
    EXPECT_EQ(registry.IDbyObjID(QStringLiteral("_id5")), keys[5]);
}
} // namespace

// A Save As into a folder that cannot take the module writes nothing and
// keeps the module's file: the dialog's user is told why, with the file's
// name, a script hears the error, and a project save that asks for a new
// module's file says why it failed.
TEST_F(ModulesTest, SaveAsToATargetThatCannotBeWrittenKeepsTheFile)
{
    auto module = addModule(QStringLiteral("Tools.vmm"), "' kept\r\n");
    module->Script = QStringLiteral("' edited\r\n");
    module->ScriptModified = true;
    // "plain" is an ordinary file, so no file can be made beneath it, while "missing" doesn't
    // exist at all. The two targets fail for different reasons but must behave alike.
    writeFile(QStringLiteral("plain"), "");
    for (const char *target : {"missing/Copy.vmm", "plain/Copy.vmm"}) {
        SCOPED_TRACE(target);
        QString file = path(QString::fromLatin1(target));
        // With a name given, as from a script, the failure is raised as an error. With an empty
        // one, further down, the dialog asks, the user gets a message and the result is false.
        EXPECT_ANY_THROW(module->SaveAs(file, QStringLiteral("Save Module As")));
        EXPECT_EQ(module->File(), "Tools.vmm");
        velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QString::fromLatin1(target)));
        velmotest::responder().expectMsgBox(ui::vbOK, "Module '" + path(QString::fromLatin1(target)) +
                                                          "' could not be saved");
        QString asked;
        EXPECT_FALSE(module->SaveAs(asked, QStringLiteral("Save Module As")));
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_EQ(module->File(), "Tools.vmm");
        // The edit still counts as unsaved, so a later save to the module's own file can write it.
        EXPECT_TRUE(module->ScriptModified);
    }
    EXPECT_EQ(readFile(QStringLiteral("Tools.vmm")), "' kept\r\n");

    // A module that was created, not loaded, has no file yet, so saving the project has to ask for
    // one. The failure of that one module makes the project's Save return false.
    ASSERT_TRUE(modules()->Create());
    auto created = modules()->Item(Variant(int32_t(modules()->Count())));
    ASSERT_EQ(created->File(), "");
    Globals::App().File = path(QStringLiteral("Demo.vmp"));
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("plain/Module1.vmm")));
    velmotest::responder().expectMsgBox(ui::vbOK, "Module '" + path(QStringLiteral("plain/Module1.vmm")) +
                                                      "' could not be saved");
    EXPECT_FALSE(Globals::App().Save(false));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(created->File(), "");
}

// A library named without a folder is the program's current folder's, not the
// folder the process was started from.
TEST_F(ModulesTest, AddRefOfARelativeNameLooksInTheCurrentFolder)
{
    QTemporaryDir started;
    QFile stray(QDir(started.path()).filePath(QStringLiteral("Lib.vml")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("not a package");
    stray.close();
    const QString processFolder = QDir::currentPath();
    // The process folder is moved to one that does hold a Lib.vml. If the relative name were
    // resolved there, the stray file would be opened and a message shown; instead the file counts
    // as missing and AddRef gives true.
    QDir::setCurrent(started.path());
    const int records = Globals::ProjectComponents().Count();
    QString file = QStringLiteral("Lib.vml");
    EXPECT_TRUE(Globals::Project().AddRef(file)) << "no such file in the current folder";
    EXPECT_EQ(velmotest::responder().prompts().size(), 0);

    // Once a file of that name stands in the project's folder, it is found and rejected as no
    // valid library. This proves that the earlier silence came from the folder searched and not
    // from the name.
    writeFile(QStringLiteral("Lib.vml"), "not a package either");
    velmotest::responder().expectMsgBox(ui::vbOK);
    file = QStringLiteral("Lib.vml");
    EXPECT_FALSE(Globals::Project().AddRef(file));
    // The process folder is shared by all tests in the program, so it is put back before the
    // temporary folder is removed.
    QDir::setCurrent(processFolder);
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(Globals::ProjectComponents().Count(), records);
}
