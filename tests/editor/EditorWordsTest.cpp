// The word at the caret and the type it denotes, as member lists and code
// tips look it up.

#include "EditorFixture.h"

#include "automation/Dispatch.h"

namespace {

using Catalogue = clsEditor::Catalogue;

// Lookups run in two steps: GetLex takes the word at the caret, then GetObj turns it into a type
// name, may replace the word by what it stands for, and selects the catalogue in which the type is
// listed.
class EditorWordsTest : public EditorFixture {
protected:
    // Puts the text into the editor with the caret at its "|".
    void typed(const QString &textWithCaret)
    {
        // The text must contain a "|", since the caret position and the text before it are both
        // worked out from its index.
        const qsizetype at = textWithCaret.indexOf(QLatin1Char('|'));
        QString text = textWithCaret;
        text.remove(at, 1);
        control().setText(text);
        const QString before = textWithCaret.left(at);
        const int line = int(before.count(QLatin1Char('\n')));
        const int col = int(before.size() - (before.lastIndexOf(QLatin1Char('\n')) + 1));
        control().SetCaretPos(line, col);
    }

    // What the member-list handler asks: the upper-case word at the caret, then its type.
    QString typeAtCaret()
    {
        // With false and -1 for both positions GetLex works at the caret. The result needs a
        // variable of its own, because GetObj may change it.
        QString word = editor().GetLex(false, -1, -1);
        return editor().GetObj(word);
    }
};

TEST_F(EditorWordsTest, BracketGroupsAndWordsAreTrimmedAsWritten)
{
    struct Case {
        const char *text, *nonBr, *word;
    };
    // A group reaches from the first "(" to the last ")", so "FORMS(1).FIELDS(2).VALUE" loses
    // everything between FORM and .VALUE. The plural ending before it goes too, and "ES" goes as a
    // whole: VALUES becomes VALU, not VALUE. Without a plural ending, as in "ITEM(1)", the text
    // stays. GetWord then keeps what follows the last separator; blanks and round brackets
    // separate, while square brackets, "!", ";" and tabs do not.
    const Case cases[] = {
        {"ACTIVEFORM.FIELDS(1)", "ACTIVEFORM.FIELD", "ACTIVEFORM.FIELD"},
        {"OBJS(2)", "OBJ", "OBJ"},
        {"REG.VALUES(1)", "REG.VALU", "REG.VALU"},
        {"ITEM(1)", "ITEM(1)", ""}, // ")" is a separator
        {"FORMS(1).FIELDS(2).VALUE", "FORM.VALUE", "FORM.VALUE"},
        {"ACTIVEFORM.", "ACTIVEFORM.", "ACTIVEFORM."}, // no group: the full stop stays
        {"ACTIVEFORM.FIELDS(1).", "ACTIVEFORM.FIELD", "ACTIVEFORM.FIELD"},
        {"X = ACTIVEFORM.FIELD", "X = ACTIVEFORM.FIELD", "ACTIVEFORM.FIELD"},
        {"MSGBOX(A", "MSGBOX(A", "A"},
        {"A)B(S", "A)B(S", "S"}, // a ")" before the "(" makes no group
        {"[X]!Y;Z\tW", "[X]!Y;Z\tW", "[X]!Y;Z\tW"},
    };
    for (const Case &c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(editor().GetObjNonBr(text), QLatin1String(c.nonBr)) << c.text;
        EXPECT_EQ(text, QLatin1String(c.nonBr)) << "changed in place: " << c.text;
        // GetWord gets the already trimmed text, just as it would after GetObjNonBr.
        QString lex = QString::fromLatin1(c.nonBr);
        EXPECT_EQ(editor().GetWord(lex), QLatin1String(c.word)) << c.text;
        EXPECT_EQ(lex, QLatin1String(c.nonBr)) << "GetWord leaves its argument";
    }
}

TEST_F(EditorWordsTest, TheCaretsExpressionDecidesTypeAndCatalogue)
{
    struct Case {
        const char *text;
        const char *keyPress;
        const char *type;
        Catalogue catalogue;
    };
    // The last part of the word alone is not enough: Fields means clsViewFields after View, and
    // "RS.Fields(1)" and "View.RS.Fields(1)" give the same type from different catalogues. A word
    // that matches no row comes back as it is with the Program catalogue, as VALU does after
    // trimming. With no word at the caret, a typed full stop looks upwards for the enclosing With
    // and skips blocks already closed by End With; if there is none, the global object is the
    // answer.
    const Case cases[] = {
        {"x = ActiveForm.Fields(1)|", "", "Field", Catalogue::Program},
        {"View.Fields(2)|", "", "clsViewField", Catalogue::Program},
        {"View.Fields|", "", "clsViewFields", Catalogue::Program},
        {"RS.Fields(1)|", "", "Field", Catalogue::Program},
        {"View.RS.Fields(1)|", "", "Field", Catalogue::Dao},
        {"Reg.Values(1)|", "", "VALU", Catalogue::Program},
        {"Reg.Values|", "", "RegistryValues", Catalogue::Registry},
        {"Reg.SubKeys|", "", "RegistrySubKeys", Catalogue::Registry},
        {"Reg.Values(1).Value|", "", "RegistryValue", Catalogue::Registry},
        {"Fields.Values|", "", "Fields", Catalogue::Program},
        {"ActiveForm.|", "", "ACTIVEFORM", Catalogue::Program},
        {"Err.|", "", "ErrObj", Catalogue::VBScript},
        {"Grid.|", "", "f1book", Catalogue::Grid},
        {"rs.|", "", "Recordset", Catalogue::Dao},
        {"App.|", "", "clsApp", Catalogue::Program},
        {"View.Obj.|", "", "clsViewObject", Catalogue::Program},
        {"Obj.|", "", "clsObject", Catalogue::Program},
        {"Sys.|", "", "clsPubFunc", Catalogue::Program},
        {"App.IniFile.|", "", "clsINI", Catalogue::Program},
        {"ScriptEditor.|", "", "clsEditor", Catalogue::Program},
        {"ActiveField.|", "", "Field", Catalogue::Program},
        {"INI.|", "", "INI", Catalogue::Program}, // the global name is not the word INIFILE
        {"x = |", "", "GlobalObj", Catalogue::VBScript},
        {"x = |", ".", "GlobalObj", Catalogue::VBScript},
        {"With ActiveForm\r\n  x = 1\r\n  |\r\nEnd With", ".", "ACTIVEFORM", Catalogue::Program},
        {"With ActiveForm\r\n With App\r\n End With\r\n  |", ".", "ACTIVEFORM", Catalogue::Program},
        {"With |", ".", "WITH", Catalogue::Program}, // the statement's own line: nothing to list
        {"Sub A()\r\nSet f = View\r\nf.|", "", "View", Catalogue::Program},
    };
    for (const Case &c : cases) {
        typed(QString::fromLatin1(c.text));
        // The key is kept in the editor between cases, so each one sets it, even to nothing.
        editor().EditorKeyPress = QString::fromLatin1(c.keyPress);
        EXPECT_EQ(typeAtCaret(), QLatin1String(c.type)) << c.text;
        // Read after typeAtCaret, because the lookup is what sets the catalogue.
        EXPECT_EQ(editor().objInfosCatalogue(), c.catalogue) << c.text;
    }
}

TEST_F(EditorWordsTest, NoTypeLeavesTheCatalogueAsItWas)
{
    // Brings the catalogue to Dao, a value that the failing lookup below could not leave there by
    // chance if it reset to Program.
    typed(QStringLiteral("rs.|"));
    EXPECT_EQ(typeAtCaret(), QLatin1String("Recordset"));
    typed(QStringLiteral("Forms(1).Fields(2).Value|"));
    EXPECT_EQ(typeAtCaret(), QString());
    EXPECT_EQ(editor().objInfosCatalogue(), Catalogue::Dao);
}

TEST_F(EditorWordsTest, SetAssignmentsAreFollowedInsideTheProcedureOnly)
{
    struct Case {
        const char *text, *word, *type;
    };
    // The search runs upwards from the caret and ends at the procedure's heading, so a Set above
    // "Sub A()" is not found and the word stays "F". The word becomes the assigned expression up
    // to a further "=", as in "App = 2", while the type is only its last part: "View.Fields(1)"
    // gives "Fields(1)".
    const Case cases[] = {
        {"Sub A()\r\nSet f = View\r\nf|", "View", "View"},
        {"Sub A()\r\nSet f = App\r\nSet f = View\r\nf|", "View", "View"}, // the nearest wins
        {"Sub A()\r\nset f = View\r\nf|", "F", "F"},                      // "Set" in exact case only
        {"Sub A()\r\nSet f = View.Fields(1)\r\nf|", "View.Fields(1)", "Fields(1)"},
        {"Set f = View\r\nSub A()\r\nf|", "F", "F"},
        {"Sub A()\r\nSet f = App = 2\r\nf.Run|", "App", "App"},
    };
    for (const Case &c : cases) {
        typed(QString::fromLatin1(c.text));
        QString word = editor().GetLex(false, -1, -1);
        EXPECT_EQ(editor().GetObj(word), QLatin1String(c.type)) << c.text;
        // Checked after GetObj, which writes the expression found into the variable it was given.
        EXPECT_EQ(word, QLatin1String(c.word)) << c.text;
    }
}

TEST_F(EditorWordsTest, VarTypeNames)
{
    // Several codes share a name, such as 2 and 22 for Integer. Code 0 gives an empty text, and
    // codes without a name of their own, negative ones included, give "Unknown".
    const std::pair<qint16, const char *> cases[] = {
        {0, ""},        {1, "Null"},      {2, "Integer"},  {22, "Integer"}, {3, "Long"},    {4, "Single"},
        {14, "Single"}, {5, "Double"},    {7, "Date"},     {8, "String"},   {11, "Boolean"}, {12, "Variant"},
        {27, "Array"},  {8192, "Array"},  {29, "User Defined"}, {68, "Object"}, {69, "Object"}, {9, "Unknown"},
        {13, "Unknown"}, {24, "Unknown"}, {-1, "Unknown"},
    };
    for (auto [code, text] : cases) {
        qint16 value = code;
        EXPECT_EQ(editor().VarTypeInfo(value), QLatin1String(text)) << code;
    }
}

TEST_F(EditorWordsTest, DividersFollowProcedureEndsAndPrecedeTheFirstHeading)
{
    control().setText(QStringLiteral("Dim SubTotal\r\n' x\r\nSub A()\r\nEnd Sub\r\nfunction B()\r\nend function\r\n"));
    EXPECT_FALSE(editor().SetDeviders());
    QList<int> dividers;
    for (int line = 0; line < control().LineCount(); ++line) {
        if (control().GetDivider(line))
            dividers << line;
    }
    // "Dim SubTotal" holds "Sub": it takes the heading's divider (line -1 sets none).
    EXPECT_EQ(dividers, (QList<int>{3, 5}));

    control().setText(QStringLiteral("' x\r\nSub A()\r\nEnd Sub\r\n"));
    editor().SetDeviders();
    EXPECT_TRUE(control().GetDivider(0));
    EXPECT_TRUE(control().GetDivider(2));

    // An ending is "End " and the word anywhere in the line, in any case.
    const struct {
        const char *line;
        bool divider;
    } endings[] = {{"  END PROPERTY", true}, {"x = 1 ' the end class of it", true}, {"Legend Sub", true},
                   {"end end function", true}, {"EndSub", false}, {"End  Sub", false}, {"End If", false},
                   {"Sub End", false}, {"End Su", false}};
    for (const auto &ending : endings) {
        SCOPED_TRACE(ending.line);
        control().setText(QStringLiteral("x\r\n") + QLatin1String(ending.line) + QStringLiteral("\r\ny\r\n"));
        editor().SetDeviders();
        EXPECT_EQ(control().GetDivider(1), ending.divider);
    }
}

TEST_F(EditorWordsTest, ScriptsGetTheByReferenceArgumentsBack)
{
    // Calls go through the automation layer by name, as a script would make them.
    const automation::Variant object(&editor());
    automation::Variant text(QStringLiteral("VIEW.FIELDS(2)"));
    // The changed argument travels back through the reference, so the caller's variable holds the
    // trimmed text as well as the result.
    EXPECT_EQ(automation::dispatch::call(object, u"GetObjNonBr", {automation::Variant::byRef(text)}).toString(), "VIEW.FIELD");
    EXPECT_EQ(text.toString(), "VIEW.FIELD");
    typed(QStringLiteral("Sub A()\r\nSet f = App\r\nf|"));
    // Only the word is passed; the Set statement is found from the caret, so the text has to be
    // typed first.
    automation::Variant word(QStringLiteral("F"));
    EXPECT_EQ(automation::dispatch::call(object, u"GetObj", {automation::Variant::byRef(word)}).toString(), "App"); // as written: no row matches
    EXPECT_EQ(word.toString(), "App");
    EXPECT_EQ(automation::dispatch::get(object, u"ObjInfos").toObject()->className(), "TypeInfos");
    EXPECT_EQ(automation::dispatch::call(object, u"GetLex", {automation::Variant(true), automation::Variant(int32_t(1)),
                                                   automation::Variant(int32_t(11))}).toString(), "APP");
}

} // namespace
