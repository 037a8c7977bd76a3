/*
 * Exercises the project properties dialog by filling its controls, pressing its buttons and
 * reading the project's settings afterwards. Values such as the compression level are stored on
 * Apply or OK, while the menu width is stored with each keystroke and so outlasts Cancel. An
 * answer to a prompt is queued before the action that raises it; where the pending count is then
 * checked, 0 shows that the prompt really came. Tests that read the focus widget activate the
 * dialog first, because focus is only reported for an active window.
 */
#include "PropertyDialogsFixture.h"

#include "core/AppWindow.h"
#include "data/clsODBC.h"
#include "data/frmODBCLogon.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>

#include <cstring>
#include <QTest>
#include <QToolButton>

using automation::Variant;

namespace {

class ProjectPropertiesTest : public PropertyDialogsFixture {
protected:
    static frmOptionsApp &openActive() { return activated(openApp()); }

    // Types into the level box and tabs away; the focus is where the check left it.
    static QWidget *leaveLevel(frmOptionsApp &dialog, const QString &text)
    {
        // Setting the text does not move the focus, so the Tab key is what sets off the check. A
        // refused value gets the focus back through a queued event, hence settle before the focus
        // is read: the result is the level box itself after a refusal, and another widget
        // otherwise.
        QLineEdit *level = control(dialog, "CompressLevel");
        level->setFocus();
        level->setText(text);
        QTest::keyClick(level, Qt::Key_Tab);
        settle();
        return QApplication::focusWidget();
    }
};

TEST_F(ProjectPropertiesTest, StartFormListLeavesOutControlContainers)
{
    // The project starts with one form, so three more give forms 1 to 4. Form 1 becomes the
    // control container and must be missing from the list.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(forms()->Create());
    form(2)->setName(QStringLiteral("Charlie"));
    form(3)->setName(QStringLiteral("bravo"));
    form(4)->setName(QStringLiteral("Alpha"));
    form(1)->setControlContainer(true);
    // The stored name differs from the form's name Charlie only in its first letter's case. It
    // therefore selects no entry, and Apply replaces it with an empty string.
    setAppSetting("StartForm", Variant(QStringLiteral("charlie")));
    frmOptionsApp &dialog = openApp();
    QComboBox *start = list(dialog, "StartForm");
    QStringList offered;
    for (int i = 0; i < start->count(); ++i)
        offered << start->itemText(i);
    // The order ignores case. Sorting by character code would put bravo last, after Charlie.
    EXPECT_EQ(offered, (QStringList{"Alpha", "bravo", "Charlie"}));
    EXPECT_EQ(start->currentIndex(), -1) << "capitals count";
    dialog.cmdApply->click();
    EXPECT_EQ(appSetting("StartForm").toString(), QString());
    start->setCurrentText(QStringLiteral("bravo"));
    dialog.cmdOK->click();
    EXPECT_EQ(appSetting("StartForm").toString(), QStringLiteral("bravo"));
    EXPECT_TRUE(Globals::App().Settings()->Modified);
}

TEST_F(ProjectPropertiesTest, CompressionLevel)
{
    setAppSetting("CompressLevel", Variant(QString()));
    // Cleared so that the check below proves that opening the dialog is enough to turn the stored
    // string into an Integer and mark the project as changed.
    Globals::App().Settings()->Modified = false;
    frmOptionsApp &dialog = openActive();
    EXPECT_EQ(appSetting("CompressLevel").type(), automation::VarType::Integer);
    EXPECT_TRUE(Globals::App().Settings()->Modified);
    QLineEdit *level = control(dialog, "CompressLevel");
    // Level 0 stands for no compression: the box is unticked, and the level with its arrows is
    // disabled but still shows 0.
    EXPECT_FALSE(check(dialog, "chkCompress")->isChecked());
    EXPECT_FALSE(level->isEnabled());
    EXPECT_FALSE(control<QWidget>(dialog, "updCompressLevel")->isEnabled());
    EXPECT_EQ(level->text(), QStringLiteral("0"));

    // The level box is on the tab with index 2. A widget on a hidden tab cannot take the focus, so
    // the tab is brought up before the focus checks.
    dialog.tabs->setCurrentIndex(2);
    check(dialog, "chkCompress")->click();
    EXPECT_TRUE(level->isEnabled());
    // Refusal and message are separate outcomes. 12 and -1 are numbers outside 0 to 9 and are
    // refused with a message, x is refused silently, and 2.5 is let through although it is not
    // whole.
    const struct {
        const char *text;
        bool accepted;
        bool message;
    } cases[] = {{"12", false, true}, {"-1", false, true}, {"x", false, false}, {"", false, false},
                 {"2.5", true, false}, {"9", true, false},  {"0", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        if (c.message)
            prompts().expectMsgBox(ui::vbOK, QStringLiteral("Invalid value"));
        QWidget *focus = leaveLevel(dialog, QLatin1String(c.text));
        // Compares two truth values: the focus must still be on the level box exactly when the
        // text was refused. For 12 both sides are true, for 9 both are false.
        EXPECT_EQ(focus == level, !c.accepted);
        EXPECT_EQ(prompts().pendingCount(), 0);
    }
    // The step buttons stay within 0 to 9.
    level->setText(QStringLiteral("8"));
    auto *up = control<QToolButton>(dialog, "updCompressLevelUp");
    // From 8 the first click gives 9 and the second must leave it there.
    up->click();
    up->click();
    EXPECT_EQ(level->text(), QStringLiteral("9"));

    level->setText(QStringLiteral("7"));
    dialog.cmdApply->click();
    EXPECT_EQ(appSetting("CompressLevel").toString(), QStringLiteral("7"));
    // Unticking puts the level back to 0 in the box at once, but the stored 7 is replaced only by
    // the Apply that follows.
    check(dialog, "chkCompress")->click();
    EXPECT_EQ(level->text(), QStringLiteral("0"));
    dialog.cmdApply->click();
    EXPECT_EQ(appSetting("CompressLevel").toString(), QStringLiteral("0"));
}

TEST_F(ProjectPropertiesTest, RefusedLevelStopsOkAndApply)
{
    frmOptionsApp &dialog = openActive();
    control(dialog, "Caption")->setText(QStringLiteral("Changed"));
    // 10 is the first whole number past the range. The text is set without the focus ever entering
    // the box, so leaving the box cannot trigger the check and OK has to run it.
    control(dialog, "CompressLevel")->setText(QStringLiteral("10"));
    prompts().expectMsgBox(ui::vbOK, QStringLiteral("Invalid value"));
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), control(dialog, "CompressLevel"));
    // The refusal must bring up the tab that holds the faulty box, or the user would not see where
    // the focus went.
    EXPECT_EQ(dialog.tabs->currentIndex(), 2);
    // Nothing is stored when one value is refused: the new caption is valid by itself, yet the old
    // one stays.
    EXPECT_EQ(appSetting("Caption").toString(), QStringLiteral("My Project"));
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialogs().projectProperties());
}

TEST_F(ProjectPropertiesTest, MenuSwitch)
{
    // The setting has three states, and 2 is shown as partially checked. Switching the menu off
    // must keep this 2 and the width of 3000, whereas MenuShow drops to 0.
    setAppSetting("MenuEnsureVisible", Variant(qint16(2)));
    frmOptionsApp &dialog = openApp();
    EXPECT_EQ(check(dialog, "MenuEnsureVisible")->checkState(), Qt::PartiallyChecked);
    check(dialog, "MenuEnabled")->click();
    EXPECT_FALSE(check(dialog, "MenuShow")->isChecked());
    for (const char *name : {"MenuShow", "MenuEnsureVisible", "MenuWidth", "updMenuWidth"})
        EXPECT_FALSE(control<QWidget>(dialog, name)->isEnabled()) << name;
    dialog.cmdApply->click();
    EXPECT_EQ(appSetting("MenuEnabled").toInteger(), 0);
    EXPECT_EQ(appSetting("MenuShow").toInteger(), 0);
    EXPECT_EQ(appSetting("MenuEnsureVisible").toInteger(), 2);
    EXPECT_EQ(appSetting("MenuWidth").toInteger(), 3000);

    check(dialog, "MenuEnabled")->click();
    EXPECT_TRUE(control<QWidget>(dialog, "MenuWidth")->isEnabled());
    EXPECT_FALSE(check(dialog, "MenuShow")->isChecked()) << "stays unticked until the user ticks it";
}

TEST_F(ProjectPropertiesTest, MenuWidthActsWhileTyped)
{
    frmOptionsApp &dialog = openApp();
    QLineEdit *width = control(dialog, "MenuWidth");
    width->clear();
    // Each string is the whole text expected after one more key, and only its last character is
    // sent: for 250 the key is 0. The setting and CurMenuWidth must follow at every step without
    // Apply.
    for (const char *typed : {"2", "25", "250", "2500"}) {
        QTest::keyClick(width, typed[std::strlen(typed) - 1]);
        EXPECT_EQ(width->text(), QLatin1String(typed));
        EXPECT_EQ(appSetting("MenuWidth").toDouble(), QString::fromLatin1(typed).toDouble());
        EXPECT_EQ(CurMenuWidth, QString::fromLatin1(typed).toFloat());
    }
    // One arrow click adds 100, from 2500 to 2600.
    control<QToolButton>(dialog, "updMenuWidthUp")->click();
    EXPECT_EQ(width->text(), QStringLiteral("2600"));
    // Beyond the box's range the width stops at its end.
    width->setText(QStringLiteral("99999999999"));
    // 99999999999 does not fit in 32 bits, so this also shows that such a number ends at the upper
    // limit of 20000 instead of wrapping round.
    EXPECT_EQ(CurMenuWidth, 20000.0f);
    width->setText(QStringLiteral("2500"));
    // Cancel does not take the width back, because it was already stored while it was typed.
    dialog.cmdCancel->click();
    EXPECT_EQ(appSetting("MenuWidth").toDouble(), 2500);
    EXPECT_EQ(CurMenuWidth, 2500.0f);
}

TEST_F(ProjectPropertiesTest, FilePickersKeepTheFileName)
{
    // The help file is really created, and the box receives its name without the folder. The INI
    // file picked further down does not exist on disk.
    QFile help(path(QStringLiteral("guide.chm")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    frmOptionsApp &dialog = openApp();
    QLineEdit *box = control(dialog, "HelpFile");

    prompts().expectFile(ui::Prompt::Kind::OpenFile, help.fileName());
    control<QPushButton>(dialog, "cmdGetHelpFile")->click();
    EXPECT_EQ(box->text(), QStringLiteral("guide.chm"));
    EXPECT_EQ(prompts().prompts().last().title, QStringLiteral("Open"));
    EXPECT_EQ(prompts().prompts().last().filter, QStringLiteral("Help Files (*.chm)|*.chm"));

    // Two ways to end without a file: a path that does not exist and a cancelled picker. Both must
    // leave the box empty.
    prompts().expectFile(ui::Prompt::Kind::OpenFile, path(QStringLiteral("missing.ini")));
    control<QPushButton>(dialog, "cmdGetIniFile")->click();
    prompts().expectCancel(ui::Prompt::Kind::OpenFile);
    control<QPushButton>(dialog, "cmdGetIniFile")->click();
    EXPECT_EQ(control(dialog, "INIFile")->text(), QString());
    EXPECT_EQ(prompts().prompts().last().filter, QStringLiteral("INI Files (*.ini)|*.ini"));
    EXPECT_EQ(prompts().pendingCount(), 0);
}

TEST_F(ProjectPropertiesTest, ConnectFillsTheBoxesOfAFileDatabase)
{
    const QString file = path(QStringLiteral("shop.db"));
    {
        // The inner block ends the lives of the database handle and the query before
        // removeDatabase, which Qt requires: a connection still in use must not be removed.
        // Creating a table makes SQLite write a real database file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (Id INTEGER)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));

    frmOptionsApp &dialog = openApp();
    control(dialog, "DSN")->setText(QStringLiteral("Old"));
    // This runs later, when the Connect button opens the logon window. The cast is valid only for
    // frmODBCLogon, the name given with the expectation.
    prompts().expectDialog(
        [file](QDialog *logon) {
            auto *form = static_cast<frmODBCLogon *>(logon);
            form->cboDSNList->setCurrentText(QStringLiteral("(None)"));
            form->cboDrivers->setCurrentIndex(form->cboDrivers->findText(QStringLiteral("Access")));
            form->txtDatabase->setText(file);
            form->txtUID->setText(QStringLiteral("ann"));
            form->txtPWD->setText(QStringLiteral("secret"));
            form->cmdOK->click();
            return logon->result();
        },
        QStringLiteral("frmODBCLogon"));
    control<QPushButton>(dialog, "cmdConnect")->click();
    ASSERT_TRUE(Globals::SQL().Connected) << Globals::SQL().lastErrorText().toStdString();
    // The old DSN must go, because the logon chose none and the database is now named by its file.
    EXPECT_EQ(control(dialog, "DSN")->text(), QString());
    EXPECT_EQ(control(dialog, "Connect")->text(), Globals::SQL().Connection);
    EXPECT_FALSE(control(dialog, "Connect")->text().contains(QStringLiteral("secret")));
    EXPECT_EQ(control(dialog, "DBname")->text(), file);
    EXPECT_EQ(appSetting("DBname").toString(), QString()) << "only saving writes";
    // The connection is global, so it is closed here instead of being carried into the next test.
    Globals::SQL().Disconnect();
}

TEST_F(ProjectPropertiesTest, PasswordNeverStaysInTheConnectText)
{
    // Each row gives the text, what is kept of it and the password taken out. Braces protect a
    // semicolon and a doubled closing brace means one, so {a;b}}c} yields a;b}c. In the last row
    // the semicolon lies inside braces, so the text is one DSN value and stays whole.
    const struct {
        const char *connect;
        const char *kept;
        const char *password;
    } cases[] = {
        {"ODBC;DSN=Shop;PWD=abc", "ODBC;DSN=Shop", "abc"},
        {"ODBC;password={a;b}}c};UID=x", "ODBC;UID=x", "a;b}c"},
        {"ODBC;DSN={P;WD=1}", "ODBC;DSN={P;WD=1}", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.connect);
        // The starting text makes it visible if the call leaves its output argument untouched when
        // no password is found.
        QString password = QStringLiteral("before");
        EXPECT_EQ(frmOptionsApp::withoutPassword(QLatin1String(c.connect), password), QLatin1String(c.kept));
        EXPECT_EQ(password, QLatin1String(c.password));
    }

    frmOptionsApp &dialog = openApp();
    QLineEdit *secret = control(dialog, "DefaultPassword");
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    control(dialog, "Connect")->setText(QStringLiteral("ODBC;DSN=Shop;PWD=abc"));
    // Apply splits the text: Connect is stored without its PWD part, and abc moves to
    // DefaultPassword.
    dialog.cmdApply->click();
    EXPECT_EQ(appSetting("Connect").toString(), QStringLiteral("ODBC;DSN=Shop"));
    EXPECT_EQ(appSetting("DefaultPassword").toString(), QStringLiteral("abc"));
    // A password given already is kept; the typed one is dropped.
    control(dialog, "Connect")->setText(QStringLiteral("ODBC;DSN=Shop;PWD=other"));
    dialog.cmdApply->click();
    EXPECT_EQ(appSetting("Connect").toString(), QStringLiteral("ODBC;DSN=Shop"));
    EXPECT_EQ(appSetting("DefaultPassword").toString(), QStringLiteral("abc"));
}

// The title names the project by its new name as soon as it is saved.
TEST_F(ProjectPropertiesTest, NewNameShowsInTheTitle)
{
    frmOptionsApp &dialog = activated(openApp());
    control(dialog, "Name")->setText(QStringLiteral("BookShop"));
    dialog.cmdOK->click();
    // The compared text ends at the opening bracket, so the test does not depend on what the title
    // says inside it.
    EXPECT_TRUE(Globals::frmMain().windowTitle().startsWith(QStringLiteral("Velmora - BookShop (")))
        << Globals::frmMain().windowTitle().toStdString();
}

// By hand on the main window: Project > Properties..., the Options tab.
TEST_F(ProjectPropertiesTest, DrivenFromTheProjectMenu)
{
    setAppSetting("CompressLevel", Variant(QString()));
    frmMain &window = Globals::frmMain();
    window.show();
    QAction *item = nullptr;
    // The action is looked up by its object name in the menu itself, so the test fails if the
    // entry is no longer there.
    for (QAction *a : window.mnpProject->actions())
        if (a->objectName() == QLatin1String("mnpProjectProperties"))
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Properties... "));
    item->trigger();
    frmOptionsApp *dialog = dialogs().projectProperties();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Project Properties"));
    EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));

    QTabBar *bar = dialog->tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(dialog->tabs->currentIndex(), 2);
    QCheckBox *enabled = check(*dialog, "MenuEnabled");
    // A mouse click without a position goes to the middle of the widget, which may lie beyond the
    // end of the caption. Four pixels from the left edge, at half height, hits the tick box.
    QTest::mouseClick(enabled, Qt::LeftButton, {}, QPoint(4, enabled->height() / 2));
    EXPECT_FALSE(check(*dialog, "MenuShow")->isChecked());
    EXPECT_FALSE(check(*dialog, "MenuShow")->isEnabled());
    QCheckBox *compress = check(*dialog, "chkCompress");
    QTest::mouseClick(compress, Qt::LeftButton, {}, QPoint(4, compress->height() / 2));
    QLineEdit *level = control(*dialog, "CompressLevel");
    ASSERT_TRUE(level->isEnabled());
    QTest::mouseClick(level, Qt::LeftButton);
    level->selectAll();
    QTest::keyClicks(level, "12");
    // Queued before Tab, since leaving the box with 12 raises the message. After settle the focus
    // must be back, so that 7 can be typed over the refused text.
    prompts().expectMsgBox(ui::vbOK, QStringLiteral("Invalid value"));
    QTest::keyClick(level, Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), level);
    level->selectAll();
    QTest::keyClicks(level, "7");
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    settle();

    EXPECT_FALSE(dialogs().projectProperties());
    EXPECT_EQ(appSetting("CompressLevel").toString(), QStringLiteral("7"));
    EXPECT_EQ(appSetting("MenuEnabled").toInteger(), 0);
    EXPECT_EQ(appSetting("MenuShow").toInteger(), 0);
    EXPECT_EQ(prompts().pendingCount(), 0);
}

} // namespace
