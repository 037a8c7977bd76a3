/*
 * Takes add-ins from installation to removal with real script files, a settings file and prepared
 * answers to dialogs. writeAddIn() puts a script into a temporary folder and registered() enters
 * it in the settings; the tests then use clsAddIns, the menu or the dialog. They look at the
 * traces left behind: cell A1 of the design sheet, the settings in memory or on disk, the menu
 * items and the prompts. An expected prompt has to be queued before the call that raises it.
 * Add-in names are matched without regard to case, and their sections carry the upper-case name.
 */
#include "ScriptHostFixture.h"
#include "DefaultLocale.h"

#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "script/clsAddIns.h"
#include "script/ScriptObjects.h"
#include "script/frmAddIns.h"
#include "winreg/WinReg.h"
#include "sheet/F1Book.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>

using automation::Variant;

namespace {

// Add-in procedures note their calls in cell A1 of "Grid" (the design sheet).
const QString noteSub =
    QStringLiteral("Sub Note(text)\r\n Grid.TextRC(1, 1) = Grid.TextRC(1, 1) & text & \";\"\r\nEnd Sub\r\n");

// %1 is the name, %2 the menu flag and %3 the start flag. AddIn_Options returns True and the other
// procedures set no result, so one script shows both a call that lets its caller go on and one
// that stops it.
QString recorderScript(const QString &name, const QString &menu, const QString &start)
{
    return QStringLiteral("Function AddIn_Install(File)\r\n"
                          " Addins.Install \"%1\", \"&%1\", File, \"%2\", \"%3\", \"Records&&its calls\"\r\n"
                          " Note \"Install\"\r\n"
                          "End Function\r\n"
                          "Function AddIn_Start()\r\n Note \"Start %1\"\r\nEnd Function\r\n"
                          "Function AddIn_Options()\r\n Note \"Options %1\"\r\n AddIn_Options = True\r\nEnd Function\r\n"
                          "Sub AddIn_UnInstall()\r\n Note \"UnInstall %1\"\r\nEnd Sub\r\n")
               .arg(name, menu, start) +
           noteSub;
}

} // namespace

class AddInsTest : public ScriptHostFixture {
protected:
    // The base SetUp comes first, as the lines after it use what it prepares. A1 is emptied
    // because Note appends to the text already there, and a leftover would show up in notes().
    void SetUp() override
    {
        ScriptHostFixture::SetUp();
        writeIni("LANGUAGE=\r\n");
        modMain::IniFile().setFileName(iniPath());
        Globals::FormEditor().Grid()->setTextRC(1, 1, QString());
    }

    QString iniPath() const { return home.filePath(QStringLiteral("Velmo.ini")); }

    // Opening with WriteOnly empties a former file of the same name, and the file is closed when
    // the function returns, so a script can be read right away. The check is an EXPECT because
    // ASSERT works only in functions that return void.
    QString writeAddIn(const QString &name, const QString &script) const
    {
        const QString path = addInDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        return path;
    }

    // Registers an add-in as its install procedure would.
    QString registered(const QString &name, const QString &script, const QString &menu = QStringLiteral("1"),
                       const QString &start = QStringLiteral("0"))
    {
        // The caption differs from the name, so a search by caption cannot succeed by matching the
        // key. A name that is already registered keeps its entries, but its script file is
        // replaced.
        const QString path = writeAddIn(name + QStringLiteral(".vma"), script);
        addins().Install(Variant(name), Variant(name + QStringLiteral(" caption")), Variant(path), Variant(menu),
                         Variant(start), Variant(QStringLiteral("About ") + name));
        return path;
    }

    // What the settings file on disk holds.
    QString onDisk(const QString &section, const QString &name) const
    {
        // A fresh clsINI reads the file itself, so a value held only by the program's copy in
        // memory does not pass.
        clsINI disk;
        disk.setFileName(iniPath());
        return disk.value(section, name);
    }

    static clsAddIns &addins() { return Globals::Addins(); }
    static QString notes() { return Globals::FormEditor().Grid()->TextRC(1, 1); }
    static QStringList menuItems()
    {
        // A separator has neither text nor data and appears as a lone equals sign. A menu without
        // add-ins is therefore one such entry, not an empty list.
        QStringList items;
        for (QAction *item : Globals::frmMain().mnpAddInsList)
            items << item->text() + QLatin1Char('=') + item->data().toString();
        return items;
    }

    QTemporaryDir addInDir;
};

TEST_F(AddInsTest, InstallMenuRunConfigureRemove)
{
    const QString path = writeAddIn(QStringLiteral("Recorder.vma"), recorderScript(QStringLiteral("Recorder"),
                                                                                    QStringLiteral("1"), QStringLiteral("0")));
    // Add() asks for the file and runs its AddIn_Install with the path. The registering is done by
    // the Addins.Install call inside the script, and the menu item appears without a further call
    // from here.
    velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, path);
    EXPECT_TRUE(addins().Add());
    EXPECT_EQ(notes(), QStringLiteral("Install;"));
    EXPECT_EQ(onDisk(QStringLiteral("ADDINS"), QStringLiteral("RECORDER")), QStringLiteral("&Recorder"));
    EXPECT_EQ(onDisk(QStringLiteral("RECORDER"), QStringLiteral("FILE")), path);
    EXPECT_EQ(onDisk(QStringLiteral("RECORDER"), QStringLiteral("DESCRIPTION")), QStringLiteral("Records&&its calls"));
    EXPECT_EQ(onDisk(QStringLiteral("RECORDER"), QStringLiteral("MENU")), QStringLiteral("1"));
    EXPECT_EQ(onDisk(QStringLiteral("RECORDER"), QStringLiteral("START")), QStringLiteral("0"));
    EXPECT_EQ(menuItems(), (QStringList{QStringLiteral("="), QStringLiteral("&Recorder=RECORDER")}));
    EXPECT_TRUE(Globals::frmMain().mnpAddInsList.first()->isSeparator());

    // The menu item starts the add-in; "Grid" is the design sheet, not the run sheet.
    Globals::frmMain().mnpAddInsList.last()->trigger();
    EXPECT_EQ(notes(), QStringLiteral("Install;Start Recorder;"));
    EXPECT_TRUE(Globals::RunDocument().Grid()->TextRC(1, 1).isEmpty());
    EXPECT_TRUE(addins().Start(QStringLiteral("recorder")));
    // AddIn_Options returns True: the caller's action does not go on.
    EXPECT_FALSE(addins().Options(QStringLiteral("Recorder")));
    EXPECT_EQ(notes(), QStringLiteral("Install;Start Recorder;Start Recorder;Options Recorder;"));

    EXPECT_TRUE(addins().Remove(QStringLiteral("Recorder")));
    EXPECT_TRUE(notes().endsWith(QStringLiteral("UnInstall Recorder;")));
    EXPECT_TRUE(onDisk(QStringLiteral("ADDINS"), QStringLiteral("RECORDER")).isEmpty());
    // A missing value reads as an empty text, so onDisk could not tell an empty section from a
    // removed one. SectionExists can.
    clsINI disk;
    disk.setFileName(iniPath());
    EXPECT_FALSE(disk.SectionExists(QStringLiteral("RECORDER")));
    EXPECT_EQ(menuItems(), QStringList{QStringLiteral("=")});
    EXPECT_TRUE(velmotest::responder().prompts().size() == 1) << "no message along the way";
}

TEST_F(AddInsTest, ReturnValueRule)
{
    // Only a result that comes to -1, the number behind True in VBScript, stops the caller. -1.2
    // counts as -1 and the text -1 is converted too, while 5 and the text 7 let the caller go on,
    // as does a procedure that sets no result. The text abc and Null cannot be converted: they
    // bring a message and false.
    const struct {
        const char *returned;
        bool result;
        bool fails;
    } cases[] = {
        {"", true, false},        {"False", true, false}, {"True", false, false}, {"-1", false, false},
        {"5", true, false},       {"0", true, false},     {"\"7\"", true, false}, {"\"-1\"", false, false},
        {"-1.2", false, false},   {"\"abc\"", false, true}, {"Null", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.returned);
        const QString body = *c.returned ? QStringLiteral(" AddIn_Start = %1\r\n").arg(QLatin1String(c.returned))
                                         : QString();
        // Registering Rule again leaves its settings alone but rewrites the script, so each case
        // runs its own text.
        registered(QStringLiteral("Rule"), QStringLiteral("Function AddIn_Start()\r\n") + body +
                                               QStringLiteral("End Function\r\n"));
        if (c.fails)
            velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral(" caused an Automation error."));
        EXPECT_EQ(addins().Start(QStringLiteral("Rule")), c.result);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    }
}

TEST_F(AddInsTest, MissingFilesAndProceduresReturnFalse)
{
    registered(QStringLiteral("NoStart"), QStringLiteral("Sub AddIn_Options\r\nEnd Sub\r\n"));
    registered(QStringLiteral("Blank"), QStringLiteral("    "));
    const QString gone = registered(QStringLiteral("Gone"), QStringLiteral("Sub AddIn_Start\r\nEnd Sub\r\n"));
    QFile::remove(gone);

    // A missing procedure is no error; a file of spaces adds no code.
    EXPECT_FALSE(addins().Start(QStringLiteral("NoStart")));
    EXPECT_FALSE(addins().Start(QStringLiteral("Blank")));
    EXPECT_TRUE(velmotest::responder().prompts().isEmpty());

    // Start puts the registered path into its message: Gone shows the full path, an unknown name
    // an empty one. ShowEditor has a wording of its own, with the path on a second line.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File '") + gone + QStringLiteral("' not found"));
    EXPECT_FALSE(addins().Start(QStringLiteral("Gone")));
    // Not registered: no file name at all.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File '' not found"));
    EXPECT_FALSE(addins().Start(QStringLiteral("Unknown")));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File not found\r\n") + gone);
    EXPECT_FALSE(addins().ShowEditor(QStringLiteral("Gone")));

    // A cancelled file dialog ends Add quietly.
    velmotest::responder().expectCancel(ui::Prompt::Kind::OpenFile);
    EXPECT_FALSE(addins().Add());
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

// An add-in written for the older program, in the Windows-1252 code page,
// keeps its letters as form and module scripts do.
TEST_F(AddInsTest, AnAddInInTheCodePageKeepsItsLetters)
{
    const velmotest::DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));

    // The helper writes UTF-8 and cannot produce the lone byte F6, so the add-in is registered
    // with an empty script and the file then overwritten with raw bytes. In the literal the escape
    // ends before the l, which is no hexadecimal digit; a letter from a to f there would be read
    // as part of it.
    const QString path = registered(QStringLiteral("Cologne"), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // "Köln": the ö is the one byte F6, which is no UTF-8.
    file.write(noteSub.toUtf8() + "Sub AddIn_Start\r\n Note \"K\xF6ln\"\r\nEnd Sub\r\n");
    // Closing writes out the buffered bytes before Start reads the script.
    file.close();

    EXPECT_TRUE(addins().Start(QStringLiteral("Cologne")));
    EXPECT_EQ(notes(), QStringLiteral("Köln;"));
}

TEST_F(AddInsTest, InstallKeepsWhatIsRegisteredAndRewritesTheFile)
{
    registered(QStringLiteral("Tool"), QString());
    // With the file gone, the values found on disk below can only come from this second Install.
    // They are those of the first registration, although the call gives another caption, path and
    // flags.
    QFile::remove(iniPath());
    addins().Install(Variant(QStringLiteral("tool")), Variant(QStringLiteral("Other")), Variant(QStringLiteral("/x.vma")),
                     Variant(QStringLiteral("0")), Variant(QStringLiteral("1")), Variant(QStringLiteral("New")));
    EXPECT_EQ(onDisk(QStringLiteral("ADDINS"), QStringLiteral("TOOL")), QStringLiteral("Tool caption"));
    EXPECT_EQ(onDisk(QStringLiteral("TOOL"), QStringLiteral("DESCRIPTION")), QStringLiteral("About Tool"));
    EXPECT_EQ(onDisk(QStringLiteral("TOOL"), QStringLiteral("MENU")), QStringLiteral("1"));
    EXPECT_EQ(onDisk(QStringLiteral("TOOL"), QStringLiteral("START")), QStringLiteral("0"));
    EXPECT_EQ(addins().GetListCommands(), QStringLiteral("AddIn_Install,AddIn_Uninstall,AddIn_Start,AddIn_Options"));
}

TEST_F(AddInsTest, InstallThatReturnsTrueLeavesListAndMenuAlone)
{
    const QString path = writeAddIn(
        QStringLiteral("Veto.vma"),
        QStringLiteral("Function AddIn_Install(File)\r\n Addins.Install \"Veto\", \"Veto\", File, 1, 0, \"\"\r\n"
                       " AddIn_Install = True\r\nEnd Function\r\n"));
    velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, path);
    // True from AddIn_Install makes Add return false, but the entries the script has made are not
    // undone.
    EXPECT_FALSE(addins().Add());
    // Registered by the procedure, but the menu was not rebuilt.
    EXPECT_EQ(modMain::IniFile().value(QStringLiteral("ADDINS"), QStringLiteral("VETO")), QStringLiteral("Veto"));
    EXPECT_EQ(menuItems(), QStringList{QStringLiteral("=")});
}

// A failing install shows one line; start and options show the file at the line.
TEST_F(AddInsTest, BrokenAddInsAreReported)
{
    // The first script fails while running, on a division by zero; the second does not compile, as
    // its assignment has no right side. Both must give the same kind of message and register
    // nothing.
    for (const char *script : {"Function AddIn_Install(File)\r\n x = 1 / 0\r\nEnd Function\r\n",
                               "Function AddIn_Install(File)\r\n x = \r\nEnd Function\r\n"}) {
        SCOPED_TRACE(script);
        const QString path = writeAddIn(QStringLiteral("Broken.vma"), QString::fromLatin1(script));
        velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, path);
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral(" caused an Automation error."));
        EXPECT_FALSE(addins().Add());
        EXPECT_FALSE(lastPrompt().contains(QStringLiteral("\r\n")));
        EXPECT_FALSE(modMain::IniFile().SectionExists(QStringLiteral("ADDINS")));
    }

    QString script;
    for (int line = 1; line <= 10; ++line)
        script += QStringLiteral("' line %1\r\n").arg(line);
    script += QStringLiteral("Sub AddIn_Start\r\n\tx = 1 /   0\r\nEnd Sub\r\n"
                             "Sub AddIn_Options\r\n Err.Raise 5\r\nEnd Sub\r\n");
    const QString path = registered(QStringLiteral("Faulty"), script);
    const struct {
        const char *procedure;
        int line;
    } cases[] = {{"AddIn_Start", 12}, {"AddIn_Options", 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.procedure);
        // Disabled first, so that finding the toolbar enabled below proves that reporting the
        // error switched it on.
        Globals::frmMain().tbToolBar->setEnabled(false);
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("\r\nProcedure: %1\r\nLine: %2 Column: ")
                                                          .arg(QLatin1String(c.procedure))
                                                          .arg(c.line));
        EXPECT_FALSE(addins().Run(QLatin1String(c.procedure), QStringLiteral("faulty")));
        clsEditor &editor = Globals::ScriptEditor();
        EXPECT_EQ(editor.Name, path);
        EXPECT_EQ(editor.Mode, 1);
        EXPECT_EQ(Globals::frmMain().ctrEditor()->Text(), QString(script));
        EXPECT_EQ(editor.GetLineNo(), c.line - 1);
        EXPECT_EQ(editor.Script->HighlightedLine(), c.line - 1);
        EXPECT_EQ(lastPrompt().split(QStringLiteral("\r\n")).size(), 5);
        EXPECT_TRUE(Globals::frmMain().tbToolBar->isEnabled());
    }
    // The last case was AddIn_Options. The third line of its message quotes the failing statement
    // with its indent.
    EXPECT_EQ(lastPrompt().split(QStringLiteral("\r\n")).at(2), QStringLiteral(" Err.Raise 5"));
}

TEST_F(AddInsTest, MenuAndAutomaticStartFollowTheOrderOfAddIns)
{
    // Second is registered before First and so starts before it. The two flags act apart from each
    // other: Second starts without having a menu item, and Idle gets neither, since yes does not
    // count as 1.
    registered(QStringLiteral("Second"), noteSub + QStringLiteral("Sub AddIn_Start\r\n Note \"Second\"\r\nEnd Sub\r\n"),
               QStringLiteral("0"), QStringLiteral("1"));
    registered(QStringLiteral("First"), noteSub + QStringLiteral("Sub AddIn_Start\r\n Note \"First\"\r\nEnd Sub\r\n"),
               QStringLiteral("1"), QStringLiteral("1"));
    registered(QStringLiteral("Idle"), noteSub + QStringLiteral("Sub AddIn_Start\r\n Note \"Idle\"\r\nEnd Sub\r\n"),
               QStringLiteral("yes"), QStringLiteral("0"));
    // The design view's tool list shares the section; it names no add-in.
    clsINI &ini = modMain::IniFile();
    // These entries are made to look like add-ins. ADDIN1 has a MENU flag and COUNT a START flag,
    // so a loader that took every key of ADDINS for an add-in would list the one and try to start
    // the other.
    ini.AddValue(QStringLiteral("ADDINS"), QStringLiteral("Count"), QStringLiteral("1"));
    ini.AddValue(QStringLiteral("ADDINS"), QStringLiteral("ADDIN1"), QStringLiteral("Tool"));
    ini.AddValue(QStringLiteral("ADDIN1"), QStringLiteral("MENU"), QStringLiteral("1"));
    ini.AddValue(QStringLiteral("COUNT"), QStringLiteral("START"), QStringLiteral("1"));
    ini.UpdateFile();

    addins().LoadAddins(true);
    EXPECT_EQ(notes(), QStringLiteral("Second;First;"));
    EXPECT_EQ(menuItems(), (QStringList{QStringLiteral("="), QStringLiteral("First caption=FIRST")}));
    // GetAddInCap goes from a caption to the upper-case key and gives an empty string when no
    // add-in has that caption. Tool is the value of ADDIN1, so it must not be found.
    EXPECT_EQ(addins().GetAddInCap(Variant(QStringLiteral("Tool"))), QString());
    EXPECT_EQ(addins().GetAddInCap(Variant(QStringLiteral("Idle caption"))), QStringLiteral("IDLE"));
    // Two add-ins with one caption: the first of them is found.
    addins().Install(Variant(QStringLiteral("Twin")), Variant(QStringLiteral("First caption")), Variant(QString()),
                     Variant(QStringLiteral("1")), Variant(QStringLiteral("0")), Variant(QString()));
    EXPECT_EQ(addins().GetAddInCap(Variant(QStringLiteral("First caption"))), QStringLiteral("FIRST"));
    // Rebuilding without starting replaces the items.
    addins().LoadAddins(false);
    // The separator, First and Twin. Adding to the two old items instead of replacing them would
    // give 5.
    EXPECT_EQ(menuItems().size(), 3);
    EXPECT_EQ(notes(), QStringLiteral("Second;First;"));
}

TEST_F(AddInsTest, StartUpInDesignModeStartsAddIns)
{
    // The script leaves its trace in the settings, where it can be read once Main has returned.
    // The TypeName shows that scripts know Addins during the start already.
    registered(QStringLiteral("Auto"),
               QStringLiteral("Sub AddIn_Start\r\n IniFile.AddValue \"LOG\", \"Started\", TypeName(Addins)\r\nEnd Sub\r\n"),
               QStringLiteral("1"), QStringLiteral("1"));
    // Main has to build the program anew, so what SetUp created is released first. The test does
    // not call Start itself: the start flag 1 must be enough.
    Globals::releaseAll();
    ASSERT_EQ(modMain::Main(QStringList()), 0);
    EXPECT_EQ(modMain::IniFile().value(QStringLiteral("LOG"), QStringLiteral("Started")), QStringLiteral("clsAddIns"));
    EXPECT_EQ(menuItems().size(), 2);
}

TEST_F(AddInsTest, DialogListsConfiguresAndActs)
{
    // One has the menu flag 1 and the start flag 0, Two the reverse, so a check box that kept the
    // other entry's state would be noticed.
    registered(QStringLiteral("One"), QString());
    const QString two = registered(QStringLiteral("Two"), QStringLiteral("Sub AddIn_UnInstall\r\nEnd Sub\r\n"),
                                   QStringLiteral("0"), QStringLiteral("1"));
    // The dialog turns && into a line break and puts another one before the text.
    modMain::IniFile().setValue(QStringLiteral("TWO"), QStringLiteral("DESCRIPTION"), QStringLiteral("Phrase one&&phrase two"));

    velmotest::responder().expectDialog([&](QDialog *dialog) {
        auto *window = qobject_cast<frmAddIns *>(dialog);
        EXPECT_TRUE(window);
        // EXPECT_TRUE only records the failure, so a null window has to be caught here. Both
        // returns are of type int because a lambda without a stated return type needs them to
        // agree.
        if (!window)
            return int(QDialog::Rejected);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("AddIns"));
        EXPECT_EQ(window->lstAddIns->count(), 2);
        EXPECT_EQ(window->lstAddIns->currentItem()->text(), QStringLiteral("Two caption"));
        EXPECT_EQ(window->lblDescription->text(), QStringLiteral("\nPhrase one\nphrase two"));
        EXPECT_FALSE(window->chkMenu->isChecked());
        EXPECT_TRUE(window->chkStart->isChecked());

        window->lstAddIns->setCurrentRow(0);
        EXPECT_EQ(window->lblDescription->text(), QStringLiteral("\nAbout One"));
        EXPECT_TRUE(window->chkMenu->isChecked());
        EXPECT_FALSE(window->chkStart->isChecked());
        // The click is saved to disk and rebuilds the menu at once. As Two's menu flag is 0
        // already, only the separator remains.
        window->chkMenu->click();
        EXPECT_EQ(onDisk(QStringLiteral("ONE"), QStringLiteral("MENU")), QStringLiteral("0"));
        EXPECT_EQ(menuItems().size(), 1);

        // "Code" opens the file and closes the dialog.
        window->lstAddIns->setCurrentRow(1);
        // The window still exists after it has closed, as this function is running inside its
        // display, so the later clicks work. The spy counts one finished signal for Code and a
        // second for Run; Remove adds none.
        QSignalSpy closed(window, &QDialog::finished);
        window->btnCode->click();
        EXPECT_EQ(closed.size(), 1);
        EXPECT_EQ(Globals::ScriptEditor().Name, two);

        // "Remove" keeps the dialog open; afterwards nothing is selected.
        window->btnRemove->click();
        EXPECT_EQ(window->lstAddIns->count(), 1);
        EXPECT_EQ(window->lstAddIns->currentRow(), -1);
        EXPECT_TRUE(window->lblDescription->text().isEmpty());
        EXPECT_FALSE(modMain::IniFile().SectionExists(QStringLiteral("TWO")));

        // With nothing selected the buttons act on an empty key.
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("File '' not found"));
        window->btnRun->click();
        EXPECT_EQ(closed.size(), 2);
        return int(QDialog::Rejected);
    }, QStringLiteral("frmAddIns"));
    Globals::frmMain().mnpAddInsManager->trigger();
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    // The pointer to the dialog does not outlast its display.
    EXPECT_FALSE(addins().dialog);
}

TEST_F(AddInsTest, DialogCreatesAnEmptySectionWhenThereIsNone)
{
    velmotest::responder().expectDialog([](QDialog *dialog) {
        auto *window = qobject_cast<frmAddIns *>(dialog);
        EXPECT_EQ(window->lstAddIns->count(), 0);
        EXPECT_TRUE(window->lblDescription->text().isEmpty());
        return int(QDialog::Rejected);
    });
    // Nothing is registered here, so the list and the description are empty. Opening the dialog is
    // enough to create the section.
    addins().Show();
    EXPECT_TRUE(modMain::IniFile().SectionExists(QStringLiteral("ADDINS")));
    EXPECT_TRUE(onDisk(QStringLiteral("ADDINS"), QStringLiteral("X")).isEmpty());
}

TEST_F(AddInsTest, AFailedSettingsWriteIsReported)
{
    // The folder in this path does not exist, so the file cannot be written. Install returns false
    // and its message contains the file name.
    modMain::IniFile().setFileName(home.filePath(QStringLiteral("missing/Velmo.ini")));
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Velmo.ini"));
    EXPECT_FALSE(addins().Install(Variant(QStringLiteral("A")), Variant(QStringLiteral("A")), Variant(QString()),
                                  Variant(QStringLiteral("1")), Variant(QStringLiteral("0")), Variant(QString())));
    // Kept in memory; the program goes on.
    EXPECT_TRUE(modMain::IniFile().SectionExists(QStringLiteral("A")));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

// An unusable registry store stops only an add-in that uses "Reg", and its
// message names the store's file and the reason.
TEST_F(AddInsTest, UnusableRegistryStoreStopsOnlyTheAddInThatUsesIt)
{
    registered(QStringLiteral("Plain"), QStringLiteral("Function AddIn_Start()\r\nEnd Function\r\n"));
    registered(QStringLiteral("Keys"), QStringLiteral("Function AddIn_Start()\r\n x = Reg.KeyName\r\nEnd Function\r\n"));
    // The variable belongs to the whole test process, so its value is kept here and put back at
    // the end. The checks in between are EXPECTs: a failing ASSERT would return early and leave
    // later tests with the unusable store.
    const QByteArray ownStore = qgetenv("VELMORA_REGISTRY");
    QTemporaryDir folder; // a folder where the registry store should be
    qputenv("VELMORA_REGISTRY", folder.path().toUtf8());
    // Both are reset after each change of the variable, so that a store opened under the former
    // path is not used further.
    winreg::resetDefaultStore();
    ScriptObjects::releaseReg();
    addins().Start(QStringLiteral("Plain"));
    EXPECT_TRUE(velmotest::responder().prompts().isEmpty());
    velmotest::responder().expectMsgBox(
        ui::vbOK, QStringLiteral("The registry store '%1' cannot be read: not a regular file").arg(folder.path()));
    addins().Start(QStringLiteral("Keys"));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    qputenv("VELMORA_REGISTRY", ownStore);
    winreg::resetDefaultStore();
    ScriptObjects::releaseReg();
}
