/*
 * Exercises the project's reference list through the shared Globals::REF() object, from worksheet
 * storage up to the dialog and script calls. Rows of sheet 3 fill the list when it is first used
 * after Globals::releaseREF(), and Update() writes them back, so releasing it is how a test forces
 * a fresh read. Message boxes and file pickers are answered by replies queued on
 * velmotest::responder() before the call that raises them. Library files are dummies in a
 * temporary folder, so a hand-over to a sheet shows up as a logged warning.
 */
#include "FormFixture.h"

#include "automation/Dispatch.h"
#include "mainwindow/frmMain.h"
#include "project/References.h"
#include "project/frmReferences.h"
#include "sheet/formula/FunctionLibraries.h"
#include "winreg/WinReg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QAction>
#include <QListWidget>
#include <QPushButton>

using automation::Variant;
using sheet::formula::FunctionLibraries;

namespace {

// Which libraries reached the sheet controls: every hand-over of a file that
// is no real function library leaves a warning naming it.
class HandOverLog {
public:
    // The list is static and outlives each log, so it is emptied here. The handler replaced is
    // kept and restored on destruction, which means logs that overlap must end in reverse order.
    HandOverLog() { previous = qInstallMessageHandler(&HandOverLog::record); entries().clear(); }
    ~HandOverLog() { qInstallMessageHandler(previous); }
    static QStringList &entries()
    {
        static QStringList list;
        return list;
    }

private:
    // Qt takes a plain function pointer, hence a static method and a static list. Field 1 between
    // apostrophes is the library name: "'one' ..." yields "one". Messages are not passed on to the
    // earlier handler while a log exists.
    static void record(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (message.contains(QLatin1String("is not a function library")))
            entries().append(message.section(QLatin1Char('\''), 1, 1));
    }
    QtMessageHandler previous = nullptr;
};

class ReferencesTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        FunctionLibraries::setFolder(installed.path());
    }
    void TearDown() override
    {
        // The folder setting is process-wide, so it is reset before the temporary directory goes
        // away with the fixture.
        FunctionLibraries::setFolder(QString());
        FormFixture::TearDown();
    }

    // ASSERT_TRUE leaves only this helper, not the calling test, and requires a void return type.
    // The file is flushed and closed when f goes out of scope.
    void install(const QString &name) const
    {
        QFile f(QDir(installed.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a real library");
    }
    static sheet::F1Book &workbook() { return *Globals::App().Grid(); }
    static QString cell(int row) { return workbook().TextSRC(References::SheetNumber, row, 1); }
    // Positions run from 1 to Count(), so the result shows the list order as well as its contents.
    static QStringList files()
    {
        QStringList out;
        References &refs = Globals::REF();
        for (int i = 1; i <= refs.Count(); ++i)
            out << refs.Item(Variant(int32_t(i)))->File;
        return out;
    }
    // Add gets a modifiable local copy, which lets callers pass literals; the script test likewise
    // hands its argument over by reference.
    static void add(const QString &file)
    {
        QString f = file;
        Globals::REF().Add(f);
    }

    // A new fixture object is built for each test, so every test starts with an empty folder,
    // deleted afterwards.
    QTemporaryDir installed;
};

TEST_F(ReferencesTest, SheetRoundTripStopsAtTheFirstEmptyRow)
{
    sheet::F1Book &book = workbook();
    // Row 1 is the heading and data starts at row 2. Row 4 stays blank, so reading ends there and
    // row 5 is never taken in.
    book.setTextSRC(3, 1, 1, "File");
    book.setTextSRC(3, 2, 1, "libfinance.so");
    book.setTextSRC(3, 3, 1, "Stats.dll");
    book.setTextSRC(3, 5, 1, "after-the-gap.so");
    Globals::releaseREF();
    EXPECT_EQ(files(), QStringList({"libfinance.so", "Stats.dll"}));
    EXPECT_FALSE(Globals::REF().Modified);

    add("third.so");
    EXPECT_TRUE(Globals::REF().Modified);
    // Positions close up after a deletion: the three entries become Stats.dll and third.so, which
    // Update() puts in rows 2 and 3.
    Globals::REF().Delete(Variant(int32_t(1)));
    Globals::REF().Update();
    EXPECT_FALSE(Globals::REF().Modified);
    EXPECT_EQ(cell(1), "File");
    EXPECT_EQ(cell(2), "Stats.dll");
    EXPECT_EQ(cell(3), "third.so");
    EXPECT_EQ(cell(4), "");
    EXPECT_EQ(cell(5), "") << "Update clears the rows it does not write";
    // Update() wrote to sheet 3, yet the workbook's current sheet must read 4 afterwards.
    EXPECT_EQ(book.Sheet(), 4);

    Globals::releaseREF();
    EXPECT_EQ(files(), QStringList({"Stats.dll", "third.so"}));

    // Deleting position 1 until nothing is left works because later entries move down; a rising
    // index would skip every second one.
    while (Globals::REF().Count())
        Globals::REF().Delete(Variant(int32_t(1)));
    Globals::REF().Update();
    EXPECT_EQ(cell(1), "File");
    EXPECT_EQ(cell(2), "");
}

TEST_F(ReferencesTest, SavedWithTheProjectAndHandedOverWhenItLoads)
{
    Globals::App().setName(QStringLiteral("Demo"));
    form(1)->setFile(QStringLiteral("Form1.vmf"));
    add("Finance.so");
    QString file = path("Demo.vmp");
    qint16 type = 12;
    ASSERT_TRUE(Globals::App().SaveAs(file, type));
    // Saving must also store the list in its sheet, since the flag is cleared and the file name
    // has to survive the reload below.
    EXPECT_FALSE(Globals::REF().Modified);

    // Finance.so was never installed, so loading reports it. The load itself still succeeds and
    // keeps the reference.
    velmotest::responder().expectMsgBox(ui::vbOK, "File by reference not found\r\nFinance.so");
    ASSERT_TRUE(Globals::App().Load(file));
    EXPECT_EQ(files(), QStringList({"Finance.so"}));
}

TEST_F(ReferencesTest, LookupsByKeyPositionAndFile)
{
    add("Finance.so");
    References &refs = Globals::REF();
    const QString id = refs.Item(Variant(int32_t(1)))->ID;
    EXPECT_TRUE(refs.Has(Variant(id)));
    EXPECT_EQ(refs.Item(Variant(id))->File, "Finance.so");
    EXPECT_FALSE(refs.HasFile("finance.so")) << "HasFile counts letter case";
    EXPECT_TRUE(refs.HasFile("Finance.so"));
    EXPECT_EQ(refs.IDbyFile("FINANCE.SO"), id) << "IDbyFile ignores it";
    EXPECT_EQ(refs.IDbyFile("other.so"), "");
    for (const char *name : {"", "Finance.so", "anything"})
        EXPECT_EQ(refs.GetTypeLib(name), "");

    // With one entry the valid position is 1, so 0 and 2 fall just outside on either side. Has()
    // answers silently, while Item() and Delete() each raise one message box, hence two queued
    // replies per round.
    for (const Variant &missing : {Variant(int32_t(0)), Variant(int32_t(2)), Variant(QStringLiteral("nokey"))}) {
        EXPECT_FALSE(refs.Has(missing));
        velmotest::responder().expectMsgBox(ui::vbOK, "Reference '" + missing.toString() + "' not found");
        EXPECT_FALSE(refs.Item(missing));
        velmotest::responder().expectMsgBox(ui::vbOK, "Reference '" + missing.toString() + "' not found");
        refs.Delete(missing);
    }
    EXPECT_EQ(refs.Count(), 1);
}

TEST_F(ReferencesTest, InitHandsInstalledLibrariesToBothSheetsAndStopsAtAMissingOne)
{
    Globals::frmMain();
    {
        HandOverLog log;
        EXPECT_TRUE(Globals::REF().Init()) << "no references: nothing to hand over";
        EXPECT_TRUE(log.entries().isEmpty());
    }
    install("libone.so");
    install("three.so");
    // Directory and extension are dropped for the lookup: this path is matched by the installed
    // libone.so and logged as "one". three.so shows that a file without the "lib" prefix is found
    // too.
    add("C:\\Libs\\one.dll");
    add("two.so");
    add("three.so");
    HandOverLog log;
    velmotest::responder().expectMsgBox(ui::vbOK, "File by reference not found\r\ntwo.so");
    EXPECT_FALSE(Globals::REF().Init());
    EXPECT_EQ(log.entries(), QStringList({"one", "one"})) << "design sheet, then run sheet; three never";
    EXPECT_EQ(velmotest::responder().prompts().last().buttons, ui::vbOKOnly);

    // A library beside the project or in the current folder does not count.
    QFile beside(path("two.so"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    velmotest::responder().expectMsgBox(ui::vbOK, "File by reference not found\r\ntwo.so");
    EXPECT_FALSE(Globals::REF().Init());

    Globals::REF().Delete(Variant(int32_t(2)));
    // Init() starts again from the first reference on each call, so the earlier entries are
    // cleared to keep the next count exact.
    log.entries().clear();
    EXPECT_TRUE(Globals::REF().Init());
    EXPECT_EQ(log.entries(), QStringList({"one", "one", "three", "three"}));

    // These references were never written with Update(), so releasing the object discards them and
    // the next list starts empty.
    Globals::releaseREF();
    add("bad name.so");
    // This file is not installed either, yet the report is about the name, so the name is checked
    // before the folder is searched.
    velmotest::responder().expectMsgBox(ui::vbOK, "Invalid file\r\nbad name.so");
    EXPECT_FALSE(Globals::REF().Init());
}

TEST_F(ReferencesTest, RegisteredTypeLibrariesAreListedWithoutCreatingKeys)
{
    // The fixture's registry holds the registry library's own registration.
    EXPECT_EQ(References::registeredTypeLibraries(), QStringList({"Larkspur Registry"}));

    // With the whole branch gone, listing must give an empty result; the failed open below then
    // proves that the lookup did not recreate it.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "TypeLib"), ERROR_SUCCESS);
    EXPECT_TRUE(References::registeredTypeLibraries().isEmpty());
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "TypeLib", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "listing must not create the branch";
}

TEST_F(ReferencesTest, DialogListsReferencesAndLibrariesAddsFromTheInstallationOnlyAndRemoves)
{
    install("libextra.so");
    add("Finance.so");
    Globals::frmMain().mnpProjectReferences->trigger();
    frmReferences *dialog = frmReferences::loaded();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "References");
    EXPECT_FALSE(dialog->isModal());
    // Renders each row as its text, with "+" appended when ticked: references are ticked,
    // registered type libraries are not.
    auto entries = [dialog] {
        QStringList out;
        for (int i = 0; i < dialog->lstRef->count(); ++i)
            out << dialog->lstRef->item(i)->text() +
                       (dialog->lstRef->item(i)->checkState() == Qt::Checked ? "+" : "");
        return out;
    };
    EXPECT_EQ(entries(), QStringList({"Finance.so+", "Larkspur Registry"}));

    // A library chosen outside the installation's folder is refused.
    const QString outside = path("libextra.so");
    QFile::copy(QDir(installed.path()).filePath("libextra.so"), outside);
    velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, outside);
    velmotest::responder().expectMsgBox(ui::vbOK, "File by reference not found\r\n" + outside +
                                                      "\r\nA function library must be in " + installed.path());
    dialog->btnOpen->click();
    EXPECT_EQ(files(), QStringList({"Finance.so"}));
    // The refusal message is the last prompt, so the file picker that preceded it is second from
    // the end.
    const ui::Prompt &asked = velmotest::responder().prompts().at(velmotest::responder().prompts().size() - 2);
    EXPECT_EQ(asked.title, "Libraries");
    EXPECT_EQ(asked.defaultText, installed.path());

    // Cancelling the picker returns false without a message box, so no second reply is queued.
    velmotest::responder().expectCancel(ui::Prompt::Kind::OpenFile);
    EXPECT_FALSE(Globals::REF().Load());

    // Finance.so is not installed: the new reference is handed over only
    // after the earlier one fails, so it is taken out again.
    velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, QDir(installed.path()).filePath("libextra.so"));
    velmotest::responder().expectMsgBox(ui::vbOK, "File by reference not found\r\nFinance.so\r\nA function library must be in " +
                                                      installed.path());
    EXPECT_FALSE(Globals::REF().Load());
    EXPECT_EQ(files(), QStringList({"Finance.so"}));

    // Remove: a type library is no reference; a reference goes.
    dialog->lstRef->setCurrentRow(1);
    velmotest::responder().expectMsgBox(ui::vbOK, "Reference 'Larkspur Registry' not found");
    dialog->btnRemove->click();
    // The refused removal left the rows as they were, so Finance.so is still row 0.
    dialog->lstRef->setCurrentRow(0);
    dialog->btnRemove->click();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(Globals::REF().Modified);
    EXPECT_EQ(entries(), QStringList({"Larkspur Registry"}));

    velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, QDir(installed.path()).filePath("libextra.so"));
    // With Finance.so gone nothing fails ahead of the new entry. The dummy content does not
    // matter: a file that is no real library only causes a warning.
    EXPECT_TRUE(Globals::REF().Load());
    EXPECT_EQ(files(), QStringList({"libextra.so"}));
    // The type library comes before the reference here but after Finance.so earlier, so rows
    // follow their text and not their kind.
    EXPECT_EQ(entries(), QStringList({"Larkspur Registry", "libextra.so+"}));

    dialog->btnClose->click();
    // The closed dialog is destroyed by a deferred delete, which needs an event loop; none runs
    // here, so the event is delivered by hand. The dialog pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmReferences::loaded());
}

// The folder the program takes libraries from (beside its executable) is
// laid out by the build, so Add... opens in it rather than elsewhere.
TEST_F(ReferencesTest, TheProgramsLibraryFolderIsThereInTheBuild)
{
    // Drops the temporary folder set in SetUp, so that folder() answers with the program's own
    // default.
    FunctionLibraries::setFolder(QString());
    EXPECT_EQ(QDir(QCoreApplication::applicationDirPath()).relativeFilePath(FunctionLibraries::folder()),
              "plugins/sheet");
    EXPECT_TRUE(QFileInfo(QDir(VELMO_BIN_DIR).filePath("plugins/sheet")).isDir());
}

TEST_F(ReferencesTest, ScriptsReachTheMembersByName)
{
    using automation::dispatch::call;
    // The cast to the automation base class makes the Variant hold an object, so the calls below
    // find members by name at run time.
    const Variant ref(static_cast<automation::Object *>(Globals::REFRef().get()));
    Variant file(QStringLiteral("Finance.so"));
    call(ref, u"Add", {Variant::byRef(file)});
    EXPECT_EQ(call(ref, u"Count", {}).toLong(), 1);
    const Variant item = call(ref, u"Item", {Variant(int32_t(1))});
    EXPECT_EQ(call(item, u"File", {}).toString(), "Finance.so");
    EXPECT_TRUE(call(ref, u"Modified", {}).toBool());
    // Creating a project replaces the list along with the workbook, so the Finance.so entry, never
    // saved, is gone.
    Globals::App().Create();
    EXPECT_EQ(Globals::REF().Count(), 0) << "a new project reads its own sheet";
}

} // namespace
