#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

namespace dao {
class Recordset;
}

// A read-only table model over an on-demand recordset: it shows the rows
// the recordset holds and asks it for more in chunks only as the view
// scrolls towards them, so a large result shows its first rows at once and
// never has to sit in memory whole. The recordset is the one the data
// control hands out, so moves, finds and edits on it show here.
class LazyQueryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int ChunkSize = 256;

    explicit LazyQueryModel(QObject *parent = nullptr);

    void setRecordset(std::shared_ptr<dao::Recordset> recordset);
    // Lets the rows shown go, then shows those of the recordset `open` gives
    // (nothing when it gives none or throws; what it throws passes on), in one
    // reset of the views: a requery that shows as many rows as before leaves
    // the scroll bars as they are.
    void reopen(const std::function<std::shared_ptr<dao::Recordset>()> &open);
    std::shared_ptr<dao::Recordset> recordset() const { return m_recordset; }
    void clear();
    // Shows rows the recordset read by itself (a find or a move past the
    // rows shown), the row being added while AddNew is pending, and repaints
    // values it changed.
    void syncRows();
    // Cells take edits (written into the recordset's pending row) while
    // the grid allows updates and the recordset can write them back.
    void setEditable(bool editable);
    bool editable() const;
    // The extra last row that shows the record AddNew is building.
    bool showsAddRow() const { return m_addRow; }
    // The extra last row ("#Error" in each cell) that marks where the rows
    // stop because the next one could not be read.
    bool isStopRow(int row) const { return m_stopRow && row == m_rows; }

    // A failure of the data tab's own reading, said to the user (a critical
    // box with the error's text), never swallowed. A row of `rows` that could
    // not be read is named by its place and the statement.
    static void showError(std::exception_ptr error, const dao::Recordset *rows = nullptr);
    static QString errorText(std::exception_ptr error, const dao::Recordset *rows = nullptr);
    // "Row N could not be read": the row after those `rows` read.
    static QString stopText(const dao::Recordset &rows);

    QStringList columnNames() const { return m_columns; }
    // Rows shown so far.
    int rowsFetched() const { return m_rows; }
    // The value of a shown row (invalid for a deleted one).
    QVariant valueAt(int row, int column) const;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

signals:
    // The rows shown have come to a row that could not be read.
    void readStopped();

private:
    // Takes the recordset's columns and first rows; between a begin and an end of a reset.
    void adopt(std::shared_ptr<dao::Recordset> recordset);
    int heldRows() const;
    bool isAddRow(int row) const { return m_addRow && row == m_rows; }
    QVariant pendingValue(int column) const;
    // Every row read is shown and the next one failed.
    bool stopsShort() const;
    // Shows or drops the stop row as stopsShort() says.
    void markStop();

    std::shared_ptr<dao::Recordset> m_recordset;
    QStringList m_columns;
    int m_rows = 0;
    bool m_editable = false;
    bool m_addRow = false;
    bool m_stopRow = false;
};
