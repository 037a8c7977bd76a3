#include "DataGrid.h"

#include "DataControl.h"
#include "DataGridDelegate.h"
#include "DataGridRowHeader.h"
#include "LazyQueryModel.h"

#include "dao/Recordset.h"
#include "dao/RecordsetType.h"
#include "ui/PromptService.h"

#include "automation/Error.h"

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
{
    setVerticalHeader(new DataGridRowHeader(this));
    setItemDelegate(new DataGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void DataGrid::setAllowUpdate(bool allow)
{
    m_allowUpdate = allow;
    if (m_control)
        m_control->model()->setEditable(allow);
    setEditTriggers(allow ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
}

bool DataGrid::postPendingEdit()
{
    const auto recordset = m_control ? m_control->Recordset() : nullptr;
    if (!recordset || recordset->editMode() == dao::EditMode::None)
        return true;
    try {
        recordset->update();
    } catch (const automation::Error &error) {
        ui::PromptService::msgBox(error.description(), ui::vbCritical, QStringLiteral("Velmora"));
        return false;
    }
    m_control->model()->syncRows();
    return true;
}

void DataGrid::setEndEditPost(bool)
{
    // An open cell editor hands its text over first.
    if (QWidget *editor = focusWidget(); editor && state() == QAbstractItemView::EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    postPendingEdit();
}

void DataGrid::setEndEditCancel(bool)
{
    if (QWidget *editor = focusWidget(); editor && state() == QAbstractItemView::EditingState)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    const auto recordset = m_control ? m_control->Recordset() : nullptr;
    if (!recordset || recordset->editMode() == dao::EditMode::None)
        return;
    try {
        recordset->cancelUpdate();
    } catch (const automation::Error &) {
    }
    m_control->model()->syncRows();
}

void DataGrid::ReBind()
{
    if (m_control)
        m_control->model()->setEditable(m_allowUpdate);
    setModel(m_control ? m_control->model() : nullptr);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::followCurrentRow,
                Qt::UniqueConnection);
}

void DataGrid::showCurrentRecord()
{
    const auto recordset = m_control ? m_control->Recordset() : nullptr;
    if (!recordset || model() != m_control->model())
        return;
    LazyQueryModel *rows = m_control->model();
    rows->syncRows();
    // While AddNew is pending the record being built is the current one.
    const int row = rows->showsAddRow() ? rows->rowsFetched() : recordset->currentRow();
    // A move past the rows read so far (Go Bottom on a counted query) reads
    // up to the record, so that the grid can show it.
    if (row >= rows->rowCount() && !recordset->eof() && recordset->canFetchMore()) {
        std::exception_ptr failure;
        try {
            recordset->fetchRows(row + 1 - recordset->rowsHeld());
        } catch (const std::exception &) {
            failure = std::current_exception(); // the rows read before it stay
        }
        rows->syncRows();
        if (failure)
            LazyQueryModel::showError(failure, recordset.get());
    }
    if (row >= 0 && row < rows->rowCount() && !rows->isStopRow(row))
        setCurrentIndex(model()->index(row, std::max(currentIndex().column(), 0)));
    else
        clearSelection();
}

void DataGrid::followCurrentRow(const QModelIndex &current)
{
    const auto recordset = m_control ? m_control->Recordset() : nullptr;
    if (!recordset || !current.isValid() || recordset->currentRow() == current.row())
        return;
    // Leaving a row with a pending edit writes it, as a data grid does.
    if (recordset->editMode() == dao::EditMode::InProgress && !postPendingEdit())
        return;
    if (m_control->model()->showsAddRow() && current.row() == m_control->model()->rowsFetched())
        return; // the record being added is not one of the rows yet
    try {
        recordset->moveToRow(current.row());
    } catch (const std::exception &) {
        // A deleted row cannot become current; the recordset stays where it was.
    }
}

void DataGrid::Refresh()
{
    viewport()->update();
}

void DataGrid::DBGridCall26()
{
    setModel(nullptr);
}
