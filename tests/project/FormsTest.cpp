/*
 * Exercises the project's form collection on a project of three forms, both by direct calls and
 * through the dispatch layer that scripts use. Look-ups, creation, deletion, saving, template
 * export and loading are checked against the files on disk, the component registry and the
 * explorer tree. Messages and file dialogs are answered by a responder, whose expected prompts
 * must be queued before the call that raises them. Several tests also watch CurId, the
 * collection's record of the current form, because saving and failed loads must leave it on the
 * right form.
 */
#include "FormFixture.h"

#include "core/ExplorerTrees.h"
#include "core/KeyedTree.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/Components.h"
#include "automation/Dispatch.h"
#include "script/clsScript.h"
#include "vbscript/ScriptControl.h"

#include <QFile>
#include <QTreeWidget>

using automation::Variant;

class FormsTest : public FormFixture {
protected:
    // The base set-up provides the first form, so two creations make three. The second gets a name
    // and caption unlike the defaults, which lets the tests tell look-ups by name, key and
    // position apart and leaves the name Form2 free.
    void SetUp() override
    {
        FormFixture::SetUp();
        ASSERT_TRUE(forms()->Create());
        ASSERT_TRUE(forms()->Create());
        form(2)->setName("Orders");
        form(2)->setCaption("Order entry");
    }
};

// An integer is a position counted from 1, while a string is tried as a runtime key or a name,
// both without regard to case. Index gives 0 for an unknown name, which can't be confused with a
// position.
TEST_F(FormsTest, ItemByPositionKeyAndName)
{
    auto second = form(2);
    EXPECT_EQ(forms()->Item(Variant(second->ID.toLower())), second) << "runtime keys compare without case";
    EXPECT_EQ(forms()->Item(Variant("ORDERS")), second);
    EXPECT_EQ(forms()->Index("orders"), 2);
    EXPECT_EQ(forms()->Index("nothing"), 0);
    EXPECT_TRUE(forms()->Has(Variant(int32_t(3))));
    EXPECT_FALSE(forms()->Has(Variant(int32_t(4))));
    EXPECT_FALSE(forms()->Has(Variant("_NOKEY00000")));

    // Item reports a miss, unlike Has above, for which no message is queued. The wording depends
    // on the argument: the key-like string and the number stand bare, a name stands between
    // quotes.
    velmotest::responder().expectMsgBox(ui::vbOK, "Form _NOKEY00000 not found");
    EXPECT_FALSE(forms()->Item(Variant("_NOKEY00000")));
    velmotest::responder().expectMsgBox(ui::vbOK, "Form 9 not found");
    EXPECT_FALSE(forms()->Item(Variant(int32_t(9))));
    velmotest::responder().expectMsgBox(ui::vbOK, "Form 'Ghost' not found");
    EXPECT_FALSE(forms()->Item(Variant("Ghost")));
}

// The look-ups fall into two groups. Those that start from an ID or a key compare letter case, so
// the lower-cased key finds nothing; those that start from a name don't, so "oRDERS" finds Orders.
// Item, by contrast, accepts a lower-cased ID.
TEST_F(FormsTest, ExactLookups)
{
    auto second = form(2);
    const QString key = second->Key();
    EXPECT_EQ(forms()->GetName(second->ID), "Orders");
    EXPECT_EQ(forms()->GetName(second->ID.toLower()), "");
    EXPECT_EQ(forms()->GetIDByKey(key), second->ID);
    EXPECT_EQ(forms()->GetIDByKey(key.toLower()), "");
    EXPECT_EQ(forms()->GetNameByKey(key), "Orders");
    EXPECT_EQ(forms()->GetNameByKey(key.toLower()), "");
    EXPECT_EQ(forms()->GetCaptionFormID(key), "Order entry");
    EXPECT_EQ(forms()->GetCaptionFormID(key.toLower()), "");
    EXPECT_EQ(forms()->GetIDbyName("oRDERS"), second->ID);
    EXPECT_TRUE(forms()->HasName("ORDERS"));

    // Both Taken functions skip the form that CurId names. With the first form current, the second
    // one's key and name count as taken; once the second is current, the same questions give
    // false.
    forms()->CurId = form(1)->ID;
    EXPECT_TRUE(modCommonFunctions::FormKeyTaken(key));
    EXPECT_FALSE(modCommonFunctions::FormKeyTaken(key.toLower()));
    EXPECT_TRUE(modCommonFunctions::FormNameTaken("orders"));
    forms()->CurId = second->ID;
    EXPECT_FALSE(modCommonFunctions::FormNameTaken("orders")) << "the current form is not compared";
    EXPECT_FALSE(modCommonFunctions::FormKeyTaken(key));
    EXPECT_TRUE(forms()->HasSetting("AllowMail"));
    EXPECT_FALSE(forms()->HasSetting("NoSuch"));
}

// With the names Form1, Orders and Form3, the last form is left out of the comparison. Form1 is
// taken, so the first free name is Form2.
TEST_F(FormsTest, NewObjectNameLeavesOutTheLastForm)
{
    EXPECT_EQ(form(1)->Name(), "Form1");
    EXPECT_EQ(form(3)->Name(), "Form3");
    EXPECT_EQ(modCommonFunctions::NewObjectName(1), "Form2") << "the last form is being named";
    EXPECT_EQ(modCommonFunctions::NewObjectName(3), "");
    // Now Form1 and Form2 are held by the first two forms. Form3 belongs to the last form alone,
    // which isn't counted, so it is offered again.
    for (int i = 1; i <= 3; ++i)
        form(i)->setName(QStringLiteral("Form%1").arg(i));
    EXPECT_EQ(modCommonFunctions::NewObjectName(1), "Form3");
}

TEST_F(FormsTest, DeleteRemovesTheComponentAndKeepsCurId)
{
    Components &registry = Globals::ProjectComponents();
    ASSERT_EQ(registry.Count(), 3);
    const QString current = forms()->CurId;
    // The key has to be read before the deletion, since afterwards there is no form to ask. It
    // then proves that the registry dropped the matching record and not just any one.
    const QString key = form(2)->Key();
    forms()->Delete(Variant("orders"));
    EXPECT_EQ(forms()->Count(), 2);
    EXPECT_EQ(registry.Count(), 2);
    EXPECT_EQ(registry.IDbyObjID(key), "");
    EXPECT_EQ(forms()->CurId, current);
    // A second deletion finds nothing and reports the name as the caller spelled it, without the
    // quotes that Item puts around a name.
    velmotest::responder().expectMsgBox(ui::vbOK, "Form Orders not found");
    forms()->Delete(Variant("Orders"));
}

TEST_F(FormsTest, SaveAllAndAsTemplates)
{
    // With a file name set on each form, Save can write them without asking where.
    form(1)->setFile("a.vmf");
    form(2)->setFile("b.vmf");
    form(3)->setFile("c.vmf");
    const QString current = form(2)->ID;
    // Making the middle form current shows that Save, which goes through the whole collection,
    // returns to the form that was current and doesn't stay on the last one it wrote.
    form(2)->Activate(false, true);
    EXPECT_TRUE(forms()->Save());
    // The fourth name was never set: the form's script goes to a file of its own, with the form
    // file's base name and the extension vms.
    for (const char *name : {"a.vmf", "b.vmf", "c.vmf", "a.vms"})
        EXPECT_TRUE(QFile::exists(path(name))) << name;
    EXPECT_EQ(forms()->CurId, current);

    // The second argument is a prefix joined directly to the form's name, not a folder: "T_" and
    // "Orders" give T_Orders.vft, with the script in T_Orders.vst. Exporting templates leaves the
    // form's own file name as it was.
    EXPECT_TRUE(forms()->Save(false, projectDir.path() + "/T_"));
    EXPECT_TRUE(QFile::exists(path("T_Orders.vft")));
    EXPECT_TRUE(QFile::exists(path("T_Orders.vst")));
    EXPECT_EQ(form(2)->File(), "b.vmf");
}

TEST_F(FormsTest, ScriptsGetTheFileNameBackFromAdd)
{
    form(3)->setFile("c.vmf");
    ASSERT_TRUE(form(3)->Save());
    ASSERT_TRUE(forms()->Save(false, projectDir.path() + "/T_"));
    // The two forms must leave the project before they are added again, because Add refuses a file
    // that the project already holds.
    forms()->Delete(Variant(int32_t(3)));
    forms()->Delete(Variant("Orders"));
    const Variant formsObject(static_cast<automation::Object *>(forms().get()));
    // The argument refers to the caller's Variant instead of holding a copy, so what Add assigns
    // to its parameter can be read back from that Variant after the call.
    auto add = [&](Variant &file) {
        Variant argument = Variant::byRef(file);
        return automation::dispatch::get(formsObject, u"Add", {&argument, 1}).toBool();
    };

    Variant chosen{QString()};
    velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, path("c.vmf"));
    ASSERT_TRUE(add(chosen));
    EXPECT_EQ(chosen.toString(), path("c.vmf")) << "the file chosen in the dialog";
    Variant templateFile(path("T_Orders.vft"));
    ASSERT_TRUE(add(templateFile));
    EXPECT_EQ(templateFile.toString(), "") << "a form made from a template is untitled";
}

TEST_F(FormsTest, SaveRebuildsTheExplorer)
{
    form(1)->setFile("a.vmf");
    form(2)->setFile("b.vmf");
    form(3)->setFile("c.vmf");
    // The tree is built once under the old name, so finding the new name after Save can only come
    // from a rebuild. The tree is also shown beforehand, to check that rebuilding doesn't leave it
    // hidden.
    Globals::App().RefreshProjectExplorer(false);
    QTreeWidget *tree = Globals::Trees().projectTree();
    ASSERT_TRUE(KeyedTree::of(tree).find("Orders"));
    tree->setHidden(false);
    form(2)->setName("Invoices");
    EXPECT_TRUE(forms()->Save());
    EXPECT_TRUE(KeyedTree::of(tree).find("Invoices"));
    EXPECT_FALSE(tree->isHidden());
}

// Add can refuse before a form is made, as for a missing file, a cancelled dialog or a file
// already in the project, or fail while loading. In the second case the half-made form must go and
// the first form become current again.
TEST_F(FormsTest, AddRefusalsAndFailedLoad)
{
    velmotest::responder().expectMsgBox(ui::vbOK, "File 'none.vmf' not found");
    EXPECT_FALSE(forms()->Add("none.vmf"));
    velmotest::responder().expectCancel(ui::Prompt::Kind::OpenFile);
    EXPECT_FALSE(forms()->Add());

    form(1)->setFile("a.vmf");
    ASSERT_TRUE(form(1)->Save());
    velmotest::responder().expectFile(ui::Prompt::Kind::OpenFile, path("a.vmf"));
    velmotest::responder().expectMsgBox(ui::vbOK, "already exists in project");
    EXPECT_FALSE(forms()->Add());

    QFile bad(path("bad.vmf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    velmotest::responder().expectMsgBox(ui::vbOK, "The form file '" + path("bad.vmf") + "' is damaged: ");
    EXPECT_FALSE(forms()->Add("bad.vmf"));
    EXPECT_EQ(forms()->Count(), 3);
    EXPECT_EQ(forms()->CurId, form(1)->ID) << "the first form is current again";

    // An empty file with the extension xls goes through the workbook import, not the form loader.
    // Its message names the file as the caller gave it, where the one for a damaged form file
    // gives the full path.
    QFile sheet(path("book.xls"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.close();
    velmotest::responder().expectMsgBox(ui::vbOK, "The workbook 'book.xls' could not be imported: ");
    EXPECT_FALSE(forms()->Add("book.xls")) << "the import's result";
    EXPECT_EQ(forms()->Count(), 3) << "the form made for the workbook is gone again";
    EXPECT_EQ(forms()->CurId, form(1)->ID);
}

// A form file whose sheets array is 10 MB of zero bytes (each a valid
// element) is refused at once, the message naming the file and the limit.
TEST_F(FormsTest, AFormFileOfTooManySheetsIsRefusedNamingIt)
{
    QByteArray image("\xd9\xd9\xf7\xa4", 4); // the self-describing tag, a map of four
    // Writes a short CBOR text: one header byte holding 0x60 plus the length, then the characters.
    // "magic" has 5, so its header is 0x65. This form holds up to 23 bytes, enough for the names
    // used here.
    const auto text = [&](const QByteArray &t) {
        image += char(0x60 + t.size());
        image += t;
    };
    text("magic");
    text("VelmoraWorkbook");
    text("version");
    image += char(1);
    text("formats");
    image += QByteArray("\x81\xa0", 2); // [{}]
    text("sheets");
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion from a C string would stop.
    image += QByteArray("\x9a\x00\xa0\x00\x00", 5); // an array of 10 485 760 elements
    // 10 << 20 is 10 485 760, one byte for each announced element. The file is therefore complete,
    // and the refusal comes from the sheet limit and not from data that ends too early.
    image += QByteArray(10 << 20, '\0');
    QFile file(path("zeros.vmf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(image), image.size());
    file.close();
    velmotest::responder().expectMsgBox(
        ui::vbOK, "The form file '" + path("zeros.vmf") + "' is damaged: more than the 256 sheets a workbook holds");
    EXPECT_FALSE(forms()->Add("zeros.vmf"));
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(forms()->Count(), 3);
}

// A form renamed by a script takes its component record along, as the
// properties dialog does: a new form then takes a free default name, with no
// question about a duplicate.
TEST_F(FormsTest, ARenamedFormLeavesItsNameFree)
{
    auto &engine = Globals::ScriptHost().engine();
    // The collection must be published under the name Forms before the code is added, because the
    // assignment stands outside any procedure and takes effect as part of addCode.
    engine.addObject(QStringLiteral("Forms"), Variant(static_cast<automation::Object *>(forms().get())));
    engine.addCode(QStringLiteral("Forms(3).Name = \"Lines\"\r\n"));
    Components &registry = Globals::ProjectComponents();
    EXPECT_EQ(registry.Item(QVariant(registry.IDbyObjID(form(3)->Key())))->ObjName, "Lines");
    EXPECT_TRUE(registry.Modified);
    ASSERT_TRUE(forms()->Create());
    ASSERT_TRUE(forms()->Create());
    EXPECT_EQ(velmotest::responder().prompts().size(), 0);
    QStringList names;
    // Names are compared in upper case because two that differ only in case count as duplicates.
    // removeDuplicates returns how many entries it dropped, so 0 means that they were all
    // different.
    for (int i = 1; i <= registry.Count(); ++i)
        names << registry.Item(QVariant(i))->ObjName.toUpper();
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(',').toStdString();
    EXPECT_EQ(form(5)->Name(), registry.Item(QVariant(registry.IDbyObjID(form(5)->Key())))->ObjName);
}

TEST_F(FormsTest, ListCommandsAndEnumeration)
{
    EXPECT_EQ(forms()->GetListCommands(),
              "App_Load,App_Unload,App_CellChange,App_FieldChange,App_FieldBuild,App_FieldRefresh,App_FieldUpdate,"
              "App_ObjChange,App_ObjClick,App_KeyDown");
    EXPECT_TRUE(forms()->NewEnum());
}

TEST_F(FormsTest, ScriptsReachFormsAndFieldsByName)
{
    namespace dispatch = automation::dispatch;
    const Variant formsObject(static_cast<automation::Object *>(forms().get()));
    Variant name("orders");
    // The default member called with one argument is what a script writes as Forms("orders").
    const Variant orders = dispatch::getDefault(formsObject, {&name, 1});
    EXPECT_EQ(dispatch::get(orders, u"Caption").toString(), "Order entry");
    const Variant fields = dispatch::get(orders, u"Fields");
    // Variant::missing() stands for an argument the script left out, so the last value still lands
    // in the fourth parameter.
    dispatch::call(fields, u"Add", {Variant("Amount"), Variant("$C$4"), Variant::missing(), Variant(true)});
    dispatch::call(fields, u"Add", {Variant("Total"), Variant("$C$6")});
    EXPECT_EQ(dispatch::get(fields, u"Count").toLong(), 2);
    Variant fieldName("TOTAL");
    const Variant total = dispatch::getDefault(fields, {&fieldName, 1});
    // Moving Total to tab position 1 shifts the other field: Amount ends at 2, so the two never
    // share a position.
    dispatch::let(total, u"TabIndex", Variant(int32_t(1)));
    EXPECT_EQ(dispatch::get(total, u"TabIndex").toLong(), 1);
    EXPECT_EQ(form(2)->Fields()->Item(Variant("Amount"))->TabIndex(), 2);
    EXPECT_EQ(dispatch::call(formsObject, u"GetName", {Variant(form(2)->ID)}).toString(), "Orders");
}
