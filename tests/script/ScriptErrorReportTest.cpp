/*
 * Makes scripts fail while they compile and while they run, and checks what the user is shown,
 * what is logged and where the script editor lands. A test gives a form or a project module a
 * faulty script, loads it with start() or with LoadObj and LoadCode, and calls Run, which answers
 * False after an error. An expected box has to be queued in the responder before the failing call,
 * because it is answered while that call is still under way. Package runs show one short line
 * instead of the details and write those to the log file.
 */
#include "ScriptHostFixture.h"

#include "core/modErrorHandling.h"
#include "script/ScriptObjects.h"
#include "view/clsModalForm.h"
#include "winreg/WinReg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using automation::Variant;

TEST_F(ScriptHostFixture, RunTimeErrorInAFormOpensItsScriptAtTheLine)
{
    auto form = scriptedForm(QStringLiteral("Orders"),
                             QStringLiteral("Sub Form_Load\r\n x = 1\r\n x = x / 0\r\nEnd Sub\r\n"));
    ASSERT_TRUE(start());
    // The expected text ends before the column number, so the test holds the procedure and the
    // line but leaves the column open.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("\r\nProcedure: Form_Load\r\nLine: 3 Column: "));
    EXPECT_FALSE(host().Run(form->ID, QStringLiteral("Form_Load")));

    EXPECT_TRUE(host().ErrFound);
    clsEditor &editor = Globals::ScriptEditor();
    EXPECT_EQ(editor.Name, QStringLiteral("Orders"));
    EXPECT_EQ(editor.Mode, 2);
    EXPECT_EQ(editor.GetLineNo(), 2);
    EXPECT_EQ(editor.Script->HighlightedLine(), 2);
    const QStringList lines = lastPrompt().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    // The message has five lines, and the third quotes the faulty source line with its leading
    // space kept.
    EXPECT_EQ(lines[2], QStringLiteral(" x = x / 0"));
}

TEST_F(ScriptHostFixture, CompileErrorInAFormStopsTheLoading)
{
    scriptedForm(QStringLiteral("Orders"), QStringLiteral("Sub Form_Load\r\n x = \r\nEnd Sub\r\n"));
    addModule(QStringLiteral("Main"), QStringLiteral("Sub S\r\nEnd Sub"));
    // The two halves of start() are called apart, so that the failure is pinned on LoadCode and
    // not on adding the objects.
    ASSERT_TRUE(host().LoadObj());
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("\r\nProcedure: \r\nLine: 2 Column: "));
    EXPECT_FALSE(host().LoadCode());
    EXPECT_EQ(Globals::ScriptEditor().Name, QStringLiteral("Orders"));
    EXPECT_EQ(Globals::ScriptEditor().GetLineNo(), 1);
    // The Global module after the failing form was not added.
    EXPECT_FALSE(host().HasProcedure(QStringLiteral("S")));
}

// The Global module holds two project modules; an error in either is traced
// back to its module and line.
TEST_F(ScriptHostFixture, GlobalErrorsAreTracedBackToTheirModule)
{
    const QString good = QStringLiteral("Sub A\r\n x = 1\r\nEnd Sub\r\n");
    const QString runTimeFault = QStringLiteral("Sub A\r\n x = 1 / 0\r\nEnd Sub\r\n");
    const QString compileFault = QStringLiteral("Sub A\r\n x = \r\nEnd Sub\r\n");
    const struct {
        const char *title;
        QString first;
        QString second;
        const char *module;
        // Tells where the fault shows: true means LoadCode succeeds and Run fails, false means
        // LoadCode itself fails.
        bool compiles;
    } cases[] = {
        {"run-time, first", runTimeFault, QStringLiteral("Sub B\r\nEnd Sub"), "M1", true},
        {"run-time, second", good, QStringLiteral("Sub B\r\n A\r\n y = 1 / 0\r\nEnd Sub"), "M2", true},
        {"compile, first", compileFault, QStringLiteral("Sub B\r\nEnd Sub"), "M1", false},
        {"compile, second", good, QStringLiteral("Sub B\r\n B = \r\nEnd Sub"), "M2", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Every case needs a new project, as M1 and M2 would otherwise be added beside the modules
        // of the case before.
        reset();
        SetUp();
        addModule(QStringLiteral("M1"), c.first);
        addModule(QStringLiteral("M2"), c.second);
        const QString line = c.module == QLatin1String("M1") ? QStringLiteral("Line: 2 Column: ")
                                                              : (c.compiles ? QStringLiteral("Line: 3 Column: ")
                                                                            : QStringLiteral("Line: 2 Column: "));
        ASSERT_TRUE(host().LoadObj());
        if (c.compiles) {
            ASSERT_TRUE(host().LoadCode());
            // At run time the procedure's name follows "call from Form1."; the compile error below
            // has no procedure, so there the line break follows at once.
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("\r\ncall from Form1.") +
                                                              (c.module == QLatin1String("M1") ? "A" : "B") +
                                                              QStringLiteral("\r\n") + line);
            EXPECT_FALSE(host().Run(QString(), c.module == QLatin1String("M1") ? QStringLiteral("A") : QStringLiteral("B")));
        } else {
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("\r\ncall from Form1.\r\n") + line);
            EXPECT_FALSE(host().LoadCode());
        }
        EXPECT_EQ(Globals::ScriptEditor().Name, QLatin1String(c.module));
        EXPECT_EQ(Globals::ScriptEditor().Mode, 3);
        EXPECT_EQ(Globals::ScriptEditor().GetLineNo() + 1, line.mid(6, 1).toInt());
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    }
}

TEST_F(ScriptHostFixture, PackageRunShowsOneLineAndLogsTheDetails)
{
    addModule(QStringLiteral("Main"), QStringLiteral("Sub App_Timer\r\n x = 1 / 0\r\nEnd Sub"));
    ASSERT_TRUE(start());
    // The modes are switched after the start, so the script is loaded in design mode and only its
    // run is reported as in a package.
    modMain::DesignMode = false;
    modMain::PackageMode = true;
    // An old log is removed first, so that what is read below can only come from this run.
    QFile::remove(modErrorHandling::logFilePath());
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Script runtime error"));
    EXPECT_FALSE(host().Run(QString(), QStringLiteral("App_Timer")));
    // Compares the whole text, which shows that the box carries neither procedure nor line.
    EXPECT_EQ(lastPrompt(), QStringLiteral("Script runtime error"));
    QFile log(modErrorHandling::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(entry.contains(QStringLiteral("Source: App_Timer")));
    EXPECT_TRUE(entry.contains(QStringLiteral("ErrorText: Global")));
    // 11 is VBScript's number for a division by zero.
    EXPECT_TRUE(entry.contains(QStringLiteral("ErrNo: 11")));
}

TEST_F(ScriptHostFixture, ModalFormEndingErrorIsNotShown)
{
    addModule(QStringLiteral("Main"), QStringLiteral("Sub Quit\r\n Err.Raise -1000001\r\nEnd Sub"));
    ASSERT_TRUE(start());
    // With the modal form in mode 1, the raised error ends the form instead of being reported: no
    // box appears, the mode goes back to 0 and the error's number is handed over in RetCode. Run
    // still answers False.
    Globals::ModalForm().setMode(1);
    EXPECT_FALSE(host().Run(QString(), QStringLiteral("Quit")));
    EXPECT_TRUE(velmotest::responder().prompts().isEmpty());
    EXPECT_EQ(Globals::ModalForm().Mode(), 0);
    EXPECT_EQ(Globals::ModalForm().RetCode, -1000001);
}

// Scripts are given "Reg" although the registry library cannot be made: only
// a procedure that uses it fails, and the error names "Reg".
TEST_F(ScriptHostFixture, MissingRegistryLibraryFailsOnlyWhereRegIsUsed)
{
    // The library is unregistered before releaseReg, so that the next use of Reg has to make the
    // object anew and meets the missing registration.
    ASSERT_EQ(callKeystash("DllUnregisterServer"), S_OK);
    ScriptObjects::releaseReg();
    addModule(QStringLiteral("Main"), QStringLiteral("Sub Plain\r\n x = 1\r\nEnd Sub\r\n"
                                                     "Sub UsesReg\r\n x = Reg.KeyName\r\nEnd Sub\r\n"));
    ASSERT_TRUE(start());
    // The start itself must stay silent, as Reg is made only when a script uses it.
    EXPECT_TRUE(velmotest::responder().prompts().isEmpty());
    EXPECT_TRUE(host().Run(QString(), QStringLiteral("Plain")));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Reg\r\nActiveX component can't create object: Class {"));
    EXPECT_FALSE(host().Run(QString(), QStringLiteral("UsesReg")));
    EXPECT_EQ(host().engine().error().number, automation::ErrCannotCreateObject);
    // The source is the name the script wrote, not the class that could not be made.
    EXPECT_EQ(host().engine().error().source, QStringLiteral("Reg"));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

// A registry store that cannot serve: a package whose scripts do not use the
// registry starts and runs; one that uses it gets the package's one message
// and a log entry whose description names the store's file and the reason.
TEST_F(ScriptHostFixture, UnusableRegistryStoreStopsOnlyTheScriptsThatUseIt)
{
    // The store's path comes from the environment, so the fixture's own value is kept here and put
    // back at the end for the tests that follow.
    const QByteArray ownStore = qgetenv("VELMORA_REGISTRY");
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("registry.db"));
    // An empty file and a missing one lead to the same reason, because in neither is the class
    // registered; the damaged file and the folder fail earlier, on reading the store.
    const QString unregistered = QStringLiteral("is not registered in the registry store '%1'").arg(store);
    const struct {
        const char *state;
        std::function<void()> make;
        QString reason;
    } cases[] = {
        {"damaged", [&] { QFile f(store); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); f.write(QByteArray(4096, 'x')); },
         QStringLiteral("The registry store '%1' cannot be read: file is not a database").arg(store)},
        {"empty", [&] { QFile f(store); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }, unregistered},
        {"missing", [] {}, unregistered},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(store)); },
         QStringLiteral("The registry store '%1' cannot be read: not a regular file").arg(store)},
    };
    addModule(QStringLiteral("Main"), QStringLiteral("Sub Plain\r\n x = 1\r\nEnd Sub\r\n"
                                                     "Sub UsesReg\r\n x = Reg.KeyName\r\nEnd Sub\r\n"));
    // The package mode stays on for all four cases, and so do the modules added above; only the
    // store and the loaded code change from case to case.
    modMain::DesignMode = false;
    modMain::PackageMode = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        // The path may hold a file or a folder, and QFile::remove does not delete a folder, so
        // both ways of clearing it are used before the case makes its own state.
        QFile::remove(store);
        QDir(store).removeRecursively();
        c.make();
        // The order matters: first the new path, then the default store is reset to take it up,
        // then Reg is released so that it is made again from that store.
        qputenv("VELMORA_REGISTRY", store.toUtf8());
        winreg::resetDefaultStore();
        ScriptObjects::releaseReg();
        QFile::remove(modErrorHandling::logFilePath());
        ASSERT_TRUE(start());
        EXPECT_TRUE(host().Run(QString(), QStringLiteral("Plain")));
        EXPECT_TRUE(velmotest::responder().prompts().isEmpty());
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Script runtime error"));
        EXPECT_FALSE(host().Run(QString(), QStringLiteral("UsesReg")));
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        // Forgets the box just answered; the next case expects an empty list of prompts after
        // running Plain.
        velmotest::responder().clear();
        QFile log(modErrorHandling::logFilePath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(log.readAll());
        // The source in the log is the procedure that ran, while the engine's error checked below
        // names Reg.
        EXPECT_TRUE(entry.contains(QStringLiteral("Source: UsesReg\r\n"))) << entry.toStdString();
        EXPECT_TRUE(entry.contains(QStringLiteral("ErrNo: 429\r\n"))) << entry.toStdString();
        EXPECT_TRUE(entry.contains(QStringLiteral("ErrDesc: ActiveX component can't create object: "))) << entry.toStdString();
        EXPECT_TRUE(entry.contains(c.reason)) << entry.toStdString();
        EXPECT_EQ(host().engine().error().source, QStringLiteral("Reg"));
    }
    qputenv("VELMORA_REGISTRY", ownStore);
    winreg::resetDefaultStore();
    ScriptObjects::releaseReg();
}

// Each module's first line in the joined script text, counted as the code
// editor counts line breaks (so breakpoints land on their lines), also where
// a module begins with a bare LF right after the leading CRs or ends with a
// bare CR before the joining CR LF.
TEST_F(ScriptHostFixture, ModulesStartAtTheirEditorLinesInTheJoinedText)
{
    auto first = addModule(QStringLiteral("M1"), QStringLiteral("\nDim a"));
    auto second = addModule(QStringLiteral("M2"), QStringLiteral("Dim b\r"));
    auto third = addModule(QStringLiteral("M3"), QStringLiteral("Dim c"));
    ASSERT_TRUE(host().LoadObj());
    ASSERT_TRUE(host().LoadCode());
    EXPECT_EQ(first->StartLine, clsScript::GlobalLeadingLines);
    // M1 adds only the break that joins it to M2: its own LF completes the CR in front of it and
    // opens no new line.
    EXPECT_EQ(second->StartLine, clsScript::GlobalLeadingLines + 1); // the LF pairs with the last leading CR
    // M2 adds two lines, because its closing CR is one break and the joining CR LF another: 1 + 2
    // = 3.
    EXPECT_EQ(third->StartLine, clsScript::GlobalLeadingLines + 3);
}

// A member whose lookup has already said what is missing fails the script
// with that one message; the script's own error 91 keeps its report.
TEST_F(ScriptHostFixture, AnItemTheCalleeReportedMissingGetsNoSecondMessage)
{
    auto form = scriptedForm(QStringLiteral("Orders"),
                             QStringLiteral("Sub CopyLook\r\n ActiveForm.Fields.CopyFormat \"A\", \"B\", \"Nowhere\"\r\nEnd Sub\r\n"
                                            "Sub UseNothing\r\n Set f = Nothing\r\n f.Name = 1\r\nEnd Sub\r\n"));
    ASSERT_TRUE(start());
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Form 'Nowhere' not found"));
    // CopyFormat shows its own message about the form 'Nowhere' and then fails with error 91. The
    // count of one prompt shows that the host adds no report for it.
    EXPECT_FALSE(host().Run(form->ID, QStringLiteral("CopyLook")));
    EXPECT_TRUE(host().ErrFound);
    EXPECT_EQ(host().engine().error().number, 91);
    EXPECT_EQ(velmotest::responder().prompts().size(), 1);

    // The same number 91, now raised by using a variable that is Nothing, does get a report. The
    // prompts are not cleared in between, so the total becomes 2.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Object variable not set"));
    EXPECT_FALSE(host().Run(form->ID, QStringLiteral("UseNothing")));
    EXPECT_EQ(velmotest::responder().prompts().size(), 2);
}
