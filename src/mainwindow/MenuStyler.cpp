/*
 * Gives the main window's menus their colours, icons and shortcut column at the moment they open.
 * apply reads the colours, builds one style sheet in m_sheet and hooks the menus on the bar; each
 * hooked menu then takes the sheet and has its items dressed by bind. Since that happens at every
 * opening, items added later are covered, and a new sheet from another apply reaches a menu the
 * next time it opens.
 */
#include "MenuStyler.h"

#include "frmMain.h"

#include "core/ImageList.h"
#include "core/clsINI.h"
#include "core/modMain.h"
#include "ui/VbColor.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtDebug>

#include <cstdint>
#include <optional>

namespace {
// Item object name to key in the toolbar image list. Several items may share a picture, as
// mnpFilePrint and mndFilePrint share k4. The table is built on first use.
const QHash<QString, QString> &icons()
{
    static const QHash<QString, QString> table{
        {"mnpFileNewProject", "k132"},        {"mnpFileOpenProject", "k2"},
        {"mnpFileSaveProject", "k3"},         {"mnpFilePrint", "k4"},
        {"mnpFilePrintPreview", "k5"},        {"mnpFilePageSetup", "k6"},
        {"mnpFileExit", "k60"},               {"mnpEditUndo", "k114"},
        {"mnpEditRedo", "k113"},              {"mnpEditCut", "k13"},
        {"mnpEditCopy", "k14"},               {"mnpEditPaste", "k154"},
        {"mnpEditCopyCellFormat", "k85"},     {"mnpEditSort", "k16"},
        {"mnpEditFind", "k26"},               {"mnpViewPreview", "k30"},
        {"mnpViewForm", "k107"},              {"mnpViewScript", "k108"},
        {"mnpViewProjectExplorer", "k116"},   {"mnpProjectNewForm", "k107"},
        {"mnpProjectNewModule", "k108"},      {"mnpProjectProperties", "k95"},
        {"mnpFormAddFieldsFromDatabase", "k71"}, {"mnpFormProperties", "k96"},
        {"mnpFormatCells", "k12"},            {"mnpFormatObject", "k105"},
        {"mnpFormatObjectButton", "k117"},    {"mnpFormatObjectCheckBox", "k118"},
        {"mnpFormatObjectListBox", "k106"},   {"mnpFormatObjectChart", "k129"},
        {"mnpMenuChangeIcon", "k76"},         {"mnpMenuAttachForm", "k107"},
        {"mnpDatabaseConnect", "k87"},        {"mnpDatabaseQueryExecute", "k134"},
        {"mnpAddInsManager", "k67"},          {"mnpHelpContents", "k115"},
        {"mnpHelpAbout", "k156"},             {"mndHome", "k98"},
        {"mndFilePrint", "k4"},               {"mndFilePreview", "k5"},
        {"mndFilePrintSetup", "k6"},          {"mndFileExit", "k60"},
        {"mndViewProject", "k107"},           {"mndDocumentModify", "k61"},
        {"mndDocumentGoTop", "k145"},         {"mndDocumentGoPrevious", "k54"},
        {"mndDocumentGoNext", "k55"},         {"mndDocumentGoBottom", "k144"},
        {"mndDocumentFind", "k26"},           {"mndDocumentNew", "k38"},
        {"mndDocumentDelete", "k39"},         {"mndDocumentRefresh", "k42"},
        {"mndDocumentUpdate", "k41"},         {"mndDocumentInsertRow", "k9"},
        {"mndDocumentDeleteRow", "k25"},      {"mndDocumentPopup", "k40"},
        {"mndDocumentExportToExcel", "k48"},  {"mndHelpContenst", "k115"},
    };
    return table;
}

// A colour setting of section "SYSTEM": nullopt when absent; a text that is
// no number is reported and treated as absent.
std::optional<quint32> colourSetting(const char *key)
{
    const QString name = QString::fromLatin1(key);
    clsINI &ini = modMain::IniFile();
    if (!ini.ValueExists(QStringLiteral("SYSTEM"), name))
        return std::nullopt;
    const QString text = ini.value(QStringLiteral("SYSTEM"), name).trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // The range takes in both signed and unsigned spellings of a 32-bit value; text that does not
    // parse fails through ok.
    if (!ok || value < INT32_MIN || value > UINT32_MAX) {
        qWarning("Velmo.ini [SYSTEM] %s: \"%s\" is no colour number; the default is kept", key, qUtf8Printable(text));
        return std::nullopt;
    }
    // A negative number wraps to the same 32 bits: -2147483633 becomes 2147483663, or 0x8000000F.
    return quint32(value);
}

// Property set on a menu once its aboutToShow is connected.
const char bound[] = "menuStylerBound";
} // namespace

// The window owns the styler as its child, and the object name set here is the one attach searches
// for.
MenuStyler::MenuStyler(frmMain &window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("MenuStyler"));
}

// Returns the window's one styler, made on the first call. Going through here keeps a second one
// from connecting to the same menus.
MenuStyler &MenuStyler::attach(frmMain &window)
{
    if (auto *existing = window.findChild<MenuStyler *>(QStringLiteral("MenuStyler"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new MenuStyler(window);
}

// An empty string means the item has no picture; bind then leaves its icon alone.
QString MenuStyler::iconKey(const QString &itemName)
{
    return icons().value(itemName);
}

// Turns the spaces before a function key into a tab, which Qt shows as the shortcut column: "Find
// Ctrl+F3" becomes "Find", a tab and "Ctrl+F3". It needs at least two spaces and a key from F plus
// one or two digits, so "Press F5" stays as it is.
QString MenuStyler::shortcutColumn(const QString &caption)
{
    static const QRegularExpression padded(QStringLiteral("^(.*\\S) {2,}((?:Ctrl\\+|Shift\\+|Alt\\+)*F\\d{1,2})$"));
    const QRegularExpressionMatch match = padded.match(caption);
    if (!match.hasMatch())
        return caption;
    return match.captured(1) + QLatin1Char('\t') + match.captured(2);
}

// May be called again after the settings change. With no background set, the sheet uses #fafafa;
// the text colour of the selected item is named only when it is set.
void MenuStyler::apply()
{
    const quint32 back = colourSetting("MenuBackgroundColor").value_or(ui::VbColor::rgb(250, 250, 250));
    // A style sheet's menu background hides the highlighted item's own
    // background, so the sheet names the highlight too.
    m_sheet = QStringLiteral("QMenu { background-color: %1; selection-background-color: palette(highlight); }")
                  .arg(ui::VbColor::toQColor(back).name());
    if (const std::optional<quint32> fore = colourSetting("ActiveMenuForeColor"))
        m_sheet += QStringLiteral(" QMenu::item:selected { color: %1; }").arg(ui::VbColor::toQColor(*fore).name());
    // The sheet and the icons show only in an open menu: each menu takes
    // them when it opens (a sheet on the bar would restyle every menu at
    // once, and restyling the bar while it opens a menu closes that menu).
    for (QAction *top : m_window.menuBar()->actions())
        if (QMenu *menu = top->menu())
            bindWhenShown(menu);
}

void MenuStyler::bindWhenShown(QMenu *menu)
{
    // bind calls this at every opening, so without the mark each opening would add one more
    // connection.
    if (menu->property(bound).toBool())
        return;
    menu->setProperty(bound, true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Setting a sheet restyles the menu even when the text is the same, so an up-to-date menu
        // is skipped.
        if (menu->styleSheet() != m_sheet)
            menu->setStyleSheet(m_sheet);
        bind(menu);
    });
}

// Dresses the items of one menu and, by recursion, those of its submenus. Hooking the menu here as
// well lets a submenu refresh itself when it opens.
void MenuStyler::bind(QMenu *menu)
{
    bindWhenShown(menu);
    const ImageList &images = ImageList::toolbarIcons();
    for (QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        // A submenu's own entry carries its icon too (Format > Object).
        QMenu *sub = item->menu();
        if (sub)
            bind(sub);
        const QString key = iconKey(item->objectName());
        if (!key.isEmpty()) {
            // An index of 0 or less counts as a missing key; the item then keeps the icon it had
            // and a warning is logged.
            if (images.indexOf(key) > 0)
                item->setIcon(images.icon(key));
            else
                qWarning("Menu item %s: the image list has no key %s", qUtf8Printable(item->objectName()),
                         qUtf8Printable(key));
        }
        // The caption of a submenu's entry is not searched for a shortcut.
        if (sub)
            continue;
        const QString caption = shortcutColumn(item->text());
        // A converted caption has a tab before the key and no longer matches, so later openings
        // leave it unchanged.
        if (caption != item->text())
            item->setText(caption);
    }
}
