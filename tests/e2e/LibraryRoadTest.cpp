// A lending library as a newcomer builds it, run in the real program on its
// own X server: an SQLite database of its own (members, books, loans), a
// card of the members and a form that lends a book, a module both forms
// call, a menu branch that opens them. The project is put together through
// the program's own model, as the designer would save it; what a user does
// with it (run, edit, add, find, delete, lend on a date, rename the start
// form, compile and run the package) goes through the program, and each step
// waits on its effect: the window's title, the database's rows, the files.
#include "DemoDatabase.h"
#include "ProjectFixture.h"
#include "ProjectRows.h"
#include "XSession.h"

#include "project/Branches.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "sheet/SheetObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using demodb::valueOf;

// The window's size at which the points below are taken.
constexpr int Width = 1200;
constexpr int Height = 850;

bool makeLibraryDatabase(const QString &file)
{
    return demodb::create(
        file, {QStringLiteral("CREATE TABLE Members (MemberID INTEGER PRIMARY KEY, Name TEXT NOT NULL, City TEXT)"),
               QStringLiteral("CREATE TABLE Books (BookID INTEGER PRIMARY KEY, Title TEXT NOT NULL, Author TEXT)"),
               QStringLiteral("CREATE TABLE Loans (LoanID INTEGER PRIMARY KEY, MemberID INTEGER NOT NULL REFERENCES "
                              "Members(MemberID), BookID INTEGER NOT NULL REFERENCES Books(BookID), LoanDate DATE NOT NULL)"),
               QStringLiteral("INSERT INTO Members (Name, City) VALUES ('Ada Brook', 'Leeds'), ('Ben Carter', 'York'), "
                              "('Hana Ito', 'Bath')"),
               QStringLiteral("INSERT INTO Books (Title, Author) VALUES ('Dune', 'Herbert'), ('Emma', 'Austen')")});
}

// Both forms call the module: the card for its status lines and the typed
// texts, the loan form for the lending itself.
const char *const sharedModule = R"VB('What both forms of the library use
Sub Note(Text)
 Sys.Status "Library: " & Text
End Sub
Function TextOf(Field)
 TextOf = Trim(ActiveForm.View.Fields(Field).value)
End Function
'A loan of the book to the member on that day, written through the form's recordset.
Sub LendBook(Member, Book, OnDay)
 Set v = ActiveForm.View
 If Not v.Query("SELECT * FROM Loans", 0, 2) Then Exit Sub
 Set rs = v.RS(0)
 rs.AddNew
 rs.Fields("MemberID").Value = CLng(Member)
 rs.Fields("BookID").Value = CLng(Book)
 rs.Fields("LoanDate").Value = OnDay
 rs.Update
 Note "book " & Book & " lent to member " & Member
End Sub
)VB";

const char *const membersScript = R"VB('One member at a time; New, Find, Delete and Update work on the card.
Dim Adding
Sub Form_Show()
 If ActiveForm.View.Query("SELECT * FROM Members ORDER BY MemberID", 0, 2) Then ShowRecord
End Sub
Sub ShowRecord()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 Adding = False
 If rs.EOF Or rs.BOF Then
  v.Fields("fldName").Clear
  v.Fields("fldCity").Clear
  Exit Sub
 End If
 v.Fields("fldName").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldCity").Refresh "", 0, 0, "", vmRefreshValues
 Note "member " & (rs.AbsolutePosition + 1) & " of " & rs.RecordCount
End Sub
Sub Form_New()
 Set v = ActiveForm.View
 v.Fields("fldName").Clear
 v.Fields("fldCity").Clear
 Adding = True
End Sub
Sub Form_Update()
 Set v = ActiveForm.View
 If v.EndEdit Then Exit Sub
 If Adding Then
  Set rs = v.RS(0)
  rs.AddNew
  rs.Fields("Name").Value = TextOf("fldName")
  rs.Fields("City").Value = TextOf("fldCity")
  rs.Update
  Form_Show
  Note "member added"
 Else
  v.Fields("fldName").Update
  v.Fields("fldCity").Update
  Note "saved"
 End If
End Sub
Sub Form_Find()
 t = Trim(InputBox("Find the first member whose name begins with:", "Find"))
 If t = "" Then Exit Sub
 Set v = ActiveForm.View
 If Not v.Query("SELECT MemberID FROM Members WHERE Name LIKE '" & Replace(t, "'", "''") & "*' ORDER BY Name", 5) Then Exit Sub
 If v.RS(5).EOF Then
  MsgBox "No member begins with """ & t & """.", vbInformation, "Find"
  Exit Sub
 End If
 If v.Find(CLng(v.RS(5).Fields("MemberID").Value), "MemberID") Then ShowRecord
End Sub
Sub Form_Delete()
 Set rs = ActiveForm.View.RS(0)
 If rs.EOF Or rs.BOF Then Exit Sub
 If MsgBox("Delete """ & rs.Fields("Name").Value & """?", vbYesNo + vbQuestion, "Members") <> vbYes Then Exit Sub
 rs.Delete
 Form_Show
End Sub
)VB";

const char *const loansScript = R"VB('A book lent to a member on the day typed into the date field.
Sub Form_ObjClick(Name, ID, No, Field)
 If Name <> "btnLend" Then Exit Sub
 If ActiveForm.View.EndEdit Then Exit Sub
 LendBook TextOf("fldLoanMember"), TextOf("fldLoanBook"), ActiveForm.View.Fields("fldLoanDate").value
End Sub
)VB";

// Name, caption and file; the project's component record takes the name too.
void nameForm(Form &form, const QString &name, const QString &caption)
{
    form.setName(name);
    form.setCaption(caption);
    form.setFile(name + QStringLiteral(".vmf"));
}

void allow(Form &form, std::initializer_list<const char *> settings)
{
    for (const char *setting : settings)
        if (auto entry = form.Settings()->Item(automation::Variant(QString::fromLatin1(setting))))
            entry->setValue(automation::Variant(QStringLiteral("1")));
    form.Settings()->Update();
}

// Captions in column A, one-cell fields beside them in column B from row 3.
void layOutFields(Form &form, const QList<std::pair<const char *, const char *>> &fields,
                  const QStringList &captions)
{
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, form.Caption());
    for (int i = 0; i < fields.size(); ++i) {
        grid->setTextSRC(1, 3 + i, 1, captions.value(i));
        if (auto field = form.Fields()->Add(QString::fromLatin1(fields[i].first), QStringLiteral("$B$%1").arg(3 + i), 0, true)) {
            field->DataField = QString::fromLatin1(fields[i].second);
            field->RowsCount = 1;
            field->ColsCount = 1;
        }
    }
    grid->SetColWidthTwips(1, 1, 2200, false);
    grid->SetColWidthTwips(2, 2, 3600, false);
}

class LibraryRoad : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        ASSERT_TRUE(x.why().isEmpty()) << x.why().toStdString();
        folder = x.path(QStringLiteral("library"));
        ASSERT_TRUE(QDir().mkpath(folder));
        database = inFolder(QStringLiteral("library.db"));
        ASSERT_TRUE(makeLibraryDatabase(database));
        buildProject();
        ASSERT_TRUE(QFileInfo::exists(project)) << listing().toStdString();
    }

    QString inFolder(const QString &name) const { return QDir(folder).filePath(name); }
    QString listing() const { return QDir(folder).entryList(QDir::Files).join(QLatin1Char(' ')); }

    // The project as the designer saves it: settings, two forms, the module
    // and the menu branch, written beside the database.
    void buildProject()
    {
        reset();
        CurrentFolder::set(folder);
        clsApp &app = Globals::App();
        ASSERT_TRUE(app.Create());
        for (const auto &[name, value] : {std::pair("Name", "Library"), std::pair("Caption", "Library"),
                                          std::pair("DBname", "library.db"), std::pair("StartForm", "Members")}) {
            auto setting = app.Settings()->Item(automation::Variant(QString::fromLatin1(name)));
            ASSERT_TRUE(setting) << name;
            setting->setValue(automation::Variant(QString::fromLatin1(value)));
        }

        auto forms = app.Forms();
        while (forms->Count() < 2)
            forms->Create();
        auto members = forms->Item(automation::Variant(qint32(1)));
        auto loans = forms->Item(automation::Variant(qint32(2)));
        ASSERT_TRUE(members && loans);
        nameForm(*members, QStringLiteral("Members"), QStringLiteral("Members"));
        layOutFields(*members, {{"fldName", "Name"}, {"fldCity", "City"}}, {QStringLiteral("Name"), QStringLiteral("City")});
        allow(*members, {"AllowFind", "AllowRefresh", "AllowModify", "AllowUpdate", "AllowNew", "AllowDelete"});
        members->Script = QString::fromUtf8(membersScript).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        members->ScriptModified = true;
        members->Fields()->Update();

        nameForm(*loans, QStringLiteral("Loans"), QStringLiteral("Loans"));
        // Typed in, not read from a recordset: the fields have no column.
        layOutFields(*loans, {{"fldLoanMember", ""}, {"fldLoanBook", ""}, {"fldLoanDate", ""}},
                     {QStringLiteral("Member no."), QStringLiteral("Book no."), QStringLiteral("Lent on")});
        sheet::F1Book *grid = loans->Grid();
        grid->SetSelection(5, 2, 5, 2);
        grid->setNumberFormat(QStringLiteral("dd mmm yyyy"));
        const int32_t button = grid->ObjCreate(sheet::ObjButton, 1.1, 6.2, 1.9, 7.4);
        grid->setObjName(button, QStringLiteral("btnLend"));
        grid->setObjText(button, QStringLiteral("Lend"));
        allow(*loans, {"AllowModify"});
        loans->Script = QString::fromUtf8(loansScript).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        loans->ScriptModified = true;
        loans->Fields()->Update();

        auto modules = app.Modules();
        ASSERT_TRUE(modules->Create());
        auto shared = modules->Item(automation::Variant(modules->CurId));
        ASSERT_TRUE(shared);
        shared->setName(QStringLiteral("Shared"));
        shared->setFile(QStringLiteral("Shared.vmm"));
        shared->Script = QString::fromUtf8(sharedModule).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        shared->ScriptModified = true;

        project = inFolder(QStringLiteral("Library.vmp"));
        qint16 type = 12;
        ASSERT_TRUE(app.SaveAs(project, type, false));
        // The labels link the forms by the keys the first save gave them.
        auto branches = app.Branches();
        auto keyOf = [&](const char *name) { return forms->Item(automation::Variant(QString::fromLatin1(name)))->Key(); };
        branches->Add(QStringLiteral("Lending"), QStringLiteral("Lending"), {}, {}, 1);
        branches->Add(QStringLiteral("MembersLabel"), QStringLiteral("Members"), QStringLiteral("Lending"), keyOf("Members"), 2);
        branches->Add(QStringLiteral("LoansLabel"), QStringLiteral("Loans"), QStringLiteral("Lending"), keyOf("Loans"), 3);
        branches->Modified = true;
        ASSERT_TRUE(app.Save(false));
        reset();
    }

    // Starts velmo on the file; its main window at the size the points are
    // taken at, once its title matches.
    qulonglong start(const QString &file, const QString &titlePattern)
    {
        const qulonglong window = x.startAt({file}, titlePattern, {Width, Height});
        EXPECT_NE(window, 0u) << x.errorOutput().toStdString();
        return window;
    }

    // Opens the project and runs it (F5) to its start form; the main window.
    qulonglong openAndRun(const QString &startCaption = QStringLiteral("Members"))
    {
        const qulonglong window = start(project, QStringLiteral("^Velmora - Library "));
        if (!window)
            return 0;
        // The window may take keys a moment after it is mapped: F5 again
        // while the designer's caption stays (in run mode F5 is New).
        for (int attempt = 0; attempt < 3; ++attempt) {
            x.keys(window, {QStringLiteral("F5")});
            if (x.titled(window, QStringLiteral("^Library - ") + startCaption + QStringLiteral("$")))
                return window;
            if (!x.title(window).startsWith(QStringLiteral("Velmora - ")))
                break;
        }
        ADD_FAILURE() << "F5 did not run the project: " << x.title(window).toStdString();
        return 0;
    }

    // A cell of the form typed over, as a user does in Modify: clicked, typed, Enter.
    void typeInto(qulonglong window, int y, const QString &text)
    {
        x.click(window, 400, y);
        x.type(window, text);
        x.keys(window, {QStringLiteral("Return")});
    }

    bool waitForValue(const QString &sql, const QVariant &expected)
    {
        return XSession::waitUntil([&] { return valueOf(database, sql) == expected; }, XSession::StepTimeoutMs);
    }

    XSession x;
    QString folder;
    QString database;
    QString project;
};

// Rows of the card's fields on the sheet (window coordinates at Width x Height).
constexpr int FirstFieldY = 99;
constexpr int SecondFieldY = 117;
constexpr int ThirdFieldY = 135;

// F5 runs the start form; in Modify a name typed over and Update change
// that member's row alone, New and Update add one, Find goes to the member
// whose name begins with the text asked for, and Delete removes that one.
TEST_F(LibraryRoad, EditAddFindAndDeleteReachTheDatabase)
{
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";

    typeInto(window, FirstFieldY, QStringLiteral("Ada Brooke"));
    x.keys(window, {QStringLiteral("F12")});
    EXPECT_TRUE(waitForValue(QStringLiteral("SELECT Name FROM Members WHERE MemberID = 1"), QStringLiteral("Ada Brooke")))
        << valueOf(database, QStringLiteral("SELECT Name FROM Members WHERE MemberID = 1")).toString().toStdString();
    EXPECT_EQ(valueOf(database, QStringLiteral("SELECT City FROM Members WHERE MemberID = 1")), QStringLiteral("Leeds"));
    EXPECT_EQ(valueOf(database, QStringLiteral("SELECT Name FROM Members WHERE MemberID = 2")), QStringLiteral("Ben Carter"));

    // New (F5 in run mode): an empty card, then Update adds it.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F5")})) << "New showed nothing";
    typeInto(window, FirstFieldY, QStringLiteral("Cleo Dunn"));
    typeInto(window, SecondFieldY, QStringLiteral("Hull"));
    x.keys(window, {QStringLiteral("F12")});
    EXPECT_TRUE(waitForValue(QStringLiteral("SELECT City FROM Members WHERE Name = 'Cleo Dunn'"), QStringLiteral("Hull")));
    EXPECT_EQ(valueOf(database, QStringLiteral("SELECT COUNT(*) FROM Members")).toInt(), 4);

    // Find (F7) "Ha": Hana Ito's card; Delete (F6) asks, Yes removes her.
    x.keys(window, {QStringLiteral("F7")});
    const qulonglong find = x.dialog(QStringLiteral("Find"));
    ASSERT_NE(find, 0u) << "Find asked for nothing";
    x.type(find, QStringLiteral("Ha"));
    x.keys(find, {QStringLiteral("Return")});
    ASSERT_TRUE(x.closed(QStringLiteral("Find")));
    x.keys(window, {QStringLiteral("F6")});
    const qulonglong question = x.dialog(QStringLiteral("Members"));
    ASSERT_NE(question, 0u) << "Delete asked nothing";
    x.keys(question, {QStringLiteral("y")});
    EXPECT_TRUE(waitForValue(QStringLiteral("SELECT COUNT(*) FROM Members WHERE Name = 'Hana Ito'"), 0));
    EXPECT_EQ(valueOf(database, QStringLiteral("SELECT COUNT(*) FROM Members")).toInt(), 3) << "only the member found went";
}

// The menu branch opens the loan form; its button's script reads the date
// field (its text as the date cell shows it) and, through the module, writes
// the loan with that day into the database.
TEST_F(LibraryRoad, TheMenuOpensTheLoansAndTheButtonWritesTheDateTyped)
{
    const qulonglong window = openAndRun();
    ASSERT_NE(window, 0u);
    x.click(window, 97, 103);
    ASSERT_TRUE(x.titled(window, QStringLiteral("^Library - Loans$")));
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+F2")})) << "Modify showed nothing";
    typeInto(window, FirstFieldY, QStringLiteral("2"));
    typeInto(window, SecondFieldY, QStringLiteral("1"));
    typeInto(window, ThirdFieldY, QStringLiteral("2026-12-01"));
    x.click(window, 472, 174);
    EXPECT_TRUE(waitForValue(QStringLiteral("SELECT COUNT(*) FROM Loans"), 1)) << "no loan was written";
    EXPECT_EQ(valueOf(database, QStringLiteral("SELECT MemberID || '/' || BookID FROM Loans")), QStringLiteral("2/1"));
    EXPECT_TRUE(valueOf(database, QStringLiteral("SELECT LoanDate FROM Loans")).toString().startsWith(QStringLiteral("2026-12-01")))
        << valueOf(database, QStringLiteral("SELECT LoanDate FROM Loans")).toString().toStdString();
}

// The start form renamed in the designer (Form > Properties): the project's
// start form follows it, so F5 and the compiled package both start there.
TEST_F(LibraryRoad, RenamedStartFormStillStartsTheRunAndThePackage)
{
    const qulonglong window = start(project, QStringLiteral("^Velmora - Library "));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(x.titled(window, QStringLiteral(" - Members \\(Members.vmf\\)$")));
    x.keys(window, {QStringLiteral("alt+o"), QStringLiteral("p")});
    const qulonglong properties = x.dialog(QStringLiteral("Form Properties"));
    ASSERT_NE(properties, 0u) << "Form > Properties asked nothing";
    ASSERT_TRUE(x.clickAndSee(properties, 300, 57)) << "the Name was not reached";
    x.keys(properties, {QStringLiteral("ctrl+a")});
    x.type(properties, QStringLiteral("People"));
    x.click(properties, 307, 367); // OK
    ASSERT_TRUE(x.closed(QStringLiteral("Form Properties")));
    ASSERT_TRUE(x.titled(window, QStringLiteral(" - People \\(Members.vmf\\)$")));
    x.keys(window, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(XSession::waitUntil([&] { return projectRows(project).contains(QStringLiteral("StartForm|People")); },
                                    XSession::StepTimeoutMs))
        << projectRows(project).join(QLatin1Char('\n')).toStdString();

    // F5 starts on the renamed form, whose caption stayed.
    x.keys(window, {QStringLiteral("F5")});
    ASSERT_TRUE(x.titled(window, QStringLiteral("^Library - Members$")));
    x.stop();

    // Project > Compile under the proposed name; the package runs on its own.
    const qulonglong designer = start(project, QStringLiteral("^Velmora - Library "));
    ASSERT_NE(designer, 0u);
    x.keys(designer, {QStringLiteral("alt+p"), QStringLiteral("c")});
    const qulonglong compile = x.dialog(QStringLiteral("Compile"));
    ASSERT_NE(compile, 0u) << "Project > Compile asked for no file";
    x.keys(compile, {QStringLiteral("Return")});
    const QString package = inFolder(QStringLiteral("Library.vmx"));
    ASSERT_TRUE(XSession::waitUntil([&] { return QFileInfo(package).size() > 0; }, XSession::StepTimeoutMs)) << listing().toStdString();
    x.stop();
    const qulonglong run = start(package, QStringLiteral("^Library - Members$"));
    ASSERT_NE(run, 0u) << "the package did not start on the renamed form";
    x.click(run, 97, 103);
    EXPECT_TRUE(x.titled(run, QStringLiteral("^Library - Loans$")));
}

} // namespace
