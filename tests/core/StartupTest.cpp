#include "ProjectFixture.h"

#include "core/KeyedTree.h"
#include "core/modErrorHandling.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "project/ActiveForm.h"
#include "fileio/InputFile.h"
#include "fileio/NativeName.h"
#include "core/RecentFiles.h"
#include "ui/VbConstants.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

using automation::Variant;

namespace {

// What a start left behind.
struct StartOutcome {
    int status = 0;
    bool designMode = false;
    bool packageMode = false;
    int startKind = 0;
    QString appFile;
    bool noMenu = false;
    QString startFormSwitch;
};

StartOutcome outcome(int status)
{
    return {status,           modMain::DesignMode,   modMain::PackageMode,    modMain::StartKind,
            Globals::App().File, modMain::NoMenuSwitch, modMain::StartFormSwitch};
}

struct StartCase {
    const char *name;
    QByteArray system;        // lines of section SYSTEM; "-" = no Velmo.ini
    QStringList arguments;    // "{home}" stands for the program folder
    QStringList messages;     // texts shown, in order ("{home}" as above)
    StartOutcome expected;    // appFile with "{home}"
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.name;
}

QString expand(QString text, const QString &home)
{
    return text.replace(QStringLiteral("{home}"), home);
}

} // namespace

class StartupTest : public ProjectFixture, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        QDir(home.path()).mkpath("work");
        // A saved project and a package file in the working folder.
        Globals::App().Create();
        saveProject(home.filePath("work/Orders.vmp"));
        writeFile("work/App.vmx", "PK");
        reset();
    }
};

TEST_P(StartupTest, ModeGlobalsAndMessages)
{
    const StartCase &c = GetParam();
    const QString root = QDir(home.path()).absolutePath();
    if (c.system != "-")
        writeIni(expand(QString::fromUtf8(c.system), root).toUtf8());
    for (const QString &message : c.messages)
        velmotest::responder().expectMsgBox(ui::vbOK, expand(message, root));
    QStringList arguments;
    for (const QString &argument : c.arguments)
        arguments << expand(argument, root);

    const StartOutcome got = outcome(modMain::Main(arguments));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(got.status, c.expected.status);
    EXPECT_EQ(got.designMode, c.expected.designMode);
    EXPECT_EQ(got.packageMode, c.expected.packageMode);
    EXPECT_EQ(got.startKind, c.expected.startKind);
    EXPECT_EQ(got.appFile, expand(c.expected.appFile, root));
    EXPECT_EQ(got.noMenu, c.expected.noMenu);
    EXPECT_EQ(got.startFormSwitch, c.expected.startFormSwitch);
    for (const auto &prompt : velmotest::responder().prompts())
        EXPECT_EQ(prompt.buttons, ui::vbCritical);
    if (got.status == 0) {
        EXPECT_TRUE(Globals::frmMain().isVisible());
        EXPECT_EQ(Globals::FormEditor().Active(), got.designMode);
        EXPECT_EQ(Globals::RunDocument().Active, !got.designMode);
        EXPECT_EQ(modMain::StartFormFile, "Form.vmf");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, StartupTest, ::testing::Values(
    StartCase{"NoIni", "-", {}, {"File 'Velmo.ini' not found"}, {1, false, false, 0, "", false, ""}},
    StartCase{"MissingLanguage", "LANGUAGE=German.lng\r\n", {}, {"File '{home}/German.lng' not found"},
              {1, false, false, 0, "", false, ""}},
    StartCase{"LanguageWithFullPathIsJoined", "LANGUAGE=/etc/hostname\r\n", {},
              {"File '{home}//etc/hostname' not found"}, {1, false, false, 0, "", false, ""}},
    StartCase{"Automation", "", {"-Embedding"}, {"Sorry, this version do not supported ActiveX technology"},
              {1, false, false, 0, "", false, ""}},
    StartCase{"EmptyLine", "LANGUAGE=\r\nPROJECT=\r\n", {}, {}, {0, true, false, 5, "", false, ""}},
    StartCase{"BlanksAndQuotes", "", {"\"\"", "  "}, {}, {0, true, false, 5, "", false, ""}},
    StartCase{"ProjectEntry", "PATH={home}/work\r\nPROJECT=Orders.vmp\r\n", {}, {},
              {0, true, false, 5, "{home}/work/Orders.vmp", false, ""}},
    StartCase{"ProjectOnLine", "PATH={home}/work\r\n", {"Orders.vmp"}, {},
              {0, true, false, 2, "{home}/work/Orders.vmp", false, ""}},
    StartCase{"LineBeatsEntry", "PATH={home}/work\r\nPROJECT=Other.vmp\r\n", {"{home}/work/Orders.vmp"}, {},
              {0, true, false, 2, "{home}/work/Orders.vmp", false, ""}},
    StartCase{"ProjectWithSwitches", "PATH={home}/work\r\n", {"Orders.vmp", "/M", "-f = Orders"}, {},
              {0, true, false, 2, "{home}/work/Orders.vmp", true, "Orders"}},
    StartCase{"MissingProject", "PATH={home}/work\r\n", {"Nope.vmp"}, {"File '{home}/work/Nope.vmp' not found"},
              {1, false, false, 2, "", false, ""}},
    StartCase{"MissingPackage", "PATH={home}/work\r\n", {"Nope.vmx", "/M"}, {"File '{home}/work/Nope.vmx' not found"},
              {1, false, false, 0, "", false, ""}},
    StartCase{"MenuSwitchRunsANewProject", "", {"/M"}, {}, {0, false, false, 0, "", true, ""}},
    StartCase{"FormSwitchIsConsumedByRunMode", "", {"/F=form1"}, {}, {0, false, false, 0, "", false, ""}},
    StartCase{"UnknownStartForm", "", {"/F=Orders"}, {"Startup Form 'Orders' not found", "Application Error"},
              {1, false, false, 0, "", false, ""}},
    StartCase{"OtherKindOfFileIsIgnored", "", {"/home/u/notes.txt"}, {}, {0, false, false, 0, "", false, ""}},
    StartCase{"OtherKindWithProjectEntry", "PATH={home}/work\r\nPROJECT=Orders.vmp\r\n", {"notes.txt"}, {},
              {0, true, false, 0, "{home}/work/Orders.vmp", false, ""}}
), [](const ::testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ProjectFixture, NewProjectStartShowsTheDesignView)
{
    writeIni("");
    ASSERT_EQ(modMain::Main({}), 0);
    frmMain &window = Globals::frmMain();
    EXPECT_EQ(window.Caption(), "Velmora - Project () - Form1 ()");
    EXPECT_EQ(window.currentView(), window.ctrTemplate);
    EXPECT_TRUE(window.tvProject->isVisible());
    EXPECT_EQ(Globals::App().Forms()->Count(), 1);
    EXPECT_FALSE(Globals::App().Active()) << "the project workbook stays hidden";
}

TEST_F(ProjectFixture, MenuSwitchTurnsTheMenuTreeOff)
{
    writeIni("");
    ASSERT_EQ(modMain::Main({"-m"}), 0);
    EXPECT_FALSE(clsDocument::MenuSetting("MenuEnabled"));
    EXPECT_FALSE(clsDocument::MenuSetting("MenuShow"));
    EXPECT_EQ(Globals::frmMain().currentView(), Globals::frmMain().ctrDocument);
}

// The switch is for the session: a save after running with it keeps the
// project's own menu settings.
TEST_F(ProjectFixture, MenuSwitchLeavesTheProjectsMenuSettingsAlone)
{
    const QString path = home.filePath("Menus.vmp");
    Globals::App().Create();
    Globals::App().Settings()->Item(Variant(QStringLiteral("StartForm")))->setValue(Variant(QStringLiteral("Form1")));
    saveProject(path);
    reset();

    writeIni("");
    ASSERT_EQ(modMain::Main({path, "-M"}), 0);
    ASSERT_TRUE(Globals::RunDocument().Activate());
    EXPECT_FALSE(clsDocument::MenuSetting("MenuEnabled"));
    EXPECT_FALSE(clsDocument::MenuSetting("MenuShow"));
    EXPECT_FALSE(Globals::App().Settings()->Modified);
    ASSERT_TRUE(Globals::App().Save());
    reset();

    ASSERT_EQ(modMain::Main({path}), 0);
    EXPECT_EQ(Globals::App().Settings()->text("MenuEnabled"), "1");
    EXPECT_EQ(Globals::App().Settings()->text("MenuShow"), "1");
    EXPECT_TRUE(clsDocument::MenuSetting("MenuEnabled"));
    EXPECT_TRUE(clsDocument::MenuSetting("MenuShow"));
}

// Opening a project of two forms whose start form is the first: every
// form's load names itself in the caption, but what stays on screen is the
// start form, and the caption, the current form, the design sheet and the
// explorer's selection all name it.
TEST_F(ProjectFixture, OpenedProjectShowsOneFormEverywhere)
{
    const QString path = home.filePath("Two.vmp");
    clsApp &app = Globals::App();
    app.Create();
    app.Forms()->Create();
    Components &registry = Globals::ProjectComponents();
    const char *names[] = {"Alpha", "Beta"};
    for (int i = 1; i <= 2; ++i) {
        auto form = app.Forms()->Item(Variant(int32_t(i)));
        form->setName(QString::fromLatin1(names[i - 1]));
        registry.Item(QVariant(registry.IDbyObjID(form->Key())))->ObjName = form->Name();
    }
    app.Settings()->Item(Variant(QStringLiteral("StartForm")))->setValue(Variant(QStringLiteral("Alpha")));
    saveProject(path);
    reset();

    writeIni("");
    ASSERT_EQ(modMain::Main({path}), 0);
    frmMain &window = Globals::frmMain();
    auto alpha = Globals::App().Forms()->Item(Variant(QStringLiteral("Alpha")));
    ASSERT_TRUE(alpha);
    EXPECT_EQ(Globals::ActiveForm().Name(), "Alpha");
    EXPECT_EQ(window.Caption(), "Velmora - Project (" + path + ") - Alpha (Alpha.vmf)");
    EXPECT_EQ(window.ctrTemplate->WorkbookHandle(), alpha->Grid()->WorkbookHandle());
    ASSERT_TRUE(window.tvProject->currentItem());
    EXPECT_TRUE(KeyedTree::key(window.tvProject->currentItem()).startsWith("Alpha")) << KeyedTree::key(window.tvProject->currentItem()).toStdString();
}

TEST_F(ProjectFixture, FormEntryAddsItsFormAfterTheProject)
{
    Globals::App().Create();
    Globals::App().Forms()->Item(Variant(int32_t(1)))->Grid()->Write(home.filePath("Extra.vmf"), 12);
    reset();
    writeIni(("PATH=" + home.path() + "\r\nFORM=Extra.vmf\r\n").toUtf8());
    ASSERT_EQ(modMain::Main({}), 0);
    EXPECT_EQ(modMain::StartFormFile, QDir(home.path()).absolutePath() + "/Extra.vmf");
    EXPECT_EQ(Globals::App().Forms()->Count(), 2);
    EXPECT_EQ(Globals::ProjectComponents().Count(), 1) << "the extra form is no part of the project";
    EXPECT_TRUE(modMain::DesignMode);
}

// The form FORM= names leaves nothing in the project: saved after it, the
// project holds no record without a file and opens again unmodified.
TEST_F(ProjectFixture, FormEntryLeavesNoRecordInTheSavedProject)
{
    Globals::App().Create();
    Globals::App().Forms()->Item(Variant(int32_t(1)))->Grid()->Write(home.filePath("Extra.vmf"), 12);
    reset();
    Globals::App().Create();
    const QString project = home.filePath("Shop.vmp");
    saveProject(project);
    reset();

    writeIni(("PATH=" + home.path() + "\r\nFORM=Extra.vmf\r\n").toUtf8());
    ASSERT_EQ(modMain::Main({project}), 0);
    ASSERT_EQ(Globals::App().Forms()->Count(), 2);
    EXPECT_FALSE(Globals::ProjectComponents().Modified);
    // The extra form has no file of the project's: saving asks where it goes.
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, home.filePath("Extra2.vmf"));
    ASSERT_TRUE(Globals::App().Save(false));
    reset();

    writeIni(("PATH=" + home.path() + "\r\n").toUtf8());
    ASSERT_EQ(modMain::Main({project}), 0);
    Components &registry = Globals::ProjectComponents();
    ASSERT_EQ(registry.Count(), 1);
    EXPECT_EQ(registry.Item(QVariant(int32_t(1)))->File(), QStringLiteral("Form1.vmf"));
    EXPECT_FALSE(Globals::App().Modified()) << "nothing was dropped on the way in";
}

TEST_F(ProjectFixture, FormEntryThatFailsEndsTheStart)
{
    writeIni(("PATH=" + home.path() + "\r\nFORM=Missing.vmf\r\n").toUtf8());
    velmotest::responder().expectMsgBox(ui::vbOK, "The form file '" + home.filePath("Missing.vmf") + "' cannot be read: ");
    EXPECT_EQ(modMain::Main({}), 1);
}

// A project saved by the program and opened again is untouched: closing the
// window asks nothing, also after coming back to the design view.
TEST_F(ProjectFixture, ASavedProjectOpensUntouchedAndClosesWithoutAQuestion)
{
    writeIni("");
    ASSERT_EQ(modMain::Main({}), 0);
    // A fraction in the design sheet's font: the size box must not apply it again.
    Globals::frmMain().ctrTemplate->SetSelection(1, 1, 1, 1);
    Globals::frmMain().ctrTemplate->setFontSize(10.5);
    const QString path = home.filePath("Shop.vmp");
    // Saved as the user saves it: the project's name asked, then the new form's.
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path);
    velmotest::responder().expect(ui::Prompt::Kind::SaveFile, [&](const ui::Prompt &) {
        ui::PromptAnswer answer;
        answer.text = home.filePath("Card");
        return answer;
    });
    QString file;
    qint16 type = 12;
    ASSERT_TRUE(Globals::App().SaveAs(file, type, false));
    ASSERT_EQ(file, path);
    ASSERT_TRUE(QFileInfo::exists(home.filePath("Card.vmf")));
    ASSERT_FALSE(Globals::App().Modified());
    reset();

    writeIni("");
    ASSERT_EQ(modMain::Main({path}), 0);
    EXPECT_FALSE(Globals::App().Modified());
    Globals::FormEditor().Activate();
    EXPECT_FALSE(Globals::App().Modified()) << "the design view's return changes nothing";
    Globals::frmMain().show();
    EXPECT_TRUE(Globals::frmMain().close()) << "no \"Save Project\" question";
    EXPECT_EQ(velmotest::responder().prompts().size(), 2) << "only the project's and the form's Save As dialogs";
}

// A Velmo.ini or language file that exists but cannot be read (over its size
// limit, a FIFO) is read as empty: the program starts as with an empty file,
// and Errors.log says why.
TEST_F(ProjectFixture, UnreadableSettingsFilesAreReadAsEmptyAndLogged)
{
    struct Case {
        const char *name;
        bool language;    // the language file is the unreadable one
        bool fifo;
        const char *reason;
    };
    const Case cases[] = {
        {"Velmo.ini too large", false, false, "too large"},
        {"Velmo.ini a FIFO", false, true, "not a regular file"},
        {"language file too large", true, false, "too large"},
        {"language file a FIFO", true, true, "not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        QFile::remove(home.filePath("Velmo.ini"));
        QFile::remove(home.filePath("German.lng"));
        QFile::remove(modErrorHandling::logFilePath());
        const QString unreadable = home.filePath(c.language ? "German.lng" : "Velmo.ini");
        if (c.language)
            writeIni("LANGUAGE=German.lng\r\n");
        if (c.fifo) {
            ASSERT_EQ(mkfifo(QFile::encodeName(unreadable).constData(), 0600), 0);
        } else {
            writeFile(c.language ? "German.lng" : "Velmo.ini", "[SYSTEM]\r\nPROJECT=Nope.vmp\r\n");
            ASSERT_TRUE(QFile::resize(unreadable, fileio::InputFile::SettingsLimit + 1));
        }

        EXPECT_EQ(modMain::Main(QStringList()), 0);
        EXPECT_TRUE(modMain::DesignMode);
        EXPECT_EQ(modMain::StartKind, 5);
        EXPECT_TRUE(Globals::frmMain().isVisible());
        EXPECT_EQ((c.language ? modMain::LanguageFile() : modMain::IniFile()).SectionsCount(), 0);
        QFile log(modErrorHandling::logFilePath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(entry.contains(QFileInfo(unreadable).fileName()) && entry.contains(QLatin1String(c.reason)))
            << entry.toStdString();
    }
}

namespace {
// QTemporaryDir cannot remove what Qt cannot name: the folder goes by its bytes.
struct RemovedByBytes {
    QByteArray folder;
    QList<QByteArray> files;
    ~RemovedByBytes()
    {
        for (const QByteArray &file : files)
            ::unlink(folder + '/' + file);
        ::rmdir(folder.constData());
    }
};
} // namespace

// A package whose own name is not UTF-8: the name cannot reach the program
// intact, and the message says so rather than only "not found".
TEST_F(ProjectFixture, NameThatIsNotUtf8IsReportedAsSuch)
{
    writeIni("");
    const QByteArray folder = QFile::encodeName(home.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const RemovedByBytes removed{folder, {"App\xe9.vmx"}};
    FILE *package = std::fopen(folder + "/App\xe9.vmx", "wb"); // there, but out of reach
    ASSERT_TRUE(package);
    std::fclose(package);
    const QString name = fileio::NativeName::toPath(folder + "/App\xe9.vmx");
    velmotest::responder().expectMsgBox(
        ui::vbOK, QStringLiteral("' not found: its name holds bytes that are not UTF-8 text, which Velmora cannot "
                                 "open; rename the file or its folder"));
    EXPECT_EQ(modMain::Main({name}), 1);
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

// A folder named in another encoding than UTF-8 keeps its bytes: a project
// in it is written there, opens from the command line and as the current
// folder, and is not put in the recent files, whose text could not name it.
TEST_F(ProjectFixture, FolderNamedInAnotherEncodingIsReachedByItsBytes)
{
    const QByteArray folder = QFile::encodeName(home.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const RemovedByBytes removed{folder, {"Orders.vmp", "Form1.vmf", "Form1.vms", "Form1.vof"}};
    const QString project = fileio::NativeName::toPath(folder + "/Orders.vmp");
    ASSERT_TRUE(fileio::NativeName::isProcessLocal(project)) << project.toStdString();
    Globals::App().Create();
    saveProject(project);
    struct stat written {};
    ASSERT_EQ(::stat(folder + "/Orders.vmp", &written), 0) << "written into the folder of that name";
    ASSERT_TRUE(S_ISREG(written.st_mode));
    reset();

    writeIni("");
    ASSERT_EQ(modMain::Main({project}), 0);
    EXPECT_EQ(modMain::StartKind, 2);
    EXPECT_EQ(Globals::App().File, project);
    const QString shown = QFile::decodeName(folder) + QStringLiteral("/Orders.vmp");
    EXPECT_EQ(fileio::NativeName::shown(project), shown);
    EXPECT_TRUE(Globals::frmMain().windowTitle().contains(shown)) << Globals::frmMain().windowTitle().toStdString();
    EXPECT_EQ(velmotest::responder().prompts().size(), 0);
    EXPECT_FALSE(Globals::App().RecentFilesUpdate(project));
    EXPECT_TRUE(RecentFiles::slot(1).isEmpty());
    reset();

    // Started inside the folder with the project's bare name.
    const QByteArray before = QFile::encodeName(QDir::currentPath());
    ASSERT_EQ(::chdir(folder.constData()), 0);
    CurrentFolder::reset();
    writeIni("");
    const int status = modMain::Main({QStringLiteral("Orders.vmp")});
    const QString opened = Globals::App().File;
    ASSERT_EQ(::chdir(before.constData()), 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fileio::NativeName::isProcessLocal(opened)) << opened.toStdString();
    EXPECT_TRUE(opened.endsWith(QLatin1String("/Orders.vmp")));
    reset();

    // Named by a path relative to the folder started in: the title shows
    // where the project is, not the path as typed.
    ASSERT_EQ(::chdir(QFile::encodeName(home.path()).constData()), 0);
    CurrentFolder::reset();
    writeIni("");
    const int relativeStatus = modMain::Main({fileio::NativeName::toPath("caf\xe9/Orders.vmp")});
    const QString title = Globals::frmMain().windowTitle();
    ASSERT_EQ(::chdir(before.constData()), 0);
    EXPECT_EQ(relativeStatus, 0);
    EXPECT_TRUE(title.contains(QStringLiteral("(") + shown + QStringLiteral(")"))) << title.toStdString();
}

// ".." of a current folder named in another encoding is its parent: the
// folder a script's ChDir ".." reaches, and where a Save As of
// "../Other/Orders.vmp" writes, not the process's table of folder handles.
TEST_F(ProjectFixture, DotDotOfAFolderNamedInAnotherEncodingIsItsParent)
{
    const QByteArray parent = QFile::encodeName(home.path());
    const QByteArray folder = parent + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const RemovedByBytes removed{folder, {}};
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Other")));
    const QString inside = fileio::NativeName::toPath(folder + "/Orders.vmp");
    ASSERT_TRUE(CurrentFolder::set(inside.left(inside.lastIndexOf(QLatin1Char('/')))));
    ASSERT_TRUE(CurrentFolder::set(QStringLiteral("..")));
    EXPECT_EQ(CurrentFolder::path(), QDir::cleanPath(home.path()));

    ASSERT_TRUE(CurrentFolder::set(inside.left(inside.lastIndexOf(QLatin1Char('/')))));
    Globals::App().Create();
    // The new form's file, as its own Save As would give it: a name from a
    // script is saved without a dialog.
    Globals::ActiveForm().setFile(QStringLiteral("Card.vmf"));
    QString file = QStringLiteral("../Other/Orders.vmp");
    qint16 type = 12;
    ASSERT_TRUE(Globals::App().SaveAs(file, type, false));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Other/Orders.vmp"))));
    EXPECT_EQ(Globals::App().File, home.filePath(QStringLiteral("Other/Orders.vmp")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Other/Card.vmf"))));
}
