#include "EditableBox.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>

namespace {

// Gives the box, when first focused or typed into, the completer
// QComboBox::setLineEdit would have made, then goes.
class CompleterOnFirstUse : public QObject {
public:
    explicit CompleterOnFirstUse(QComboBox *box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            break;
        default:
            return false;
        }
        if (m_box->lineEdit() && !m_box->lineEdit()->completer()) {
            auto *completer = new QCompleter(m_box->model(), m_box->lineEdit());
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            completer->setCompletionColumn(m_box->modelColumn());
            m_box->setCompleter(completer);
        }
        m_box->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QComboBox *m_box;
};

} // namespace

void EditableBox::make(QComboBox *box)
{
    if (box->isEditable())
        return;
    // The box makes its completer only for a line edit without one: a stand-in,
    // gone again at once, keeps it from making it now.
    auto *edit = new QLineEdit(box);
    edit->setPalette(box->palette());
    {
        QCompleter standIn;
        edit->setCompleter(&standIn);
        box->setLineEdit(edit);
    }
    if (!box->testAttribute(Qt::WA_Resized))
        box->adjustSize();
    new CompleterOnFirstUse(box);
}
