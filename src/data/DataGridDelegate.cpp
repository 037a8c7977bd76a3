#include "DataGridDelegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMetaProperty>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <cstring>

namespace {

// Only cells whose text area is the whole cell: no icon, no check box, the
// selection filling the cell (as a table view has it), not being edited,
// and without the focus frame, which the style draws over the text.
bool plainCell(const QStyleOptionViewItem &opt)
{
    constexpr auto others = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    return !opt.text.isEmpty() && (opt.features & QStyleOptionViewItem::HasDisplay) && !(opt.features & others)
        && opt.showDecorationSelected && !(opt.state & (QStyle::State_Editing | QStyle::State_HasFocus));
}

// Qt's own styles whose item painting is the common one this follows; a
// style sheet or another style may paint an item's text its own way.
bool commonItemPainting(const QStyle *style)
{
    const char *name = style->metaObject()->className();
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

bool isWhole(const QVariant &value)
{
    const int id = value.metaType().id();
    return isNumber(value) && id != QMetaType::Double && id != QMetaType::Float;
}

// The user's locale without group separators: what the user types back.
QLocale editingLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// Every digit the value holds: a double's shortest text that reads back as
// it, a 64-bit integer's digits.
QString wholeText(const QVariant &value)
{
    const QLocale locale = editingLocale();
    switch (value.metaType().id()) {
    case QMetaType::Double: return locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float: return locale.toString(double(value.toFloat()), 'g', 7);
    case QMetaType::ULongLong:
    case QMetaType::ULong: return locale.toString(value.toULongLong());
    default: return locale.toString(value.toLongLong());
    }
}

// The value the editor held when it opened, to tell whether the user changed it.
constexpr char OpenedWith[] = "velmoOpenedWith";

QVariant editorValue(const QWidget *editor)
{
    const QByteArray property = editor->metaObject()->userProperty().name();
    return property.isEmpty() ? QVariant() : editor->property(property.constData());
}

} // namespace

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (!isNumber(index.data(Qt::EditRole)))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (edit && isNumber(value))
        edit->setText(wholeText(value));
    else
        QStyledItemDelegate::setEditorData(editor, index);
    editor->setProperty(OpenedWith, editorValue(editor));
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QVariant opened = editor->property(OpenedWith);
    if (opened.isValid() && editorValue(editor) == opened)
        return;
    const QVariant value = index.data(Qt::EditRole);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit || !isNumber(value)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A number typed in the user's locale goes in as a number; anything
    // else goes as typed, for the column to take or refuse in its words.
    const QString text = edit->text().trimmed();
    const QLocale locale = editingLocale();
    bool ok = false;
    if (text.isEmpty()) {
        model->setData(index, QVariant(), Qt::EditRole);
    } else if (const qlonglong whole = locale.toLongLong(text, &ok); ok && isWhole(value)) {
        model->setData(index, whole, Qt::EditRole);
    } else if (const double number = locale.toDouble(text, &ok); ok) {
        model->setData(index, number, Qt::EditRole);
    } else {
        model->setData(index, text, Qt::EditRole);
    }
}

void DataGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    if (!plainCell(opt) || !commonItemPainting(style)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The text's layout as the style makes it: its margins, wrapping,
    // direction and alignment, one line per line width.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(opt.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap
                                                                          : QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    QTextLayout layout(opt.text, opt.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, 0));
    }
    const bool oneLine = line.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine || line.naturalTextWidth() > textRect.width()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The cell without its text (background, selection), then the text.
    const QString text = opt.text;
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                             layout.boundingRect().size().toSize(), textRect);
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                : QPalette::Text));
    layout.draw(painter, QPointF(textRect.x(), placed.top()));
    painter->restore();
}
