/*
 * Checks a form's script from its file name through saving and loading to running its procedures.
 * Each test starts with form 1 recorded under Form1.vmf, from which the script file name Form1.vms
 * is derived. The file tests set the script text and its modified flag, save, and compare the
 * bytes on disk or the text read back. The run tests install code with giveScript, call it through
 * Run and read what the script handed to Rec from log().
 */
#include "RunTimeFixture.h"
#include "view/SheetProtection.h"

#include "automation/Dispatch.h"
#include "mainwindow/frmMain.h"
#include "sheet/GridObject.h"

using automation::Variant;

namespace {
class FormScriptTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        // Only the name is recorded here; no file is written, so a test finds no Form1.vms until
        // it makes one.
        form(1)->setFile(QStringLiteral("Form1.vmf"));
    }

    QByteArray read(const QString &name) const
    {
        QFile in(path(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
};

TEST_F(FormScriptTest, ScriptFileNamesFollowTheFormFile)
{
    EXPECT_EQ(Form::scriptFileFor(QStringLiteral("a/Form1.VMF")), QStringLiteral("a/Form1.vms"));
    EXPECT_EQ(Form::scriptFileFor(QStringLiteral("T.vft")), QStringLiteral("T.vst"));
    // A name without the form extension never yields the form file itself.
    EXPECT_EQ(Form::scriptFileFor(QStringLiteral("Form1")), QStringLiteral("Form1.vms"));
}

// Scripts passing "" get the name of the script file used back.
TEST_F(FormScriptTest, ScriptsGetTheScriptFileNameBack)
{
    const Variant formObject(static_cast<automation::Object *>(form(1).get()));
    for (const char16_t *member : {u"SaveScript", u"LoadScript"}) {
        // A fresh empty string for each member: the name SaveScript wrote back would otherwise be
        // LoadScript's argument.
        Variant file{QString()};
        Variant argument = Variant::byRef(file);
        EXPECT_TRUE(automation::dispatch::get(formObject, member, {&argument, 1}).toBool());
        EXPECT_EQ(file.toString(), QStringLiteral("Form1.vms"));
    }
}

TEST_F(FormScriptTest, MissingScriptFileIsCreatedAndNotRewrittenUnchanged)
{
    auto f = form(1);
    const QString file = QStringLiteral("Form1.vms");
    EXPECT_TRUE(f->LoadScript());
    // LoadScript makes the file with a comment line in it, yet that line does not become the
    // script: Script stays empty and unmodified.
    EXPECT_EQ(read(file), QByteArray("'Form Script File\r\n"));
    EXPECT_TRUE(f->Script.isEmpty());
    EXPECT_FALSE(f->ScriptModified);
    // With the flag down the save leaves the file alone. Written out, the empty script would
    // replace the comment line with one blank.
    EXPECT_TRUE(f->SaveScript());
    EXPECT_EQ(read(file), QByteArray("'Form Script File\r\n"));
}

TEST_F(FormScriptTest, SavedScriptReadsBackWhole)
{
    auto f = form(1);
    // The umlaut and the sharp s show whether writing and reading use the same encoding; plain
    // ASCII would hide a mismatch.
    f->Script = QStringLiteral("Sub A()\r\nEnd Sub\r\n' Grüße\r\n");
    f->ScriptModified = true;
    const QString file = QStringLiteral("Form1.vms");
    EXPECT_TRUE(f->SaveScript(file));
    EXPECT_FALSE(f->ScriptModified);
    f->Script.clear();
    EXPECT_TRUE(f->LoadScript(file));
    EXPECT_EQ(f->Script, QStringLiteral("Sub A()\r\nEnd Sub\r\n' Grüße\r\n"));
}

// An empty or emptied script is written as one blank: an empty file would
// read as a missing one, and a kept file would bring the old text back.
TEST_F(FormScriptTest, AnEmptyScriptIsWrittenAsOneBlank)
{
    auto f = form(1);
    f->ScriptModified = true;
    const QString file = f->FileScript();
    EXPECT_TRUE(f->SaveScript());
    EXPECT_EQ(read(file), QByteArray(" "));
    f->Script = QStringLiteral("' old\r\n");
    f->ScriptModified = true;
    EXPECT_TRUE(f->SaveScript(file));
    f->Script.clear();
    f->ScriptModified = true;
    EXPECT_TRUE(f->SaveScript(file));
    EXPECT_EQ(read(file), QByteArray(" "));
}

// An untitled form has no files yet: its image is not written anywhere, and
// saving its script raises the error a failed write raises.
TEST_F(FormScriptTest, AnUntitledFormWritesNoImageAndNoScript)
{
    ASSERT_TRUE(forms()->Create());
    form(2)->Script = QStringLiteral("' typed\r\n");
    form(2)->ScriptModified = true;
    auto &engine = Globals::ScriptHost().engine();
    engine.addObject(QStringLiteral("Forms"), Variant(static_cast<automation::Object *>(forms().get())));
    // SaveObj runs before error handling is switched on, so an error from it would not be skipped
    // over. The script then saves with "" and notes Err.Number right after the call.
    engine.addCode(QStringLiteral("Dim image, saved, failure\r\n"
                                  "image = Forms(2).SaveObj\r\n"
                                  "On Error Resume Next\r\n"
                                  "saved = Forms(2).SaveScript(\"\")\r\n"
                                  "failure = Err.Number\r\n"));
    EXPECT_TRUE(engine.eval(QStringLiteral("image")).isEmpty());
    EXPECT_EQ(engine.eval(QStringLiteral("failure")).toLong(), 75);
    // The call raised, so the assignment did not take place and saved is still Empty from its Dim.
    EXPECT_TRUE(engine.eval(QStringLiteral("saved")).isEmpty());
    EXPECT_TRUE(form(2)->ScriptModified);
    // Hidden files count too, so a leftover temporary file would also fail this.
    EXPECT_TRUE(QDir(projectDir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FormScriptTest, ProcedureList)
{
    auto f = form(1);
    struct Case {
        QString script;
        QStringList expected;   // empty: an Empty variant
    };
    // Blanks alone give no list, a lone line break gives a list of one empty entry, and procedures
    // are listed by kind and name without their parameters: Sub S(a) becomes Sub S.
    const Case cases[] = {
        {QStringLiteral("   "), {}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("Function F()\r\nEnd Function\r\nSub S(a)\r\nEnd Sub\r\n"),
         {QStringLiteral("Function F"), QStringLiteral("Sub S")}},
    };
    for (const Case &c : cases) {
        f->Script = c.script;
        const Variant list = f->GetListProcedures();
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(list.isEmpty()) << c.script.toStdString();
            continue;
        }
        ASSERT_TRUE(list.isArray());
        QStringList got;
        for (const Variant &item : list.array().elements())
            got << item.toString();
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(FormScriptTest, CompileErrorGivesOneEntryWithItsLine)
{
    auto f = form(1);
    // The unfinished header stands on the third line. The complete Sub A before it is not listed:
    // the error entry replaces the whole list.
    f->Script = QStringLiteral("Sub A()\r\nEnd Sub\r\nSub B(\r\n");
    const Variant list = f->GetListProcedures();
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.array().elements().size(), 1u);
    const QString entry = list.array().elements()[0].toString();
    EXPECT_TRUE(entry.startsWith(QLatin1Char('?'))) << entry.toStdString();
    EXPECT_TRUE(entry.endsWith(QStringLiteral(" in Line 3"))) << entry.toStdString();
}

TEST_F(FormScriptTest, EventProceduresTakeArgumentsByReferenceAndMayCancel)
{
    giveScript(1, QStringLiteral("Function Form_KeyDown(k, s)\r\n k = k * 2 : s = s & \"!\"\r\n"
                                 " Form_KeyDown = (k > 100)\r\nEnd Function\r\n"
                                 "Sub Ten(a1,a2,a3,a4,a5,a6,a7,a8,a9,a10)\r\n Rec a10\r\nEnd Sub\r\n"
                                 "Sub Bad()\r\n x = 1 / 0\r\nEnd Sub\r\n"));
    auto f = form(1);
    // 21 doubled is 42, not above 100, so the function returns False and Run reports success; both
    // changes show up in key and text.
    Variant key(int32_t(21)), text(QStringLiteral("a"));
    Variant args[] = {Variant::byRef(key), Variant::byRef(text)};
    EXPECT_TRUE(f->Run(QStringLiteral("Form_KeyDown"), args));
    EXPECT_EQ(key.toLong(), 42);
    EXPECT_EQ(text.toString(), QStringLiteral("a!"));
    // args still refers to key, so the new value is what gets passed: 60 doubled is 120, above
    // 100.
    key = Variant(int32_t(60));
    EXPECT_FALSE(f->Run(QStringLiteral("Form_KeyDown"), args));   // True returned: cancel

    EXPECT_TRUE(f->Run(QStringLiteral("NoSuchProcedure")));

    std::vector<Variant> ten(10, Variant(QStringLiteral("x")));
    // Ten records only a10, so the log shows that the tenth argument arrived in its place.
    ten[9] = Variant(QStringLiteral("tenth"));
    EXPECT_TRUE(f->Run(QStringLiteral("Ten"), ten));
    // One argument more than Ten has parameters: Run fails and the log still holds a single entry.
    std::vector<Variant> eleven(11, Variant(int32_t(1)));
    EXPECT_FALSE(f->Run(QStringLiteral("Ten"), eleven));
    EXPECT_EQ(log(), QStringLiteral("tenth;"));

    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Division by zero"));
    EXPECT_FALSE(f->Run(QStringLiteral("Bad")));
}

TEST_F(FormScriptTest, RunSheetIsWritableWhileAProcedureRuns)
{
    sheet::F1Book &runSheet = *Globals::frmMain().ctrDocument;
    // Protected at the start, so the False in the log shows that Run lifted it for the procedure.
    runSheet.setEnableProtection(true);
    // Afterwards the sheet gets the shown form's protection back.
    Globals::SheetProtected = true;
    Globals::ScriptHost().engine().addObject(
        QStringLiteral("Doc"), Variant(static_cast<automation::Object *>(automation::makeRef<sheet::GridObject>(&runSheet).get())));
    giveScript(1, QStringLiteral("Sub Form_Show()\r\n Rec Doc.EnableProtection\r\nEnd Sub\r\n"));
    EXPECT_TRUE(form(1)->Run(QStringLiteral("Form_Show")));
    EXPECT_EQ(log(), QStringLiteral("False;"));
    EXPECT_TRUE(runSheet.EnableProtection());
}

TEST_F(FormScriptTest, HasProcedureCutsTheArgumentsAndLooksInGlobalOnly)
{
    giveScript(1, QStringLiteral("Sub Form_Load()\r\nEnd Sub\r\n"));
    QString name = QStringLiteral("Rec(\"x\")");
    EXPECT_TRUE(form(1)->HasProcedure(name));
    EXPECT_EQ(name, QStringLiteral("Rec"));
    // The form's own script does have Form_Load, and still the answer is False.
    QString formOnly = QStringLiteral("Form_Load");
    EXPECT_FALSE(form(1)->HasProcedure(formOnly));
}
} // namespace
