#pragma once

#include "Error.h"
#include "Fields.h"
#include "RowStore.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>

class QSqlQuery;
class QSqlRecord;
#include <optional>
#include <unordered_set>
#include <vector>

namespace dao {

class Connection;

// A client-side cursor over the rows of a table, a saved query or a statement,
// fetched once when opened. Positions run from BOF (-1) to EOF (row count).
class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    struct Source {
        QString name;          // what the caller passed (table name, query name or SQL)
        QString sql;           // the statement sent to the back end
        std::optional<double> topPercent;
        QString baseTable;     // the one table rows are written back to ("" = none)
        bool onDemand = false; // rows read as they are reached (not for table type)
    };

    static constexpr int ChunkRows = 256;

    // beforeRows runs once the server has taken the statement and before any
    // row is read: a caller replacing an earlier result lets it go there, so
    // the two are never held together, while a refused statement leaves it.
    static std::shared_ptr<Recordset> open(std::shared_ptr<Connection> connection, Source source, int type,
                                           const std::function<void()> &beforeRows = {});
    ~Recordset();

    int type() const { return m_type; }
    const QString &name() const { return m_source.name; }
    bool isOpen() const { return m_open; }
    bool updatable() const;

    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast(int options = 0);
    // MoveLast as a script asks it, which goes on to the last row's values:
    // the rows up to it are read first, so that one that cannot be read
    // raises its error here and the current record stays. (The program's own
    // count, moveLast, leaves the rows unread and lets the server count.)
    void moveLastReadingRows(int options = 0);
    void moveNext();
    void movePrevious();
    void move(int rows);
    int recordCount() const;
    int absolutePosition() const;

    bool bookmarkable() const;
    QVariant bookmark() const;
    void setBookmark(const QVariant &bookmark);

    void findFirst(const QString &criteria);
    void findLast(const QString &criteria);
    void findNext(const QString &criteria);
    void findPrevious(const QString &criteria);
    bool noMatch() const { return m_noMatch; }

    int editMode() const { return m_editMode; }
    void edit();
    void addNew();
    void update(int type = 1, bool force = false);
    void cancelUpdate();
    void deleteRecord();

    void requery();
    void close();
    // The primary key's values of the current record, which find it again
    // after a requery however the rows moved; empty at BOF or EOF, while a
    // new record is added, or when the rows have no one table's primary key.
    std::vector<QVariant> currentKey() const;
    // Makes current the record whose primary key holds `key` (reading the
    // rows up to it); false, the position as it was, when none does.
    bool moveToKey(const std::vector<QVariant> &key);

    std::shared_ptr<Fields> fields() const;

    // Rows held so far and reading more of an on-demand recordset (a grid
    // shows the rows held and asks for more as the user scrolls).
    int rowsHeld() const { return m_rowCount; }
    bool canFetchMore() const { return m_open && m_stream && !streaming(); }
    int fetchRows(int wanted);
    // Why the rows stop short of the result's end, or null: a row that could
    // not be read. Every later read past the rows held raises it again.
    std::exception_ptr readFailure() const { return m_streamFailure; }
    // A held row's value by its place (0-based, deleted rows included);
    // invalid for a deleted row or one not held.
    QVariant heldValue(int row, int column) const;
    bool heldRowDeleted(int row) const { return row >= 0 && row < m_rowCount && isDeleted(row); }
    // The place of the current record among the rows (-1 at BOF, a place at
    // or past the rows held at EOF), and making a held row current.
    int currentRow() const { return m_position; }
    void moveToRow(int row);
    // Puts a held row's value back as it was before a write the back end
    // has since rolled back, so the rows held agree with the database again.
    void restoreHeldValue(int row, int column, const QVariant &value);
    // The back-end connection the rows come from (its transaction covers their writes).
    const std::shared_ptr<Connection> &connection() const { return m_connection; }

    // For Field.
    const QVariant &valueAt(int column) const;
    void setValueAt(int column, const QVariant &value);

private:
    Recordset(std::shared_ptr<Connection> connection, Source source, int type);
    void checkOpen() const;
    void checkScrollable() const;
    void checkWritable() const;
    void fetch(const std::function<void()> &beforeRows = {});
    // One value of the query's current row as the store keeps it.
    QVariant storedValue(QSqlQuery &query, int column) const;
    void storeRow(QSqlQuery &query);
    bool pullStreamRow();
    bool streaming() const { return m_type == 8 && !m_source.topPercent; }
    void describeColumns(const QSqlRecord &record);
    bool onDemand() const { return m_source.onDemand && !streaming() && !m_source.topPercent; }
    // Rows known to exist: those held, or the server's count once taken
    // (which a row that failed to read does not shorten).
    int knownRows() const
    {
        return (m_stream || m_streamFailure) && m_serverCount > m_rowCount ? m_serverCount : m_rowCount;
    }
    // Raises the remembered read failure when row lies past the rows held.
    void checkReadable(int row) const;
    // Reads on up to wanted rows; a row that fails to read ends them and is remembered.
    int readRows(int wanted);
    void fetchUpTo(int row);
    void fetchAll();
    void countOnServer();
    bool validRow(int row) const { return row >= 0 && row < knownRows(); }
    bool isDeleted(int row) const
    {
        return m_deletedCount > 0 && size_t(row) < m_deleted.size() && m_deleted[size_t(row)];
    }
    int visibleCount() const { return knownRows() - m_deletedCount; }
    int firstVisible(int from);
    int lastVisible(int from) const;
    void setPosition(int row);
    void leaveEdit();
    void find(const QString &criteria, bool forward, int start);
    QString keyCondition(const std::vector<QVariant> &row, QVariantList &values) const;
    // " AND …" holding each column about to be written to the value read for it.
    QString readValuesCondition(const std::vector<QVariant> &row, QVariantList &values) const;
    // "The record (key = value) in 'table'", for messages.
    QString recordName(const std::vector<QVariant> &row) const;
    // 3197: the row is no longer as it was read.
    Error changedSinceRead(const std::vector<QVariant> &row) const;
    // Runs a write of the record read as row; a wait given up on another
    // user's lock raises 3260 naming the record.
    QSqlQuery writeRecord(const QString &sql, const QVariantList &values, const std::vector<QVariant> &row) const;
    QString returningClause() const;
    // The row a write's RETURNING gave, none when it gave none.
    std::optional<std::vector<QVariant>> readReturned(QSqlQuery &query) const;
    // Runs a write's statement to its end; raises when the back end refused it there.
    void finishWrite(QSqlQuery &query) const;
    void storeReturned(const std::vector<QVariant> &returned, int row, bool writtenOnly = false);

    struct Column {
        Field::Definition definition;
        int baseColumn = -1; // position in the base table's columns, -1 when computed
    };

    std::shared_ptr<Connection> m_connection;
    Source m_source;
    int m_type;
    bool m_open = true;
    bool m_writable = false;
    std::vector<Column> m_columns;
    std::vector<int> m_keyColumns; // result columns that identify a row
    bool m_primaryKey = false;     // they are the table's primary key (not every column read)
    std::shared_ptr<Fields> m_fields;

    // The rows held (forward-only: the current row only).
    RowStore m_store;
    std::unique_ptr<QSqlQuery> m_stream; // forward-only: the open statement rows come from
    int m_streamed = 0;                  // forward-only: rows reached so far
    std::exception_ptr m_streamFailure;  // why the next row could not be read (null: none failed)
    int m_serverCount = -1;              // on demand: the rows the server counted, -1 until asked
    std::vector<char> m_isDate; // per column: stored dates read back as dates
    std::vector<char> m_checkStored; // per column: read again as the text stored, kept where the driver altered it
    int m_columnCount = 0;
    int m_rowCount = 0;
    std::vector<bool> m_deleted;
    int m_deletedCount = 0;
    int m_addedCount = 0;
    // Rows added where the back end gave nothing back: their values are the
    // ones written, not read, so a write of them holds nothing to what was read.
    std::unordered_set<int> m_guessedRows;

    int m_position = -1;
    int m_highWater = 0;     // rows reached so far (DAO's RecordCount before MoveLast)
    bool m_fullyCounted = false;
    quint32 m_generation = 0;
    bool m_noMatch = false;

    int m_editMode = 0;
    int m_positionBeforeAdd = -1;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_dirty;
};

} // namespace dao
