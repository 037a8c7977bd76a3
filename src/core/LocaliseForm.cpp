// Window-text localisation. A window or control names the number of its text
// where the original design kept it:
//  - the window: dynamic property "Tag"; its text goes to the window title;
//  - a label (QLabel): property "Tag", text to the label;
//  - a menu item (QAction in a QMenu or menu bar): the number is its text;
//  - a tab (QTabWidget): the tab's data (QTabBar::tabData) is the caption's
//    number, its tool tip the tool tip's number;
//  - a toolbar button (QAction in a QToolBar): tool tip and text are numbers;
//    a drop-down button's menu entries likewise by their text;
//  - a list view header (QTreeWidget/QTableWidget): the header item's
//    Qt::UserRole data is its number;
//  - any other control: the leading number of property "Tag"; its text goes to
//    the caption (button text, group-box title, …).
// Every step runs on its own: a property without a readable number, or a
// number without a text, leaves that property as it was.
#include "MissingResource.h"
#include "clsINI.h"
#include "modMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <cmath>
#include <optional>

namespace modMain {

namespace {

// A whole-text number (blanks around allowed); fractions round half to even.
std::optional<int> wholeNumber(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    // Most texts asked are captions: a number starts with a digit, a sign or
    // a point, and the conversion is left to what can be one.
    if (text.isEmpty())
        return std::nullopt;
    const QChar first = text.front();
    if (!first.isDigit() && first != QLatin1Char('+') && first != QLatin1Char('-') && first != QLatin1Char('.'))
        return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return static_cast<int>(std::nearbyint(d));
}

// The leading numeric part of a text (VB's Val), rounded; 0 when none.
int leadingNumber(const QVariant &value)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = leading.match(value.toString());
    if (!m.hasMatch())
        return 0;
    return static_cast<int>(std::nearbyint(m.captured(0).trimmed().toDouble()));
}

// A control's "Tag", a property set at run time. Asked by name, QObject
// first searches every property its classes declare, which for hundreds of
// controls cost more than the localising itself.
QVariant tagOf(const QObject *object)
{
    return object->dynamicPropertyNames().contains("Tag") ? object->property("Tag") : QVariant();
}

std::optional<QString> textOf(std::optional<int> number)
{
    if (!number || *number < -32768 || *number > 32767)
        return std::nullopt;
    try {
        return GetLocalString(*number);
    } catch (const MissingResource &) {
        return std::nullopt;
    }
}

template <typename Setter>
void apply(std::optional<int> number, Setter set)
{
    if (const auto text = textOf(number))
        set(*text);
}

void localiseMenu(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        apply(wholeNumber(action->text()), [&](const QString &t) { action->setText(t); });
        if (action->menu())
            localiseMenu(action->menu());
    }
}

// A caption shown as a tool tip: without its mnemonic marker ("&Refresh"
// reads Refresh), a doubled "&&" kept as one "&".
QString withoutMnemonic(const QString &caption)
{
    QString tip;
    tip.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && ++i == caption.size())
            break;
        tip.append(caption.at(i));
    }
    return tip;
}

void localiseToolBar(QToolBar *bar)
{
    for (QAction *action : bar->actions()) {
        apply(wholeNumber(action->toolTip()), [&](const QString &t) { action->setToolTip(withoutMnemonic(t)); });
        apply(wholeNumber(action->text()), [&](const QString &t) { action->setText(t); });
        if (QMenu *drop = action->menu())
            for (QAction *entry : drop->actions())
                apply(wholeNumber(entry->text()), [&](const QString &t) { entry->setText(t); });
    }
}

void setCaption(QWidget *w, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(text);
    else if (w->isWindow())
        w->setWindowTitle(text);
}

void localiseControl(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        apply(wholeNumber(tagOf(label)), [&](const QString &t) { label->setText(t); });
    } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
        for (QAction *action : bar->actions()) {
            apply(wholeNumber(action->text()), [&](const QString &t) { action->setText(t); });
            if (action->menu())
                localiseMenu(action->menu());
        }
    } else if (auto *toolBar = qobject_cast<QToolBar *>(w)) {
        localiseToolBar(toolBar);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            apply(wholeNumber(tabs->tabBar()->tabData(i)), [&](const QString &t) { tabs->setTabText(i, t); });
            apply(wholeNumber(tabs->tabToolTip(i)), [&](const QString &t) { tabs->setTabToolTip(i, t); });
        }
    } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        QTreeWidgetItem *header = tree->headerItem();
        for (int c = 0; header && c < header->columnCount(); ++c)
            apply(wholeNumber(header->data(c, Qt::UserRole)), [&](const QString &t) { header->setText(c, t); });
    } else if (auto *table = qobject_cast<QTableWidget *>(w)) {
        for (int c = 0; c < table->columnCount(); ++c)
            if (QTableWidgetItem *item = table->horizontalHeaderItem(c))
                apply(wholeNumber(item->data(Qt::UserRole)), [&](const QString &t) { item->setText(t); });
    } else if (const QVariant tag = tagOf(w); tag.isValid()) {
        const int number = leadingNumber(tag);
        if (number > 0)
            apply(number, [&](const QString &t) { setCaption(w, t); });
    }
}

} // namespace

void LocaliseForm(QWidget *frm)
{
    if (!frm)
        return;
    apply(wholeNumber(tagOf(frm)), [&](const QString &t) { frm->setWindowTitle(t); });

    // Font name (20) and size (21) come from the language file only.
    const QString fontName = LanguageFile().value(QStringLiteral("LOCALNAMES"), QStringLiteral("20"));
    const QString fontSize = LanguageFile().value(QStringLiteral("LOCALNAMES"), QStringLiteral("21"));
    QFont font = frm->font();
    if (!fontName.isEmpty())
        font.setFamily(fontName);
    bool sizeOk = false;
    const double size = fontSize.trimmed().toDouble(&sizeOk);
    if (sizeOk && size > 0)
        font.setPointSizeF(size);
    if (!fontName.isEmpty() || (sizeOk && size > 0))
        frm->setFont(font);

    // Menus of a main window live on its menu bar; its actions are also
    // reachable through the window itself.
    const QList<QWidget *> controls = frm->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // A menu's items are handled through the bar that owns them.
        if (qobject_cast<QMenu *>(control))
            continue;
        localiseControl(control);
    }
}

} // namespace modMain
