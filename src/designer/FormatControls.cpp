/*
 * Connects the format toolbar's font boxes and colour pickers to the design sheet's selection. A
 * box's text reaches applyFontName or applyFontSize from three sides: typing, picking or Enter,
 * and a LeavingBox filter that watches the focus. Both end in applyToSelection, which sets a value
 * only when it differs and then takes the snapshot, so the same text arriving again makes no
 * second undo step. The pickers go straight to setForeColor and setBackColor, which make no such
 * comparison.
 */
#include "FormatControls.h"

#include "DesignSheetSelection.h"
#include "EditCommands.h"

#include "mainwindow/EditableBox.h"
#include "mainwindow/frmMain.h"

#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/ActiveForm.h"

#include "sheet/F1Book.h"
#include "sheet/SheetError.h"
#include "ui/ColorPicker.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <functional>

using modCommonFunctions::skipOnError;

namespace {

// Colour numbers with red in the lowest byte: 255 is 0x0000FF, and 12648447 is 0xC0FFFF, full red
// and green with blue at 0xC0.
constexpr qint32 Red = 255;
constexpr qint32 LightYellow = 12648447;

// Lets a failure through: for the boxes it reaches reportingErrors and is shown, while the colour
// setters skip it.
void snap(const QString &caption)
{
    Globals::ActiveForm().SnapSave(caption);
}

// A box's automatic events (typing, leaving) wait for a form: before one is
// on the design sheet there is no workbook of the user's to format.
bool formShown()
{
    // A missing form list, no form under CurId and a failing lookup all count as no form.
    try {
        auto forms = Globals::App().Forms();
        return forms && forms->find(forms->CurId);
    } catch (...) {
        return false;
    }
}

// A box's value set on the selection when it differs, then its snapshot; a
// value the sheet refuses changes nothing and leaves nothing to undo.
void applyToSelection(sheet::F1Book &design, bool differs, const std::function<void()> &set, const QString &caption,
                      bool focusBack)
{
    if (differs) {
        bool taken = true;
        try {
            set();
        } catch (const sheet::SheetError &) {
            // Only the sheet's own refusal ends here; any other exception leaves the function
            // before the snapshot and the focus change.
            taken = false;
        }
        if (taken)
            snap(caption);
    }
    // Done even when the value was unchanged or refused, so Enter leads back to the sheet in those
    // cases too.
    if (focusBack)
        design.SetFocus();
}

// Validate: the box's value applied as it leaves; what the sheet refused
// gives way to the selection's value again.
class LeavingBox : public QObject {
public:
    LeavingBox(frmMain &window, QComboBox *box, bool size) : QObject(box), m_window(window), m_box(box), m_size(size)
    {
        // The filter sits on the box and on its line edit, as either may be the widget that loses
        // the focus. Being the box's child, this object goes with it.
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A window going away hands the focus around too: nothing to apply then.
        if (event->type() != QEvent::FocusOut || m_leaving || m_window.isHidden() || !formShown())
            return false;
        // Another window taking the focus, or the box's own list opening, is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Otherwise switching to another program or opening the list would apply a half-typed
        // text.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Applying gives the sheet the focus, which can bring another FocusOut while this one is
        // still being handled; the flag stops that from applying twice.
        m_leaving = true;
        EditCommands::reportingErrors([this] {
            m_size ? FormatControls::applyFontSize(m_window, true) : FormatControls::applyFontName(m_window, true);
            // The sheet's value replaces the text unless both mean the same size: "10.0" reads as
            // 10, times 20 is 200, and with FontSize() at 200 the text stays as typed.
            const sheet::F1Book &design = *m_window.ctrTemplate;
            const QString shown = m_size ? DesignSheetSelection::pointsText(design.FontSize()) : design.FontName();
            if (m_box->currentText() != shown && !(m_size && FormatControls::leadingNumber(m_box->currentText()) * 20
                                                                  == design.FontSize()))
                m_box->setEditText(shown);
        });
        m_leaving = false;
        // False lets the event go on, so the box still does its own work on losing the focus.
        return false;
    }

private:
    frmMain &m_window;
    QComboBox *m_box;
    bool m_size;
    bool m_leaving = false;
};

void connectBox(frmMain &window, QComboBox *box, void (*apply)(frmMain &, bool), bool size)
{
    if (!box)
        return;
    EditableBox::make(box); // the name box is typed into as well
    // Qt would otherwise add the typed text to the list when Enter is pressed.
    box->setInsertPolicy(QComboBox::NoInsert);
    frmMain *w = &window;
    // Typing applies with focusBack false, since moving the focus to the sheet would end the
    // typing after one character.
    QObject::connect(box, &QComboBox::editTextChanged, w, [w, apply] {
        if (formShown())
            EditCommands::reportingErrors([w, apply] { apply(*w, false); });
    });
    QObject::connect(box, &QComboBox::activated, w,
                     [w, apply] { EditCommands::reportingErrors([w, apply] { apply(*w, true); }); });
    QObject::connect(box->lineEdit(), &QLineEdit::returnPressed, w,
                     [w, apply] { EditCommands::reportingErrors([w, apply] { apply(*w, true); }); });
    // Not kept here: the constructor makes the box its parent, which deletes it.
    new LeavingBox(window, box, size);
}

} // namespace

// For " 10.5pt" the blank is skipped, "10.5" is read and the p ends it. A second point ends it as
// well, so "1.2.3" gives 1.2, and a lone "." does not convert and gives 0.
double FormatControls::leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const int start = i;
    bool point = false;
    while (i < text.size() && (text.at(i).isDigit() || (!point && text.at(i) == QLatin1Char('.')))) {
        point = point || text.at(i) == QLatin1Char('.');
        ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

void FormatControls::applyFontName(frmMain &window, bool focusBack)
{
    sheet::F1Book &design = *window.ctrTemplate;
    const QString name = window.cmbFontName->currentText();
    applyToSelection(design, name != design.FontName(), [&] { design.setFontName(name); }, QStringLiteral("Font name"),
                     focusBack);
}

void FormatControls::applyFontSize(frmMain &window, bool focusBack)
{
    sheet::F1Book &design = *window.ctrTemplate;
    // FontSize() answers in twentieths of a point while setFontSize takes points: 10.5 is compared
    // as 210 but set as 10.5. An emptied box reads as 0 and is not applied.
    const double points = leadingNumber(window.cmbFontSize->currentText());
    // A size that is no positive number is refused like one the sheet refuses.
    applyToSelection(design, points * 20 != design.FontSize() && points > 0, [&] { design.setFontSize(points); },
                     QStringLiteral("Font size"), focusBack);
}

void FormatControls::setForeColor(frmMain &window, qint32 color)
{
    sheet::F1Book &design = *window.ctrTemplate;
    // Three separate guards: a refused colour keeps neither the focus change nor the snapshot from
    // following.
    skipOnError([&] { design.setFontColor(sheet::ColorRef(color)); });
    skipOnError([&] { design.SetFocus(); });
    skipOnError([] { snap(QStringLiteral("Set forecolor")); });
}

void FormatControls::setBackColor(frmMain &window, qint32 color)
{
    sheet::F1Book &design = *window.ctrTemplate;
    skipOnError([&] {
        // The picker's default colour stands for no fill and clears the pattern. Any other colour
        // is given as both pattern colours, so the cell shows that one colour.
        if (color == window.VColorPickerBack->DefaultColor())
            design.SetPattern(0, 0, 0);
        else
            design.SetPattern(1, sheet::ColorRef(color), sheet::ColorRef(color));
    });
    skipOnError([&] { design.SetFocus(); });
    skipOnError([] { snap(QStringLiteral("Set backcolor")); });
}

void FormatControls::install(frmMain &window)
{
    connectBox(window, window.cmbFontName, &applyFontName, false);
    connectBox(window, window.cmbFontSize, &applyFontSize, true);
    frmMain *w = &window;
    if (ui::ColorPicker *fore = window.VColorPickerFore) {
        // The starting colours are set before the signals are connected, so setting them cannot
        // format any cells.
        fore->setValue(Red);
        fore->setToolTip(QStringLiteral("ForeColor"));
        QObject::connect(fore, &ui::ColorPicker::colorChosen, w, [w](qint32 color) {
            EditCommands::reportingErrors([w, color] { setForeColor(*w, color); });
        });
    }
    if (ui::ColorPicker *back = window.VColorPickerBack) {
        back->setValue(LightYellow);
        back->setToolTip(QStringLiteral("BackColor"));
        QObject::connect(back, &ui::ColorPicker::colorChosen, w, [w](qint32 color) {
            EditCommands::reportingErrors([w, color] { setBackColor(*w, color); });
        });
    }
}
