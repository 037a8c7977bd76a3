/*
 * Fills the format toolbar from a table and turns button clicks into changes of the design sheet.
 * ButtonClick tries the menu-backed buttons first, then font styles, alignments and cell dialogs,
 * and last the four buttons it knows by name. Steps on the sheet are guarded one by one, and a
 * snapshot follows the sheet commands other than the view mode toggle, while menu commands store
 * their own. View mode is kept in a sheet option and also changes the sheet's extent.
 */
#include "FormatToolbar.h"

#include "KeyedToolBar.h"
#include "frmMain.h"

#include "core/ImageList.h"
#include "core/modCommonFunctions.h"
#include "project/ActiveForm.h"
#include "sheet/CellFormat.h"
#include "sheet/F1Book.h"

#include <QAction>
#include <QToolBar>

#include <algorithm>

using modCommonFunctions::skipOnError;

namespace {

using Style = KeyedToolBar::Style;

struct Button {
    const char *key; // "" for a separator between groups
    Style style;
    const char *toolTip;
    const char *picture; // key in the toolbar image list
};

constexpr Style plain = KeyedToolBar::tbrDefault;
constexpr Style check = KeyedToolBar::tbrCheck;
constexpr Style bar = KeyedToolBar::tbrSeparator;

// In order behind "EditFontName", the font boxes' place the band holds already.
const Button buttons[] = {
    {"", bar, "", ""},
    {"EditBold", check, "Bold", "k56"},
    {"EditItalic", check, "Italic", "k57"},
    {"EditUnderLine", check, "Underline", "k58"},
    {"", bar, "", ""},
    {"EditLeft", check, "Left", "k59"},
    {"EditMiddle", check, "Middle", "k62"},
    {"EditRight", check, "Right", "k63"},
    {"", bar, "", ""},
    {"EditMerge", plain, "Merge", "k64"},
    {"EditCopyFormat", plain, "Copy Format", "k85"},
    {"EditCell", plain, "Cell Properties ", "k12"},
    {"EditLock", plain, "Lock", "k66"},
    {"EditBorder", plain, "Border", "k68"},
    {"", bar, "", ""},
    {"EditSort", plain, "Sort", "k16"},
    {"EditSum", plain, "Sum", "k70"},
    {"EditMode", plain, "View Mode", "k72"},
    {"", bar, "", ""},
    {"ProButton", plain, "Insert Button", "k117"},
    {"ProCheckBox", plain, "Insert CheckBox", "k118"},
    {"ProListBox", plain, "Insert ListBox", "k106"},
    {"ProDiag", plain, "Insert Chart", "k129"},
};

// Buttons that run a command of the Edit or Format menu, by the item's name:
// the command is the menu's, looked up at each click, and nothing happens
// while the menu does not carry it.
const std::pair<const char *, const char *> menuCommands[] = {
    {"EditCopyFormat", "mnpEditCopyCellFormat"},
    {"ProButton", "mnpFormatObjectButton"},
    {"ProCheckBox", "mnpFormatObjectCheckBox"},
    {"ProListBox", "mnpFormatObjectListBox"},
    {"ProDiag", "mnpFormatObjectChart"},
};

// Font style buttons: the sheet member, its setter and the snapshot caption.
struct StyleButton {
    const char *key;
    bool (sheet::F1Book::*read)() const;
    void (sheet::F1Book::*write)(bool);
    const char *caption;
};

const StyleButton styles[] = {
    {"EditBold", &sheet::F1Book::FontBold, &sheet::F1Book::setFontBold, "Font bold"},
    {"EditItalic", &sheet::F1Book::FontItalic, &sheet::F1Book::setFontItalic, "Font italic"},
    {"EditUnderLine", &sheet::F1Book::FontUnderline, &sheet::F1Book::setFontUnderline, "Font underline"},
};

// A button whose action takes one number: an alignment code, a page mask.
struct NumberButton {
    const char *key;
    int number;
    const char *caption;
};

const NumberButton alignments[] = {
    {"EditLeft", 2, "Format left"},
    {"EditMiddle", 3, "Format center"},
    {"EditRight", 4, "Format right"},
};

// Format Cells with its pages.
const NumberButton cellDialogs[] = {
    {"EditCell", 0x7FFFFFFF, "Format cells"},
    {"EditLock", 96, "Edit lock"},
    {"EditBorder", 8, "Edit border"},
};

// Guarded by itself, so a snapshot that fails does not disturb the command that came before it.
void snapSave(const char *caption)
{
    skipOnError([caption] { Globals::ActiveForm().SnapSave(QString::fromLatin1(caption)); });
}

// Drops the dollar signs, so $B$3 becomes B3 and the reference in the formula is relative.
QString plainRef(int row, int col)
{
    return modCommonFunctions::CellRef(row, col).remove(QLatin1Char('$'));
}

void merge(sheet::F1Book &sheet)
{
    sheet::CellFormat format = sheet.GetCellFormat();
    // Only mergeCells is flipped. Centring and wrapping are set on the way back too, so splitting
    // a merged cell does not restore its earlier alignment.
    format.mergeCells = !format.mergeCells;
    format.alignHorizontal = sheet::HAlignCenter;
    format.alignVertical = sheet::VAlignCenter;
    format.wordWrap = true;
    sheet.SetCellFormat(format);
}

} // namespace

void FormatToolbar::build(frmMain &window)
{
    KeyedToolBar &keyed = KeyedToolBar::of(window.tbToolbarFormat);
    const ImageList &icons = ImageList::toolbarIcons();
    for (const Button &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        if (b.style == bar) {
            keyed.add(key, b.style);
            continue;
        }
        const QIcon icon = icons.icon(QString::fromLatin1(b.picture));
        keyed.add(key, b.style, QString::fromLatin1(b.toolTip), &icon);
    }
    QObject::connect(&keyed, &KeyedToolBar::buttonClick, &window,
                     [&window](QAction *button) { ButtonClick(window, KeyedToolBar::Key(button)); });
}

QString FormatToolbar::menuCommandOf(const QString &key)
{
    for (const auto &[buttonKey, item] : menuCommands)
        if (key == QLatin1String(buttonKey))
            return QString::fromLatin1(item);
    return {};
}

// True for a key that ButtonClick has a branch for. menuCommands holds pairs without a key member
// and is therefore asked through menuCommandOf instead of listed.
bool FormatToolbar::acts(const QString &key)
{
    const auto listed = [&key](const auto &table) {
        return std::any_of(std::begin(table), std::end(table),
                           [&key](const auto &button) { return key == QLatin1String(button.key); });
    };
    // These four are in no table but tested by name in ButtonClick; another button handled there
    // by name has to be added here as well.
    for (const char *own : {"EditSum", "EditSort", "EditMerge", "EditMode"})
        if (key == QLatin1String(own))
            return true;
    return !menuCommandOf(key).isEmpty() || listed(styles) || listed(alignments) || listed(cellDialogs);
}

void FormatToolbar::ButtonClick(frmMain &window, const QString &key)
{
    const QString item = menuCommandOf(key);
    // The signal is emitted directly, not through QAction::trigger, which would refuse a disabled
    // item and flip a checkable one. The return also holds when the menu lacks the item, so a key
    // from menuCommands does not reach the branches below.
    if (!item.isEmpty()) {
        // The command stores its own snapshot; its errors stop here.
        if (QAction *command = window.menuItem(item))
            skipOnError([command] { emit command->triggered(command->isChecked()); });
        return;
    }
    sheet::F1Book *sheet = window.ctrTemplate;
    if (!sheet || !window.tbToolbarFormat)
        return;
    KeyedToolBar &keyed = KeyedToolBar::of(window.tbToolbarFormat);
    for (const StyleButton &s : styles)
        if (key == QLatin1String(s.key)) {
            // The new state is the opposite of the sheet's, not of the button's. The button is
            // then set from a second read, so it shows the sheet's real state even when the write
            // failed.
            skipOnError([&] { (sheet->*s.write)(!(sheet->*s.read)()); });
            skipOnError([&] { keyed.setValue(key, (sheet->*s.read)() ? 1 : 0); });
            snapSave(s.caption);
            return;
        }
    for (const NumberButton &a : alignments)
        if (key == QLatin1String(a.key)) {
            skipOnError([&] { sheet->setHAlign(a.number); });
            // Entries are compared by address, so exactly one of the three ends pressed: EditRight
            // gives 0, 0, 1. Clicking the pressed one keeps it pressed, as nothing is toggled.
            for (const NumberButton &other : alignments)
                keyed.setValue(QString::fromLatin1(other.key), &other == &a ? 1 : 0);
            snapSave(a.caption);
            return;
        }
    for (const NumberButton &d : cellDialogs)
        if (key == QLatin1String(d.key)) {
            skipOnError([&] { sheet->FormatCellsDlg(d.number); });
            snapSave(d.caption);
            return;
        }
    if (key == QLatin1String("EditSum")) {
        skipOnError([&] { QuickSum(*sheet); });
        snapSave("Sum");
    } else if (key == QLatin1String("EditSort")) {
        skipOnError([&] { sheet->SortDlg(); });
        snapSave("Sort");
    } else if (key == QLatin1String("EditMerge")) {
        skipOnError([&] { merge(*sheet); });
        snapSave("Merge");
    } else if (key == QLatin1String("EditMode")) {
        skipOnError([&] { ToggleViewMode(*sheet); });
    }
}

void FormatToolbar::QuickSum(sheet::F1Book &sheet)
{
    const QString selection = sheet.Selection();
    if (selection.isEmpty())
        return;
    if (sheet.SelectionCount() > 1) {
        // The last area only names the cell the sum of the others goes to.
        const int last = selection.lastIndexOf(QLatin1Char(','));
        const QString target = selection.mid(last + 1);
        // For a selection $A$1:$A$3,$C$1:$C$3,$E$5 the last comma splits off $E$5 as the target;
        // the rest becomes A1:A3;C1:C3 and the target gets Sum(A1:A3;C1:C3).
        QString areas = selection.left(last);
        areas.replace(QLatin1Char(','), QLatin1Char(';')).remove(QLatin1Char('$'));
        sheet.setFormulaRC(modCommonFunctions::RangeEndRow(target), modCommonFunctions::RangeEndCol(target),
                           QStringLiteral("Sum(") + areas + QStringLiteral(")"));
        return;
    }
    const int r1 = sheet.SelStartRow(), c1 = sheet.SelStartCol();
    const int r2 = sheet.SelEndRow(), c2 = sheet.SelEndCol();
    if (r1 == r2) {
        // With r1 = r2 = 3, c1 = 2 and c2 = 4 the active cell moves to column 5 and gets the sum
        // of columns 2 to 4 in row 3. A single selected cell takes this branch too.
        sheet.setCol(c2 + 1);
        sheet.setFormula(QStringLiteral("sum(") + plainRef(r1, c1) + QLatin1Char(':') + plainRef(r2, c2)
                         + QLatin1Char(')'));
        return;
    }
    // Selected rows 2 to 6 put their totals in row 7, one for each selected column. A column that
    // fails does not stop the next.
    for (int c = c1; c <= c2; ++c)
        skipOnError([&] {
            sheet.setFormulaRC(r2 + 1, c, QStringLiteral("sum(") + plainRef(r1, c) + QLatin1Char(':') + plainRef(r2, c)
                                              + QLatin1Char(')'));
        });
}

void FormatToolbar::ToggleViewMode(sheet::F1Book &sheet)
{
    if (sheet.SheetOption(ViewModeOption) != 0) {
        LeaveViewMode(sheet);
        return;
    }
    // Set before the fitting: if FitUsedRange throws, the option is on already and the next click
    // takes the way back.
    sheet.setSheetOption(ViewModeOption, 1);
    modCommonFunctions::FitUsedRange(sheet);
}

void FormatToolbar::LeaveViewMode(sheet::F1Book &sheet)
{
    // Read before the option is cleared, which would lose the answer. With the mode off the extent
    // stays untouched, so a sheet limited in some other way keeps its limits.
    const bool wasOn = sheet.SheetOption(ViewModeOption) != 0;
    sheet.setSheetOption(ViewModeOption, 0);
    // The extent was fitted when the mode came on: the whole sheet returns.
    if (wasOn) {
        skipOnError([&] { sheet.setMaxCol(FullMaxCol); });
        skipOnError([&] { sheet.setMaxRow(FullMaxRow); });
    }
}
