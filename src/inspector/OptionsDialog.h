#pragma once

#include "core/modCommonFunctions.h"

#include "automation/Variant.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// The frame shared by the Form and Project Properties dialogs: tabs over
// "OK", "Cancel" (also Esc) and "Apply", a fixed-size tool window without
// owner, input controls named after the setting they edit, and boxes
// checked when the focus leaves them.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    QTabWidget *tabs = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

    // Cancel and Esc: closed and released without saving.
    void reject() override;

    // The input controls whose names may be setting keys.
    QList<QWidget *> inputs() const;
    QWidget *input(const QString &name) const;

    // The stored 0/1/2 and Qt's check states (numbered 0/2/1 by Qt). A
    // stored 2 shows grey; the user's clicks give only checked or unchecked.
    static void setCheckValue(QCheckBox *box, const automation::Variant &value);
    static qint16 checkValue(const QCheckBox *box);

protected:
    OptionsDialog(const QString &objectName, const QString &title);

    QWidget *addPage(const QString &title);
    static QFormLayout *formOf(QWidget *page);
    QLineEdit *addText(QFormLayout *form, const QString &name, const QString &label);
    QPlainTextEdit *addMemo(QFormLayout *form, const QString &name, const QString &label);
    QCheckBox *addCheck(QWidget *parent, const QString &name, const QString &caption);
    QComboBox *addList(QFormLayout *form, const QString &name, const QString &label, const QStringList &entries);
    // A text box with step buttons beside it (named spinName) that move the
    // number in the box by step within [low, high]; the text stays free, so
    // any input reaches the checks.
    QLineEdit *addNumber(QFormLayout *form, const QString &name, const QString &label, const QString &spinName,
                         int step, int low, int high);
    // Sizes the window to its contents and fixes it there.
    void finish();

    // A check run when the focus leaves the box (and before saving); false
    // refuses, and the focus goes back into the box.
    void checkOnLeave(QWidget *box, std::function<bool()> check);
    // Runs the checks of the enabled boxes; the first refusal stops them.
    bool runChecks();
    // Puts the focus into a box, showing its tab first.
    void focusBox(QWidget *box);

    // Saves the values shown; false when a check refused (nothing written).
    virtual bool save() = 0;

    // Calls action(control, setting) for each control whose name the store
    // holds; a control's failure skips that control only.
    template <class Store, class Action>
    void forEachSetting(Store &store, Action &&action) const
    {
        for (QWidget *control : inputs()) {
            modCommonFunctions::skipOnError([&] {
                const automation::Variant key(control->objectName());
                if (store.Has(key))
                    action(control, store.Item(key));
            });
        }
    }
    // The plain copies of text boxes, multi-line boxes and check boxes;
    // lists are left to each dialog (nothing shown, no value).
    static void showValue(QWidget *control, const automation::Variant &value);
    static std::optional<automation::Variant> valueOf(const QWidget *control);
    // A value whose text the setting shows already is not rewritten, so the
    // stored type stays as it was.
    template <class Setting>
    static void assign(Setting &setting, const automation::Variant &value)
    {
        if (!showsAs(setting.value(), value.toString()))
            setting.setValue(value);
    }
    static bool showsAs(const automation::Variant &stored, const QString &text);
    // Plain-text controls use "\n"; stored texts keep CR LF line ends.
    static QString toStored(const QString &shown);
    static QString toShown(const QString &stored);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ok();
    void apply();
    bool runCheck(QWidget *box, const std::function<bool()> &check, bool refocusLater);

    struct LeaveCheck {
        QWidget *box;
        std::function<bool()> check;
    };
    std::vector<LeaveCheck> m_checks;
    bool m_checking = false;
};
