/*
 * Checks the main toolbar from its layout to its effect: the order, style, tips and icons of the
 * buttons, the keyed access to them, and which handler a click reaches. The handlers are members
 * of the window, so a test can swap them for recorders and call MainToolbar::ButtonClick directly,
 * or leave them alone and click the real widgets. The outcome of a click depends on the key, on
 * whether the run document is active and on the mode of the modal form. Those last two are global
 * and are set back by the tests that change them.
 */
#include "MainWindowFixture.h"

#include "automation/Error.h"
#include "core/clsApp.h"
#include "core/modMain.h"
#include "core/clsINI.h"
#include "data/clsSQLEditor.h"
#include "designer/DesignMenus.h"
#include "designer/clsDocument.h"
#include "designer/clsTemplate.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/MainToolbar.h"
#include "sheet/F1Book.h"
#include "view/clsModalForm.h"

#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Adds a shortcut to the keyed toolbar and a recorder for clicks to the plain window fixture. A
// test that wants the real effect of a button must not call record, because that replaces the
// window's own handlers.
class MainToolbarTest : public MainWindowFixture {
protected:
    KeyedToolBar &bar() { return KeyedToolBar::of(window().tbToolBar); }

    // Every handler the buttons reach records its name.
    void record()
    {
        // The handlers belong to the window that exists now; after Globals::releaseFrmMain() a new
        // window would need record() again.
        MenuHandlers &h = window().Handlers;
// One argument gives both the member and its text, so the two can't drift apart:
// VELMO_RECORD(mndHome) sets h.mndHome to append "mndHome" to calls.
#define VELMO_RECORD(name) h.name = [this] { calls << QStringLiteral(#name); };
        VELMO_RECORD(mnpFileNewProject)
        VELMO_RECORD(mnpFileOpenProject)
        VELMO_RECORD(mnpFileSaveProject)
        VELMO_RECORD(mnpFilePrint)
        VELMO_RECORD(mnpFilePrintPreview)
        VELMO_RECORD(mnpFilePageSetup)
        VELMO_RECORD(mnpEditCut)
        VELMO_RECORD(mnpEditCopy)
        VELMO_RECORD(mnpEditPaste)
        VELMO_RECORD(mnpEditUndo)
        VELMO_RECORD(mnpEditRedo)
        VELMO_RECORD(mnpViewPreview)
        VELMO_RECORD(mnpViewForm)
        VELMO_RECORD(mnpViewScript)
        VELMO_RECORD(mnpViewSQL)
        VELMO_RECORD(mnpViewProjectExplorer)
        VELMO_RECORD(mnpViewDatabaseBrowser)
        VELMO_RECORD(mnpViewMenuDesigner)
        VELMO_RECORD(mnpProjectProperties)
        VELMO_RECORD(mnpFormProperties)
        VELMO_RECORD(mnpDatabaseConnect)
        VELMO_RECORD(mnpDatabaseSQLBulder)
        VELMO_RECORD(mnpDatabaseQueryExecute)
        VELMO_RECORD(mnpHelpContents)
        VELMO_RECORD(mndHome)
        VELMO_RECORD(mndFilePrint)
        VELMO_RECORD(mndFilePreview)
        VELMO_RECORD(mndFilePrintSetup)
        VELMO_RECORD(mndViewTabs)
        VELMO_RECORD(mndViewProject)
        VELMO_RECORD(mndHelpContenst)
        VELMO_RECORD(mndDocumentModify)
        VELMO_RECORD(mndDocumentFind)
        VELMO_RECORD(mndDocumentGoTop)
        VELMO_RECORD(mndDocumentGoPrevious)
        VELMO_RECORD(mndDocumentGoNext)
        VELMO_RECORD(mndDocumentGoBottom)
        VELMO_RECORD(mndDocumentNew)
        VELMO_RECORD(mndDocumentDelete)
        VELMO_RECORD(mndDocumentRefresh)
        VELMO_RECORD(mndDocumentUpdate)
        VELMO_RECORD(mndDocumentInsertRow)
        VELMO_RECORD(mndDocumentDeleteRow)
        VELMO_RECORD(mndDocumentExportToExcel)
        VELMO_RECORD(mndDocumentMail)
        VELMO_RECORD(mndDocumentPopup)
        VELMO_RECORD(CommentsSelection)
        VELMO_RECORD(UnCommentsSelection)
#undef VELMO_RECORD
        h.editorCommand = [this](int command) { calls << QStringLiteral("editor %1").arg(command); };
    }

    // Handler names in the order they were called; an editor command is noted with its number, as
    // in "editor 163". Clear it before a click whose calls are to be compared alone.
    QStringList calls;
};

// The expected keys from left to right. Entry 0 here is button 1 on the bar. An empty string is a
// separator without a key, while the keys starting with "Ph" or "EditPh" are separators that can
// be reached by name. A button added to the bar has to be added here in the same place, and the
// counts 74 and 10 below change with it.
const QStringList allKeys = {
    "Home", "Tree", "New", "Open", "Save", "", "Print", "PrintPreview", "PrintSetup", "", "Cut", "Copy", "Paste", "",
    "Undo", "Redo", "", "Document", "Template", "Editor", "SQL", "", "Project", "Database", "Menu", "", "DBOpen",
    "DBBuild", "DBQuery", "", "AppProperty", "FormProperty", "Ph0101", "DocGoTop", "DocGoPrevious", "DocGoNext",
    "DocGoBottom", "Ph1111", "DocModify", "Ph1231", "DocFind", "Ph023", "DocNew", "DocDelete", "Ph2", "DocRefresh",
    "DocUpdate", "Ph3", "DocInsertRow", "DocDeleteRow", "Ph4", "DocPopup", "Ph5", "DocExportToExcel", "",
    "DocIncSize", "DocDecSize", "", "DocMail", "", "DocTools", "EditIndRight", "EditIndLeft", "EditPh1", "EditCom",
    "EditUnCom", "EditPh2", "EditSetMark", "EditMarkGoNext", "EditMarkGoPrev", "EditMarkDel", "EditPh3",
    "EditTemplate", "Help"};

TEST_F(MainToolbarTest, ButtonsInOrderWithTheirStyles)
{
    KeyedToolBar &b = bar();
    // The walk below and the index checks depend on this count, so a wrong one ends the test at
    // once.
    ASSERT_EQ(b.Count(), 74);
    QStringList walked;
    for (int i = 1; i <= b.Count(); ++i)
        walked << KeyedToolBar::Key(b.button(i));
    EXPECT_EQ(walked, allKeys);
    // Valid indexes run from 1 to Count(); the neighbours on both sides, 0 and 75, give null.
    EXPECT_EQ(b.button(0), nullptr);
    EXPECT_EQ(b.button(75), nullptr);
    EXPECT_EQ(walked.count(QString()), 10);

    for (int i = 1; i <= b.Count(); ++i) {
        QAction *button = b.button(i);
        // Upper-casing lets one test catch the whole group: "Ph0101" becomes "PH0101" and
        // "EditPh1" becomes "EDITPH1". "Print" becomes "PRINT", which does not start with "PH", so
        // it stays a button.
        const QString key = KeyedToolBar::Key(button).toUpper();
        const bool separator = key.isEmpty() || key.startsWith("PH") || key.startsWith("EDITPH");
        EXPECT_EQ(KeyedToolBar::style(button) == KeyedToolBar::tbrSeparator, separator) << qPrintable(key);
        if (separator)
            EXPECT_TRUE(button->toolTip().isEmpty() || button->isSeparator());
        else
            EXPECT_FALSE(button->icon().isNull()) << qPrintable(key);
    }
    EXPECT_EQ(KeyedToolBar::style(b.button("DocModify")), KeyedToolBar::tbrCheck);
    for (const char *key : {"DocExportToExcel", "DocTools", "EditTemplate"})
        EXPECT_EQ(KeyedToolBar::style(b.button(key)), KeyedToolBar::tbrDropdown) << key;
    // The key groups, tested on the upper-cased start of a key: the form
    // designer hides the "DOC", "PH" and "EDIT" groups, which hold "Document"
    // and "Editor" as well, shows "PRINT", then shows "Editor" by name.
    for (int i = 1; i <= b.Count(); ++i)
        b.button(i)->setVisible(!KeyedToolBar::Key(b.button(i)).startsWith("Print"));
    // The loop above hid the three print buttons and showed the rest, the reverse of what is
    // expected now. Both the hiding and the showing therefore have to come from this call.
    DesignMenus::setButtons(window());
    for (const char *key : {"Document", "DocTools", "DocGoTop", "Ph0101", "Ph5", "EditCom", "EditPh1", "EditTemplate"})
        EXPECT_FALSE(b.button(key)->isVisible()) << key;
    for (const char *key : {"Print", "PrintPreview", "PrintSetup", "Editor", "Help"})
        EXPECT_TRUE(b.button(key)->isVisible()) << key;

    // The export list is the window's; the others start empty.
    QMenu *export_ = b.ButtonMenus("DocExportToExcel");
    // The entries are read by index next, so a wrong size must stop the test here.
    ASSERT_EQ(export_->actions().size(), 2);
    EXPECT_EQ(export_->actions()[0]->objectName(), "DocExData");
    EXPECT_EQ(export_->actions()[0]->text(), "Export data only to MS Excel");
    EXPECT_EQ(export_->actions()[1]->objectName(), "DocExFile");
    EXPECT_EQ(export_->actions()[1]->text(), "Save to file");
    EXPECT_TRUE(b.ButtonMenus("DocTools")->actions().isEmpty());
}

TEST_F(MainToolbarTest, ToolTipsWithNumbersLocalised)
{
    // Each tip is compared as a whole, so a number left in front of the text or a missing
    // translation step would show.
    const struct {
        const char *key, *tip;
    } cases[] = {{"Home", "Go HomePage"}, {"SQL", "Data View"}, {"DBOpen", "Database Connect"},
                 {"DocFind", "Find"},     {"DocNew", "New"},   {"DocMail", "Sand Mail"},
                 {"DocTools", "Tools"},   {"EditMarkDel", "Clear All Bookmarks"}};
    for (const auto &c : cases)
        EXPECT_EQ(bar().button(c.key)->toolTip(), c.tip) << c.key;

    // A language file's text wins when the window loads.
    modMain::LanguageFile().parseText(QStringLiteral("[LOCALNAMES]\r\n1173=Suchen\r\n"));
    // The tips are set while a window loads, so the old window has to go after the language text
    // is in place; the next bar() call builds a new one.
    Globals::releaseFrmMain();
    // This asks the QToolButton and not the QAction, so the translated text must have reached the
    // widget on screen.
    EXPECT_EQ(bar().toolButton("DocFind")->toolTip(), "Suchen");
    modMain::LanguageFile().parseText(QString());
}

TEST_F(MainToolbarTest, KeyedFaceIgnoresMissingKeysAndGuardsEntryLists)
{
    KeyedToolBar &b = bar();
    // With an unknown key the setters do nothing and the getters answer 0 or false, so callers
    // need not test for a button first.
    b.setVisible("NoSuchKey", false);
    b.setEnabled("NoSuchKey", false);
    b.setValue("NoSuchKey", 1);
    EXPECT_EQ(b.Value("NoSuchKey"), 0);
    EXPECT_FALSE(b.Visible("NoSuchKey"));
    EXPECT_EQ(b.button("docfind"), nullptr); // keys are exact

    b.setValue("DocModify", 1);
    EXPECT_EQ(b.Value("DocModify"), 1);
    b.setValue("DocModify", 0);
    EXPECT_EQ(b.Value("DocModify"), 0);
    b.setVisible("DocFind", false);
    EXPECT_FALSE(b.Visible("DocFind"));

    b.addButtonMenu("DocTools", 1, "EXPORT", "Export");
    // Entry indexes count from 1 and insert before the entry already there: STATS goes in at 1 and
    // pushes EXPORT to 2.
    b.addButtonMenu("DocTools", 1, "STATS", "Stats");
    QStringList order;
    for (QAction *entry : b.ButtonMenus("DocTools")->actions())
        order << entry->objectName();
    EXPECT_EQ(order, QStringList({"STATS", "EXPORT"}));
    try {
        // With two entries the places 1 to 3 are open, 3 meaning append. 4 would leave a gap and
        // raises IndexOutOfBounds.
        b.addButtonMenu("DocTools", 4, "LATE", "Late");
        // Reached when nothing was thrown. FAIL returns from the test and throws nothing itself,
        // so the catch below does not swallow it.
        FAIL() << "past the end";
    } catch (const automation::Error &e) {
        EXPECT_EQ(e.number(), KeyedToolBar::IndexOutOfBounds);
    }
    try {
        // Index 3 is a valid place, so the key alone is refused: entry keys are compared without
        // regard to case and "export" meets "EXPORT". Button keys, in contrast, are exact.
        b.addButtonMenu("DocTools", 3, "export", "Again");
        FAIL() << "taken key";
    } catch (const automation::Error &e) {
        EXPECT_EQ(e.number(), KeyedToolBar::KeyNotUnique);
    }
    b.clearButtonMenus("DocTools");
    EXPECT_TRUE(b.ButtonMenus("DocTools")->actions().isEmpty());
    // "Home" is not a dropdown button and has no list to add to, so the answer is null.
    EXPECT_EQ(b.addButtonMenu("Home", 1, "X", "x"), nullptr);
}

TEST_F(MainToolbarTest, DispatchByKeyAndMode)
{
    // Without the recorders the clicks below would start the real commands.
    record();
    // Each row is a key, the run state, the modal mode and the calls expected. The same key may
    // lead to different handlers: "Help" gives mnpHelpContents in design and mndHelpContenst in
    // run mode. An empty list means that the click is dropped, as for "Home" while a modal form is
    // open.
    const struct {
        const char *key;
        bool run;
        int modal;
        QStringList expected;
    } cases[] = {
        {"Help", false, 0, {"mnpHelpContents"}},
        {"Help", true, 0, {"mndHelpContenst"}},
        {"New", false, 0, {"mnpFileNewProject"}},
        {"PrintSetup", false, 0, {"mnpFilePageSetup"}},
        {"PrintSetup", true, 0, {"mndFilePrintSetup"}},
        {"Print", true, 0, {"mndFilePrint"}},
        {"PrintPreview", false, 0, {"mnpFilePrintPreview"}},
        {"Tree", false, 0, {}},
        {"Tree", true, 0, {"mndViewTabs"}},
        {"Home", true, 0, {"mndHome"}},
        {"Home", true, 1, {}},
        {"Template", false, 0, {"mnpViewForm"}},
        {"Template", true, 0, {"mndViewProject"}},
        {"Template", true, 1, {}},
        {"Editor", false, 0, {"mnpViewScript"}},
        {"Editor", true, 1, {}},
        {"Document", false, 0, {"mnpViewPreview"}},
        {"SQL", false, 0, {"mnpViewSQL"}},
        {"Database", false, 0, {"mnpViewDatabaseBrowser"}},
        {"FormProperty", false, 0, {"mnpFormProperties"}},
        {"DBQuery", false, 0, {"mnpDatabaseQueryExecute"}},
        {"Redo", true, 0, {"mnpEditRedo"}},
        {"EditIndRight", false, 0, {"editor 163"}},
        {"EditIndLeft", false, 0, {"editor 127"}},
        {"EditSetMark", false, 0, {"editor 204"}},
        {"EditMarkGoNext", false, 0, {"editor 206"}},
        {"EditMarkGoPrev", false, 0, {"editor 205"}},
        {"EditMarkDel", false, 0, {"editor 207"}},
        {"EditCom", false, 0, {"CommentsSelection"}},
        {"DocModify", true, 0, {"mndDocumentModify"}},
        {"DocGoBottom", true, 0, {"mndDocumentGoBottom"}},
        {"DocExportToExcel", true, 0, {"mndDocumentExportToExcel"}},
        {"DocPopup", true, 0, {"mndDocumentPopup"}},
        // Separators, the template list's face and keys in another case do nothing.
        {"EditTemplate", false, 0, {}},
        {"Ph2", true, 0, {}},
        {"", true, 0, {}},
        {"help", false, 0, {}},
        {"DOCFIND", true, 0, {}},
    };
    // Each round empties the record and sets both states afresh, so the rows don't depend on their
    // order.
    for (const auto &c : cases) {
        calls.clear();
        Globals::RunDocument().Active = c.run;
        Globals::ModalForm().setMode(c.modal);
        MainToolbar::ButtonClick(window(), QString::fromLatin1(c.key));
        EXPECT_EQ(calls, c.expected) << c.key << (c.run ? " run" : " design") << " modal " << c.modal;
    }
    // Both states are global and would otherwise change what later clicks reach.
    Globals::RunDocument().Active = false;
    Globals::ModalForm().setMode(0);

    // A failing handler ends the click; the next one works.
    window().Handlers.mnpFileSaveProject = [] { throw automation::Error(5, QStringLiteral("boom")); };
    // The error has to be caught inside ButtonClick. On a real click it would otherwise run
    // through Qt's event handling, which does not support exceptions.
    EXPECT_NO_THROW(MainToolbar::ButtonClick(window(), QStringLiteral("Save")));
}

TEST_F(MainToolbarTest, ZoomSteps)
{
    // A step is 10, and the bound is tested on the value before the step. Zooming in from 400 or
    // more starts over at 100 + 10 = 110, while 395 is still below the bound and gives 405.
    // Zooming out from 10 or less starts over at 100 - 10 = 90, while 11 still steps down to 1.
    const struct {
        qint16 from, to;
    } in[] = {{100, 110}, {390, 400}, {400, 110}, {450, 110}, {395, 405}, {405, 110}},
      out[] = {{100, 90}, {20, 10}, {10, 90}, {5, 90}, {11, 1}};
    for (const auto &c : in)
        EXPECT_EQ(MainToolbar::zoomIn(c.from), c.to) << c.from;
    for (const auto &c : out)
        EXPECT_EQ(MainToolbar::zoomOut(c.from), c.to) << c.from;

    // On the run sheet, which holds 10 to 400: a step past stops at the bound.
    Globals::RunDocument().Active = true;
    // The sheet clamps what the plain functions hand it. From 395 the step gives 405 and the sheet
    // keeps 400; from 15 it gives 5 and the sheet keeps 10. The next step from such a bound starts
    // over, at 110 or 90.
    sheet::F1Book &runSheet = *window().ctrDocument;
    const struct {
        const char *key;
        int from, to;
    } sheetCases[] = {{"DocIncSize", 100, 110}, {"DocIncSize", 395, 400}, {"DocIncSize", 400, 110},
                      {"DocDecSize", 15, 10},   {"DocDecSize", 10, 90}};
    for (const auto &c : sheetCases) {
        runSheet.setViewScale(c.from);
        MainToolbar::ButtonClick(window(), QString::fromLatin1(c.key));
        EXPECT_EQ(runSheet.ViewScale(), c.to) << c.key << " from " << c.from;
    }
    Globals::RunDocument().Active = false;
}

TEST_F(MainToolbarTest, ClickingTheButtonsOnScreen)
{
    // Mouse clicks go to real widgets, which need a shown window and a finished layout.
    show();
    // Zoom in run mode scales the run sheet.
    Globals::RunDocument().Active = true;
    window().ctrDocument->setViewScale(100);
    QToolButton *zoomIn = bar().toolButton("DocIncSize");
    ASSERT_NE(zoomIn, nullptr);
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_EQ(window().ctrDocument->ViewScale(), 110);
    // "SQL" is to be clicked as a design-mode button, so run mode has to end first.
    Globals::RunDocument().Active = false;

    // "SQL" opens the data view, as View > Data View does.
    QTest::mouseClick(bar().toolButton("SQL"), Qt::LeftButton);
    EXPECT_TRUE(Globals::SQLEditor().Active());
    EXPECT_EQ(window().currentView(), window().WorkField());
    EXPECT_FALSE(window().tvDatabase->isHidden());
}

TEST_F(MainToolbarTest, TemplateLeavesTheDataViewForTheDesignSheet)
{
    Globals::App().Create();
    show();
    QTest::mouseClick(bar().toolButton("SQL"), Qt::LeftButton);
    // If the data view had not opened, going back from it would prove nothing.
    ASSERT_TRUE(Globals::SQLEditor().Active());
    // "Template" goes back to the form on the design sheet, as View > Object does.
    QTest::mouseClick(bar().toolButton("Template"), Qt::LeftButton);
    EXPECT_FALSE(Globals::SQLEditor().Active());
    EXPECT_TRUE(Globals::FormEditor().Active());
    EXPECT_EQ(window().currentView(), window().ctrTemplate);
    // F6, the menu item's key, does the same.
    QTest::mouseClick(bar().toolButton("SQL"), Qt::LeftButton);
    // The data view was opened again just before; with the design sheet still in front, the check
    // after the key would pass without the key doing anything.
    QTest::keyClick(&window(), Qt::Key_F6);
    EXPECT_TRUE(Globals::FormEditor().Active());
}

} // namespace
