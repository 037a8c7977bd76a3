/*
 * Checks the designer's Tools list against the [ADDINS] section of the program's ini: which
 * add-ins are listed, in what order, under what text, and what number SetAddIns returns. Each test
 * parses ini text into the shared IniFile, has the designer fill the list, then reads the
 * "DocTools" menu back.
 */
#include "DesignerFixture.h"

#include "designer/clsDocument.h"

namespace {

class ToolsListTest : public DesignerFixture {};

// The number returned and the keys listed are checked apart because they can differ: COUNT=3 with
// no section Z returns 3 but lists only A and B.
struct Settings {
    const char *name;
    const char *ini;
    int returned;
    QStringList keys;
};

TEST_F(ToolsListTest, ListsNumberedEntriesThenTheManagersAddIns)
{
    const char *sections = "[A]\r\nNAME=Alpha\r\n[B]\r\nNAME=Beta\r\n[C]\r\nNAME=Gamma\r\n[D]\r\nNAME=Delta\r\n"
                           "[EXPORT]\r\nNAME=Export\r\n";
    // Keys are expected trimmed and in upper case, so "a" repeats A, and B after that repeat is
    // not listed. Halves round to the even number: 2.5 gives 2, 3.5 gives 4.
    const Settings cases[] = {
        {"two entries", "COUNT=2\r\nADDIN1=A\r\nADDIN2=B\r\n", 2, {"A", "B"}},
        {"third without NAME", "COUNT=3\r\nADDIN1=A\r\nADDIN2=B\r\nADDIN3=Z\r\n", 3, {"A", "B"}},
        {"first missing closes the gap", "COUNT=2\r\nADDIN2=B\r\n", 2, {"B"}},
        {"one section twice", "COUNT=3\r\nADDIN1=A\r\nADDIN2=a\r\nADDIN3=B\r\n", 3, {"A"}},
        {"no COUNT", "ADDIN1=A\r\n", 0, {}},
        {"COUNT 0", "COUNT=0\r\nADDIN1=A\r\n", 0, {}},
        {"negative COUNT", "COUNT=-1\r\nADDIN1=A\r\n", -1, {}},
        {"2.5 rounds to 2", "COUNT=2.5\r\nADDIN1=A\r\nADDIN2=B\r\nADDIN3=C\r\n", 2, {"A", "B"}},
        {"3.5 rounds to 4", "COUNT=3.5\r\nADDIN1=A\r\nADDIN2=B\r\nADDIN3=C\r\nADDIN4=D\r\n", 4, {"A", "B", "C", "D"}},
        {"leading number", "COUNT=2abc\r\nADDIN1=A\r\nADDIN2=B\r\n", 2, {"A", "B"}},
        {"blanks around", "COUNT=1\r\nADDIN1=  export  \r\n", 1, {"EXPORT"}},
        {"past 16 bits", "COUNT=40000\r\nADDIN1=A\r\n", 0, {}},
        {"manager's add-ins appended", "COUNT=1\r\nADDIN1=A\r\nSTATS=Statistics\r\nCHART=Charts\r\n", 3,
         {"A", "STATS", "CHART"}},
        {"key in both listed once", "COUNT=1\r\nADDIN1=Export\r\nEXPORT=Exporter\r\n", 1, {"EXPORT"}},
    };
    for (const Settings &c : cases) {
        SCOPED_TRACE(c.name);
        // "no COUNT" follows a case with COUNT=3 and expects 0, so it passes only if parsing drops
        // the earlier text.
        modMain::IniFile().parseText(QStringLiteral("[ADDINS]\r\n") + QString::fromLatin1(c.ini)
                                     + QString::fromLatin1(sections));
        EXPECT_EQ(designer().SetAddIns(), c.returned);
        EXPECT_EQ(tools(), c.keys);
    }
    // Texts: NAME for a numbered entry, the caption for one of the manager's.
    QMenu *list = toolbar().ButtonMenus(QStringLiteral("DocTools"));
    // Reads the list left by the last case, so that row must stay last: its numbered entry's
    // "Export" wins over the manager's "Exporter".
    EXPECT_EQ(list->actions().at(0)->text(), QStringLiteral("Export"));
}

TEST_F(ToolsListTest, ARunFormsToolsListIsReplacedInTheDesigner)
{
    // Stands in for a running form's own entry; Activate must remove it, leaving STATS alone.
    toolbar().addButtonMenu(QStringLiteral("DocTools"), 1, QStringLiteral("Tools:Mine"), QStringLiteral("Mine"));
    modMain::IniFile().parseText(QStringLiteral("[ADDINS]\r\nSTATS=Statistics\r\n"));
    designer().Activate();
    EXPECT_EQ(tools(), QStringList{"STATS"});
    EXPECT_EQ(toolbar().ButtonMenus(QStringLiteral("DocTools"))->actions().at(0)->text(), QStringLiteral("Statistics"));
}

} // namespace
