#include "RunTimeFixture.h"

#include "core/modCommonFunctions.h"
#include "fileio/NativeName.h"
#include "project/Branch.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "sheet/SheetObject.h"
#include "project/Branches.h"
#include "project/Components.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "project/SheetBlob.h"
#include "script/clsPubFunc.h"
#include "core/Settings.h"
#include "core/AppWindow.h"
#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"

#include "codeedit/CodeEditControl.h"

#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <QTextCursor>

#include <QFileInfo>
#include <QCryptographicHash>
#include <QThread>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using automation::Variant;

namespace {
QByteArray contentOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

class ProjectSaveTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        Globals::App().setName(QStringLiteral("Demo"));
        form(1)->setFile(QStringLiteral("Form1.vmf"));
    }

    bool saveAs(const QString &name, bool withObjFile = false)
    {
        QString file = path(name);
        qint16 type = 12;
        return Globals::App().SaveAs(file, type, withObjFile);
    }
};

TEST_F(ProjectSaveTest, SaveWritesTheProjectFileOnlyWhenNeeded)
{
    QStringList status;
    modCommonFunctions::setStatusSink([&](const QString &text) { status << text; });
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    EXPECT_EQ(Globals::frmMain().Caption(),
              QStringLiteral("Velmora - Demo -  (") + path(QStringLiteral("Demo.vmp")) + QStringLiteral(")"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Demo.vop"))));
    const QDateTime written = QFileInfo(path(QStringLiteral("Demo.vmp"))).lastModified();
    QThread::msleep(20);
    EXPECT_TRUE(Globals::App().Save(false));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Demo.vmp"))).lastModified(), written);
    EXPECT_TRUE(Globals::App().Save(true));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Demo.vop"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Form1.vof"))));
    // The object file is the workbook's image and one zero byte after it.
    QFile image(path(QStringLiteral("Demo.vop")));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    const QByteArray bytes = image.readAll();
    ASSERT_GE(bytes.size(), 5);
    EXPECT_EQ(bytes.size(), qsizetype(SheetBlob::imageSize(bytes)) + 5);
    EXPECT_EQ(bytes.back(), '\0');
    // Packing stamps the version text scripts read from Sys.Ver.
    EXPECT_EQ(Globals::App().Settings()->text(QStringLiteral("VerVM")), clsPubFunc::versionText());
    EXPECT_TRUE(status.contains(QStringLiteral("Save Project...")));
    EXPECT_EQ(status.last(), QString());
    modCommonFunctions::setStatusSink({});
}

// What is typed into the code editor is the script's: saving writes it, and
// closing with it unsaved asks first.
TEST_F(ProjectSaveTest, TypedScriptIsSavedAndAskedFor)
{
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    ASSERT_FALSE(Globals::App().Modified());
    codeedit::CodeEditControl *pane = Globals::frmMain().ctrEditor();
    auto type = [pane](const QStringList &lines) {
        Globals::ScriptEditor().Activate(QString(), 2, 0, 0);
        pane->SetCaretPos(pane->LineCount() - 1, int(pane->GetLine(pane->LineCount() - 1).size()));
        for (const QString &line : lines) {
            QTest::keyClick(pane->editor(), Qt::Key_Return);
            QTest::keyClicks(pane->editor(), line);
        }
    };

    type({QStringLiteral("Sub Typed"), QStringLiteral("End Sub")});
    EXPECT_TRUE(form(1)->ScriptModified);
    EXPECT_TRUE(Globals::App().Modified());
    ASSERT_TRUE(Globals::App().Save(false));
    EXPECT_FALSE(Globals::App().Modified());

    QString file = path(QStringLiteral("Demo.vmp"));
    ASSERT_TRUE(Globals::App().Load(file, true));
    EXPECT_TRUE(form(1)->Script.contains(QStringLiteral("Sub Typed"))) << form(1)->Script.toStdString();

    type({QStringLiteral("' more")});
    modMain::DesignMode = true;
    velmotest::responder().expectMsgBox(ui::vbCancel, QStringLiteral("Save Project ") + file + QStringLiteral("?"));
    EXPECT_FALSE(Globals::frmMain().close());
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

TEST_F(ProjectSaveTest, ObjectFileIsAlwaysAFileOfItsOwn)
{
    EXPECT_EQ(clsApp::objectFileFor(QStringLiteral("/p/Demo.vmp")), QStringLiteral("/p/Demo.vop"));
    EXPECT_EQ(clsApp::objectFileFor(QStringLiteral("/p/DEMO.VMP")), QStringLiteral("/p/DEMO.vop"));
    EXPECT_EQ(clsApp::objectFileFor(QStringLiteral("/p/Demo")), QStringLiteral("/p/Demo.vop"));
}

// A copy saved under a new name gives its form a new key; the component and
// every menu label that opened the form follow it (two labels on one form
// both), on both roads that renew keys.
TEST_F(ProjectSaveTest, SaveAsANewNameRenewsTheFormKeys)
{
    struct Case {
        const char *name;
        std::function<bool()> save;
    };
    const QList<Case> cases = {
        {"project Save As", [this] { return saveAs(QStringLiteral("Copy.vmp")); }},
        {"form Save As", [this] { return form(1)->SaveAs(path(QStringLiteral("Copy.vmf")), 12, QString(), false); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto branches = Globals::App().Branches();
        while (branches->Count() > 0)
            branches->Delete(Variant(int32_t(1)));
        const QString oldKey = form(1)->Key();
        branches->Add(QStringLiteral("_A"), QStringLiteral("Card"), QString(), oldKey.toLower());
        branches->Add(QStringLiteral("_B"), QStringLiteral("Card again"), QString(), oldKey);
        branches->Add(QStringLiteral("_C"), QStringLiteral("Elsewhere"), QString(), QStringLiteral("_OTHER12345"));
        branches->Add(QStringLiteral("_D"), QStringLiteral("Folder"));
        branches->Modified = false;
        ASSERT_TRUE(c.save());
        const QString newKey = form(1)->Key();
        EXPECT_NE(newKey, oldKey);
        Components &registry = Globals::ProjectComponents();
        EXPECT_TRUE(registry.IDbyObjID(oldKey).isEmpty());
        EXPECT_FALSE(registry.IDbyObjID(newKey).isEmpty());
        EXPECT_EQ(branches->Item(Variant(QStringLiteral("_A")))->FormKey, newKey);
        EXPECT_EQ(branches->Item(Variant(QStringLiteral("_B")))->FormKey, newKey);
        EXPECT_EQ(branches->Item(Variant(QStringLiteral("_C")))->FormKey, QStringLiteral("_OTHER12345"));
        EXPECT_EQ(branches->Item(Variant(QStringLiteral("_D")))->FormKey, QString());
    }
    // Written to the project file: reopened, both labels open the form.
    ASSERT_TRUE(saveAs(QStringLiteral("Again.vmp")));
    const QString key = form(1)->Key();
    QString file = path(QStringLiteral("Again.vmp"));
    ASSERT_TRUE(Globals::App().Load(file, true));
    EXPECT_EQ(Globals::App().Branches()->Item(Variant(QStringLiteral("_A")))->FormKey, key);
    EXPECT_EQ(Globals::App().Branches()->Item(Variant(QStringLiteral("_B")))->FormKey, key);
}

TEST_F(ProjectSaveTest, TemplateKeepsTheProjectsOwnName)
{
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    ASSERT_TRUE(saveAs(QStringLiteral("Start.VPT")));
    EXPECT_EQ(Globals::App().File, path(QStringLiteral("Demo.vmp")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Start.VPT"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Form1.vft"))));
    sheet::F1Book written;
    written.Read(path(QStringLiteral("Start.VPT")), 12);
    EXPECT_EQ(written.TextSRC(2, 2, 3), projectDir.path() + QStringLiteral("/Form1.vft"));
}

// A template is a copy: the project keeps its own files' names, and an
// edited module, form script and the project's new form keys stay to be
// saved until their own files are written.
TEST_F(ProjectSaveTest, ATemplateIsACopyThatLeavesTheEditsToSave)
{
    ASSERT_TRUE(Globals::App().Modules()->Create());
    auto module = Globals::App().Modules()->Item(Variant(int32_t(1)));
    module->setFile(QStringLiteral("Tools.vmm"));
    module->Script = QStringLiteral("'first\r\n");
    module->ScriptModified = true;
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    module->Script = QStringLiteral("'edited\r\n");
    module->ScriptModified = true;
    form(1)->Script = QStringLiteral("'form edited\r\n");
    form(1)->ScriptModified = true;

    ASSERT_TRUE(saveAs(QStringLiteral("Start.vpt")));
    EXPECT_TRUE(contentOf(path(QStringLiteral("Module1.vmt"))).startsWith("'edited"));
    EXPECT_TRUE(contentOf(path(QStringLiteral("Form1.vst"))).startsWith("'form edited"));
    EXPECT_TRUE(Globals::App().Modified());
    EXPECT_EQ(Globals::App().Grid()->TextSRC(2, 2, 3), QStringLiteral("Form1.vmf"));

    ASSERT_TRUE(Globals::App().Save(false));
    EXPECT_FALSE(Globals::App().Modified());
    EXPECT_TRUE(contentOf(path(QStringLiteral("Tools.vmm"))).startsWith("'edited"));
    EXPECT_TRUE(contentOf(path(QStringLiteral("Form1.vms"))).startsWith("'form edited"));
    const QString key = form(1)->Key();
    QString file = path(QStringLiteral("Demo.vmp"));
    ASSERT_TRUE(Globals::App().Load(file, true));
    EXPECT_EQ(form(1)->Key(), key);
    EXPECT_EQ(form(1)->File(), QStringLiteral("Form1.vmf"));
}

// Every file of a folder with a digest of its content, one a line.
std::string filesIn(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files << name + QLatin1Char(' ') +
                     QString::fromLatin1(QCryptographicHash::hash(contentOf(QDir(folder).filePath(name)),
                                                                  QCryptographicHash::Sha1)
                                             .toHex());
    return files.join(QLatin1Char('\n')).toStdString();
}

// A Save As that does not succeed (a new form's or module's name cancelled
// after another new one was named, a form's file that cannot be written at
// the target) leaves the project as it found it: its folder, file, caption,
// form keys and files, and what went only into the abandoned folder still
// to be saved. The next Save writes every edit into the project's own folder
// (reopened, the project shows them) and nothing more into the other one.
TEST_F(ProjectSaveTest, ASaveAsThatDoesNotSucceedLeavesTheProjectAsItWas)
{
    auto &responder = velmotest::responder();
    const auto label = [] { return Globals::App().Branches()->Item(Variant(QStringLiteral("Orders")))->FormKey; };
    struct Case {
        const char *name;
        // Makes the Save As into `away` fail, queueing its answers after the
        // project's name; the title of the last dialog it asks.
        std::function<QString(const QString &away)> fail;
        // Queues what the next Save asks, into `home`.
        std::function<void(const QString &home)> answerSave;
    };
    const QList<Case> cases = {
        {"a new form's name cancelled",
         [&](const QString &away) {
             EXPECT_TRUE(forms()->Create());
             EXPECT_TRUE(forms()->Create());
             responder.expectFile(ui::Prompt::Kind::SaveFile, away + QStringLiteral("/Form2.vmf"));
             responder.expectCancel(ui::Prompt::Kind::SaveFile);
             return QStringLiteral("Save Form Form3 As");
         },
         [&](const QString &home) {
             responder.expectFile(ui::Prompt::Kind::SaveFile, home + QStringLiteral("/Form2.vmf"));
             responder.expectFile(ui::Prompt::Kind::SaveFile, home + QStringLiteral("/Form3.vmf"));
         }},
        {"a new module's name cancelled",
         [&](const QString &away) {
             EXPECT_TRUE(Globals::App().Modules()->Create());
             EXPECT_TRUE(Globals::App().Modules()->Create());
             responder.expectFile(ui::Prompt::Kind::SaveFile, away + QStringLiteral("/Module2.vmm"));
             responder.expectCancel(ui::Prompt::Kind::SaveFile);
             return QStringLiteral("Save Module Module3 As");
         },
         [&](const QString &home) {
             responder.expectFile(ui::Prompt::Kind::SaveFile, home + QStringLiteral("/Module2.vmm"));
             responder.expectFile(ui::Prompt::Kind::SaveFile, home + QStringLiteral("/Module3.vmm"));
         }},
        {"a form's file that cannot be written there",
         [&](const QString &away) {
             EXPECT_TRUE(QDir(away).mkdir(QStringLiteral("Form1.vmf")));
             responder.expectMsgBox(ui::vbOK, QStringLiteral("could not be saved"));
             return QStringLiteral("Velmora");
         },
         [](const QString &) {}},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        const QString home = path(QStringLiteral("home%1").arg(number));
        const QString away = path(QStringLiteral("away%1").arg(number));
        ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(away));
        ASSERT_TRUE(Globals::App().Create());
        Globals::App().setName(QStringLiteral("Demo"));
        form(1)->setFile(QStringLiteral("Form1.vmf"));
        auto modules = Globals::App().Modules();
        ASSERT_TRUE(modules->Create());
        auto module = modules->Item(Variant(int32_t(1)));
        module->setFile(QStringLiteral("Module1.vmm"));
        module->Script = QStringLiteral("'first\r\n");
        module->ScriptModified = true;
        // A menu label that opens the form follows its key wherever it goes.
        Globals::App().Branches()->Add(QStringLiteral("Orders"), QStringLiteral("Orders"), QString(), form(1)->Key());
        ASSERT_TRUE(saveAs(home + QStringLiteral("/Demo.vmp")));
        // Edits not yet saved when the Save As starts; the module's is still
        // only in the code editor.
        clsEditor &editor = Globals::ScriptEditor();
        editor.Activate(module->Name(), 3, 0, 0);
        editor.Script->ReplaceText(QStringLiteral("'edited before\r\n"), {0, 0});
        form(1)->Grid()->setTextSRC(1, 3, 3, QStringLiteral("edited before"));
        responder.expectFile(ui::Prompt::Kind::SaveFile, away + QStringLiteral("/Demo.vmp"));
        const QString lastAsked = c.fail(away);
        const QString key = form(1)->Key();
        const QString caption = Globals::Window().widget().windowTitle();
        const int parts = forms()->Count() + modules->Count();

        QString asked;
        qint16 type = 12;
        EXPECT_FALSE(Globals::App().SaveAs(asked, type, false));
        EXPECT_EQ(responder.pendingCount(), 0);
        ASSERT_FALSE(responder.prompts().isEmpty());
        EXPECT_EQ(responder.prompts().last().title.toStdString(), lastAsked.toStdString());
        const std::string abandoned = filesIn(away);
        EXPECT_EQ(CurrentFolder::path().toStdString(), home.toStdString());
        EXPECT_EQ(Globals::App().File.toStdString(), (home + QStringLiteral("/Demo.vmp")).toStdString());
        EXPECT_EQ(Globals::Window().widget().windowTitle().toStdString(), caption.toStdString());
        EXPECT_EQ(form(1)->Key().toStdString(), key.toStdString());
        EXPECT_EQ(label().toStdString(), key.toStdString());
        EXPECT_TRUE(form(1)->Modified());
        EXPECT_TRUE(module->ScriptModified);
        for (int i = 2; i <= forms()->Count(); ++i)
            EXPECT_EQ(form(i)->File().toStdString(), "") << "form " << i;
        for (int i = 2; i <= modules->Count(); ++i)
            EXPECT_EQ(modules->Item(Variant(int32_t(i)))->File().toStdString(), "") << "module " << i;

        editor.Script->ReplaceText(QStringLiteral("'edited after\r\n"), {0, 0});
        c.answerSave(home);
        EXPECT_TRUE(Globals::App().Save(false));
        EXPECT_EQ(responder.pendingCount(), 0);
        EXPECT_EQ(filesIn(away), abandoned);
        QString file = home + QStringLiteral("/Demo.vmp");
        ASSERT_TRUE(Globals::App().Load(file, true));
        EXPECT_EQ(Globals::App().Modules()->Item(Variant(QStringLiteral("Module1")))->Script.toStdString(),
                  "'edited after\r\n'edited before\r\n'first\r\n");
        EXPECT_EQ(form(1)->Grid()->TextSRC(1, 3, 3).toStdString(), "edited before");
        EXPECT_EQ(form(1)->Key().toStdString(), key.toStdString());
        EXPECT_EQ(label().toStdString(), key.toStdString());
        EXPECT_EQ(forms()->Count() + Globals::App().Modules()->Count(), parts);
        responder.clear();
    }
}

// A template saved into another folder is a copy: the project goes on
// saving where it did (the current folder, its file and caption, its forms'
// files and keys, the menu labels' form keys), its edits stay to be saved,
// and the next Save writes them into the project's own files, the template's
// folder keeping what the template wrote.
TEST_F(ProjectSaveTest, ATemplateInAnotherFolderLeavesTheProjectSavingWhereItDid)
{
    const QString home = path(QStringLiteral("home"));
    const QString templates = path(QStringLiteral("templates"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(templates));
    ASSERT_TRUE(Globals::App().Create());
    Globals::App().setName(QStringLiteral("Demo"));
    form(1)->setFile(QStringLiteral("Form1.vmf"));
    Globals::App().Branches()->Add(QStringLiteral("Orders"), QStringLiteral("Orders"), QString(), form(1)->Key());
    ASSERT_TRUE(saveAs(home + QStringLiteral("/Demo.vmp")));
    form(1)->Grid()->setTextSRC(1, 3, 3, QStringLiteral("edited"));
    const QString key = form(1)->Key();
    const QString caption = Globals::Window().widget().windowTitle();

    ASSERT_TRUE(saveAs(templates + QStringLiteral("/Start.vpt")));
    EXPECT_EQ(CurrentFolder::path().toStdString(), home.toStdString());
    EXPECT_EQ(Globals::App().File.toStdString(), (home + QStringLiteral("/Demo.vmp")).toStdString());
    EXPECT_EQ(Globals::Window().widget().windowTitle().toStdString(), caption.toStdString());
    EXPECT_EQ(form(1)->File().toStdString(), "Form1.vmf");
    EXPECT_EQ(form(1)->Key().toStdString(), key.toStdString());
    EXPECT_EQ(Globals::App().Branches()->Item(Variant(QStringLiteral("Orders")))->FormKey.toStdString(),
              key.toStdString());
    EXPECT_TRUE(Globals::App().Modified()) << "the edit is still to be saved";
    const std::string templateFiles = filesIn(templates);

    ASSERT_TRUE(Globals::App().Save(false));
    EXPECT_EQ(filesIn(templates), templateFiles);
    QString file = home + QStringLiteral("/Demo.vmp");
    ASSERT_TRUE(Globals::App().Load(file, true));
    EXPECT_EQ(form(1)->Grid()->TextSRC(1, 3, 3).toStdString(), "edited");
    EXPECT_EQ(form(1)->Key().toStdString(), key.toStdString());
    EXPECT_FALSE(Globals::App().Modified());
}

TEST_F(ProjectSaveTest, SaveAsAsksForANameAndMayBeRefused)
{
    velmotest::responder().expectCancel(ui::Prompt::Kind::SaveFile);
    EXPECT_FALSE(Globals::App().Save(false));
    EXPECT_TRUE(Globals::App().File.isEmpty());

    QFile existing(path(QStringLiteral("Taken.vmp")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, existing.fileName());
    velmotest::responder().expectMsgBox(ui::vbNo, QStringLiteral("already exists.Overwrite?"));
    QString name;
    qint16 type = 12;
    EXPECT_FALSE(Globals::App().SaveAs(name, type, false));
    EXPECT_EQ(QFileInfo(existing.fileName()).size(), 0);
}
} // namespace

namespace {
// The program's save dialogs start in the current folder with the proposed
// name, complete a name typed without the chosen extension, and ask one
// overwrite question about the completed name.
TEST_F(ProjectSaveTest, SaveDialogsStartInTheCurrentFolderAndCompleteTheName)
{
    struct Case {
        const char *name;
        std::function<bool()> save;
        QString proposed, typed, written;
        int filterIndex;
    };
    const QList<Case> cases = {
        {"project", [] { QString f; qint16 t = 12; return Globals::App().SaveAs(f, t, false); }, QStringLiteral("Demo"),
         QStringLiteral("BookShop"), QStringLiteral("BookShop.vmp"), 0},
        {"project template", [] { QString f; qint16 t = 12; return Globals::App().SaveAs(f, t, false); },
         QStringLiteral("Demo"), QStringLiteral("Start"), QStringLiteral("Start.vpt"), 1},
        {"form", [] { return form(1)->SaveAs(QString(), 12, QStringLiteral("Save Form Form1 As"), false); },
         QStringLiteral("Form1"), QStringLiteral("Card"), QStringLiteral("Card.vmf"), 0},
        {"module",
         [] {
             // Made only now: the project's Save As would save it too.
             auto modules = Globals::App().Modules();
             if (modules->Count() == 0)
                 modules->Create();
             QString f;
             return modules->Item(Variant(int32_t(1)))->SaveAs(f, QStringLiteral("Save Module As"));
         },
         QStringLiteral("Module1"), QStringLiteral("Tools"), QStringLiteral("Tools.vmm"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Somewhere else than the process's start folder.
        const QString folder = path(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(CurrentFolder::set(folder));
        for (const bool again : {false, true}) {
            QString startedAt;
            velmotest::responder().expect(ui::Prompt::Kind::SaveFile, [&](const ui::Prompt &prompt) {
                startedAt = prompt.defaultText;
                ui::PromptAnswer answer;
                answer.text = QDir(folder).filePath(c.typed);
                answer.filterIndex = c.filterIndex;
                return answer;
            });
            // The second time the completed file exists: one question, about it; No keeps it.
            if (again)
                velmotest::responder().expectMsgBox(ui::vbNo, QStringLiteral("'") + QDir(folder).filePath(c.written) +
                                                                  QStringLiteral("' already exists.Overwrite?"));
            const QDateTime before = QFileInfo(QDir(folder).filePath(c.written)).lastModified();
            EXPECT_EQ(c.save(), !again);
            EXPECT_EQ(startedAt, QDir(folder).filePath(c.proposed));
            EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(c.written)));
            EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(c.typed)));
            if (again) {
                EXPECT_EQ(QFileInfo(QDir(folder).filePath(c.written)).lastModified(), before);
            }
            EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        }
    }
}
} // namespace

namespace {
// A script emptied in the editor is saved empty (one blank) with its form or
// module, and reopening the project shows it empty.
TEST_F(ProjectSaveTest, AClearedScriptIsSavedEmpty)
{
    ASSERT_TRUE(Globals::App().Modules()->Create());
    auto module = Globals::App().Modules()->Item(Variant(int32_t(1)));
    module->setFile(QStringLiteral("Tools.vmm"));
    form(1)->Script = QStringLiteral("'kept\r\n");
    form(1)->ScriptModified = true;
    module->Script = QStringLiteral("'kept too\r\n");
    module->ScriptModified = true;
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));

    form(1)->Script.clear();
    form(1)->ScriptModified = true;
    module->Script.clear();
    module->ScriptModified = true;
    form(1)->Grid()->setTextSRC(1, 3, 3, QStringLiteral("after"));
    EXPECT_TRUE(Globals::App().Save(false));
    EXPECT_EQ(velmotest::responder().prompts().size(), 0) << "nothing failed";
    sheet::F1Book reread;
    reread.Read(path(QStringLiteral("Form1.vmf")), 12);
    EXPECT_EQ(reread.TextSRC(1, 3, 3), QStringLiteral("after")) << "the form's workbook was written";
    for (const char *script : {"Form1.vms", "Tools.vmm"}) {
        QFile file(path(QString::fromLatin1(script)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(" ")) << script;
    }
    QString project = path(QStringLiteral("Demo.vmp"));
    ASSERT_TRUE(Globals::App().Load(project, true));
    EXPECT_TRUE(form(1)->Script.trimmed().isEmpty()) << form(1)->Script.toStdString();
    EXPECT_TRUE(Globals::App().Modules()->Item(Variant(int32_t(1)))->Script.trimmed().isEmpty());
}
} // namespace

namespace {
// A script's relative name is the current folder's, as a dialog's name is:
// the project, and a template's forms, are written there, and App.File is
// absolute. The folder the program was started from gets nothing.
TEST_F(ProjectSaveTest, ScriptSaveAsTakesRelativeNamesFromTheCurrentFolder)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("started"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("work"))));
    const QString processFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("started"))));
    ASSERT_TRUE(CurrentFolder::set(path(QStringLiteral("work"))));
    auto &engine = Globals::ScriptHost().engine();
    engine.addObject(QStringLiteral("App"), Variant(static_cast<automation::Object *>(&Globals::App())));
    try {
        engine.addCode(QStringLiteral("App.SaveAs \"Backup.vmp\"\r\nApp.SaveAs \"Base.vpt\"\r\n"));
    } catch (...) {
        ADD_FAILURE() << "the saves raised an error";
    }
    QDir::setCurrent(processFolder);
    EXPECT_EQ(Globals::App().File, path(QStringLiteral("work/Backup.vmp")));
    for (const char *file : {"work/Backup.vmp", "work/Base.vpt", "work/Form1.vft", "work/Form1.vmf"})
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(file)))) << file;
    EXPECT_TRUE(QDir(path(QStringLiteral("started"))).isEmpty());
    sheet::F1Book written;
    written.Read(path(QStringLiteral("work/Base.vpt")), 12);
    EXPECT_EQ(written.TextSRC(2, 2, 3), path(QStringLiteral("work/Form1.vft")));
}

// A Save As whose target cannot be written (no such folder, a loop of
// links, a folder of the target's name, a file where its folder should be)
// writes nothing: the forms keep their files and keys and the open
// project its name. A script hears the error; the dialog's user is told.
TEST_F(ProjectSaveTest, SaveAsToATargetThatCannotBeWrittenWritesNothing)
{
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("loop")), path(QStringLiteral("loop"))));
    ASSERT_TRUE(QDir(projectDir.path()).mkdir(QStringLiteral("Folder.vmp")));
    QFile plain(path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    form(1)->Grid()->setTextSRC(1, 3, 3, QStringLiteral("unsaved"));
    const QString key = form(1)->Key();
    const QByteArray formFile = contentOf(path(QStringLiteral("Form1.vmf")));
    for (const char *target : {"missing/Copy.vmp", "loop/Copy.vmp", "missing/Copy.vpt", "Folder.vmp", "plain/Copy.vmp"}) {
        SCOPED_TRACE(target);
        QString file = path(QString::fromLatin1(target));
        qint16 type = 12;
        EXPECT_THROW(Globals::App().SaveAs(file, type, false), automation::Error);
        velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QString::fromLatin1(target)));
        if (QFileInfo(file).isDir())   // the folder: named as one in the dialog, nothing asked
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("' is a folder"));
        else
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("could not be saved"));
        QString asked;
        EXPECT_FALSE(Globals::App().SaveAs(asked, type, false));
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_EQ(form(1)->Key(), key);
        EXPECT_EQ(contentOf(path(QStringLiteral("Form1.vmf"))), formFile);
        EXPECT_EQ(Globals::App().File, path(QStringLiteral("Demo.vmp")));
    }
    EXPECT_EQ(QDir(projectDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks),
              (QStringList{QStringLiteral("Demo.vmp"), QStringLiteral("Form1.vmf"), QStringLiteral("Form1.vms"),
                           QStringLiteral("plain")}));
    EXPECT_TRUE(QDir(path(QStringLiteral("Folder.vmp"))).isEmpty());
}

// A name in the Save As dialog that is an existing folder is refused as a
// folder, without the overwrite question a file would get.
TEST_F(ProjectSaveTest, SaveAsOntoAFolderSaysItIsAFolder)
{
    ASSERT_TRUE(QDir(projectDir.path()).mkdir(QStringLiteral("Folder.vmp")));
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("Folder.vmp")));
    velmotest::responder().expectMsgBox(ui::vbOK, "'" + path(QStringLiteral("Folder.vmp")) + "' is a folder");
    QString asked;
    qint16 type = 12;
    EXPECT_FALSE(Globals::App().SaveAs(asked, type, false));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(velmotest::responder().prompts().size(), 2);
    EXPECT_TRUE(Globals::App().File.isEmpty());
}

// The code editor's text is written back once the project's target is
// chosen: a cancelled Save As writes no script, and an untitled script is
// asked for once.
TEST_F(ProjectSaveTest, TheEditorsTextIsWrittenOnlyToAChosenTarget)
{
    const QString script = path(QStringLiteral("Tools.vms"));
    {
        QFile out(script);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("' old\r\n");
    }
    clsEditor &editor = Globals::ScriptEditor();
    editor.Activate(script, 1, 0, 0);
    ASSERT_EQ(editor.Mode, 1);
    editor.Script->ReplaceText(QStringLiteral("' typed\r\n"), {0, 0});
    velmotest::responder().expectCancel(ui::Prompt::Kind::SaveFile);
    EXPECT_FALSE(Globals::App().Save(false));
    EXPECT_EQ(contentOf(script), QByteArray("' old\r\n"));
    EXPECT_EQ(velmotest::responder().prompts().size(), 1);

    velmotest::responder().expectMsgBox(ui::vbNo, QStringLiteral("Save changes"));
    editor.Create();
    ASSERT_EQ(editor.Name, QStringLiteral("Untitled.vms"));
    const qsizetype asked = velmotest::responder().prompts().size();
    editor.Script->ReplaceText(QStringLiteral("x"), {0, 0});
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("Demo.vmp")));
    velmotest::responder().expectCancel(ui::Prompt::Kind::SaveFile);
    EXPECT_TRUE(Globals::App().Save(false));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(velmotest::responder().prompts().size() - asked, 2) << "the project's name, then the script's once";
}

// The project's list of components is rewritten whole on save: a module
// removed from the end of it stays removed when the project is opened again,
// as one removed from before the end does.
TEST_F(ProjectSaveTest, ARemovedModuleStaysOutOfTheReopenedProject)
{
    for (const char *name : {"First.vmm", "Middle.vmm", "Last.vmm"}) {
        QFile out(path(QString::fromLatin1(name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("' module\r\n");
        out.close();
        QString file = QString::fromLatin1(name);
        ASSERT_TRUE(Globals::App().Modules()->Add(file, true));
    }
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    const auto reopenedModules = [this] {
        QString file = path(QStringLiteral("Demo.vmp"));
        EXPECT_TRUE(Globals::App().Load(file, true));
        QStringList names;
        auto modules = Globals::App().Modules();
        for (int i = 1; i <= modules->Count(); ++i)
            names << modules->Item(Variant(int32_t(i)))->Name();
        return names;
    };
    ASSERT_EQ(reopenedModules(), (QStringList{"First", "Middle", "Last"}));

    for (const auto &[removed, left] : {std::pair{"Last", QStringList{"First", "Middle"}},
                                        std::pair{"First", QStringList{"Middle"}}}) {
        SCOPED_TRACE(removed);
        Globals::App().Modules()->Delete(Variant(QString::fromLatin1(removed)));
        ASSERT_TRUE(Globals::App().Save(false));
        EXPECT_EQ(reopenedModules(), left);
        EXPECT_FALSE(Globals::ProjectComponents().HasObjName(QString::fromLatin1(removed)));
    }
}

// The components sheet as written by hand or by an older program: the flag
// is any text that converts to a Boolean (a number counts when it is not 0),
// the type is the number at the start of the text.
TEST_F(ProjectSaveTest, ComponentRowsTakeTheFlagAsABooleanAndTheTypeAsALeadingNumber)
{
    sheet::F1Book &grid = *Globals::App().Grid();
    const struct {
        const char *autoLoad;
        bool expected;
        const char *type;
        qint16 expectedType;
    } rows[] = {
        {"True", true, "2", 2},   {"false", false, "2 ", 2}, {"-1", true, "1x", 1},
        {"1", true, "+5", 5},     {"0", false, "-2", -2},    {"", false, "", 0},
    };
    int first = 2;
    while (!grid.TextSRC(Components::SheetNumber, first, 1).isEmpty())
        ++first;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const int row = first + i;
        const QStringList cells = {QStringLiteral("k%1").arg(i), QString::fromLatin1(rows[i].type),
                                   QStringLiteral("F%1.vmm").arg(i), QString::fromLatin1(rows[i].autoLoad),
                                   QStringLiteral("id%1").arg(i), QStringLiteral("Name%1").arg(i)};
        for (int col = 1; col <= cells.size(); ++col)
            grid.setTextSRC(Components::SheetNumber, row, col, cells[col - 1]);
    }
    Globals::releaseProjectComponents();
    Components &registry = Globals::ProjectComponents();
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].autoLoad);
        const Component *record = registry.Item(QVariant(registry.IDbyObjID(QStringLiteral("id%1").arg(i))));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->AutoLoad, rows[i].expected);
        EXPECT_EQ(record->ObjType, rows[i].expectedType);
    }
}

// A library's form is loaded with the project only when its record says so:
// one not marked is left alone, one marked is tried (and here, from a file
// that is no package, fails with the question).
TEST_F(ProjectSaveTest, ALibraryFormLoadsWithTheProjectOnlyWhenMarked)
{
    {
        QFile library(path(QStringLiteral("Tools.vml")));
        ASSERT_TRUE(library.open(QIODevice::WriteOnly));
        library.write("no package");
    }
    Component *record = Globals::ProjectComponents().Add(QStringLiteral("libform"), QStringLiteral("Shown.vmf"),
                                                         Components::FormType, false, QStringLiteral("Shown"),
                                                         QStringLiteral("Tools.vml"));
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    QString file = path(QStringLiteral("Demo.vmp"));
    ASSERT_TRUE(Globals::App().Load(file, true));
    EXPECT_FALSE(forms()->HasName(QStringLiteral("Shown")));
    EXPECT_EQ(velmotest::responder().prompts().size(), 0) << "nothing was tried";

    Components &registry = Globals::ProjectComponents();
    registry.Item(QVariant(registry.IDbyObjID(QStringLiteral("libform"))))->AutoLoad = true;
    registry.Modified = true; // as the form's properties dialog leaves it
    ASSERT_TRUE(Globals::App().Save(false));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Not a zip archive or damaged archive"));
    velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Invalid Project or files not found detected."));
    Globals::App().Load(file, true);
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}
} // namespace

namespace {
// A folder named in bytes that are not UTF-8, in the project folder, the
// project saved in it as Orders.vmp and its folder the current one; removed
// with what was written into it when the test ends (by its bytes: Qt's
// names cannot reach it).
class ForeignFolder {
public:
    explicit ForeignFolder(const QString &parent) : bytes(QFile::encodeName(parent) + "/bad\xff\xfe")
    {
        made = ::mkdir(bytes.constData(), 0755) == 0 && CurrentFolder::set(fileio::NativeName::toPath(bytes));
        QString inside = fileio::NativeName::toPath(bytes + "/Orders.vmp");
        qint16 type = 12;
        struct stat written {};
        saved = made && Globals::App().SaveAs(inside, type, false) && ::stat(bytes + "/Orders.vmp", &written) == 0;
    }
    ~ForeignFolder()
    {
        if (DIR *listing = ::opendir(bytes.constData())) {
            while (const dirent *entry = ::readdir(listing))
                ::unlink(bytes + '/' + entry->d_name);
            ::closedir(listing);
        }
        ::rmdir(bytes.constData());
    }
    const QByteArray bytes;
    bool made = false;
    bool saved = false;
};

// A project in a folder named in another encoding: App.Path reaches it, and a
// name a script builds from App.Path climbs its own parents. The save is made
// there without a prompt, as any other name from a script.
TEST_F(ProjectSaveTest, ScriptSaveAsFromAFolderNamedInAnotherEncoding)
{
    const ForeignFolder folder(projectDir.path());
    ASSERT_TRUE(folder.saved);

    auto &engine = Globals::ScriptHost().engine();
    engine.addObject(QStringLiteral("App"), Variant(static_cast<automation::Object *>(&Globals::App())));
    try {
        engine.addCode(QStringLiteral("App.SaveAs(App.Path & \"/../Copy2.vmp\")\r\n"));
    } catch (const automation::Error &error) {
        ADD_FAILURE() << "the save raised " << error.description().toStdString();
    }
    EXPECT_EQ(velmotest::responder().prompts().size(), 0);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Copy2.vmp"))));
    EXPECT_EQ(Globals::App().File, path(QStringLiteral("Copy2.vmp")));
}

// A script's Save As under a name it gives asks nothing, also when a form or
// module of the project was never saved and so has no file to be written to
// (its own Save would ask for one): the save stops before anything is
// written, and the script hears which one. Once each has a file, the same
// line saves.
TEST_F(ProjectSaveTest, ScriptSaveAsWithAFormOrModuleNeverSavedAsksNothing)
{
    const ForeignFolder folder(projectDir.path());
    ASSERT_TRUE(folder.saved);
    const QString saved = Globals::App().File;
    auto &engine = Globals::ScriptHost().engine();
    engine.addObject(QStringLiteral("App"), Variant(static_cast<automation::Object *>(&Globals::App())));
    const QString line = QStringLiteral("App.SaveAs(App.Path & \"/../Copy2.vmp\")\r\n");

    struct Case {
        const char *kind;
        // Adds a new one, never saved; its name.
        std::function<QString()> add;
        // Gives it a file, as its own Save As would.
        std::function<void()> name;
    };
    auto modules = Globals::App().Modules();
    const QList<Case> cases = {
        {"form",
         [] {
             EXPECT_TRUE(forms()->Create());
             return forms()->Item(Variant(forms()->CurId))->Name();
         },
         [] { forms()->Item(Variant(forms()->CurId))->setFile(QStringLiteral("Form2.vmf")); }},
        {"module",
         [modules] {
             EXPECT_TRUE(modules->Create());
             return modules->Item(Variant(modules->CurId))->Name();
         },
         [modules] { modules->Item(Variant(modules->CurId))->setFile(QStringLiteral("Module1.vmm")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString name = c.add();
        try {
            engine.addCode(line);
            ADD_FAILURE() << "the save went on";
        } catch (const automation::Error &error) {
            EXPECT_EQ(error.description(), QStringLiteral("Path/File access error: the %1 '%2' has no file yet")
                                               .arg(QString::fromLatin1(c.kind), name));
        }
        EXPECT_EQ(velmotest::responder().prompts().size(), 0);
        EXPECT_EQ(Globals::App().File, saved);
        EXPECT_EQ(QDir(projectDir.path()).entryList(QDir::Files), QStringList());
        EXPECT_EQ(CurrentFolder::path(), fileio::NativeName::toPath(folder.bytes));
        c.name();
    }
    try {
        engine.addCode(line);
    } catch (const automation::Error &error) {
        ADD_FAILURE() << "the save raised " << error.description().toStdString();
    }
    EXPECT_EQ(velmotest::responder().prompts().size(), 0);
    EXPECT_EQ(Globals::App().File, path(QStringLiteral("Copy2.vmp")));
    for (const char *file : {"Copy2.vmp", "Form1.vmf", "Form2.vmf", "Module1.vmm"})
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(file)))) << file;
}

// A form read and written again unedited, by the save Compile makes (every
// form and its image written): the same bytes, whatever it holds (fields, one
// of them disabled, a range selected, formats, a row heading, an object with
// its linked cell). Loading the fields used to select each field's cell and
// unlock it.
TEST_F(ProjectSaveTest, AFormReadAndWrittenUneditedKeepsItsBytes)
{
    sheet::F1Book &grid = *form(1)->Grid();
    ASSERT_TRUE(form(1)->Fields()->Add(QStringLiteral("fldName"), QStringLiteral("$B$3"), 0, true));
    form(1)->Fields()->Item(Variant(QStringLiteral("fldName")))->DataField = QStringLiteral("Name");
    ASSERT_TRUE(form(1)->Fields()->Add(QStringLiteral("fldOff"), QStringLiteral("$B$4"), 0, true));
    form(1)->Fields()->Item(Variant(QStringLiteral("fldOff")))->setEnabled(false);
    grid.setTextRC(2, 2, QStringLiteral("Name"));
    grid.setRowText(3, QStringLiteral("Detail"));
    grid.setSelection(QStringLiteral("$C$4:$C$6"));
    grid.setFontBold(true);
    grid.setNumberFormat(QStringLiteral("0.00"));
    grid.setSelection(QStringLiteral("$G$2:$G$3"));
    const int32_t box = grid.ObjCreate(sheet::ObjCheckBox, 1, 1, 2, 2);
    grid.setObjName(box, QStringLiteral("chkActive"));
    grid.ObjSetCell(box, sheet::LinkValue, 5, 5);
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    const QByteArray written = contentOf(path(QStringLiteral("Form1.vmf")));

    QString file = path(QStringLiteral("Demo.vmp"));
    ASSERT_TRUE(Globals::App().Load(file, true));
    ASSERT_TRUE(Globals::App().Save(true));
    EXPECT_EQ(contentOf(path(QStringLiteral("Form1.vmf"))).toHex().toStdString(), written.toHex().toStdString());
    EXPECT_FALSE(form(1)->Fields()->Item(Variant(QStringLiteral("fldOff")))->Enabled());
    EXPECT_EQ(form(1)->Grid()->Selection(), QStringLiteral("$G$2:$G$3")) << "reading a field's state";
}

} // namespace
