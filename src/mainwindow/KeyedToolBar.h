#pragma once

#include <QObject>
#include <QString>

class QAction;
class QIcon;
class QMenu;
class QToolBar;
class QToolButton;

// The keyed-button face of a toolbar that the mode switches, the separator
// pruning, the tools lists and the click dispatch work through: buttons
// 1 … Count in order, each a QAction of the bar whose object name is its key
// (empty for a separator without a key), with a style, a tool tip, a pressed
// value for check buttons and an entry list for drop-down buttons. Attached
// to its toolbar on first use and living as long as it. Setting a property
// of a key the bar does not hold changes nothing and reports nothing.
class KeyedToolBar : public QObject {
    Q_OBJECT
public:
    // The toolbar control's button styles.
    enum Style { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3, tbrPlaceholder = 4, tbrDropdown = 5 };
    // The control's error numbers for a drop-down entry past the end of the
    // list and for a key the list holds already.
    static constexpr int IndexOutOfBounds = 35600;
    static constexpr int KeyNotUnique = 35602;

    static KeyedToolBar &of(QToolBar *bar);

    QToolBar *widget() const { return m_bar; }
    // Appends a button; a drop-down button gets an empty entry list.
    QAction *add(const QString &key, Style style, const QString &toolTip = QString(), const QIcon *icon = nullptr);

    int Count() const;
    // The button at a 1-based place, or null outside 1 … Count.
    QAction *button(int index) const;
    // The button of a key, compared exactly; null when there is none.
    QAction *button(const QString &key) const;
    // The tool button showing a button on the bar; null for a separator.
    QToolButton *toolButton(const QString &key) const;

    static QString Key(const QAction *button);
    static Style style(const QAction *button);

    void setVisible(const QString &key, bool visible);
    bool Visible(const QString &key) const;
    void setEnabled(const QString &key, bool enabled);
    // A check button's state: 1 pressed, 0 released.
    void setValue(const QString &key, int value);
    int Value(const QString &key) const;

    // A drop-down button's entries (ButtonMenus), each a QAction whose object
    // name is its key.
    QMenu *ButtonMenus(const QString &key) const;
    void clearButtonMenus(const QString &key);
    // Inserts an entry at a 1-based place (Count + 1 appends). Raises
    // IndexOutOfBounds past that place and KeyNotUnique for a key the list
    // holds; a button without a list adds nothing.
    QAction *addButtonMenu(const QString &key, int index, const QString &entryKey, const QString &text);

signals:
    // A click on a button's face (a separator never clicks).
    void buttonClick(QAction *button);
    // A pick from a drop-down button's list.
    void buttonMenuClick(QAction *button, QAction *entry);

private:
    explicit KeyedToolBar(QToolBar *bar);

    QToolBar *m_bar;
};
