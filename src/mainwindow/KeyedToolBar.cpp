/*
 * Gives a QToolBar an interface of buttons addressed by key or by 1-based place. The bar's own
 * action list is the only store: keys are object names, styles a dynamic property and drop-down
 * lists the actions' menus, so lookups read the bar afresh each time. Code gets the face through
 * of, fills it with add, then changes buttons by key and listens to the two click signals.
 */
#include "KeyedToolBar.h"

#include "core/MenuStep.h"

#include "automation/Error.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {
// QAction itself knows only separator and checkable, so the other styles would be lost without
// this property.
const char *styleProperty = "tbrStyle";
} // namespace

// The object name is what of searches for, and the bar as parent deletes the face along with
// itself.
KeyedToolBar::KeyedToolBar(QToolBar *bar) : QObject(bar), m_bar(bar)
{
    setObjectName(QStringLiteral("KeyedToolBar"));
}

// The search stays among direct children, so the face of a toolbar nested inside this one is not
// taken by mistake. The bar owns the result; callers must not delete it.
KeyedToolBar &KeyedToolBar::of(QToolBar *bar)
{
    if (auto *face = bar->findChild<KeyedToolBar *>(QStringLiteral("KeyedToolBar"), Qt::FindDirectChildrenOnly))
        return *face;
    return *new KeyedToolBar(bar);
}

QAction *KeyedToolBar::add(const QString &key, Style style, const QString &toolTip, const QIcon *icon)
{
    auto *button = new QAction(m_bar);
    button->setObjectName(key);
    button->setProperty(styleProperty, int(style));
    // Placeholders are shown as separators too. Both return before the click is connected, and
    // their tool tip and icon are ignored.
    if (style == tbrSeparator || style == tbrPlaceholder) {
        button->setSeparator(true);
        m_bar->addAction(button);
        return button;
    }
    // The text follows the tool tip, so that a numbered one is localised with it.
    button->setText(toolTip.isEmpty() ? key : toolTip);
    button->setToolTip(toolTip);
    if (icon)
        button->setIcon(*icon);
    button->setCheckable(style == tbrCheck);
    m_bar->addAction(button);
    if (style == tbrDropdown) {
        auto *entries = new QMenu(m_bar);
        entries->setObjectName(key + QStringLiteral("Menu"));
        button->setMenu(entries);
        // The bar creates the tool button when the action is added, so this has to come after
        // addAction. The split popup mode keeps the face clickable beside the arrow that opens the
        // list.
        if (auto *tool = qobject_cast<QToolButton *>(m_bar->widgetForAction(button)))
            tool->setPopupMode(QToolButton::MenuButtonPopup);
        MenuStep::onPick(entries, this, [this, button](QAction *entry) { emit buttonMenuClick(button, entry); });
    }
    MenuStep::onTrigger(button, this, [this, button] { emit buttonClick(button); });
    return button;
}

int KeyedToolBar::Count() const
{
    return int(m_bar->actions().size());
}

QAction *KeyedToolBar::button(int index) const
{
    const QList<QAction *> buttons = m_bar->actions();
    // Place 1 is the first action; 0 and Count + 1 both give null. Separators and hidden buttons
    // take up places as well.
    return index >= 1 && index <= buttons.size() ? buttons.at(index - 1) : nullptr;
}

QAction *KeyedToolBar::button(const QString &key) const
{
    // Separators may have an empty name, and without this check an empty key would find the first
    // of them.
    if (key.isEmpty())
        return nullptr;
    for (QAction *b : m_bar->actions())
        if (b->objectName() == key)
            return b;
    return nullptr;
}

QToolButton *KeyedToolBar::toolButton(const QString &key) const
{
    QAction *b = button(key);
    return b ? qobject_cast<QToolButton *>(m_bar->widgetForAction(b)) : nullptr;
}

QString KeyedToolBar::Key(const QAction *button)
{
    return button ? button->objectName() : QString();
}

KeyedToolBar::Style KeyedToolBar::style(const QAction *button)
{
    // Actions put on the bar without add carry no style property, so theirs is derived from what
    // QAction tells.
    if (!button)
        return tbrDefault;
    const QVariant style = button->property(styleProperty);
    if (style.isValid())
        return Style(style.toInt());
    return button->isSeparator() ? tbrSeparator : button->isCheckable() ? tbrCheck : tbrDefault;
}

void KeyedToolBar::setVisible(const QString &key, bool visible)
{
    if (QAction *b = button(key))
        b->setVisible(visible);
}

bool KeyedToolBar::Visible(const QString &key) const
{
    QAction *b = button(key);
    return b && b->isVisible();
}

void KeyedToolBar::setEnabled(const QString &key, bool enabled)
{
    if (QAction *b = button(key))
        b->setEnabled(enabled);
}

void KeyedToolBar::setValue(const QString &key, int value)
{
    QAction *b = button(key);
    // Buttons that cannot be checked are skipped. Any nonzero value presses: -1 is stored as
    // checked and Value reads it back as 1.
    if (b && b->isCheckable())
        b->setChecked(value != 0);
}

int KeyedToolBar::Value(const QString &key) const
{
    QAction *b = button(key);
    return b && b->isChecked() ? 1 : 0;
}

QMenu *KeyedToolBar::ButtonMenus(const QString &key) const
{
    QAction *b = button(key);
    return b ? b->menu() : nullptr;
}

void KeyedToolBar::clearButtonMenus(const QString &key)
{
    // The entries belong to the list, which deletes them.
    if (QMenu *entries = ButtonMenus(key))
        entries->clear();
}

QAction *KeyedToolBar::addButtonMenu(const QString &key, int index, const QString &entryKey, const QString &text)
{
    QMenu *entries = ButtonMenus(key);
    if (!entries)
        return nullptr;
    const QList<QAction *> list = entries->actions();
    // With three entries, 4 appends and 5 raises. The place is checked before the key, so a call
    // wrong in both raises IndexOutOfBounds.
    if (index < 1 || index > list.size() + 1)
        throw automation::Error(IndexOutOfBounds, QStringLiteral("Index out of bounds"));
    // Unlike button keys, entry keys are compared without regard to case, so "Open" clashes with
    // "open". Entries with an empty key may repeat.
    if (!entryKey.isEmpty())
        for (const QAction *entry : list)
            if (entry->objectName().compare(entryKey, Qt::CaseInsensitive) == 0)
                throw automation::Error(KeyNotUnique, QStringLiteral("Key is not unique in collection"));
    auto *entry = new QAction(text, entries);
    entry->setObjectName(entryKey);
    // With two entries, place 2 inserts before the second, while place 3 passes null, which makes
    // Qt append.
    entries->insertAction(index <= list.size() ? list.at(index - 1) : nullptr, entry);
    return entry;
}
