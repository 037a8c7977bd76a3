#include "PropertyGrid.h"

#include "PropertyDataSet.h"
#include "PropertyGridDelegate.h"
#include "PropertyGridModel.h"
#include "PropertyItem.h"
#include "PropertySelectionModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace propgrid {

PropertyGrid::PropertyGrid(QWidget *parent)
    : QTreeView(parent), m_model(new PropertyGridModel(this)), m_delegate(new PropertyGridDelegate(m_model, this)),
      m_selection(new PropertySelectionModel(m_model, this)),
      m_activeTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed)
{
    setModel(m_model);
    setSelectionModel(m_selection);
    setItemDelegate(m_delegate);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setTabKeyNavigation(true);
    setEditTriggers(NoEditTriggers);
    // The values take what the names leave of the width (fitColumns); a
    // divider dragged by the user moves that share.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(PropertyGridModel::CaptionColumn, QHeaderView::Interactive);
    header()->resizeSection(PropertyGridModel::CaptionColumn, 120);
    connect(header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == PropertyGridModel::CaptionColumn)
            fillValueColumn();
    });

    connect(m_model, &PropertyGridModel::layoutRefreshed, this, &PropertyGrid::applyLayout);
    connect(m_model, &PropertyGridModel::itemRowChanged, this, &PropertyGrid::applyRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_appliedStates.clear(); });
}

PropertyGrid::~PropertyGrid() = default;

void PropertyGrid::setDataSet(PropertyDataSet *dataSet)
{
    m_model->setDataSet(dataSet);
}

PropertyDataSet *PropertyGrid::dataSet() const
{
    return m_model->dataSet();
}

void PropertyGrid::setGridActive(bool active)
{
    if (!active) {
        // An edit under way is dropped: the editor is closed without storing.
        if (QWidget *editor = m_delegate->openEditor())
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    m_model->setActive(active);
    setEditTriggers(active ? m_activeTriggers : NoEditTriggers);
}

bool PropertyGrid::gridActive() const
{
    return m_model->isActive();
}

PropertyItem *PropertyGrid::currentItem() const
{
    return m_selection->currentItem();
}

bool PropertyGrid::setCurrentItem(PropertyItem *item)
{
    const QModelIndex index = m_model->indexOf(item, PropertyGridModel::CaptionColumn);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    return currentItem() == item;
}

bool PropertyGrid::editCurrent()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    return edit(current.siblingAtColumn(PropertyGridModel::ValueColumn), AllEditTriggers, nullptr);
}

QWidget *PropertyGrid::openEditor() const
{
    return m_delegate->openEditor();
}

void PropertyGrid::commitEdit()
{
    if (QWidget *editor = m_delegate->openEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

int PropertyGrid::heightForRows(int rows) const
{
    // Rows are of one height; before any is shown the font tells it.
    const int row = qMax(sizeHintForRow(0), fontMetrics().height() + 4);
    const int heading = header()->isHidden() ? 0 : header()->sizeHint().height();
    return 2 * frameWidth() + heading + rows * row;
}

void PropertyGrid::applyLayout()
{
    const PropertyDataSet *set = m_model->dataSet();
    if (!set)
        return;
    for (int n = 1; n <= set->count(); ++n)
        applyRow(n);
    fitColumns();
}

void PropertyGrid::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    fitColumns();
}

void PropertyGrid::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    if (m_fitWhenShown)
        fitColumns();
}

// The names take what the longest shown needs, so that none is cut; the
// values keep at least a third of the width, so that a long name in a narrow
// pane still leaves a value to read and edit without scrolling sideways.
void PropertyGrid::fitColumns()
{
    // A hidden grid is fitted when it shows: its rows and width may change
    // more than once before (the main window lays itself out hidden).
    if (!isVisible()) {
        m_fitWhenShown = true;
        return;
    }
    m_fitWhenShown = false;
    const int room = viewport()->width();
    if (room <= 0)
        return;
    const QString key = captionLayoutKey();
    auto measured = m_measuredNames.constFind(key);
    if (measured == m_measuredNames.constEnd()) {
        if (m_measuredNames.size() >= MaxLayoutsMeasured)
            m_measuredNames.clear();
        measured = m_measuredNames.insert(key, sizeHintForColumn(PropertyGridModel::CaptionColumn));
    }
    const int needed = *measured;
    const int names = qMax(header()->minimumSectionSize(), qMin(needed > 0 ? needed : 120, room - room / 3));
    header()->resizeSection(PropertyGridModel::CaptionColumn, names);
    fillValueColumn();
}

QString PropertyGrid::captionLayoutKey() const
{
    QString key = style()->name() + QLatin1Char('|') + font().key() + QLatin1Char('|') + QString::number(indentation());
    const auto addRows = [&](const auto &self, const QModelIndex &parent, int depth) -> void {
        for (int row = 0, rows = m_model->rowCount(parent); row < rows; ++row) {
            if (isRowHidden(row, parent))
                continue;
            const QModelIndex index = m_model->index(row, PropertyGridModel::CaptionColumn, parent);
            // A heading's caption is bold; a spanned row is not measured.
            const PropertyItem *item = m_model->itemAt(index);
            const bool heading = item && item->kind() == PropertyKind::Category;
            key += QLatin1Char('\n') + QString::number(depth) + QChar(heading ? 'h' : '-')
                + QChar(isFirstColumnSpanned(row, parent) ? 's' : '-') + index.data(Qt::DisplayRole).toString();
            if (isExpanded(index))
                self(self, index, depth + 1);
        }
    };
    addRows(addRows, QModelIndex(), 0);
    return key;
}

void PropertyGrid::fillValueColumn()
{
    const int rest = viewport()->width() - header()->sectionSize(PropertyGridModel::CaptionColumn);
    header()->resizeSection(PropertyGridModel::ValueColumn, qMax(header()->minimumSectionSize(), rest));
}

void PropertyGrid::applyRow(int itemNumber)
{
    const PropertyDataSet *set = m_model->dataSet();
    const PropertyItem *item = set ? set->item(itemNumber) : nullptr;
    const QModelIndex index = m_model->indexOf(item);
    if (!index.isValid())
        return;
    bool hidden = !item->visible();
    if (item->kind() == PropertyKind::Category) {
        const int state = m_model->categoryState(item);
        hidden = hidden || !(state & PropertyItem::Shown);
        // Each of these lays the whole tree out again: only a change is applied.
        if (!isFirstColumnSpanned(index.row(), index.parent()))
            setFirstColumnSpanned(index.row(), index.parent(), true);
        // Folding follows the state only when the state changes, so the
        // user's folding survives a refresh.
        if (m_appliedStates.value(itemNumber, -1) != state) {
            m_appliedStates.insert(itemNumber, state);
            setExpanded(index, state & PropertyItem::Expanded);
        }
    }
    if (isRowHidden(index.row(), index.parent()) != hidden)
        setRowHidden(index.row(), index.parent(), hidden);
}

void PropertyGrid::keyPressEvent(QKeyEvent *event)
{
    // A click on the current row's value opens its editor only once the
    // double-click interval is over, and the view turns keys typed meanwhile
    // into a search of the names. A text typed that quickly opens the editor
    // at once (the pending open then finds it open) and goes into it.
    PropertyItem *current = currentItem();
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint()
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && state() != EditingState && current
        && (current->kind() == PropertyKind::Text || current->kind() == PropertyKind::UpDown)) {
        const QModelIndex value = currentIndex().siblingAtColumn(PropertyGridModel::ValueColumn);
        if (QTreeView::edit(value, DoubleClicked, nullptr)) {
            if (QWidget *editor = m_delegate->openEditor())
                QCoreApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
            event->accept();
            return;
        }
    }
    if (state() != EditingState && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        PropertyItem *item = currentItem();
        const QModelIndex current = currentIndex();
        if (item && item->kind() == PropertyKind::Category) {
            const QModelIndex heading = current.siblingAtColumn(PropertyGridModel::CaptionColumn);
            setExpanded(heading, !isExpanded(heading));
        } else if (item && item->kind() == PropertyKind::Check) {
            const QModelIndex value = current.siblingAtColumn(PropertyGridModel::ValueColumn);
            const bool checked = value.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            m_model->setData(value, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        } else {
            editCurrent();
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool PropertyGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!m_model->isActive() || !index.isValid())
        return QTreeView::edit(index, trigger, event);
    // Only the current row is edited: a refused move must not open an editor elsewhere.
    PropertyItem *item = m_model->itemAt(index);
    if (item != currentItem())
        return false;
    QModelIndex target = index;
    const bool byMouse = trigger == SelectedClicked || trigger == DoubleClicked;
    if (index.column() == PropertyGridModel::CaptionColumn && item->kind() != PropertyKind::Category
        && !(byMouse && item->kind() == PropertyKind::Check)) {
        if (trigger == SelectedClicked)
            return false;
        target = index.siblingAtColumn(PropertyGridModel::ValueColumn);
    }
    return QTreeView::edit(target, trigger, event);
}

// A grid being hidden hands the focus on without moving its current row: a
// row change is the user's to make, and the program is told of each one.
bool PropertyGrid::focusNextPrevChild(bool next)
{
    if (isHidden() || !isVisible())
        return QWidget::focusNextPrevChild(next);
    return QTreeView::focusNextPrevChild(next);
}

QModelIndex PropertyGrid::nextEditable(const QModelIndex &from, bool forward) const
{
    QModelIndex at = from.siblingAtColumn(PropertyGridModel::CaptionColumn);
    while (true) {
        at = forward ? indexBelow(at) : indexAbove(at);
        if (!at.isValid())
            return {};
        if (m_model->canEdit(m_model->itemAt(at)))
            return at.siblingAtColumn(PropertyGridModel::ValueColumn);
    }
}

QModelIndex PropertyGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == MoveNext || cursorAction == MovePrevious)
        return nextEditable(currentIndex(), cursorAction == MoveNext);
    return QTreeView::moveCursor(cursorAction, modifiers);
}

} // namespace propgrid
