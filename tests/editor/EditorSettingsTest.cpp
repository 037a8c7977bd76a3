/*
 * Follows the [EDITOR] section of the ini file in both directions: onto the code control when the
 * editor object is built, and back into the file through SaveProp. Reading is tried on separate
 * controls, one value at a time, and writing on the editor's own control. Since the file is
 * written during SetUp, a test that needs a section there must fill the section member before the
 * base SetUp runs.
 */
#include "EditorFixture.h"

#include "core/modMain.h"
#include "data/EditorSettings.h"
#include "mainwindow/CodePaneMenus.h"

#include "codeedit/CodeSenseGlobals.h"

namespace {

class EditorSettingsTest : public EditorFixture {
protected:
    QByteArray iniText() const override { return "[SYSTEM]\r\nLANGUAGE=\r\n" + section; }
    // Left empty, it yields an ini file without an [EDITOR] section.
    QByteArray section;
};

TEST_F(EditorSettingsTest, MissingSectionGivesTheDefaultFontAndLeavesTheRest)
{
    // A control that no settings have touched, as the measure for values that must stay at their
    // defaults.
    codeedit::CodeEditControl plain;
    clsEditor &e = editor();
    EXPECT_EQ(control().Font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(control().Font().pointSizeF(), 11.0);
    EXPECT_FALSE(control().Font().bold());
    EXPECT_EQ(control().GetColor(4), plain.GetColor(4));
    EXPECT_EQ(control().ColorSyntax(), plain.ColorSyntax());
    EXPECT_EQ(control().Language(), QStringLiteral("Basic"));
    EXPECT_FALSE(e.Globals->Languages().contains(QStringLiteral("Pascal")));
    EXPECT_TRUE(e.Globals->Languages().contains(QStringLiteral("SQL")));
    EXPECT_FALSE(control().Modified());
}

TEST_F(EditorSettingsTest, ValuesAreReadByTheirKind)
{
    struct Case {
        QString key, value;
        std::function<bool(const codeedit::CodeEditControl &)> holds;
    };
    codeedit::CodeEditControl plain;
    // An unknown word such as "maybe" must leave this default standing, whichever it is.
    const bool syntax = plain.ColorSyntax();
    // The font flag is read as a number, so "True" does not make it bold while "2" does.
    // COLOR_SYNTAX also understands words, in any case. A size uses its leading number, so
    // "10.5pt" becomes 10.5, and a negative colour arrives with its sign.
    const QList<Case> cases = {
        {"FONT_BOLD", "True", [](auto &c) { return !c.Font().bold(); }},
        {"FONT_BOLD", "2", [](auto &c) { return c.Font().bold(); }},
        {"FONT_SIZE", "10.5pt", [](auto &c) { return c.Font().pointSizeF() == 10.5; }},
        {"COLOR_SYNTAX", "0", [](auto &c) { return !c.ColorSyntax(); }},
        {"COLOR_SYNTAX", "fAlSe", [](auto &c) { return !c.ColorSyntax(); }},
        {"COLOR_SYNTAX", "maybe", [syntax](auto &c) { return c.ColorSyntax() == syntax; }},
        {"COLOR_KEYWORD", "-2147483640", [](auto &c) { return c.GetColor(8) == -2147483640; }},
        {"TAB_SIZE", "7", [](auto &c) { return c.TabSize() == 7; }},
    };
    for (const Case &c : cases) {
        // Fresh objects for each case, so that no value carries over into the next one.
        clsINI ini;
        ini.setValue(QStringLiteral("EDITOR"), c.key, c.value);
        codeedit::CodeEditControl control;
        codeedit::CodeSenseGlobals globals;
        EditorSettings::code().Apply(control, globals, ini);
        EXPECT_TRUE(c.holds(control)) << c.key.toStdString() << "=" << c.value.toStdString();
    }
}

TEST_F(EditorSettingsTest, HotKeysTextKeepsEveryByte)
{
    // A number counts only once its full stop has been read: "3.0.65." gives three bytes, "3.0.65"
    // loses the 65, and "365" gives none. A part that is no number becomes 0. The explicit lengths
    // are needed because a zero byte would otherwise end the expected data early.
    const QList<QPair<QString, QByteArray>> cases = {
        {"3.0.65.", QByteArray("\x03\x00\x41", 3)},
        {"3.0.65", QByteArray("\x03\x00", 2)},
        {"1.a.2.", QByteArray("\x01\x00\x02", 3)},
        {"365", QByteArray()},
    };
    for (const auto &[text, bytes] : cases)
        EXPECT_EQ(EditorSettings::hotKeysBytes(text), bytes) << text.toStdString();

    // The library's table goes out and comes back whole, last byte too.
    codeedit::CodeSenseGlobals globals;
    const QByteArray table = globals.GetHotKeys();
    EXPECT_EQ(EditorSettings::hotKeysBytes(EditorSettings::hotKeysText(table)), table);
}

TEST_F(EditorSettingsTest, SaveAddsTheSectionInTableOrderAndKeepsIt)
{
    editor().SaveProp();
    clsINI &ini = modMain::IniFile();
    // Positions passed to ValueName count from 1, so 57 is the last entry.
    ASSERT_EQ(ini.ValuesCount(QStringLiteral("EDITOR")), 57);
    EXPECT_EQ(ini.ValueName(QStringLiteral("EDITOR"), 1), QStringLiteral("FONT_NAME"));
    EXPECT_EQ(ini.ValueName(QStringLiteral("EDITOR"), 5), QStringLiteral("COLOR_BOOKMARK"));
    EXPECT_EQ(ini.ValueName(QStringLiteral("EDITOR"), 36), QStringLiteral("COLOR_SYNTAX"));
    EXPECT_EQ(ini.ValueName(QStringLiteral("EDITOR"), 57), QStringLiteral("HOT_KEYS"));
    control().setEditorFont(QFont(QStringLiteral("Courier New"), 13));
    // A second save must overwrite the entries in place; the count and the first name checked next
    // would reveal appended ones.
    editor().SaveProp();
    EXPECT_EQ(ini.ValuesCount(QStringLiteral("EDITOR")), 57);
    EXPECT_EQ(ini.ValueName(QStringLiteral("EDITOR"), 1), QStringLiteral("FONT_NAME"));
    const QByteArray file = readFile(QStringLiteral("Velmo.ini"));
    EXPECT_TRUE(file.contains("FONT_NAME=Courier New")) << "the file was rewritten";
    EXPECT_TRUE(file.contains("FONT_SIZE=13\r\n"));
    EXPECT_LT(file.indexOf("[SYSTEM]"), file.indexOf("[EDITOR]"));
}

TEST_F(EditorSettingsTest, PackageModeOnlyBindsTheControlButSavePropStillWrites)
{
    // The editor object has to go first, because the package flag takes effect when the next
    // editor() call builds a new one.
    Globals::releaseScriptEditor();
    Globals::frmMain().ctrEditor()->setEditorFont(QFont(QStringLiteral("Courier New"), 9));
    modMain::PackageMode = true;
    clsEditor &e = editor();
    EXPECT_EQ(e.Script.data(), Globals::frmMain().ctrEditor());
    EXPECT_FALSE(e.Globals) << "no globals object";
    EXPECT_EQ(control().Font().pointSizeF(), 9.0) << "design-time values stay";
    e.SaveProp();
    EXPECT_EQ(modMain::IniFile().value(QStringLiteral("EDITOR"), QStringLiteral("FONT_SIZE")), QStringLiteral("9"));
    // The hot keys are written even though this editor has no globals object to take them from.
    EXPECT_FALSE(modMain::IniFile().value(QStringLiteral("EDITOR"), QStringLiteral("HOT_KEYS")).isEmpty());
    modMain::PackageMode = false;
}

TEST_F(EditorSettingsTest, AFailedWriteFromTheOptionsIsSaidOncePerSession)
{
    editor();
    // The folder does not exist, so each later write to the ini file fails.
    modMain::IniFile().setFileName(home.filePath(QStringLiteral("no/such/folder/Velmo.ini")));
    // One answer is queued for two calls, since the second failure must stay silent.
    velmotest::responder().expectMsgBox(ui::vbOK);
    CodePaneMenus::ctrEditor_PropsChange();
    CodePaneMenus::ctrEditor_PropsChange(); // no second message
    // Called directly, the error reaches the caller; only the menu handler turns it into a
    // message.
    EXPECT_ANY_THROW(editor().SaveProp()) << "a script's SaveProp gets the error";
}

class EditorSettingsFromFileTest : public EditorSettingsTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which writes the ini file from it.
        section = "[EDITOR]\r\nFONT_NAME=Courier New\r\nFONT_SIZE=9\r\nFONT_ITALIC=1\r\nTAB_SIZE=3\r\n";
        EditorSettingsTest::SetUp();
    }
};

TEST_F(EditorSettingsFromFileTest, TheConstructorAppliesTheSection)
{
    EXPECT_EQ(control().Font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(control().Font().pointSizeF(), 9.0);
    EXPECT_TRUE(control().Font().italic());
    EXPECT_EQ(control().TabSize(), 3);
}

} // namespace
