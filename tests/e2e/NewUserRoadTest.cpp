// A new user's road through design mode in the real program on its own X
// server: an application built from nothing on an SQLite file of one's own,
// saved into a folder of its own with names typed without extensions,
// reopened, run, renamed while its script is open, compiled under the
// proposed name, and run from the package. Results are read from the files
// on disk, the window titles and what the run prints.
#include "DemoDatabase.h"
#include "DesignerSteps.h"
#include "ProjectRows.h"
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Points on the main window at 1200 x 900 (window coordinates), where the
// panes and toolbars lie the same on every run.
constexpr int Width = 1200;
constexpr int Height = 900;

// A shop's table of books, made as a user's own database would be.
bool makeBooks(const QString &file)
{
    return demodb::create(file, {QStringLiteral("CREATE TABLE Books (ID INTEGER PRIMARY KEY, Title TEXT, Author TEXT, Price REAL)"),
                                 QStringLiteral("INSERT INTO Books (Title, Author, Price) VALUES ('Dune', 'Herbert', 9.5), "
                                                "('Emma', 'Austen', 7.25), ('Ulysses', 'Joyce', 12)")});
}

// The form record (ID|ObjType|File|AutoLoad|ObjID|ObjName|Lib) of the
// project's form stored in that file, split into its cells.
QStringList formRecord(const QString &project, const QString &file)
{
    for (const QString &row : projectRows(project, 2)) {
        const QStringList cells = row.split(QLatin1Char('|'));
        if (cells.value(2).compare(file, Qt::CaseInsensitive) == 0)
            return cells;
    }
    return {};
}

// The names of the menu labels (ID|Name|ParentID|FormID|…) that open the form of that key.
QStringList labelsOf(const QString &project, const QString &formKey)
{
    QStringList names;
    for (const QString &row : projectRows(project, 1)) {
        const QStringList cells = row.split(QLatin1Char('|'));
        if (!formKey.isEmpty() && cells.value(3) == formKey)
            names << cells.value(1);
    }
    return names;
}

QByteArray contentsOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class NewUserRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        ASSERT_TRUE(x.why().isEmpty()) << x.why().toStdString();
        shop = x.path(QStringLiteral("shop"));
        ASSERT_TRUE(QDir().mkpath(shop));
    }

    QString inShop(const QString &name) const { return QDir(shop).filePath(name); }
    QString listing() const { return QDir(shop).entryList(QDir::Files).join(QLatin1Char(' ')); }

    void answerFileDialog(const QString &title, const QString &name) { designersteps::answerFileDialog(x, title, name); }

    // Starts velmo (on a file, or with none); its main window at the size
    // the points below are taken at.
    qulonglong start(const QStringList &args, const QString &titlePattern)
    {
        const qulonglong window = x.startAt(args, titlePattern, {Width, Height});
        EXPECT_NE(window, 0u) << x.errorOutput().toStdString();
        return window;
    }
    qulonglong openProject()
    {
        return start({inShop(QStringLiteral("BookShop.vmp"))}, QStringLiteral("^Velmora - \\w+ \\(.*BookShop.vmp\\)"));
    }

    // Quits (alt+F4); true when the program ended without asking anything.
    bool quitsWithoutAsking(qulonglong window)
    {
        x.keys(window, {QStringLiteral("alt+F4")});
        return x.waitForExit(20000) == 0;
    }
    // Opens the project and quits it untouched; true when nothing was asked.
    bool reopensAndQuitsUntouched()
    {
        const qulonglong window = openProject();
        return window && quitsWithoutAsking(window);
    }

    // Project > Compile... with the proposed name taken: true once the
    // package of that name lies beside the project; the program then ends.
    ::testing::AssertionResult compilesAsProposed(qulonglong window, const QString &package)
    {
        x.keys(window, {QStringLiteral("alt+p"), QStringLiteral("c")});
        const qulonglong compile = x.dialog(QStringLiteral("Compile"));
        if (!compile)
            return ::testing::AssertionFailure() << "Project > Compile... asked for no file";
        x.keys(compile, {QStringLiteral("Return")});
        const bool written = XSession::waitUntil([&] { return QFileInfo(inShop(package)).size() > 0; }, XSession::StepTimeoutMs);
        x.stop();
        if (written)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no " << package.toStdString() << " among " << listing().toStdString();
    }

    void typeCode(qulonglong window, const QStringList &lines) { designersteps::typeCode(x, window, lines); }

    // Steps 1 to 3 of the road: a new project on the user's own database,
    // a form of two of its columns with a script and a button, a menu label
    // that opens it, saved into the shop folder. The main window, still open.
    qulonglong buildBookShop()
    {
        const QString books = x.path(QStringLiteral("books.db"));
        EXPECT_TRUE(makeBooks(books));
        const qulonglong window = start({}, QStringLiteral("^Velmora - Project \\(\\) - Form1"));
        if (!window)
            return 0;

        // Project > Properties: the Name, then Database > Connect... to the file.
        designersteps::nameAndConnect(x, window, QStringLiteral("BookShop"), books);
        if (::testing::Test::HasFatalFailure())
            return 0;

        // Project > New Form; the database browser (F11), the table and its
        // fields opened, Title and Author dragged onto B3 and C3.
        // The title shows the project's new name from the next form on.
        // Waited on until drawn in full, so that the next step sees only its own effect.
        EXPECT_TRUE(x.keysAndTitle(window, {QStringLiteral("alt+p"), QStringLiteral("n")},
                                   QStringLiteral("^Velmora - BookShop \\(\\) - Form2")))
            << x.title(window).toStdString();
        // Each step waits until the window shows what it asked for.
        EXPECT_TRUE(x.keysAndSee(window, {QStringLiteral("F11")})) << "the database browser did not show";
        EXPECT_TRUE(x.clickAndSee(window, 10, 106)) << "the table did not open";
        EXPECT_TRUE(x.clickAndSee(window, 30, 124)) << "its fields did not open";
        EXPECT_TRUE(x.dragAndSee(window, {120, 160}, {350, 157})) << "the Title drop showed nothing";
        EXPECT_TRUE(x.dragAndSee(window, {120, 178}, {420, 157})) << "the Author drop showed nothing";
        // Format > Object > Insert Button over E6.
        EXPECT_TRUE(x.clickAndSee(window, 560, 208)) << "E6 was not chosen";
        EXPECT_TRUE(x.keysAndSee(window, {QStringLiteral("alt+r"), QStringLiteral("o"), QStringLiteral("b")}))
            << "no button was inserted";

        // The form's script in the code view (F7).
        EXPECT_TRUE(x.keysAndSee(window, {QStringLiteral("F7")})) << "the code view did not show";
        // A click may place the caret where it was: the code typed shows.
        x.click(window, 600, 300);
        EXPECT_TRUE(x.step(window, [&] {
            typeCode(window, {QStringLiteral("Sub Form_Show()"), QStringLiteral("Set v = ActiveForm.View"),
                              QStringLiteral("If v.Query(\"SELECT Title, Author FROM Books ORDER BY ID\", 0, 2) Then"),
                              QStringLiteral("v.Fields(\"fldBooksTitle\").Refresh \"\", 0, 0"),
                              QStringLiteral("v.Fields(\"fldBooksAuthor\").Refresh \"\", 0, 0"), QStringLiteral("End If"),
                              QStringLiteral("End Sub"), QStringLiteral("Sub Form_ObjClick(Name, ID, No, Field)"),
                              QStringLiteral("ActiveForm.View.Grid.TextRC(5, 3) = \"Sold by \" & Name"),
                              QStringLiteral("End Sub")});
        })) << "the code was not reached";

        // Back on the sheet, View > Menu Designer: a label inserted, then
        // attached to the form (MenuDesigner > Attach Form, its second form).
        EXPECT_TRUE(x.keysAndSee(window, {QStringLiteral("F6"), QStringLiteral("alt+v"), QStringLiteral("m")}))
            << "the menu designer did not show";
        EXPECT_TRUE(x.keysAndSee(window, {QStringLiteral("alt+m"), QStringLiteral("Return")})) << "no label was inserted";
        EXPECT_TRUE(x.clickAndSee(window, 76, 106)) << "the label was not chosen";
        x.keys(window, {QStringLiteral("alt+m"), QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("Down"),
                        QStringLiteral("Down"), QStringLiteral("Return")});

        // File > Save Project As into the shop folder, each name typed bare.
        x.keys(window, {QStringLiteral("alt+f")});
        x.press({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
        answerFileDialog(QStringLiteral("Save Project As"), inShop(QStringLiteral("BookShop")));
        answerFileDialog(QStringLiteral("Save Form Form1 As"), QStringLiteral("Welcome"));
        answerFileDialog(QStringLiteral("Save Form Form2 As"), QStringLiteral("Shelf"));
        EXPECT_TRUE(XSession::waitUntil([&] { return QFileInfo::exists(inShop(QStringLiteral("BookShop.vmp"))); }, XSession::StepTimeoutMs))
            << listing().toStdString();
        return window;
    }

    // In run mode: the menu label clicked opens the form of the books,
    // whose caption the title shows.
    ::testing::AssertionResult labelOpens(qulonglong window, const QString &caption)
    {
        x.click(window, 64, 67);
        return x.titled(window, QStringLiteral("^My Project - ") + caption + QStringLiteral("$"));
    }

    XSession x;
    QString shop;
};

TEST_F(NewUserRoad, SaveAsIntoANewFolderReopenUntouchedAndCompile)
{
    // A new project; File > Save Project As into the new folder, the name
    // typed without its extension, then the form's own Save As dialog, which
    // starts in that folder, with a bare name too.
    ASSERT_TRUE(x.start({}));
    const qulonglong window = x.waitForWindow(QStringLiteral("^Velmora - Project \\(\\) - Form1"));
    ASSERT_NE(window, 0u) << x.errorOutput().toStdString();
    x.settle(window);
    x.keys(window, {QStringLiteral("alt+f")});
    x.press({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    answerFileDialog(QStringLiteral("Save Project As"), inShop(QStringLiteral("BookShop")));
    answerFileDialog(QStringLiteral("Save Form Form1 As"), QStringLiteral("Card"));
    ASSERT_TRUE(XSession::waitUntil([&] { return QFileInfo::exists(inShop(QStringLiteral("BookShop.vmp"))); }, XSession::StepTimeoutMs))
        << listing().toStdString();
    EXPECT_TRUE(QFileInfo::exists(inShop(QStringLiteral("Card.vmf")))) << "the form lands beside the project";
    EXPECT_TRUE(QFileInfo::exists(inShop(QStringLiteral("Card.vms"))));
    EXPECT_FALSE(QFileInfo::exists(inShop(QStringLiteral("BookShop"))));
    // Saved: quitting asks nothing; opened and closed untouched, neither.
    EXPECT_TRUE(quitsWithoutAsking(window)) << "the saved project asked before quitting";
    EXPECT_TRUE(reopensAndQuitsUntouched()) << "an untouched project asked before quitting";

    // Project > Compile with the proposed name: a package beside the project,
    // and the project file is still the project.
    const qulonglong again = openProject();
    ASSERT_NE(again, 0u);
    ASSERT_TRUE(compilesAsProposed(again, QStringLiteral("Project.vmx")));
    const QString package = inShop(QStringLiteral("Project.vmx"));

    // The package runs, and BookShop.vmp still opens as the project.
    ASSERT_TRUE(x.start({package}));
    EXPECT_NE(x.waitForWindow(QStringLiteral("^My Project")), 0u) << x.errorOutput().toStdString();
    EXPECT_TRUE(x.running());
    x.stop();
    EXPECT_NE(openProject(), 0u) << "the project file is still the project";
}

// Steps 1 to 4: built from nothing, saved, reopened untouched, and run: the
// form shows the table's first row, its button's script writes a cell, and
// the menu label opens it.
TEST_F(NewUserRoad, BuildOnOnesOwnDatabaseSaveReopenAndRun)
{
    const qulonglong window = buildBookShop();
    ASSERT_NE(window, 0u);
    for (const char *file : {"Welcome.vmf", "Welcome.vms", "Shelf.vmf", "Shelf.vms"})
        EXPECT_TRUE(QFileInfo::exists(inShop(QString::fromLatin1(file)))) << file << " is missing: " << listing().toStdString();
    EXPECT_FALSE(QFileInfo::exists(inShop(QStringLiteral("BookShop"))));
    EXPECT_TRUE(contentsOf(inShop(QStringLiteral("Shelf.vms"))).contains("Sub Form_ObjClick(Name, ID, No, Field)"));
    // The menu label follows the form's key, which Save As renewed.
    const QString project = inShop(QStringLiteral("BookShop.vmp"));
    const QStringList shelf = formRecord(project, QStringLiteral("Shelf.vmf"));
    ASSERT_EQ(shelf.value(5), QStringLiteral("Form2")) << projectRows(project, 2).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(labelsOf(project, shelf.value(4)), QStringList{QStringLiteral("Form2")})
        << projectRows(project, 1).join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(quitsWithoutAsking(window)) << "the saved project asked before quitting";
    ASSERT_TRUE(reopensAndQuitsUntouched()) << "an untouched project asked before quitting";

    // Run (F5): the start form, then the label opens the form of the books;
    // its button clicked, what it shows printed.
    const qulonglong again = openProject();
    ASSERT_NE(again, 0u);
    x.keys(again, {QStringLiteral("F5")});
    ASSERT_TRUE(x.titled(again, QStringLiteral("^My Project - Form1$")));
    ASSERT_TRUE(labelOpens(again, QStringLiteral("Form2")));
    ASSERT_TRUE(x.clickAndSee(again, 520, 152)) << "the button showed nothing";
    const QString printed = x.printedText(again);
    EXPECT_TRUE(printed.contains(QStringLiteral("Dune"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Herbert"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Sold by btnButton1"))) << printed.toStdString();
}

// Steps 5 and 6: a line typed into the script, the form renamed through the
// toolbar's Form Properties while the code view shows, saved and reopened;
// then compiled under the proposed name beside the project, and run.
TEST_F(NewUserRoad, RenameWhileTheScriptIsOpenThenCompileAndRunThePackage)
{
    const qulonglong window = buildBookShop();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(QFileInfo::exists(inShop(QStringLiteral("Shelf.vms")))) << listing().toStdString();

    // The form of the books in the code view: its node in the project
    // explorer (F4), then F7; a line typed at the end.
    x.keys(window, {QStringLiteral("F4")});
    x.click(window, 110, 160);
    ASSERT_TRUE(x.titled(window, QStringLiteral(" - Form2 \\(Shelf.vmf\\)$")));
    ASSERT_TRUE(x.keysAndTitle(window, {QStringLiteral("F7")}, QStringLiteral(" - Form2 \\(Shelf.vms\\)$")))
        << x.title(window).toStdString();
    x.click(window, 600, 500);
    ASSERT_TRUE(x.step(window, [&] {
        x.keys(window, {QStringLiteral("ctrl+End")});
        typeCode(window, {QStringLiteral("' Books on the shelf")});
    })) << "the code was not reached";

    // The toolbar's Form Properties: Name and Caption "Books", OK; then Save.
    x.click(window, 565, 38);
    const qulonglong properties = x.dialog(QStringLiteral("Form Properties"));
    ASSERT_NE(properties, 0u) << "the toolbar's Form Properties button is not at hand in the code view";
    for (const int y : {57, 85}) {
        EXPECT_TRUE(x.clickAndSee(properties, 300, y)) << "the box at " << y << " was not reached";
        x.keys(properties, {QStringLiteral("ctrl+a")});
        x.type(properties, QStringLiteral("Books"));
    }
    x.click(properties, 307, 367);   // OK
    ASSERT_TRUE(x.closed(QStringLiteral("Form Properties")));
    x.keys(window, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(XSession::waitUntil(
        [&] { return contentsOf(inShop(QStringLiteral("Shelf.vms"))).contains("' Books on the shelf\r\n"); }, XSession::StepTimeoutMs))
        << contentsOf(inShop(QStringLiteral("Shelf.vms"))).toStdString();
    ASSERT_TRUE(quitsWithoutAsking(window)) << "the saved project asked before quitting";
    // On disk the form's record bears its new name, and the label still opens it.
    const QString project = inShop(QStringLiteral("BookShop.vmp"));
    const QStringList books = formRecord(project, QStringLiteral("Shelf.vmf"));
    EXPECT_EQ(books.value(5), QStringLiteral("Books")) << projectRows(project, 2).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(labelsOf(project, books.value(4)).size(), 1) << projectRows(project, 1).join(QLatin1Char('\n')).toStdString();

    // Reopened: the line is still there, and the label opens the renamed form.
    const qulonglong reopened = openProject();
    ASSERT_NE(reopened, 0u);
    EXPECT_TRUE(contentsOf(inShop(QStringLiteral("Shelf.vms"))).contains("' Books on the shelf\r\n"));
    x.keys(reopened, {QStringLiteral("F5")});
    ASSERT_TRUE(x.titled(reopened, QStringLiteral("^My Project - Form1$")));
    EXPECT_TRUE(labelOpens(reopened, QStringLiteral("Books")));
    x.stop();

    // Project > Compile with the proposed name: BookShop.vmx beside the
    // project, which stays the project.
    const qulonglong designer = openProject();
    ASSERT_NE(designer, 0u);
    ASSERT_TRUE(compilesAsProposed(designer, QStringLiteral("BookShop.vmx")));
    const QString package = inShop(QStringLiteral("BookShop.vmx"));
    EXPECT_EQ(formRecord(project, QStringLiteral("Shelf.vmf")), books) << "the project file is as it was";

    // velmo BookShop.vmx runs the application; the project still opens.
    const qulonglong run = start({package}, QStringLiteral("^My Project - Form1$"));
    ASSERT_NE(run, 0u);
    EXPECT_TRUE(labelOpens(run, QStringLiteral("Books")));
    x.stop();
    EXPECT_NE(openProject(), 0u) << "the project file is still the project";
}

} // namespace
