/*
 * Builds the tabbed window that the options dialogs derive from, moves values between stored
 * settings and input controls, and runs the checks tied to single boxes. A derived dialog adds
 * pages, fills them through the add functions, registers checks and calls finish() last. Object
 * names tie the parts together: inputs() collects the named controls, and their names serve as
 * setting keys. OK and Apply both end in the derived save(), while losing the focus reaches the
 * same checks through eventFilter(). m_checking keeps a running check from starting another.
 */
#include "OptionsDialog.h"

#include "core/modCommonFunctions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using automation::Variant;

// WA_DeleteOnClose makes the dialog delete itself once closed, so it has to be created with new,
// and whoever keeps a pointer needs one that notices the deletion.
OptionsDialog::OptionsDialog(const QString &objectName, const QString &title)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabOptions"));
    layout->addWidget(tabs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter in a
    // text box would press one of them.
    for (QPushButton *b : {cmdOK, cmdCancel, cmdApply}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &OptionsDialog::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &OptionsDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, &OptionsDialog::apply);
}

// QDialog sends Esc and the title bar's close button here as well, so those ways out neither check
// nor save.
void OptionsDialog::reject()
{
    QDialog::reject();
}

// A refused save keeps the window open with the input still in it.
void OptionsDialog::ok()
{
    if (save())
        accept();
}

// The result is dropped because the window stays open either way. Neither this nor ok() calls
// runChecks(), so save() has to do it before it writes.
void OptionsDialog::apply()
{
    save();
}

// The title becomes part of the object name: "General" gives "tabGeneral". The tab widget takes
// ownership of the page.
QWidget *OptionsDialog::addPage(const QString &title)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tab") + title);
    new QFormLayout(page);
    tabs->addTab(page, title);
    return page;
}

// Gives nullptr for a page whose layout is not a form layout; pages from addPage() have one.
QFormLayout *OptionsDialog::formOf(QWidget *page)
{
    return qobject_cast<QFormLayout *>(page->layout());
}

// The name must be the key of the setting, since forEachSetting() looks the store up by it. The
// box gets its parent when the row is added to the form.
QLineEdit *OptionsDialog::addText(QFormLayout *form, const QString &name, const QString &label)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    form->addRow(label, box);
    return box;
}

QPlainTextEdit *OptionsDialog::addMemo(QFormLayout *form, const QString &name, const QString &label)
{
    auto *box = new QPlainTextEdit;
    box->setObjectName(name);
    // Otherwise Tab would be typed into the text and the keyboard could not leave the box with it.
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 5);
    // Without a label the box spans both columns of the form.
    if (label.isEmpty())
        form->addRow(box);
    else
        form->addRow(label, box);
    return box;
}

// Unlike the other add functions this puts the box into no layout; the caller has to place it.
QCheckBox *OptionsDialog::addCheck(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Grey is only ever shown as loaded: the first click leaves it for good.
    connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    return box;
}

QComboBox *OptionsDialog::addList(QFormLayout *form, const QString &name, const QString &label, const QStringList &entries)
{
    auto *list = new QComboBox;
    list->setObjectName(name);
    list->addItems(entries);
    // Filling an empty combo box selects its first entry, so the selection is cleared afterwards
    // and the list shows nothing until a dialog picks an entry.
    list->setCurrentIndex(-1);
    form->addRow(label, list);
    return list;
}

QLineEdit *OptionsDialog::addNumber(QFormLayout *form, const QString &name, const QString &label,
                                    const QString &spinName, int step, int low, int high)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *box = new QLineEdit(row);
    box->setObjectName(name);
    layout->addWidget(box);
    auto *spin = new QWidget(row);
    spin->setObjectName(spinName);
    auto *arrows = new QVBoxLayout(spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (int direction : {1, -1}) {
        auto *arrow = new QToolButton(spin);
        arrow->setObjectName(spinName + (direction > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        // Clicking an arrow leaves the focus where it is, so stepping the number does not set off
        // the box's leave check.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(16, 11);
        arrows->addWidget(arrow);
        // The sign is folded into the captured step. With step 5 and range 0 to 100, Up on 98
        // computes 103 and writes 100; Down on 3 computes -2 and writes 0. Typed text is not
        // limited until an arrow is clicked.
        connect(arrow, &QToolButton::clicked, box, [box, step = step * direction, low, high] {
            const double next = qBound(double(low), modCommonFunctions::LeadingValue(box->text()) + step, double(high));
            box->setText(QString::number(next));
        });
    }
    layout->addWidget(spin);
    form->addRow(label, row);
    return box;
}

// Call it after the last control is added: the size is taken from the contents as they are now.
void OptionsDialog::finish()
{
    adjustSize();
    setFixedSize(sizeHint());
}

// Searches all nesting levels, so boxes inside tab pages and number rows are found. Arrows and
// buttons have names too but are left out by type.
QList<QWidget *> OptionsDialog::inputs() const
{
    QList<QWidget *> found;
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->objectName().isEmpty())
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QCheckBox *>(w)
            || qobject_cast<QComboBox *>(w))
            found << w;
    }
    return found;
}

// Case is ignored and the first match wins; nullptr when no input has the name.
QWidget *OptionsDialog::input(const QString &name) const
{
    for (QWidget *w : inputs())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void OptionsDialog::setCheckValue(QCheckBox *box, const Variant &value)
{
    switch (value.toInteger()) {
    case 0:
        box->setTristate(false);
        box->setCheckState(Qt::Unchecked);
        break;
    case 1:
        box->setTristate(false);
        box->setCheckState(Qt::Checked);
        break;
    case 2:
        // With three states on, a click on grey goes to checked; the handler from addCheck() then
        // switches the third state off.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        break;
    default:
        break; // a value the box cannot take leaves it as it was
    }
}

qint16 OptionsDialog::checkValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    // Reached only by a state outside the three above.
    return 0;
}

// A combo box matches no branch and stays untouched.
void OptionsDialog::showValue(QWidget *control, const Variant &value)
{
    if (auto *box = qobject_cast<QLineEdit *>(control))
        box->setText(value.toString());
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(toShown(value.toString()));
    else if (auto *check = qobject_cast<QCheckBox *>(control))
        setCheckValue(check, value);
}

std::optional<Variant> OptionsDialog::valueOf(const QWidget *control)
{
    if (auto *box = qobject_cast<const QLineEdit *>(control))
        return Variant(box->text());
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return Variant(toStored(memo->toPlainText()));
    if (auto *check = qobject_cast<const QCheckBox *>(control))
        return Variant(checkValue(check));
    // No value is different from an empty text, so callers must test the result before writing it.
    return std::nullopt;
}

// Lets assign() skip needless writes: a stored number 5 against the text "5" counts as equal and
// stays a number. A stored value that cannot be turned into text counts as different and gets
// overwritten.
bool OptionsDialog::showsAs(const Variant &stored, const QString &text)
{
    try {
        return stored.toString() == text;
    } catch (...) {
        return false;
    }
}

// Expects bare "\n" as toPlainText() gives it. Text that already has CR LF would get a second CR:
// "a\r\nb" would become "a\r\r\nb".
QString OptionsDialog::toStored(const QString &shown)
{
    QString text = shown;
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString OptionsDialog::toShown(const QString &stored)
{
    QString text = stored;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The box is kept as a plain pointer and must live as long as the dialog. Registration order is
// the order in which runChecks() goes through the boxes.
void OptionsDialog::checkOnLeave(QWidget *box, std::function<bool()> check)
{
    m_checks.push_back({box, std::move(check)});
    box->installEventFilter(this);
}

bool OptionsDialog::runChecks()
{
    for (const LeaveCheck &c : m_checks) {
        if (c.box->isEnabled() && !runCheck(c.box, c.check, false))
            return false;
    }
    return true;
}

// A check that throws counts as a refusal.
bool OptionsDialog::runCheck(QWidget *box, const std::function<bool()> &check, bool refocusLater)
{
    // A check may open a message box, which takes the focus; the flag makes eventFilter() ignore
    // the focus changes this causes.
    m_checking = true;
    bool accepted = false;
    try {
        accepted = check();
    } catch (...) {
    }
    m_checking = false;
    if (!accepted) {
        // While FocusOut is being delivered the focus is still moving, so the return waits for the
        // next turn of the event loop. The timer is bound to the box and lapses if the box is
        // deleted first.
        if (refocusLater)
            QTimer::singleShot(0, box, [this, box] { focusBox(box); });
        else
            focusBox(box);
    }
    return accepted;
}

void OptionsDialog::focusBox(QWidget *box)
{
    // Climbs until an ancestor is a tab page. A box from addNumber() sits in a row widget, which
    // gives -1, and the page above it gives the index.
    for (QWidget *w = box->parentWidget(); w; w = w->parentWidget()) {
        const int page = tabs->indexOf(w);
        if (page >= 0) {
            tabs->setCurrentIndex(page);
            break;
        }
    }
    box->setFocus(Qt::OtherFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut || m_checking)
        return QDialog::eventFilter(watched, event);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // Another window taking the focus (a message box among them) is no leaving.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return QDialog::eventFilter(watched, event);
    // OK and Apply check on their own click; Cancel checks nothing.
    const QWidget *to = QApplication::focusWidget();
    // When FocusOut arrives, focusWidget() already names the widget receiving the focus.
    if (to == cmdOK || to == cmdApply || to == cmdCancel)
        return QDialog::eventFilter(watched, event);
    // Stops at the first enabled entry for the box; further checks on the same box run only in
    // runChecks().
    for (const LeaveCheck &c : m_checks) {
        if (c.box == watched && c.box->isEnabled()) {
            runCheck(c.box, c.check, true);
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
