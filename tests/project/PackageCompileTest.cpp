/*
 * Compiles a small project into a zip package or function library through the same save dialog a
 * user gets, then inspects the archive, the project folder and the messages shown. The project
 * lives in the global application objects, and the fixture saves it afresh before a test body
 * runs. Dialog and message box answers must be queued in the responder before the call that opens
 * them, in the order they will appear. The later tests cover loading a project with lost files,
 * adding and removing library references, and compiling a project that has no file yet.
 */
#include "RunTimeFixture.h"

#include "core/PackagePasswordSetting.h"
#include "core/KeyedTree.h"
#include "mainwindow/ProjectExplorer.h"
#include "mainwindow/frmMain.h"
#include "project/Modules.h"
#include "project/Project.h"
#include "project/clsZip.h"
#include "script/ScriptObjects.h"
#include "automation/Dispatch.h"
#include "zip/EntrySelector.h"
#include "zip/PackageReader.h"
#include "zip/ZipArchive.h"
#include "zip/ZipControl.h"
#include "sheet/F1Book.h"

#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using automation::Variant;

namespace {
// The helpers look at a finished package by opening it from disk, so a test judges what was really
// written and not the state the compiler holds in memory.
class PackageCompileTest : public RunTimeFixture {
protected:
    // Builds the project that the entry counts in the tests rest on: two forms and one module. A
    // form gives two entries (.vof and .vms), a module one and the project one, so a package has 2
    // * 2 + 1 + 1 = 6. Adding a component here changes that number and the expected entry list.
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        Globals::App().setName(QStringLiteral("Demo"));
        form(1)->setFile(QStringLiteral("Main.VMF"));   // upper case survives compiling
        form(1)->Script = QStringLiteral("Sub Form_Load()\r\nEnd Sub\r\n");
        form(1)->ScriptModified = true;
        ASSERT_TRUE(forms()->Create());
        form(2)->setFile(QStringLiteral("Second.vmf"));
        form(2)->Script = QStringLiteral("' second\r\n");
        form(2)->ScriptModified = true;
        // The module's file has to be on disk before LoadScript reads it. Its line "Twice = x * 2"
        // is searched for later, both in a package and in a module that came from a library.
        writeFile(QStringLiteral("Tools.vmm"), "Function Twice(x)\r\nTwice = x * 2\r\nEnd Function\r\n");
        QString module = QStringLiteral("Tools.vmm");
        ASSERT_TRUE(Globals::App().Modules()->Add(module, true));
        ASSERT_TRUE(Globals::App().Modules()->Item(Variant(QStringLiteral("Tools")))->LoadScript());
        // Saving comes last, when forms and module are in place, so that Demo.vmp lists them all;
        // the tests that load the project again depend on it.
        QString project = path(QStringLiteral("Demo.vmp"));
        qint16 type = 12;
        ASSERT_TRUE(Globals::App().SaveAs(project, type, false));
    }

    // An ASSERT_ that fails in here leaves only this helper and not the calling test, which runs
    // on with the failure recorded.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile out(path(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // Names come back in archive order, which lets a test check the order as well as the content.
    // A package that cannot be opened gives an empty list, so a comparison with six entries fails
    // cleanly.
    static QStringList entriesOf(const QString &package)
    {
        archive::ZipArchive zip;
        if (zip.open(package) != 0)
            return {};
        QStringList names;
        for (int i = 0; i < zip.count(); ++i)
            names << zip.entry(i).name;
        return names;
    }

    // Reads one entry with the password the application itself uses for packages. Callers assert
    // that the optional holds a value before they use it.
    static std::optional<QByteArray> read(const QString &package, const archive::EntrySelector &selector)
    {
        archive::PackageReader reader;
        return reader.read(package, PackagePasswordSetting::value(), selector);
    }

    // The name as chosen, under the filter pair of its kind (".vml" the second).
    static void chooseTarget(const QString &package)
    {
        // The lambda runs only later, when Save() opens the dialog. It therefore holds its own
        // copy of the path, since callers often pass a temporary such as path(...) that is gone by
        // then.
        velmotest::responder().expect(ui::Prompt::Kind::SaveFile, [package](const ui::Prompt &) {
            ui::PromptAnswer answer;
            answer.text = package;
            answer.filterIndex = package.endsWith(QStringLiteral(".vml")) ? 1 : 0;
            return answer;
        });
    }
};

// The first dialog is cancelled, and Compile() must then return null. The second one is answered,
// and the package must hold the project image first, then image and script form by form, then the
// module. The order is compared too, so packing modules before forms would fail here.
TEST_F(PackageCompileTest, TwoFormsAndAModuleGiveSixEntriesInOrderAndTheImagesGo)
{
    const QString package = path(QStringLiteral("Demo.vmx"));
    velmotest::responder().expectCancel(ui::Prompt::Kind::SaveFile);
    EXPECT_TRUE(Globals::Project().Compile().isNull());
    chooseTarget(package);
    ASSERT_TRUE(Globals::PackageZip().Save());
    EXPECT_EQ(entriesOf(package),
              (QStringList{"Demo.vop", "Main.vof", "Main.vms", "Second.vof", "Second.vms", "Tools.vmm"}));
    // The .vop and .vof images are written beside the project only to be packed, and must be gone
    // afterwards. The form's own workbook Main.VMF is a source file and must stay.
    for (const char *image : {"Demo.vop", "Main.vof", "Second.vof"})
        EXPECT_FALSE(QFileInfo::exists(path(QString::fromLatin1(image)))) << image;
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Main.VMF"))));

    // What the package readers take: the project image and the scripts.
    const auto image = read(package, archive::EntrySelector::projectImage());
    ASSERT_TRUE(image);
    EXPECT_GT(image->size(), 4);
    // The entry is stored as Tools.vmm and asked for as tools.VMM: finding an entry by name must
    // ignore letter case.
    const auto script = read(package, archive::EntrySelector::byName(QStringLiteral("tools.VMM")));
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->contains("Twice = x * 2"));
    const auto formScript = read(package, archive::EntrySelector::byName(QStringLiteral("Main.vms")));
    ASSERT_TRUE(formScript);
    EXPECT_TRUE(formScript->contains("Form_Load"));
}

// A new package gets the umask's mode; one compiled over an older package
// keeps that package's mode.
TEST_F(PackageCompileTest, PackagesTakeTheUmaskOrKeepTheModeOfTheOneReplaced)
{
    const QString package = path(QStringLiteral("Demo.vmx"));
    // The mask is process-wide, so the old value is kept and put back. With 022 a new file asked
    // for with 0666 gets 0644: read and write for the owner, read for group and others.
    const mode_t before = ::umask(022);
    chooseTarget(package);
    const bool fresh = Globals::PackageZip().Save();
    const QFile::Permissions freshMode = QFile(package).permissions();
    // 0640 differs from the 0644 the umask would give, so the second compile shows whether the
    // mode was taken from the old package or made anew.
    ASSERT_EQ(::chmod(QFile::encodeName(package).constData(), 0640), 0);
    chooseTarget(package);
    // Only the tail of the question is given, as the responder accepts a part of the text; the
    // full question begins with the quoted path. The first compile needs no such answer because
    // the package did not exist yet.
    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("' already exists.Overwrite?"));
    const bool replaced = Globals::PackageZip().Save();
    ::umask(before);
    // The two results are checked only after the umask is back, since a failing ASSERT_ leaves the
    // test at once and would otherwise leave 022 set for the tests that follow.
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(replaced);
    using P = QFile::Permission;
    // Qt reports the owner's rights and those of the current user as separate flags. The test owns
    // the file, so both pairs are set and both belong in the expected value.
    const QFile::Permissions rw = P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser;
    EXPECT_EQ(freshMode, rw | P::ReadGroup | P::ReadOther);
    EXPECT_EQ(QFile(package).permissions(), rw | P::ReadGroup);
    EXPECT_EQ(entriesOf(package).size(), 6);
}

// The user agrees to overwrite before packing starts, and packing then fails. The old package must
// still have its bytes, which holds only if the new one replaces it after packing has succeeded.
TEST_F(PackageCompileTest, AFailingCompileLeavesTheOldPackageAndRemovesTheImages)
{
    const QString package = path(QStringLiteral("Demo.vmx"));
    writeFile(QStringLiteral("Demo.vmx"), "old package");
    // A module whose file differs from a form script's only in letter case
    // gives two entries of one name: the zip refuses.
    writeFile(QStringLiteral("main.VMS"), "' clash\r\n");
    QString clash = QStringLiteral("main.VMS");
    ASSERT_TRUE(Globals::App().Modules()->Add(clash, true));
    chooseTarget(package);
    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("'") + package + QStringLiteral("' already exists.Overwrite?"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Unsuccessful. \r\nDescription: "));
    EXPECT_FALSE(Globals::PackageZip().Save());
    // The package is named as chosen, not the temporary it was packed into.
    EXPECT_TRUE(velmotest::responder().prompts().last().text.startsWith(
        QStringLiteral("Unsuccessful. \r\nDescription: Duplicate entry name: '%1'").arg(package)))
        << velmotest::responder().prompts().last().text.toStdString();
    QFile old(package);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old package"));
    for (const char *image : {"Demo.vop", "Main.vof", "Second.vof"})
        EXPECT_FALSE(QFileInfo::exists(path(QString::fromLatin1(image)))) << image;
    // The pattern would also match a temporary whose name starts with the package's, and hidden
    // files are listed too. The package itself must be the single hit.
    EXPECT_EQ(QDir(projectDir.path()).entryList({QStringLiteral("Demo.vmx*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Demo.vmx")})
        << "no temporary file is left";
}

// A package that cannot be written is reported with the package's own name
// (never the temporary it is packed into) and the reason.
TEST_F(PackageCompileTest, AnUnwritableTargetIsNamedWithTheReason)
{
    const QString missingFolder = path(QStringLiteral("no-such-folder/Demo.vmx"));
    const QString dangling = path(QStringLiteral("Dangling.vmx"));
    // The link itself exists but leads into a folder that does not, so writing through it fails
    // with the same reason as the missing folder. The message must name the link, not where it
    // points.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone/Demo.vmx")), dangling));
    const QString readOnlyFolder = path(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnlyFolder));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnlyFolder).constData(), 0555), 0);
    struct Case {
        QString target;
        const char *reason;
    };
    std::vector<Case> cases = {{missingFolder, "No such file or directory"}, {dangling, "No such file or directory"}};
    // Whoever may write into a read-only folder anyway (root) cannot see its refusal.
    if (::access(QFile::encodeName(readOnlyFolder).constData(), W_OK) != 0)
        cases.push_back({readOnlyFolder + QStringLiteral("/Demo.vmx"), "Permission denied"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        chooseTarget(c.target);
        // Both marks are filled by one arg() call, in a single pass. With two chained calls, a
        // "%2" inside the path would be taken for the second mark.
        const QString expected = QStringLiteral("Unsuccessful. \r\nDescription: Cannot write file: '%1': %2")
                                     .arg(c.target, QString::fromLatin1(c.reason));
        velmotest::responder().expectMsgBox(ui::vbOK, expected);
        EXPECT_FALSE(Globals::PackageZip().Save());
        ASSERT_FALSE(velmotest::responder().prompts().isEmpty());
        // The queued text would also accept a longer message, so the whole text is compared here.
        // It shows that nothing, such as a temporary's name, is added.
        EXPECT_EQ(velmotest::responder().prompts().last().text, expected);
    }
    ::chmod(QFile::encodeName(readOnlyFolder).constData(), 0755);
}

// Compile packs into a free temporary file of its own: a user's file named
// like the package and ".part" stays, and a package name as long as the
// folder takes compiles.
TEST_F(PackageCompileTest, CompileLeavesOtherFilesAndTakesTheLongestName)
{
    writeFile(QStringLiteral("Demo.vmx.part"), "mine");
    // 251 letters and the four characters of ".vmx" make 255, the longest file name common Linux
    // file systems take. A temporary named by adding a suffix to the package's name would be too
    // long and fail.
    const QString longest = QString(255 - 4, QLatin1Char('L')) + QStringLiteral(".vmx");
    for (const QString &name : {QStringLiteral("Demo.vmx"), longest}) {
        SCOPED_TRACE(name.size());
        chooseTarget(path(name));
        ASSERT_TRUE(Globals::PackageZip().Save());
        EXPECT_EQ(entriesOf(path(name)).size(), 6);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    }
    QFile mine(path(QStringLiteral("Demo.vmx.part")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    // The first pattern finds the user's .part file and would find any temporary of that form; the
    // second finds the long package and leftovers named after it. Two names are expected, so one
    // stray file fails the test.
    EXPECT_EQ(QDir(projectDir.path()).entryList({QStringLiteral("*.vmx.*"), QStringLiteral("L*")}, QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Demo.vmx.part"), longest}));
}

// The proposed name is the project's Name, completed to a package: the
// project file beside it stays a project. A target that is one of the open
// project's own files is refused, named, before any question, and the file
// is left as it was.
TEST_F(PackageCompileTest, CompileNeverWritesOverTheProjectsOwnFiles)
{
    writeFile(QStringLiteral("Lib.vml"), "Function L()\r\nEnd Function\r\n");
    QString library = QStringLiteral("Lib.vml");
    ASSERT_TRUE(Globals::App().Modules()->Add(library, true));
    form(2)->setFile(QStringLiteral("Card.vmx"));   // a form's workbook named like a package
    QString shop = path(QStringLiteral("Shop.vmx"));
    qint16 type = 12;
    ASSERT_TRUE(Globals::App().SaveAs(shop, type, false)) << "a script may name the project so";
    struct Case {
        const char *typed;
        int filterIndex;
        const char *refused;
    };
    // The third case types "Shop" without an extension. It is completed to Shop.vmx, which is the
    // project file, so the check for the project's own files has to come after the completion and
    // not before it.
    for (const Case &c : {Case{"Lib.vml", 1, "Lib.vml"}, Case{"Shop.vmx", 0, "Shop.vmx"}, Case{"Shop", 0, "Shop.vmx"},
                          Case{"Card.vmx", 0, "Card.vmx"}}) {
        SCOPED_TRACE(c.typed);
        const QString refused = QString::fromLatin1(c.refused);
        QByteArray before;
        {
            // The inner block closes the file before Save() runs, so the test holds no open handle
            // on the file that must stay unchanged.
            QFile own(path(refused));
            ASSERT_TRUE(own.open(QIODevice::ReadOnly));
            before = own.readAll();
        }
        QString proposed;
        velmotest::responder().expect(ui::Prompt::Kind::SaveFile, [&](const ui::Prompt &prompt) {
            proposed = prompt.defaultText;
            ui::PromptAnswer answer;
            answer.text = path(QString::fromLatin1(c.typed));
            answer.filterIndex = c.filterIndex;
            return answer;
        });
        // Only the critical message is queued, and no answer to an overwrite question, because the
        // refusal has to come first although the file exists.
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("'") + path(refused) + QStringLiteral("'"));
        EXPECT_FALSE(Globals::PackageZip().Save());
        QFile own(path(refused));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(own.readAll(), before) << "the project's file is untouched";
        EXPECT_EQ(velmotest::responder().prompts().last().buttons & ui::kIconMask, ui::vbCritical);
        EXPECT_EQ(proposed, path(QStringLiteral("Demo"))) << "the project's Name, in the current folder";
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    }
}

// Compiling with the proposed name beside a project saved as "<Name>.vmp":
// the package is "<Name>.vmx" and the project still opens.
TEST_F(PackageCompileTest, TheProposedNameGivesAPackageBesideTheProject)
{
    velmotest::responder().expect(ui::Prompt::Kind::SaveFile, [](const ui::Prompt &prompt) {
        ui::PromptAnswer answer;
        // The proposed name is handed back unchanged, without an extension. It must become
        // Demo.vmx, as the load of Demo.vmp below would fail if the package had been written over
        // the project.
        answer.text = prompt.defaultText;
        return answer;
    });
    ASSERT_TRUE(Globals::PackageZip().Save());
    EXPECT_EQ(entriesOf(path(QStringLiteral("Demo.vmx"))).size(), 6);
    QString project = path(QStringLiteral("Demo.vmp"));
    ASSERT_TRUE(Globals::App().Load(project, true));
    EXPECT_EQ(forms()->Count(), 2);
}

// Loading goes on after the user answers Yes, and the components whose files are gone stay in the
// registry. A later compile must then refuse and list them, not pack an incomplete project.
TEST_F(PackageCompileTest, MissingFilesAreKeptAndNamedAndRefuseACompile)
{
    QFile::remove(path(QStringLiteral("Second.vmf")));
    QFile::remove(path(QStringLiteral("Tools.vmm")));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File 'Tools.vmm' not found"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File 'Second.vmf' not found"));
    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Invalid Project or files not found detected.\r\nContinue?"));
    QString file = path(QStringLiteral("Demo.vmp"));
    ASSERT_TRUE(Globals::App().Load(file, true));
    Components &registry = Globals::ProjectComponents();
    // Main, the kept record of Second and the kept record of Tools make three; the form added by
    // the load makes four.
    EXPECT_EQ(registry.Count(), 4) << "the last form failed: the load adds a new one";
    // The form comes before the module here and in the refusal below, while the messages queued
    // for the load name the module first.
    EXPECT_EQ(registry.MissingFiles(), (QStringList{"Second.vmf", "Tools.vmm"}));
    EXPECT_FALSE(registry.IDbyObjName(QStringLiteral("Tools")).isEmpty());

    // The explorer shows the kept form record as missing.
    Globals::App().RefreshProjectExplorer(false);
    // The tree is keyed by object name, so the record is first looked up by its file to learn that
    // name. Registry positions count from 1.
    QString secondName;
    for (int i = 1; i <= registry.Count(); ++i)
        if (registry.Item(QVariant(i))->File() == QStringLiteral("Second.vmf"))
            secondName = registry.Item(QVariant(i))->ObjName;
    QTreeWidgetItem *node = KeyedTree::of(Globals::frmMain().tvProject).find(secondName);
    ASSERT_TRUE(node) << qPrintable(secondName);
    EXPECT_EQ(KeyedTree::tag(node), ProjectExplorer::MissingTag);
    EXPECT_EQ(node->toolTip(0), QStringLiteral("File 'Second.vmf' not found"));

    chooseTarget(path(QStringLiteral("Demo.vmx")));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Cannot compile: files not found:\r\nSecond.vmf\r\nTools.vmm"));
    EXPECT_FALSE(Globals::PackageZip().Save());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Demo.vmx"))));
}

// A project whose own module and form share their names with a library's:
// the reference is added by a script and removed through the menu, and only
// what came from the library goes.
TEST_F(PackageCompileTest, ALibraryReferenceComesAndGoesByObjectID)
{
    chooseTarget(path(QStringLiteral("Demo.vml")));
    ASSERT_TRUE(Globals::PackageZip().Save());

    QDir(projectDir.path()).mkdir(QStringLiteral("user"));
    const QString user = path(QStringLiteral("user"));
    // The library is added from a copy in the user folder. The original stays where it was, so
    // that the same library can be offered again from another path further down.
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("Demo.vml")), user + QStringLiteral("/Demo.vml")));
    writeFile(QStringLiteral("user/Tools.vmm"), "' mine\r\n");
    CurrentFolder::set(user);
    Globals::App().Create();
    form(1)->setFile(QStringLiteral("User.vmf"));
    QString own = QStringLiteral("Tools.vmm");
    ASSERT_TRUE(Globals::App().Modules()->Add(own, true));
    auto modules = Globals::App().Modules();
    ASSERT_TRUE(modules->Item(Variant(int32_t(1)))->LoadScript());
    QString project = user + QStringLiteral("/User.vmp");
    qint16 type = 12;
    ASSERT_TRUE(Globals::App().SaveAs(project, type, false));

    // The Project object is made from the list of script objects and called through dispatch, so
    // AddRef runs the way a script would call it, with an argument passed by reference that it can
    // change.
    std::optional<Variant> projectObject;
    for (const ScriptObjects::Entry &entry : ScriptObjects::list())
        if (entry.name == QStringLiteral("Project"))
            projectObject = entry.make();
    ASSERT_TRUE(projectObject);
    // The library brings two forms and Tools. Form1 and Tools meet components of the same name and
    // are reported, yet they are still added, so a name alone no longer tells whose component it
    // is.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Duplication Name component Form1"));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Duplication Name component Tools"));
    Variant chosen(user + QStringLiteral("/Demo.vml"));
    EXPECT_TRUE(automation::dispatch::call(*projectObject, QStringLiteral("AddRef"), {Variant::byRef(chosen)}).toBool());
    EXPECT_EQ(chosen.toString(), QStringLiteral("Demo.vml")) << "the script's variable gets the file name";
    Components &registry = Globals::ProjectComponents();
    EXPECT_EQ(registry.Count(), 2 + 1 + 3) << "own form and module, the reference, the library's three rows";
    ASSERT_EQ(modules->Count(), 2);
    EXPECT_EQ(modules->Item(Variant(int32_t(1)))->Script, QStringLiteral("' mine\r\n"));
    // Lib holds the library's file name for a component that came from one and is empty for the
    // project's own. Removal is checked by this field below, since the names are shared.
    EXPECT_EQ(modules->Item(Variant(int32_t(2)))->Lib, QStringLiteral("Demo.vml"));
    EXPECT_TRUE(modules->Item(Variant(int32_t(2)))->Script.contains(QStringLiteral("Twice = x * 2")));

    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Reference to library already exists"));
    EXPECT_FALSE(Globals::Project().AddRef(path(QStringLiteral("Demo.vml")))) << "the same library from elsewhere";

    frmMain &window = Globals::frmMain();
    Globals::App().RefreshProjectExplorer(false);
    // The signal is sent by hand because the state of the menu items is refreshed when the menu is
    // about to show. It is sent again after the library node is selected.
    emit window.mnpProject->aboutToShow();
    EXPECT_FALSE(window.mnpProjectRemoveRef->isEnabled()) << "no library node selected";
    KeyedTree &tree = KeyedTree::of(window.tvProject);
    ASSERT_TRUE(tree.find(QStringLiteral("Demo")));
    tree.select(tree.find(QStringLiteral("Demo")));
    emit window.mnpProject->aboutToShow();
    // Triggering a disabled action does nothing in Qt, so without this check a wrong menu state
    // would show up only as a puzzling count further down.
    ASSERT_TRUE(window.mnpProjectRemoveRef->isEnabled());
    window.mnpProjectRemoveRef->trigger();

    EXPECT_EQ(registry.Count(), 2);
    for (int i = 1; i <= registry.Count(); ++i)
        EXPECT_TRUE(registry.Item(QVariant(i))->Lib.isEmpty());
    ASSERT_EQ(modules->Count(), 1);
    EXPECT_EQ(modules->Item(Variant(int32_t(1)))->Script, QStringLiteral("' mine\r\n"));
    EXPECT_FALSE(tree.find(QStringLiteral("References"))) << "the explorer was rebuilt";
}
} // namespace

// Project > Add Reference... of a package whose project workbook is not a
// library's (fewer than five sheets): refused by name, nothing added.
TEST_F(PackageCompileTest, AddReferenceRefusesAPackageThatIsNoLibrary)
{
    // A library's workbook has five sheets: two, or one short of five, is no library.
    for (const int sheets : {2, 4}) {
        SCOPED_TRACE(sheets);
        const QString name = QStringLiteral("Foreign%1").arg(sheets);
        {
            sheet::F1Book book;
            book.setSheetCount(sheets);
            QByteArray image;
            book.WriteToBlob(image, 0);
            writeFile(name + QStringLiteral(".VOP"), image);
        }
        archive::ZipControl zip;
        zip.setZipFileName(path(name + QStringLiteral(".vml")));
        // The package gets the application's password and a proper project image, so the sheet
        // count is what is left to refuse it for, and not a package that cannot be read.
        zip.setEncryptionPassword(PackagePasswordSetting::value());
        zip.addFile(path(name + QStringLiteral(".VOP")));
        ASSERT_EQ(zip.zip(), 0);

        Components &registry = Globals::ProjectComponents();
        const int before = registry.Count();
        velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, path(name + QStringLiteral(".vml")));
        velmotest::responder().expectMsgBox(ui::vbOK, name + QStringLiteral(".vml' is not a function library"));
        Globals::frmMain().mnpProjectAddRef->trigger();
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_EQ(registry.Count(), before);
        // The one module is Tools from the fixture; together with the unchanged registry count it
        // shows that the refused package left nothing behind.
        EXPECT_EQ(Globals::App().Modules()->Count(), 1);
    }
}

// Compiling an untitled project whose Save As is answered with a template:
// the project stays untitled, so there is nothing to pack, and no object file
// is written for a project without a file (the folder the program was
// started from gets nothing).
TEST_F(PackageCompileTest, AnUntitledProjectSavedAsATemplateIsNotCompiled)
{
    Globals::App().Create();
    ASSERT_TRUE(Globals::App().File.isEmpty());
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("started"))));
    const QString processFolder = QDir::currentPath();
    // This changes the folder of the process, which relative file names are resolved against. A
    // nameless object file written by mistake would land in this empty folder and be seen at the
    // end.
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("started"))));
    // Two save dialogs follow each other: the first asks for the package, the second for the
    // untitled project. The answers are queued in that order, as both are of the same kind.
    chooseTarget(path(QStringLiteral("App.vmx")));
    velmotest::responder().expect(ui::Prompt::Kind::SaveFile, [this](const ui::Prompt &) {
        ui::PromptAnswer answer;
        answer.text = path(QStringLiteral("Base.vpt"));
        answer.filterIndex = 1;   // Project Template Files
        return answer;
    });
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Cannot compile"));
    // The result is kept and checked only after the process folder is restored, so that a failure
    // does not leave later tests running in this one.
    const bool compiled = Globals::PackageZip().Save();
    QDir::setCurrent(processFolder);
    EXPECT_FALSE(compiled);
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Base.vpt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("App.vmx"))));
    EXPECT_TRUE(QDir(path(QStringLiteral("started"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << QDir(path(QStringLiteral("started"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
}
