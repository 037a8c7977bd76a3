#include "RunTimeFixture.h"
#include "DefaultLocale.h"

#include "core/PackagePasswordSetting.h"
#include "core/clsProgress.h"
#include "core/frmProgress.h"
#include "mainwindow/frmMain.h"
#include "project/Modules.h"
#include "project/PackageEntry.h"
#include "project/clsZip.h"
#include "zip/ZipControl.h"

#include <QFileInfo>

using automation::Variant;

namespace {
class PackageReadTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        clsApp &app = Globals::App();
        app.setName(QStringLiteral("Demo"));
        auto f = form(1);
        f->setFile(QStringLiteral("Form1.vmf"));
        f->Grid()->setTextSRC(1, 2, 3, QStringLiteral("on the form"));
        f->Script = QStringLiteral("Sub Form_Load()\r\n' Grüße\r\nEnd Sub\r\n");
        f->ScriptModified = true;
    }

    // Saves the project with its object files and packs them the way
    // compiling does, with the program's zip control.
    QString compile(const QString &password)
    {
        QString project = path(QStringLiteral("Demo.vmp"));
        qint16 type = 12;
        EXPECT_TRUE(Globals::App().SaveAs(project, type, true));
        archive::ZipControl &zip = *Globals::frmMain().ctrZip;
        const QString package = path(QStringLiteral("Demo.vmx"));
        zip.setZipFileName(package);
        zip.setEncryptionPassword(password);
        zip.setFileMask(QString());
        for (const char *name : {"Demo.vop", "Form1.vof", "Form1.vms"})
            zip.addFile(path(QString::fromLatin1(name)));
        EXPECT_EQ(zip.zip(), 0);
        QFile::remove(path(QStringLiteral("Demo.vop")));
        return package;
    }

    static QString moduleFile(int m) { return QStringLiteral("Mod%1.vmm").arg(m); }

    // A project of modules Mod1.vmm … Mod<count>.vmm holding script(m),
    // compiled the way the Compile menu does; the package's path.
    QString compileModules(int count, const std::function<QString(int)> &script)
    {
        for (int m = 1; m <= count; ++m) {
            QFile file(path(moduleFile(m)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(script(m).toUtf8());
            file.close();
            QString name = moduleFile(m);
            EXPECT_TRUE(Globals::App().Modules()->Add(name, true));
        }
        QString project = path(QStringLiteral("Demo.vmp"));
        qint16 type = 12;
        EXPECT_TRUE(Globals::App().SaveAs(project, type, false));
        const QString package = path(QStringLiteral("Demo.vmx"));
        velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, package);
        EXPECT_TRUE(Globals::PackageZip().Save());
        return package;
    }
};

TEST_F(PackageReadTest, SavedProjectReadsBackFromItsPackageInMemory)
{
    Globals::PackageZip().File = compile(PackagePasswordSetting::value());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Demo.vmp"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Form1.vmf"))));
    EXPECT_EQ(Globals::App().File, path(QStringLiteral("Demo.vmp")));

    sheet::F1Book &profile = *Globals::frmMain().ctrProfile;
    profile.InitTable();
    EXPECT_EQ(Globals::App().LoadObj(0, QString(), QString()), QString());
    EXPECT_GE(profile.SheetCount(), 5);
    EXPECT_NE(profile.TextSRC(5, 1, 1), QString());

    // Names compare without case; nothing lands on disk.
    const QStringList before = QDir(projectDir.path()).entryList(QDir::Files);
    EXPECT_EQ(Globals::App().LoadObj(1, QStringLiteral("FORM1.VMS"), QString()),
              QStringLiteral("Sub Form_Load()\r\n' Grüße\r\nEnd Sub\r\n"));
    auto f = form(1);
    f->Grid()->InitTable();
    EXPECT_EQ(f->LoadObj(QStringLiteral("form1.vof")), QString());
    EXPECT_EQ(f->Grid()->TextSRC(1, 2, 3), QStringLiteral("on the form"));
    EXPECT_EQ(QDir(projectDir.path()).entryList(QDir::Files), before);

    // An entry that merely contains the name is not taken; the failed read
    // leaves no earlier entry's bytes behind.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Entry not found"));
    EXPECT_EQ(f->LoadObj(QStringLiteral("Form1"), 1), QStringLiteral("Error"));
    EXPECT_TRUE(PackageEntry::UnzipBuffer().isEmpty());
}

TEST_F(PackageReadTest, PackageRunLoadsFormsOutOfThePackage)
{
    // A form read from the package is loaded as one read from its file: it
    // opens at its active cell.
    form(1)->Settings()->Item(Variant(QStringLiteral("ActiveCell")))->setValue(Variant(QStringLiteral("$C$5")));
    Globals::PackageZip().File = compile(PackagePasswordSetting::value());
    const QString key = forms()->CurId;
    ASSERT_TRUE(forms()->UnLoad(Variant(key)));
    QFile::remove(path(QStringLiteral("Form1.vmf")));
    QFile::remove(path(QStringLiteral("Form1.vms")));
    modMain::PackageMode = true;
    ProgressBar().Show();
    EXPECT_TRUE(forms()->Load(QStringLiteral("Form1")));
    auto loaded = forms()->Item(Variant(QStringLiteral("Form1")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Grid()->TextSRC(1, 2, 3), QStringLiteral("on the form"));
    EXPECT_EQ(loaded->Script, QStringLiteral("Sub Form_Load()\r\n' Grüße\r\nEnd Sub\r\n"));
    EXPECT_EQ(loaded->CurRow, 5);
    EXPECT_EQ(loaded->CurCol, 3);
    // The zip control's progress drives the progress window.
    EXPECT_EQ(ProgressBar().value(), 100);
    ProgressBar().Hide();
}

// Every failure names the package and the entry asked for.
TEST_F(PackageReadTest, PackageFailuresNameThePackageAndTheEntry)
{
    const QString locked = compile(QStringLiteral("not the package password"));
    const QString wrongPassword = path(QStringLiteral("Locked.vmx"));
    ASSERT_TRUE(QFile::rename(locked, wrongPassword));
    const QString package = compile(PackagePasswordSetting::value());

    const QString damaged = path(QStringLiteral("Damaged.vml"));
    QFile bytes(damaged);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write(QByteArray(300, 'x'));
    bytes.close();

    // A package whose form image claims more bytes than it holds.
    const QString badImage = path(QStringLiteral("BadImage.vml"));
    {
        QFile image(path(QStringLiteral("Form1.vof")));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(QByteArray("\xff\xff\xff\x00" "abc", 7));
    }
    archive::ZipControl &zip = *Globals::frmMain().ctrZip;
    zip.setZipFileName(badImage);
    zip.setEncryptionPassword(PackagePasswordSetting::value());
    zip.setFileMask(QString());
    zip.addFile(path(QStringLiteral("Form1.vof")));
    ASSERT_EQ(zip.zip(), 0);
    // The same for the project image, which is asked for as ".VOP".
    const QString badProject = path(QStringLiteral("BadProject.vml"));
    QFile::copy(path(QStringLiteral("Form1.vof")), path(QStringLiteral("Demo.vop")));
    zip.setZipFileName(badProject);
    zip.setFileMask(QString());
    zip.addFile(path(QStringLiteral("Demo.vop")));
    ASSERT_EQ(zip.zip(), 0);

    const struct {
        const char *name;
        QString package;
        QString entry;
        QString message;
    } cases[] = {
        {"wrong password", wrongPassword, QStringLiteral("Form1.vms"),
         QStringLiteral("Wrong password: '%1', entry 'Form1.vms'").arg(wrongPassword)},
        {"not a package", damaged, QStringLiteral("Form1.vof"),
         QStringLiteral("Not a zip archive or damaged archive: '%1', entry 'Form1.vof': ").arg(damaged)},
        {"no such entry", package, QStringLiteral("Form1"),
         QStringLiteral("Entry not found in archive: '%1', entry 'Form1'").arg(package)},
        {"damaged image", badImage, QStringLiteral("Form1.vof"),
         QStringLiteral("The entry 'Form1.vof' of the package '%1' is damaged: byte count beyond the data").arg(badImage)},
        {"damaged project image", badProject, QStringLiteral(".VOP"),
         QStringLiteral("The entry 'Demo.vop' of the package '%1' is damaged: byte count beyond the data").arg(badProject)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        velmotest::responder().expectMsgBox(ui::vbOK, c.message);
        EXPECT_EQ(form(1)->LoadObj(c.entry, c.entry.endsWith(QStringLiteral(".vms")) ? 1 : 0, c.package),
                  QStringLiteral("Error"));
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_TRUE(velmotest::responder().prompts().last().text.startsWith(c.message))
            << velmotest::responder().prompts().last().text.toStdString();
    }
}

TEST_F(PackageReadTest, ScriptsZipCallsLeaveTheFilterAlone)
{
    const QString package = compile(PackagePasswordSetting::value());
    Globals::PackageZip().UnzipMemory = false;
    archive::ZipControl &zip = *Globals::frmMain().ctrZip;
    zip.setZipFileName(package);
    zip.setEncryptionPassword(PackagePasswordSetting::value());
    zip.setFileMask(QStringLiteral("Form1.vms"));
    QTemporaryDir target;
    zip.setUnZipToFolder(target.path());
    EXPECT_EQ(zip.unZip(), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(target.path()).filePath(QStringLiteral("Form1.vms"))));
}
} // namespace
// A package damaged while it runs: the form a script shows again cannot be
// read, which one message says, naming the package and the entry; the run
// sheet's events find no key of a form that never loaded.
TEST_F(PackageReadTest, PackageDamagedWhileRunningIsReportedOnce)
{
    const QString package = compile(PackagePasswordSetting::value());
    reset();
    writeIni("PATH=" + projectDir.path().toUtf8() + "\r\n");
    for (const char *name : {"Form1.vmf", "Form1.vms", "Demo.vmp"})
        QFile::remove(path(QString::fromLatin1(name)));
    ASSERT_EQ(modMain::Main({package}), 0);
    ASSERT_TRUE(velmotest::responder().prompts().isEmpty());
    {
        QFile bytes(package);
        ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
        ASSERT_TRUE(bytes.resize(bytes.size() / 2));
    }
    Globals::ScriptHost().engine().addCode(
        QStringLiteral("Sub Again\r\n Forms.UnLoad \"Form1\"\r\n Forms.Show \"Form1\"\r\nEnd Sub\r\n"));
    const QString message = QStringLiteral("Not a zip archive or damaged archive: '%1', entry 'Form1.vof': ").arg(package);
    velmotest::responder().expectMsgBox(ui::vbOK, message);
    EXPECT_TRUE(Globals::ScriptHost().Run(QString(), QStringLiteral("Again")));
    EXPECT_EQ(forms()->Count(), 0);
    EXPECT_EQ(forms()->CurId, QString());
    // What the run sheet's events ask of the current form.
    EXPECT_EQ(Globals::ActiveForm().Name(), QString());
    EXPECT_TRUE(Globals::ActiveForm().Run(QStringLiteral("Form_Click")));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    ASSERT_EQ(velmotest::responder().prompts().size(), 1);
    EXPECT_TRUE(velmotest::responder().prompts().first().text.startsWith(message));
}

// A package of many modules: each module takes the script of its own entry,
// in the modules' order. An entry that cannot be read is reported once,
// naming it; the modules after it load all the same.
TEST_F(PackageReadTest, ManyModulesLoadInTheirOrderAndABrokenEntryIsReportedOnce)
{
    constexpr int count = 40;
    constexpr int broken = 23;
    const auto script = [](int m) {
        return QStringLiteral("' module %1\r\nFunction F%1(x)\r\n F%1 = x + %1\r\nEnd Function\r\n").arg(m);
    };
    const QString package = compileModules(count, script);
    const QString project = path(QStringLiteral("Demo.vmp"));
    // One module's entry replaced by one encrypted with another password.
    archive::ZipControl other;
    other.setZipFileName(package);
    other.setEncryptionPassword(QStringLiteral("not the package password"));
    other.addFile(path(moduleFile(broken)));
    ASSERT_EQ(other.zip(), 0);

    reset();
    writeIni("PATH=" + projectDir.path().toUtf8() + "\r\n");
    QFile::remove(project);
    for (int m = 1; m <= count; ++m)
        QFile::remove(path(moduleFile(m)));
    const QString message = QStringLiteral("Wrong password: '%1', entry '%2'").arg(package, moduleFile(broken));
    velmotest::responder().expectMsgBox(ui::vbOK, message);
    // The package's project as the start loads it, before its run begins.
    modMain::PackageMode = true;
    modMain::DesignMode = false;
    Globals::PackageZip().File = package;
    QString file = package;
    ASSERT_TRUE(Globals::App().Load(file, false));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    QStringList messages;
    for (const ui::Prompt &prompt : velmotest::responder().prompts())
        if (prompt.kind == ui::Prompt::Kind::MessageBox)
            messages << prompt.text;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(message)) << messages.first().toStdString();

    auto modules = Globals::App().Modules();
    ASSERT_EQ(modules->Count(), count);
    for (int m = 1; m <= count; ++m) {
        SCOPED_TRACE(m);
        auto module = modules->Item(Variant(int32_t(m)));
        EXPECT_EQ(module->File(), moduleFile(m));
        if (m == broken)
            EXPECT_NE(module->Script, script(m));
        else
            EXPECT_EQ(module->Script, script(m));
    }
}

// A package whose start form's entry is missing: the start reports that
// once and ends; no second read of the package asks whether to go on, and no
// box names a form of no name.
TEST_F(PackageReadTest, AStartFormThatCannotBeReadIsReportedOnce)
{
    // Packed as compiling packs, without the form's image.
    QString project = path(QStringLiteral("Demo.vmp"));
    qint16 type = 12;
    ASSERT_TRUE(Globals::App().SaveAs(project, type, true));
    const QString package = path(QStringLiteral("Demo.vmx"));
    archive::ZipControl &zip = *Globals::frmMain().ctrZip;
    zip.setZipFileName(package);
    zip.setEncryptionPassword(PackagePasswordSetting::value());
    zip.setFileMask(QString());
    for (const char *name : {"Demo.vop", "Form1.vms"})
        zip.addFile(path(QString::fromLatin1(name)));
    ASSERT_EQ(zip.zip(), 0);
    reset();
    writeIni("PATH=" + projectDir.path().toUtf8() + "\r\n");
    for (const char *name : {"Form1.vmf", "Form1.vms", "Form1.vof", "Demo.vop", "Demo.vmp"})
        QFile::remove(path(QString::fromLatin1(name)));
    const QString missing = QStringLiteral("Entry not found in archive: '%1', entry 'Form1.vof'").arg(package);
    velmotest::responder().expectMsgBox(ui::vbOK, missing);
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Application Error"));
    EXPECT_NE(modMain::Main({package}), 0);
    QStringList shown;
    for (const ui::Prompt &p : velmotest::responder().prompts())
        shown << p.text;
    EXPECT_EQ(shown, (QStringList{missing, QStringLiteral("Application Error")}));
}

// Each entry a package start reads is looked up by its name: one read visits
// that entry alone (one report of its start, one of its end), however many
// entries the package holds.
TEST_F(PackageReadTest, AnEntryReadByNameVisitsThatEntryAlone)
{
    constexpr int count = 30;
    const auto script = [](int m) { return QStringLiteral("' module %1\r\n").arg(m); };
    const QString package = compileModules(count, script);

    archive::ZipControl &zip = *Globals::frmMain().ctrZip;
    int reports = 0;
    zip.setProgress([&](int) { ++reports; });
    for (int m = 1; m <= count; ++m) {
        const auto bytes = PackageEntry::read(package, moduleFile(m).toUpper());
        ASSERT_TRUE(bytes.has_value()) << m;
        EXPECT_EQ(*bytes, script(m).toUtf8());
    }
    EXPECT_LE(reports, 2 * count);
}

// Scripts written in the ANSI code page and never edited are packed as they
// are on disk; the package's run reads them as design mode does, so a form
// script and a module both keep their letters.
TEST_F(PackageReadTest, ScriptsInTheCodePageRunFromThePackageWithTheirLetters)
{
    const velmotest::DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));

    const auto writeBytes = [&](const char *name, const QByteArray &bytes) {
        QFile file(path(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // "Köln" in Windows-1252: the ö is the one byte F6, no UTF-8.
    writeBytes("Mod1.vmm", "Function App_Load()\r\n MsgBox \"K\xF6ln\"\r\nEnd Function\r\n");
    QString module = QStringLiteral("Mod1.vmm");
    ASSERT_TRUE(Globals::App().Modules()->Add(module, true));
    QString project = path(QStringLiteral("Demo.vmp"));
    qint16 type = 12;
    ASSERT_TRUE(Globals::App().SaveAs(project, type, false));
    writeBytes("Form1.vms", "Sub Form_Load()\r\n MsgBox \"K\xF6ln\"\r\nEnd Sub\r\n");
    auto f = form(1);
    ASSERT_TRUE(f->LoadScript(QString()));
    ASSERT_TRUE(f->Script.contains(QStringLiteral("Köln"))) << "design mode reads the code page";
    ASSERT_FALSE(f->ScriptModified);

    const QString package = path(QStringLiteral("Demo.vmx"));
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, package);
    ASSERT_TRUE(Globals::PackageZip().Save());
    ASSERT_TRUE(PackageEntry::read(package, QStringLiteral("Form1.vms"))->contains("K\xF6ln")) << "packed as on disk";

    reset();
    writeIni("PATH=" + projectDir.path().toUtf8() + "\r\n");
    for (const char *name : {"Form1.vmf", "Form1.vms", "Mod1.vmm", "Demo.vmp"})
        QFile::remove(path(QString::fromLatin1(name)));
    velmotest::responder().expectMsgBox(ui::vbOK);
    velmotest::responder().expectMsgBox(ui::vbOK);
    ASSERT_EQ(modMain::Main({package}), 0);
    QStringList shown;
    for (const ui::Prompt &prompt : velmotest::responder().prompts())
        if (prompt.kind == ui::Prompt::Kind::MessageBox)
            shown << prompt.text;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Köln"), QStringLiteral("Köln")})) << "the module's, then the form's";
}
