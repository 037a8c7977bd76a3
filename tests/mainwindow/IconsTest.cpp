/*
 * Checks by theme name that menu items, toolbar buttons and tree nodes show the right pictures. An
 * icon's name stands for its picture, so no pixels are compared, and an icon without a name counts
 * as drawn rather than themed. The fixture puts the theme in place before the base fixture does
 * its own setup, then reads icons by menu item name or toolbar key. The menu table is the
 * reference: toolbar tests compare buttons with menu items instead of naming the pictures again.
 */
#include "MainWindowFixture.h"

#include "core/ImageList.h"
#include "data/clsSQLEditor.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/ProjectExplorer.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

// The pictures users see come from the icon theme installed with the
// program; a drawn tile has no theme name.
class Icons : public MainWindowFixture {
protected:
    // The theme is installed before the base SetUp runs, so whatever that step builds already
    // finds the theme's icons.
    void SetUp() override
    {
        // A failed assertion here returns from SetUp at once and GoogleTest then skips the test
        // body, so a machine without the theme gives this one message instead of a mismatch for
        // each icon.
        ASSERT_TRUE(QDir(QStringLiteral("/usr/share/icons/breeze")).exists())
            << "breeze-icon-theme is missing: run tools/install-deps.sh";
        ImageList::installIconTheme();
        MainWindowFixture::SetUp();
    }
    // A menu item's picture, which it shows from its menu's first opening on.
    QAction *item(const char *name)
    {
        // The signal goes out once per test, to the menus directly on the bar and not to their
        // submenus. Later calls only look the item up by name.
        if (!m_menusOpened) {
            m_menusOpened = true;
            for (QAction *top : window().menuBar()->actions())
                if (QMenu *menu = top->menu())
                    emit menu->aboutToShow();
        }
        return window().menuItem(QString::fromLatin1(name));
    }
    QAction *button(const char *key) { return KeyedToolBar::of(window().tbToolBar).button(QString::fromLatin1(key)); }
    // A null action gives "(none)" while a drawn icon gives an empty string, so a failure message
    // tells a missing item from one that has no theme picture.
    static std::string pictureOf(const QAction *action) { return action ? action->icon().name().toStdString() : "(none)"; }

private:
    bool m_menusOpened = false;
};

// Pins each listed command to one theme name, for the mnp items and the mnd items alike. Pictures
// may repeat between menu items: "view-form" stands for mnpViewForm, mnpProjectNewForm,
// mnpMenuAttachForm and mndViewProject. Only the main toolbar below demands pictures that differ.
TEST_F(Icons, EveryMenuItemShowsThePictureOfItsCommand)
{
    const std::pair<const char *, const char *> pictures[] = {
        {"mnpFileNewProject", "document-new"},
        {"mnpFileOpenProject", "document-open"},
        {"mnpFileSaveProject", "document-save"},
        {"mnpFilePrint", "document-print"},
        {"mnpFilePrintPreview", "document-print-preview"},
        {"mnpFilePageSetup", "document-page-setup-symbolic"},
        {"mnpFileExit", "application-exit"},
        {"mnpEditUndo", "edit-undo"},
        {"mnpEditRedo", "edit-redo"},
        {"mnpEditCut", "edit-cut"},
        {"mnpEditCopy", "edit-copy"},
        {"mnpEditPaste", "edit-paste"},
        {"mnpEditCopyCellFormat", "draw-brush"},
        {"mnpEditSort", "view-sort-ascending"},
        {"mnpEditFind", "edit-find"},
        {"mnpViewPreview", "media-playback-start"},
        {"mnpViewForm", "view-form"},
        {"mnpViewScript", "text-x-script"},
        {"mnpViewProjectExplorer", "view-list-tree"},
        {"mnpProjectNewForm", "view-form"},
        {"mnpProjectNewModule", "text-x-script"},
        {"mnpProjectProperties", "document-properties"},
        {"mnpFormAddFieldsFromDatabase", "edit-table-insert-column-right"},
        {"mnpFormProperties", "configure"},
        {"mnpFormatCells", "table"},
        {"mnpFormatObject", "draw-rectangle"},
        {"mnpFormatObjectButton", "insert-button"},
        {"mnpFormatObjectCheckBox", "gnumeric-object-checkbox"},
        {"mnpFormatObjectListBox", "gnumeric-object-list"},
        {"mnpFormatObjectChart", "office-chart-bar"},
        {"mnpMenuChangeIcon", "insert-image"},
        {"mnpMenuAttachForm", "view-form"},
        {"mnpDatabaseConnect", "network-connect"},
        {"mnpDatabaseQueryExecute", "system-run"},
        {"mnpAddInsManager", "preferences-plugin"},
        {"mnpHelpContents", "help-contents"},
        {"mnpHelpAbout", "help-about"},
        {"mndHome", "go-home"},
        {"mndFilePrint", "document-print"},
        {"mndFilePreview", "document-print-preview"},
        {"mndFilePrintSetup", "document-page-setup-symbolic"},
        {"mndFileExit", "application-exit"},
        {"mndViewProject", "view-form"},
        {"mndDocumentModify", "document-edit"},
        {"mndDocumentGoTop", "go-top"},
        {"mndDocumentGoPrevious", "go-up"},
        {"mndDocumentGoNext", "go-down"},
        {"mndDocumentGoBottom", "go-bottom"},
        {"mndDocumentFind", "edit-find"},
        {"mndDocumentNew", "list-add"},
        {"mndDocumentDelete", "list-remove"},
        {"mndDocumentRefresh", "view-refresh"},
        {"mndDocumentUpdate", "dialog-ok-apply"},
        {"mndDocumentInsertRow", "edit-table-insert-row-below"},
        {"mndDocumentDeleteRow", "edit-table-delete-row"},
        {"mndDocumentPopup", "application-menu"},
        {"mndDocumentExportToExcel", "x-office-spreadsheet"},
        {"mndHelpContenst", "help-contents"},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run reports each wrong item by name.
    for (const auto &[name, picture] : pictures)
        EXPECT_EQ(pictureOf(item(name)), picture) << name;
}

TEST_F(Icons, ToolbarButtonsShowTheirCommandsPicturesEachItsOwn)
{
    // Pairs a toolbar key with the menu item of the same command. Each of these items is pinned in
    // the menu table above, so a new picture for a command is entered there and not here.
    const std::pair<const char *, const char *> sameAsMenu[] = {
        {"Open", "mnpFileOpenProject"}, {"Save", "mnpFileSaveProject"}, {"Copy", "mnpEditCopy"},
        {"Print", "mnpFilePrint"},      {"DocFind", "mndDocumentFind"}, {"DocGoTop", "mndDocumentGoTop"},
        {"Template", "mnpViewForm"},    {"Editor", "mnpViewScript"},    {"DocUpdate", "mndDocumentUpdate"},
    };
    for (const auto &[key, menuItem] : sameAsMenu)
        EXPECT_EQ(pictureOf(button(key)), pictureOf(item(menuItem))) << key;

    // Every keyed button of the main toolbar acts differently, so none may
    // look like another.
    QSet<QString> seen;
    // A picture is recorded only after it has been checked, so the first button to show it passes
    // and the second is reported. With two drawn tiles, the first fails only the empty check,
    // while the second fails both because the empty name is in the set by then.
    for (QAction *face : window().tbToolBar->actions()) {
        if (face->isSeparator())
            continue;
        const QString picture = face->icon().name();
        EXPECT_FALSE(picture.isEmpty()) << face->objectName().toStdString() << " shows a drawn tile";
        EXPECT_FALSE(seen.contains(picture)) << face->objectName().toStdString() << " repeats " << picture.toStdString();
        seen.insert(picture);
    }
}

TEST_F(Icons, FormatSqlAndNavigatorToolbarsShowThemedPictures)
{
    clsSQLEditor pane; // its toolbars made now, with the theme in place
    QList<QToolBar *> bars{window().tbToolbarFormat, pane.tbQuery(), pane.tbDatabase()};
    for (QToolBar *bar : bars) {
        ASSERT_NE(bar, nullptr);
        // Separators and buttons without an icon are passed over, so a bar may hold text-only
        // buttons. An icon that is there must have a theme name.
        for (QAction *face : bar->actions())
            if (!face->isSeparator() && !face->icon().isNull()) {
                EXPECT_FALSE(face->icon().name().isEmpty())
                    << bar->objectName().toStdString() << "." << face->objectName().toStdString();
            }
    }
    // Looks a button up by object name among the bar's own children, so the same key on another
    // bar is not found by mistake. An unknown key gives null, which pictureOf turns into "(none)".
    const auto find = [](QToolBar *bar, const char *key) {
        return bar->findChild<QAction *>(QString::fromLatin1(key), Qt::FindDirectChildrenOnly);
    };
    EXPECT_EQ(pictureOf(find(pane.tbQuery(), "Open")), pictureOf(item("mnpFileOpenProject")));
    EXPECT_EQ(pictureOf(find(pane.tbDatabase(), "Top")), pictureOf(item("mndDocumentGoTop")));
    EXPECT_EQ(pictureOf(find(pane.tbDatabase(), "Bottom")), pictureOf(item("mndDocumentGoBottom")));
    EXPECT_EQ(pictureOf(find(window().tbToolbarFormat, "EditCell")), pictureOf(item("mnpFormatCells")));
}

TEST_F(Icons, TreeNodesShowPicturesOfTheirKind)
{
    const ImageList &explorer = ImageList::explorerIcons();
    const std::pair<int, const char *> nodes[] = {
        {ProjectExplorer::FolderImage, "folder"},        {ProjectExplorer::FormDesignImage, "view-form"},
        {ProjectExplorer::FormCodeImage, "text-x-script"}, {ProjectExplorer::FieldImage, "text-field"},
        {ProjectExplorer::ButtonImage, "insert-button"},  {ProjectExplorer::ProcedureImage, "code-function"},
        {ProjectExplorer::ErrorImage, "dialog-error"},    {ProjectExplorer::ChartImage, "office-chart-bar"},
    };
    for (const auto &[position, picture] : nodes)
        EXPECT_EQ(explorer.icon(position).name().toStdString(), picture) << position;
    // These kinds need some theme picture, but which one is left open.
    for (int image : {ProjectExplorer::FileImage, ProjectExplorer::ProjectImage, ProjectExplorer::ReferenceImage,
                      ProjectExplorer::CheckBoxImage, ProjectExplorer::ListBoxImage, ProjectExplorer::Type11Image})
        EXPECT_FALSE(explorer.icon(image).name().isEmpty()) << image;

    // The menu tree's palette: a picture of its own for each of the 40.
    QSet<QString> palette;
    // Positions count from 1, so the loop includes count() itself. The set merges equal names: 40
    // pictures with one pair alike would leave 39. QString() equals any empty name, so a single
    // drawn tile fails the check after the loop.
    for (int position = 1; position <= ImageList::menuTreeIcons().count(); ++position)
        palette.insert(ImageList::menuTreeIcons().icon(position).name());
    EXPECT_FALSE(palette.contains(QString())) << "a drawn tile among the palette's pictures";
    EXPECT_EQ(palette.size(), 40);

    // The database browser: table, attached table, column, index, property, query.
    const char *browser[] = {"table", "insert-link", "text-field", "database-index", "document-properties", "view-filter"};
    // Positions start at 1 and the array at 0, so position 3 is compared with browser[2],
    // "text-field".
    for (int position = 1; position <= 6; ++position)
        EXPECT_EQ(ImageList::sqlEditorIcons().icon(position).name().toStdString(), browser[position - 1]);
}

TEST_F(Icons, ToolTipsShowNoMnemonicMarker)
{
    const std::pair<const char *, const char *> tips[] = {
        {"DocRefresh", "Refresh"},       {"DocUpdate", "Update"},         {"DocNew", "New"},
        {"DocDelete", "Delete"},         {"DocInsertRow", "Insert Row"}, {"DocDeleteRow", "Delete Row"},
        {"Open", "Open Project..."},
    };
    // The exact text is compared, so the three dots of "Open Project..." have to be kept while the
    // marker is dropped.
    for (const auto &[key, tip] : tips)
        EXPECT_EQ(button(key)->toolTip().toStdString(), tip);
    // Goes beyond the table and looks for the marker on each action of the main toolbar.
    for (QAction *face : window().tbToolBar->actions())
        EXPECT_FALSE(face->toolTip().contains(QLatin1Char('&'))) << face->objectName().toStdString();
}

} // namespace
