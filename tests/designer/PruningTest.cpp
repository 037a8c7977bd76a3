/*
 * Checks which separators stay visible once the items around them are hidden. The first test runs
 * the pruning on a bare toolbar described by a string of letters, so the rule itself can be read
 * off a table. The others hide real menu entries of the window, ask the designer to prune and look
 * at the named separators and at the menu title, which must go when nothing under it is left.
 * Pruning is repeated on the same menus, so it has to show again what an earlier pass took away.
 */
#include "DesignerFixture.h"

#include "designer/RunMenus.h"
#include "designer/SeparatorPruning.h"

#include <QToolBar>

namespace {

class PruningTest : public DesignerFixture {};

// Both strings have one character per toolbar entry and the same length; buttons keep their letter
// in the expected one.
struct Line {
    const char *items;    // x visible button, h hidden button, S separator, s separator hidden beforehand
    const char *expected; // the separators afterwards: S shown, - hidden
};

TEST(SeparatorPruning, LineKeepsOnlySeparatorsBetweenVisibleButtons)
{
    // In "xShSx" the first separator stays and the second goes, because the hidden button leaves
    // nothing visible between them. In "xsx" a separator hidden beforehand comes back, since it
    // now divides two visible buttons. In "xS" a trailing one stays, while a leading one, as in
    // "Sxx", goes.
    const Line cases[] = {
        {"Sxx", "-xx"},     {"xSSSx", "xS--x"}, {"xS", "xS"},   {"xShSx", "xSh-x"},
        {"hSx", "h-x"},     {"xsx", "xSx"},     {"xSsx", "xS-x"}, {"hShSh", "h-h-h"},
    };
    for (const Line &line : cases) {
        QToolBar bar;
        KeyedToolBar &keyed = KeyedToolBar::of(&bar);
        const QString items = QString::fromLatin1(line.items);
        for (int i = 0; i < items.size(); ++i) {
            const bool separator = items[i].toLower() == u's';
            QAction *button = keyed.add(QStringLiteral("Ph%1").arg(i), separator ? KeyedToolBar::tbrSeparator
                                                                                  : KeyedToolBar::tbrDefault);
            // Covers both hidden letters, so a lower-case s starts as a separator that is already
            // out of sight.
            button->setVisible(items[i] != u'h' && items[i] != u's');
        }
        SeparatorPruning::pruneToolbar(&bar);
        QString got;
        // The bar counts from 1 and the string from 0, hence items[i - 1]. Only separators are
        // read back from the bar; a button's letter is copied from the input.
        for (int i = 1; i <= keyed.Count(); ++i) {
            QAction *button = keyed.button(i);
            got += KeyedToolBar::style(button) == KeyedToolBar::tbrSeparator ? (button->isVisible() ? 'S' : '-')
                                                                             : items[i - 1];
        }
        EXPECT_EQ(got, QString::fromLatin1(line.expected)) << line.items;
    }
}

// One state of the run menus: the entries to hide, and what pruning must make of the separators
// and of the Document menu itself.
struct Groups {
    const char *name;
    std::vector<const char *> hidden;
    std::vector<const char *> separatorsShown;
    std::vector<const char *> separatorsHidden;
    bool documentShown;
};

TEST_F(PruningTest, RunMenusShowSeparatorsOnlyBetweenVisibleGroups)
{
    frmMain &w = window();
    // Installed first, because the mnd entries looked up below belong to the run menus.
    RunMenus::install(w);
    const std::vector<const char *> navigation = {"mndDocumentGoTop", "mndDocumentGoPrevious", "mndDocumentGoNext",
                                                  "mndDocumentGoBottom"};
    std::vector<const char *> everything = {"mndDocumentModify", "mndDocumentFind", "mndDocumentNew",
                                            "mndDocumentDelete", "mndDocumentRefresh", "mndDocumentUpdate",
                                            "mndDocumentInsertRow", "mndDocumentDeleteRow", "mndDocumentPopup",
                                            "mndDocumentMail", "mndDocumentExportToExcel"};
    // Completes the list to 15 entries. It serves both to reset the menus before each case and as
    // the hidden set of "nothing allowed".
    everything.insert(everything.end(), navigation.begin(), navigation.end());
    // Each case names just the separators it is about. "only find" hides 14 of the 15 entries,
    // leaving no second group to divide, yet the menu stays. The last case hides nothing and
    // follows the one that hid everything, so separators and menu must both return.
    const Groups cases[] = {
        {"no navigation", navigation, {"mndDocumentBar2"}, {"mndDocumentBar1"}, true},
        {"no mail", {"mndDocumentMail"}, {"mndDocumentBar8"}, {"mndDocumentBar7"}, true},
        {"no mail, no export", {"mndDocumentMail", "mndDocumentExportToExcel"}, {},
         {"mndDocumentBar7", "mndDocumentBar8"}, true},
        {"only find", {"mndDocumentModify", "mndDocumentGoTop", "mndDocumentGoPrevious", "mndDocumentGoNext",
                       "mndDocumentGoBottom", "mndDocumentNew", "mndDocumentDelete", "mndDocumentRefresh",
                       "mndDocumentUpdate", "mndDocumentInsertRow", "mndDocumentDeleteRow", "mndDocumentPopup",
                       "mndDocumentMail", "mndDocumentExportToExcel"},
         {}, {"mndDocumentBar1", "mndDocumentBar2", "mndDocumentBar8"}, true},
        {"nothing allowed", everything, {}, {"mndDocumentBar1", "mndDocumentBar8"}, false},
        {"the next form allows one", {}, {"mndDocumentBar1", "mndDocumentBar8"}, {}, true},
    };
    for (const Groups &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case, which left its own entries hidden on the same window.
        for (const char *item : everything)
            w.menuItem(QString::fromLatin1(item))->setVisible(true);
        for (const char *item : c.hidden)
            w.menuItem(QString::fromLatin1(item))->setVisible(false);
        designer().RemoveEmptyPrompt();
        for (const char *bar : c.separatorsShown)
            EXPECT_TRUE(shown(bar)) << bar;
        for (const char *bar : c.separatorsHidden)
            EXPECT_FALSE(shown(bar)) << bar;
        EXPECT_EQ(shown("mndDocument"), c.documentShown);
    }
}

TEST_F(PruningTest, RunFileMenuWithoutHomeKeepsPrintingWithoutASeparator)
{
    frmMain &w = window();
    RunMenus::install(w);
    // With Home gone nothing stands above the separator, so it would open the menu; the printing
    // entries still keep the menu itself.
    w.menuItem(QStringLiteral("mndHome"))->setVisible(false);
    designer().RemoveEmptyPrompt();
    EXPECT_FALSE(shown("mndFileBar1"));
    EXPECT_TRUE(shown("mndFile"));
    // Takes away the remaining printing entries, after which the title must go as well.
    for (const char *item : {"mndFilePrint", "mndFilePreview", "mndFilePrintSetup", "mndFilePageSetup"})
        w.menuItem(QString::fromLatin1(item))->setVisible(false);
    designer().RemoveEmptyPrompt();
    EXPECT_FALSE(shown("mndFile"));
}

TEST_F(PruningTest, DesignFileMenuNeitherStartsWithNorDoublesASeparator)
{
    frmMain &w = window();
    w.mnpFileRecentFile1->setText(QStringLiteral("1 /tmp/a.vmp"));
    w.mnpFileRecentFile1->setVisible(true);
    auto *file = w.findChild<QMenu *>(QStringLiteral("mnpFile"));
    // A separator is put at the very start, which pruning has to hide, and another at the end of
    // the menu.
    file->insertSeparator(file->actions().constFirst());
    file->addSeparator();
    // Activating the designer is what prunes the design menus here; the loop below reads the
    // outcome.
    designer().Activate();
    bool previousSeparator = true; // a first visible separator counts as doubled
    for (QAction *item : file->actions()) {
        // Hidden entries are skipped without touching previousSeparator, so two separators with
        // just hidden items between them count as doubled.
        if (!item->isVisible())
            continue;
        EXPECT_FALSE(item->isSeparator() && previousSeparator) << item->objectName().toStdString();
        previousSeparator = item->isSeparator();
    }
    EXPECT_TRUE(w.mnpFileRecentFile1->isVisible());
}

} // namespace
