/*
 * Checks a form as a whole: the workbook and settings a new one gets, the file names derived from
 * its own, and saving, loading and unloading it. Round trips save form 1, delete it from the
 * collection and add the file again, so that what is compared was read from disk. Prompts are
 * queued on the responder before the call that raises them, in the order they come up; a queued
 * prompt that stays unused shows in pendingCount(). FormTest is the shared fixture under another
 * name, with no set-up of its own.
 */
#include "FormFixture.h"

#include "core/HostedControls.h"
#include "core/Setting.h"
#include "fileio/InputFile.h"
#include "core/modCommonFunctions.h"
#include "project/Components.h"

#include <QFile>
#include <QRegularExpression>

using automation::Variant;

using FormTest = FormFixture;

// The run sheet paints again however placing the active cell ends: a script
// may have left a row or column the sheet refuses.
TEST_F(FormTest, ActivatingWithARefusedCellStillRepaints)
{
    sheet::F1Book &runSheet = Globals::Controls().runSheet();
    // Rows and columns count from 1, so 0 is refused in either place; the third pair is an
    // ordinary cell for comparison.
    for (const auto &[row, col] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 2}}) {
        SCOPED_TRACE(row * 10 + col);
        form(1)->CurRow = row;
        form(1)->CurCol = col;
        form(1)->Activate(true, false);
        EXPECT_TRUE(runSheet.PaintEnabled());
    }
}

TEST_F(FormTest, NewFormWorkbookAndDefaults)
{
    auto f = form(1);
    const sheet::F1Book &grid = *f->Grid();
    ASSERT_EQ(grid.SheetCount(), 6);
    QStringList names;
    for (int s = 1; s <= 6; ++s)
        names << grid.SheetName(s);
    EXPECT_EQ(names, QStringList({"Form", "Fields", "SQL", "Settings", "Help", "DATA"}));
    EXPECT_EQ(grid.WorkbookTitle(), "Form");
    EXPECT_EQ(grid.Sheet(), 1);
    QStringList headers;
    for (int c = 1; c <= 15; ++c)
        headers << grid.TextSRC(2, 1, c);
    EXPECT_EQ(headers, Fields::headers());
    EXPECT_EQ(grid.TextSRC(4, 1, 1), "Property");
    EXPECT_EQ(grid.TextSRC(4, 1, 2), "Value");

    auto settings = f->Settings();
    ASSERT_EQ(settings->Count(), 56);
    EXPECT_TRUE(settings->Modified);
    // Item counts from 1, the default table from 0, hence the shift by one.
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(settings->Item(Variant(int32_t(i + 1)))->Name, QString::fromLatin1(Form::defaultSettings()[std::size_t(i)].name));
    EXPECT_EQ(settings->Item(Variant(int32_t(1)))->Name, "Name");
    EXPECT_EQ(settings->Item(Variant(int32_t(56)))->Name, "AllowMail");
    EXPECT_EQ(f->Name(), "Form1");
    EXPECT_EQ(f->Caption(), "Form1");
    EXPECT_EQ(settings->text("Tag"), "Form1");
    EXPECT_EQ(f->Key(), f->ID);
    EXPECT_EQ(settings->text("Version"), "1");
    // TypeRC takes no sheet and reads the selected one, so the settings sheet is selected for
    // these checks and the first sheet put back after them.
    f->Grid()->setSheet(4);
    // Row 1 holds the headers, so setting n stands in row n + 1: Version, the third, in row 4 and
    // VerFile, the ninth, in row 10.
    EXPECT_NE(f->Grid()->TypeRC(4, 2), f->Grid()->TypeRC(10, 2)) << "Version is a text, VerFile a number";
    EXPECT_EQ(f->Grid()->NumberSRC(4, 10, 2), 1.0);
    EXPECT_EQ(f->Grid()->NumberSRC(4, 52, 2), -1.0);
    EXPECT_EQ(f->Grid()->TypeRC(4, 2), f->Grid()->TypeRC(51, 2)) << "ActiveCell is a text";
    f->Grid()->setSheet(1);
    EXPECT_EQ(settings->text("ActiveCell"), "$A$1");
    EXPECT_EQ(settings->text("BackColor"), "-1");
    EXPECT_EQ(grid.TextSRC(4, 6, 2), "") << "Author has no value cell";
    EXPECT_TRUE(f->Fields()->Modified);
    EXPECT_EQ(f->Fields()->Count(), 0);
    EXPECT_FALSE(f->ControlContainer());
}

TEST_F(FormTest, DefaultNamesSkipTakenOnesWithoutCase)
{
    form(1)->setName("Form1");
    ASSERT_TRUE(forms()->Create());
    // Only the case differs from the default Form2, yet the name counts as taken and the next form
    // becomes Form3.
    form(2)->setName("form2");
    ASSERT_TRUE(forms()->Create());
    EXPECT_EQ(form(3)->Name(), "Form3");
    EXPECT_EQ(form(3)->Caption(), "Form3");
}

TEST_F(FormTest, DerivedFilesNeverEqualTheFormFile)
{
    // A known extension is swapped in any case. The image of a template keeps the whole name,
    // t.vft.vof, so it cannot meet t.vof, the image of a form t.vmf. Other names, with or without
    // an extension, get the new one appended.
    const struct {
        const char *form, *script, *image;
    } cases[] = {
        {"FORM1.VMF", "FORM1.vms", "FORM1.vof"},
        {"a.vmf", "a.vms", "a.vof"},
        {"t.vft", "t.vst", "t.vft.vof"},
        {"plain", "plain.vms", "plain.vof"},
        {"x.frm", "x.frm.vms", "x.frm.vof"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Form::scriptFileFor(c.form), QString(c.script)) << c.form;
        EXPECT_EQ(Form::imageFileFor(c.form), QString(c.image)) << c.form;
    }
}

TEST_F(FormTest, SaveAndLoadRoundTripWithFieldsObjectsAndSettings)
{
    auto f = form(1);
    f->Activate(false, true);
    auto fields = f->Fields();
    ASSERT_TRUE(fields->Add("Amount", "$C$4", 0, true));
    ASSERT_TRUE(fields->Add("Lines", "$B$6:$B$9", 0, true));
    fields->Item(Variant("Lines"))->RowsCount = 4;
    fields->Item(Variant("Lines"))->DataField = "qty";
    fields->Item(Variant("Lines"))->TabStop = true;
    const int32_t obj = f->Grid()->ObjCreate(7, 2.0, 3.0, 3.0, 4.0);
    f->Grid()->setObjName(obj, "[Amount]");
    f->setCaption("Orders");
    f->Script = "Sub Form_Load\r\nEnd Sub\r\n";
    f->ScriptModified = true;
    f->setFile("orders.vmf");
    ASSERT_TRUE(f->Save(false));
    EXPECT_FALSE(f->Modified());
    EXPECT_TRUE(QFile::exists(path("orders.vmf")));
    EXPECT_TRUE(QFile::exists(path("orders.vms")));
    const QString key = f->Key();

    // Deleting frees the name and the key, so the loaded form can keep both; with form 1 still
    // there it would be given new ones. f keeps the deleted form alive for the comparison of the
    // scripts below.
    forms()->Delete(Variant(int32_t(1)));
    ASSERT_TRUE(forms()->Add("orders.vmf"));
    auto back = form(1);
    EXPECT_EQ(back->Name(), "Form1");
    EXPECT_EQ(back->Caption(), "Orders");
    EXPECT_EQ(back->Key(), key);
    EXPECT_EQ(back->File(), "orders.vmf");
    EXPECT_EQ(back->Script, f->Script);
    EXPECT_FALSE(back->Modified());
    auto loaded = back->Fields();
    ASSERT_EQ(loaded->Count(), 2);
    EXPECT_EQ(loaded->Item(Variant("Lines"))->RowsCount, 4);
    EXPECT_EQ(loaded->Item(Variant("Lines"))->DataField, "qty");
    EXPECT_TRUE(loaded->Item(Variant("Lines"))->TabStop);
    EXPECT_EQ(loaded->Item(Variant("Lines"))->TabIndex(), 2);
    EXPECT_EQ(loaded->Item(Variant("Amount"))->Range(), "$C$4");
    EXPECT_TRUE(back->HasObj("Amount"));
    EXPECT_FALSE(back->HasObj("Lines"));
    EXPECT_EQ(back->Settings()->Count(), 56);
    EXPECT_EQ(back->CurRow, 1);
    EXPECT_EQ(back->CurCol, 1);
}

TEST_F(FormTest, LoadingAClashingFormRepairsTheNewcomersNameAndKey)
{
    auto f = form(1);
    f->setFile("one.vmf");
    ASSERT_TRUE(f->Save());
    const QString key = f->Key();
    // A copied file carries the same name and key as form 1, which is still loaded; the one added
    // later has to give way.
    ASSERT_TRUE(QFile::copy(path("one.vmf"), path("two.vmf")));
    ASSERT_TRUE(forms()->Add("two.vmf"));
    EXPECT_EQ(form(1)->Name(), "Form1");
    EXPECT_EQ(form(1)->Key(), key);
    EXPECT_EQ(form(2)->Name(), "Form2");
    EXPECT_NE(form(2)->Key(), key);
    // The new key is an underscore, five capitals and one to five digits, such as _ABCDE12.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^_[A-Z]{5}[0-9]{1,5}$")).match(form(2)->Key()).hasMatch())
        << form(2)->Key().toStdString();
}

TEST_F(FormTest, OlderFormsGetTheMissingSettings)
{
    auto f = form(1);
    // Two of the 56 settings are taken out, which leaves 54. Loading appends what is missing, so
    // ActiveCell, in place 50 before, comes back as number 55 and AllowMail as 56.
    f->Settings()->Delete(Variant("ActiveCell"));
    f->Settings()->Delete(Variant("AllowMail"));
    f->setFile("old.vmf");
    ASSERT_TRUE(f->Save());
    ASSERT_TRUE(forms()->Add("old.vmf", false));
    auto back = form(2);
    EXPECT_EQ(back->Settings()->Item(Variant(int32_t(55)))->Name, "ActiveCell");
    EXPECT_EQ(back->Settings()->text("ActiveCell"), "$A$1");
    EXPECT_EQ(back->Settings()->Item(Variant(int32_t(56)))->Name, "AllowMail");
    EXPECT_EQ(back->Settings()->text("AllowMail"), "");
}

// A form's settings are read as its sheet holds them: of two rows of one
// name (in any case) the first counts, a value is the cell's entry, and the
// store and the form read are unmodified.
TEST_F(FormTest, SettingsReadAsTheSheetHoldsThemTheFirstOfANameCounting)
{
    auto f = form(1);
    f->setCaption("Orders");
    f->setFile("twice.vmf");
    ASSERT_TRUE(f->Save());
    const int count = f->Settings()->Count();
    sheet::F1Book written;
    written.Read(path("twice.vmf"), 12);
    // The first free row: the headers take row 1 and the settings rows 2 to count + 1, so 56
    // settings give row 58.
    const int row = count + 2;
    written.setTextSRC(4, row, 1, "CAPTION");
    written.setTextSRC(4, row, 2, "Second");
    written.setTextSRC(4, row + 1, 1, "Extra");
    written.setEntrySRC(4, row + 1, 2, "12.5");
    written.Write(path("twice.vmf"), 12);

    forms()->Delete(Variant(int32_t(1)));
    ASSERT_TRUE(forms()->Add("twice.vmf", false));
    auto back = form(1);
    // The second caption row is dropped and Extra is kept, so the count grows by one, not two.
    EXPECT_EQ(back->Settings()->Count(), count + 1);
    EXPECT_EQ(back->Caption(), "Orders");
    EXPECT_EQ(back->Settings()->Item(Variant("caption"))->Name, "Caption");
    // Although it looks like a number, the value arrives as the text of the entry.
    const Variant extra = back->Settings()->Item(Variant("EXTRA"))->value();
    EXPECT_TRUE(extra.isString());
    EXPECT_EQ(extra.toString(), "12.5");
    EXPECT_FALSE(back->SettingsModified());
    EXPECT_FALSE(back->Modified());
}

// A script file the form cannot take is named itself, not the form file
// beside it.
TEST_F(FormTest, AScriptTooLargeIsNamedItself)
{
    // This save also writes Customers.vms, which is then grown to one byte over the limit.
    ASSERT_TRUE(form(1)->SaveAs(path("Customers.vmf"), 12, "Save", false));
    QFile script(path("Customers.vms"));
    ASSERT_TRUE(script.open(QIODevice::ReadWrite));
    ASSERT_TRUE(script.resize(fileio::InputFile::ScriptLimit + 1)); // sparse: nothing is written
    script.close();
    velmotest::responder().expectMsgBox(ui::vbOK, "The form script file '" + path("Customers.vms") +
                                                      "' cannot be read: too large");
    QString file = "Customers.vmf";
    EXPECT_FALSE(forms()->add(file));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

TEST_F(FormTest, TemplateSaveAndLoad)
{
    auto f = form(1);
    f->setFile("main.vmf");
    const QString oldKey = f->Key();
    // The modified flag is not raised here: saving under a new name writes the script all the
    // same.
    f->Script = "' template";
    ASSERT_TRUE(f->SaveAs(path("main.vft"), 12, "Save", false));
    EXPECT_TRUE(QFile::exists(path("main.vst")));
    EXPECT_NE(f->Key(), oldKey) << "a copy under a new name gets its own key";
    EXPECT_EQ(f->File(), "main.vmf") << "the form stays recorded under its form file";
    QString file = "main.vft";
    ASSERT_TRUE(forms()->add(file));
    // A template is not the new form's own file. Its name is cleared, so the form is untitled and
    // its first save asks for a file instead of going over the template.
    EXPECT_EQ(file, "");
    EXPECT_EQ(form(2)->File(), "");
    EXPECT_EQ(form(2)->Script, "' template");
}

TEST_F(FormTest, FailedOrCancelledSaveKeepsTheFormModified)
{
    auto f = form(1);
    f->Grid()->setTextRC(1, 1, "changed");
    ASSERT_TRUE(f->Modified());

    velmotest::responder().expectCancel(ui::Prompt::Kind::SaveFile);
    EXPECT_FALSE(f->Save());
    EXPECT_TRUE(f->Modified());

    f->setFile("x.vmf");
    QDir(projectDir.path()).mkdir("x.vmf");   // a folder stands where the file would go
    velmotest::responder().expectMsgBox(ui::vbOK, "could not be saved");
    EXPECT_FALSE(f->Save());
    EXPECT_TRUE(f->Modified());

    velmotest::responder().expectMsgBox(ui::vbYes, "Save changes to x.vmf");
    velmotest::responder().expectMsgBox(ui::vbOK, "could not be saved");
    EXPECT_FALSE(f->UnLoad()) << "a form whose save failed is not dropped";
    EXPECT_TRUE(f->Modified());
}

TEST_F(FormTest, ScriptThatCannotBeWrittenFailsTheSave)
{
    auto f = form(1);
    f->setFile("s.vmf");
    // A folder under the script's name makes only the script fail, while the form file itself
    // could be written.
    QDir(projectDir.path()).mkdir("s.vms");
    f->Script = QStringLiteral("' to be written");
    f->ScriptModified = true;
    velmotest::responder().expectMsgBox(ui::vbOK, "Form 's.vmf' could not be saved");
    EXPECT_FALSE(f->Save());
    EXPECT_TRUE(f->Modified());
    EXPECT_TRUE(f->ScriptModified);
}

TEST_F(FormTest, SaveAsFromTheDialog)
{
    auto f = form(1);
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path("typed"));
    ASSERT_TRUE(f->Save());
    EXPECT_TRUE(QFile::exists(path("typed.vmf"))) << "a name without extension is completed";
    EXPECT_TRUE(QFile::exists(path("typed.vms")));
    EXPECT_EQ(f->File(), "typed.vmf");

    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path("typed.vmf"));
    velmotest::responder().expectMsgBox(ui::vbNo, "' already exists.Overwrite?");
    EXPECT_FALSE(f->SaveAs(QString(), 12, "Save Form Form1 As", false));
}

TEST_F(FormTest, UnLoadAsksOnlyForAChangedForm)
{
    auto f = form(1);
    // A new form's field store starts out modified, so its flag has to be lowered along with the
    // workbook's before the form counts as unchanged.
    f->Grid()->setModified(false);
    f->Fields()->Modified = false;
    EXPECT_TRUE(f->UnLoad());
    f->Grid()->setTextRC(1, 1, "x");
    velmotest::responder().expectMsgBox(ui::vbCancel);
    EXPECT_FALSE(f->UnLoad());
    // No drops the changes without saving, so UnLoad succeeds; Cancel above keeps the form.
    velmotest::responder().expectMsgBox(ui::vbNo);
    EXPECT_TRUE(f->UnLoad());
    // Two prompts for three calls: the unchanged form asked nothing.
    EXPECT_EQ(velmotest::responder().prompts().size(), 2);
}

TEST_F(FormTest, SaveObjWritesTheImageBesideTheForm)
{
    auto f = form(1);
    f->setFile("img.vmf");
    ASSERT_TRUE(f->Save(true));
    QFile image(path("img.vof"));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    const QByteArray bytes = image.readAll();
    // Must stop the test on failure: back() on an empty array is not allowed.
    ASSERT_GE(bytes.size(), 5);
    EXPECT_EQ(bytes.back(), '\0');
}

// A Save As into a folder that cannot take the form (none there, a file in
// its place) writes nothing and changes nothing: the form keeps its file,
// its key and its component's key, and stays unsaved. The dialog's user is
// told why, with the file's name; a script hears the error. An untitled
// form's Save and UnLoad's Yes take the same road.
TEST_F(FormTest, SaveAsToATargetThatCannotBeWrittenChangesNothing)
{
    auto f = form(1);
    f->setFile("kept.vmf");
    // A good save gives the form a file, a key and a record to lose, and clears its modified flag;
    // the edit below raises it again.
    ASSERT_TRUE(f->Save());
    QFile plain(path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    f->Grid()->setTextRC(1, 1, "unsaved");
    const QString key = f->Key();
    Components &registry = Globals::ProjectComponents();
    const QString record = registry.IDbyObjID(key);
    // An empty record would make the comparison in unchanged() pass without proving anything.
    ASSERT_FALSE(record.isEmpty());
    const auto unchanged = [&] {
        EXPECT_EQ(f->File(), "kept.vmf");
        EXPECT_EQ(f->Key(), key);
        EXPECT_EQ(registry.IDbyObjID(key), record);
        EXPECT_TRUE(f->Modified());
    };
    for (const char *target : {"missing/Copy.vmf", "plain/Copy.vmf", "missing/Copy.vft"}) {
        SCOPED_TRACE(target);
        const QString file = path(QString::fromLatin1(target));
        // Given a file name, SaveAs lets the error out, as a script would hear it. With an empty
        // name, below, it asks for the file, shows the error in a box and returns False.
        EXPECT_ANY_THROW(f->SaveAs(file, 12, "Save", false));
        unchanged();
        if (file.endsWith(".vft"))
            continue;
        velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, file);
        velmotest::responder().expectMsgBox(ui::vbOK, "Form '" + file + "' could not be saved");
        EXPECT_FALSE(f->SaveAs(QString(), 12, "Save Form Form1 As", false));
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        unchanged();
    }

    // Without a file, Save goes to the dialog too. The form keeps its old key and record, which
    // the last checks compare.
    f->setFile("");
    const QString file = path("missing/Untitled.vmf");
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, file);
    velmotest::responder().expectMsgBox(ui::vbOK, "Form '" + file + "' could not be saved");
    EXPECT_FALSE(f->Save());
    // Three answers for one call, in this order: the question, the dialog, the error.
    velmotest::responder().expectMsgBox(ui::vbYes, "Save changes to");
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, file);
    velmotest::responder().expectMsgBox(ui::vbOK, "Form '" + file + "' could not be saved");
    EXPECT_FALSE(f->UnLoad()) << "a form whose save failed is not dropped";
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(f->File(), "");
    EXPECT_EQ(f->Key(), key);
    EXPECT_EQ(registry.IDbyObjID(key), record);
}
