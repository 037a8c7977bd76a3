#include "Recordset.h"

#include "Catalog.h"
#include "Connection.h"
#include "Error.h"
#include "ErrorCode.h"
#include "FieldType.h"
#include "FilterExpression.h"
#include "OdbcApi.h"
#include "RecordsetType.h"
#include "ScanPageCache.h"
#include "SqlTokenizer.h"

#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace dao {

namespace {

constexpr quint32 BookmarkMagic = 0x44414f42; // "DAOB"

} // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, Source source, int type)
    : m_connection(std::move(connection)), m_source(std::move(source)), m_type(type)
{
}

std::shared_ptr<Recordset> Recordset::open(std::shared_ptr<Connection> connection, Source source, int type,
                                           const std::function<void()> &beforeRows)
{
    std::shared_ptr<Recordset> rs(new Recordset(std::move(connection), std::move(source), type));
    rs->fetch(beforeRows);
    return rs;
}

Recordset::~Recordset()
{
    if (m_fields)
        for (const auto &f : m_fields->items())
            f->detach();
}

void Recordset::checkOpen() const
{
    if (!m_open)
        throw Error::make(ErrorCode::ObjectClosed);
}

void Recordset::checkScrollable() const
{
    checkOpen();
    if (m_type == RecordsetType::ForwardOnly)
        throw Error::make(ErrorCode::NotSupportedForType);
}

bool Recordset::updatable() const
{
    return m_open && m_writable;
}

void Recordset::checkWritable() const
{
    checkOpen();
    if (!m_writable)
        throw Error::make(ErrorCode::ReadOnly);
}

void Recordset::describeColumns(const QSqlRecord &record)
{
    const Catalog catalog(*m_connection);
    QList<Catalog::Column> baseColumns;
    if (!m_source.baseTable.isEmpty())
        baseColumns = catalog.columns(m_source.baseTable);
    QHash<QString, QList<Catalog::Column>> otherTables;

    m_columns.clear();
    m_columnCount = record.count();
    QList<std::shared_ptr<Field>> fieldList;
    for (int i = 0; i < m_columnCount; ++i) {
        const QSqlField f = record.field(i);
        Column column;
        Field::Definition &d = column.definition;
        d.name = f.name();
        d.ordinalPosition = i;
        int match = -1;
        for (int b = 0; b < baseColumns.size() && match < 0; ++b)
            if (baseColumns[b].name.compare(d.name, Qt::CaseInsensitive) == 0)
                match = b;
        if (match >= 0) {
            const auto &c = baseColumns[match];
            d.type = c.type;
            d.size = c.size;
            d.required = c.required;
            d.defaultValue = c.defaultValue;
            d.autoIncrement = c.autoIncrement;
            d.sourceTable = m_source.baseTable;
            d.sourceField = c.name;
            column.baseColumn = match;
        } else if (m_connection->kind() == Connection::Kind::File && !f.tableName().isEmpty()) {
            auto it = otherTables.find(f.tableName());
            if (it == otherTables.end())
                it = otherTables.insert(f.tableName(), catalog.columns(f.tableName()));
            const auto found = std::find_if(it->begin(), it->end(), [&](const Catalog::Column &c) {
                return c.name.compare(d.name, Qt::CaseInsensitive) == 0;
            });
            const auto mapped = found != it->end() ? FieldType::Mapped{found->type, found->size}
                                                   : FieldType::fromMetaType(f.metaType());
            d.type = mapped.type;
            d.size = mapped.size;
            d.sourceTable = f.tableName();
            d.sourceField = found != it->end() ? found->name : QString();
        } else if (m_connection->kind() == Connection::Kind::Odbc) {
            const auto mapped = FieldType::fromOdbc(f.typeID(), f.length());
            d.type = mapped.type;
            d.size = mapped.size;
        } else {
            const auto mapped = FieldType::fromMetaType(f.metaType());
            d.type = mapped.type;
            d.size = mapped.size;
        }
        m_columns.push_back(column);
    }

    // Rows are found again by the primary key, or by every original value when there is none.
    m_keyColumns.clear();
    m_primaryKey = false;
    if (!m_source.baseTable.isEmpty()) {
        const QStringList key = catalog.primaryKey(m_source.baseTable);
        for (const QString &k : key) {
            for (int i = 0; i < m_columnCount; ++i) {
                if (m_columns[size_t(i)].baseColumn >= 0
                    && m_columns[size_t(i)].definition.sourceField.compare(k, Qt::CaseInsensitive) == 0) {
                    m_keyColumns.push_back(i);
                    break;
                }
            }
        }
        m_primaryKey = !key.isEmpty() && int(m_keyColumns.size()) == key.size();
        if (!m_primaryKey) {
            m_keyColumns.clear();
            for (int i = 0; i < m_columnCount; ++i)
                if (m_columns[size_t(i)].baseColumn >= 0 && m_columns[size_t(i)].definition.type != FieldType::LongBinary)
                    m_keyColumns.push_back(i);
        }
    }
    const bool writableType = m_type == RecordsetType::Table || m_type == RecordsetType::Dynaset
        || m_type == RecordsetType::Dynamic;
    m_writable = writableType && !m_source.baseTable.isEmpty() && !m_connection->readOnly() && !m_keyColumns.empty();

    for (int i = 0; i < m_columnCount; ++i)
        fieldList.append(std::make_shared<Field>(m_columns[size_t(i)].definition, this, i));
    if (m_fields)
        for (const auto &old : m_fields->items())
            old->detach();
    m_fields = std::make_shared<Fields>(fieldList);
}

QVariant Recordset::storedValue(QSqlQuery &query, int column) const
{
    if (m_isDate[size_t(column)])
        return FieldType::fromStorage(FieldType::Date, query.value(column));
    QVariant read = query.value(column);
    if (!m_checkStored[size_t(column)])
        return read;
    const std::optional<QString> stored = OdbcApi::text(OdbcApi::statementOf(query), column + 1);
    if (!stored || stored->isEmpty())
        return read;
    // The number read stands for the value stored only when the stored text
    // reads as that very number; otherwise the text is what the row holds.
    bool ok = false;
    if (read.isNull())
        return *stored;
    if (read.typeId() == QMetaType::Double || read.typeId() == QMetaType::Float) {
        const double number = QLocale::c().toDouble(stored->trimmed(), &ok);
        return ok && number == read.toDouble() ? read : QVariant(*stored);
    }
    const qlonglong number = QLocale::c().toLongLong(stored->trimmed(), &ok);
    return ok && number == read.toLongLong() ? read : QVariant(*stored);
}

void Recordset::storeRow(QSqlQuery &query)
{
    m_store.appendRow([&](int c) { return storedValue(query, c); });
}

bool Recordset::pullStreamRow()
{
    // A row that could not be read is gone from the statement: every later
    // move says so again rather than go on past it as if it had been read.
    if (m_streamFailure)
        std::rethrow_exception(m_streamFailure);
    if (!m_stream)
        return false;
    try {
        if (m_stream->next()) {
            // The current row stays readable until the next one is held whole.
            m_store.replaceWithRow([&](int c) { return storedValue(*m_stream, c); });
            ++m_streamed;
            return true;
        }
        const QSqlError error = m_stream->lastError();
        if (error.isValid())
            throw m_connection->errorFrom(error);
    } catch (...) {
        m_streamFailure = std::current_exception();
        m_stream.reset();
        throw;
    }
    m_stream.reset();
    return false;
}

void Recordset::fetch(const std::function<void()> &beforeRows)
{
    m_stream.reset();
    m_streamFailure = nullptr;
    auto query = std::make_unique<QSqlQuery>(m_connection->database());
    query->setForwardOnly(true);
    if (!m_connection->run(*query, m_source.sql))
        throw m_connection->failureOf(*query);
    if (!query->isSelect())
        throw Error::make(ErrorCode::InvalidOperation);
    if (m_columns.empty() || int(m_columns.size()) != query->record().count())
        describeColumns(query->record());

    m_isDate.assign(size_t(m_columnCount), 0);
    for (int c = 0; c < m_columnCount; ++c)
        m_isDate[size_t(c)] = m_columns[size_t(c)].definition.type == FieldType::Date;
    // SQLite keeps any value in any column, and its ODBC driver fits a
    // number column's value to the declared type without a word ('abc'
    // becomes Null, '12abc' 12, 1.5 1): such columns are read again as the
    // text stored, to keep what the driver altered.
    m_checkStored.assign(size_t(m_columnCount), 0);
    if (m_connection->kind() == Connection::Kind::Odbc && m_connection->dialect().kind() == SqlDialect::SQLite)
        for (int c = 0; c < m_columnCount; ++c)
            switch (m_columns[size_t(c)].definition.type) {
            case FieldType::Byte:
            case FieldType::Integer:
            case FieldType::Long:
            case FieldType::BigInt:
            case FieldType::Currency:
            case FieldType::Single:
            case FieldType::Double:
            case FieldType::Decimal:
                m_checkStored[size_t(c)] = 1;
                break;
            default:
                break;
            }

    if (beforeRows)
        beforeRows();
    m_store.reset(m_columnCount);
    m_rowCount = 0;
    m_streamed = 0;
    m_serverCount = -1;
    if (streaming()) {
        // Forward-only rows are read as the cursor moves: only the current one is held.
        m_stream = std::move(query);
        m_rowCount = pullStreamRow() ? 1 : 0;
    } else if (onDemand()) {
        // The rest is read as moves, finds and the grid reach it.
        m_stream = std::move(query);
        readRows(ChunkRows);
        checkReadable(0); // not even the first row: nothing to show
        if (m_type == RecordsetType::Table)
            countOnServer(); // a table knows its count at once
    } else {
        while (query->next()) {
            storeRow(*query);
            ++m_rowCount;
        }
        if (query->lastError().isValid())
            throw m_connection->errorFrom(query->lastError());
        query->finish();
    }

    if (m_source.topPercent) {
        const double share = std::clamp(*m_source.topPercent, 0.0, 100.0);
        const int keep = int(std::ceil(m_rowCount * share / 100.0));
        m_rowCount = std::min(m_rowCount, keep);
        m_store.truncate(m_rowCount);
    }

    // A computed column of a file database says nothing of its type: take it from the values.
    if (m_connection->kind() == Connection::Kind::File) {
        for (int c = 0; c < m_columnCount; ++c) {
            Field::Definition &d = m_columns[size_t(c)].definition;
            if (!d.sourceField.isEmpty() || d.type != FieldType::Text)
                continue;
            for (int r = 0; r < m_rowCount; ++r) {
                const QVariant v = m_store.at(r, c);
                if (v.isNull())
                    continue;
                if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                    d.type = FieldType::Long, d.size = 4;
                else if (v.typeId() == QMetaType::Double)
                    d.type = FieldType::Double, d.size = 8;
                break;
            }
        }
    }

    m_deleted.clear();
    m_deletedCount = 0;
    m_addedCount = 0;
    m_guessedRows.clear();
    m_noMatch = false;
    m_editMode = EditMode::None;
    ++m_generation;
    m_fullyCounted = m_type == RecordsetType::Table;
    m_position = m_rowCount > 0 ? 0 : -1;
    m_highWater = m_rowCount > 0 ? 1 : 0;
}

int Recordset::fetchRows(int wanted)
{
    const int read = readRows(wanted);
    if (read < wanted)
        checkReadable(m_rowCount);
    return read;
}

int Recordset::readRows(int wanted)
{
    if (!canFetchMore())
        return 0;
    int read = 0;
    while (read < wanted) {
        if (!m_stream->next()) {
            const QSqlError error = m_stream->lastError();
            m_stream.reset();
            // A row that failed to read ends the rows held, not the result:
            // the failure is kept for every read that goes past them.
            if (error.isValid())
                m_streamFailure = std::make_exception_ptr(m_connection->errorFrom(error));
            else
                m_serverCount = m_rowCount; // the rows themselves are the last word
            break;
        }
        storeRow(*m_stream);
        ++m_rowCount;
        if (!m_deleted.empty())
            m_deleted.push_back(false);
        ++read;
    }
    return read;
}

void Recordset::fetchUpTo(int row)
{
    while (row >= m_rowCount && canFetchMore())
        readRows(std::max(ChunkRows, row + 1 - m_rowCount));
    checkReadable(row);
}

void Recordset::fetchAll()
{
    while (canFetchMore())
        readRows(ChunkRows * 16);
    checkReadable(m_rowCount);
}

void Recordset::checkReadable(int row) const
{
    if (m_streamFailure && !streaming() && row >= m_rowCount)
        std::rethrow_exception(m_streamFailure);
}

namespace {

// A statement over one table with no subquery: its count reads that table
// (or one of its indexes) once, from one end to the other.
bool countedInOnePass(const Recordset::Source &source)
{
    if (source.baseTable.isEmpty())
        return false;
    int selects = 0;
    for (const SqlToken &token : SqlTokenizer::tokenize(source.sql))
        selects += token.isWord("SELECT") ? 1 : 0;
    return selects == 1;
}

} // namespace

void Recordset::countOnServer()
{
    if (m_serverCount >= 0 || !(canFetchMore() || m_streamFailure))
        return;
    // The server counts; the rows stay where they are until they are reached.
    // The pages are read with plain reads: a file that fails or shrinks under
    // the count gives an error, never a signal.
    std::optional<ScanPageCache> pass;
    if (m_connection->kind() == Connection::Kind::File && countedInOnePass(m_source))
        pass.emplace(m_connection->database());
    QSqlQuery count(m_connection->database());
    count.setForwardOnly(true);
    if (count.exec(QStringLiteral("SELECT COUNT(*) FROM (%1) velmo_rows").arg(m_source.sql)) && count.next()) {
        m_serverCount = int(count.value(0).toLongLong());
        return;
    }
    if (m_connection->fileFailureNumber(count.lastError()) != 0)
        throw m_connection->errorFrom(count.lastError()); // reading the rows would meet the same file
    // A statement the server cannot nest: count by reading.
    fetchAll();
}

QVariant Recordset::heldValue(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount || isDeleted(row))
        return QVariant();
    return m_store.at(row, column);
}

void Recordset::restoreHeldValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount)
        return;
    m_store.setValue(row, column, value);
}

void Recordset::moveToRow(int row)
{
    checkScrollable();
    if (row < 0 || row >= m_rowCount)
        throw Error::make(ErrorCode::NoCurrentRecord);
    if (isDeleted(row))
        throw Error::make(ErrorCode::RecordDeleted);
    setPosition(row);
}

bool Recordset::bof() const
{
    checkOpen();
    if (validRow(m_position))
        return false;
    return m_position < 0 || visibleCount() == 0;
}

bool Recordset::eof() const
{
    checkOpen();
    if (validRow(m_position))
        return false;
    return m_position >= knownRows() || visibleCount() == 0;
}

int Recordset::firstVisible(int from)
{
    for (int r = std::max(from, 0);; ++r) {
        if (r >= knownRows())
            fetchUpTo(r);
        if (r >= knownRows())
            return knownRows();
        if (!isDeleted(r))
            return r;
    }
}

int Recordset::lastVisible(int from) const
{
    for (int r = std::min(from, knownRows() - 1); r >= 0; --r)
        if (!isDeleted(r))
            return r;
    return -1;
}

void Recordset::leaveEdit()
{
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void Recordset::setPosition(int row)
{
    if (validRow(row))
        checkReadable(row); // counted on the server, but the rows stop short of it
    leaveEdit();
    m_position = row;
    if (validRow(row))
        m_highWater = std::max(m_highWater, row + 1);
}

void Recordset::moveFirst()
{
    checkScrollable();
    if (visibleCount() == 0)
        throw Error::make(ErrorCode::NoCurrentRecord);
    setPosition(firstVisible(0));
}

void Recordset::moveLast(int)
{
    checkScrollable();
    countOnServer();
    checkReadable(m_rowCount); // the last row lies past a row that failed to read
    if (visibleCount() == 0)
        throw Error::make(ErrorCode::NoCurrentRecord);
    setPosition(lastVisible(knownRows() - 1));
    m_fullyCounted = true;
}

void Recordset::moveLastReadingRows(int options)
{
    checkScrollable();
    fetchAll();
    moveLast(options);
}

void Recordset::moveNext()
{
    checkOpen();
    if (eof())
        throw Error::make(ErrorCode::NoCurrentRecord);
    if (streaming()) {
        leaveEdit();
        m_position = pullStreamRow() ? 0 : m_rowCount;
        return;
    }
    setPosition(firstVisible(m_position + 1));
}

void Recordset::movePrevious()
{
    checkScrollable();
    if (bof())
        throw Error::make(ErrorCode::NoCurrentRecord);
    setPosition(lastVisible(std::min(m_position, knownRows()) - 1));
}

void Recordset::move(int rows)
{
    checkOpen();
    if (rows < 0 && m_type == RecordsetType::ForwardOnly)
        throw Error::make(ErrorCode::NotSupportedForType);
    if (!validRow(m_position))
        throw Error::make(ErrorCode::NoCurrentRecord);
    int row = m_position;
    if (rows == 0) {
        if (isDeleted(row))
            throw Error::make(ErrorCode::RecordDeleted);
        setPosition(row);
        return;
    }
    if (streaming()) {
        for (int left = rows; left > 0 && !eof(); --left)
            moveNext();
        return;
    }
    const int step = rows > 0 ? 1 : -1;
    for (int left = std::abs(rows); left > 0; --left) {
        row = step > 0 ? firstVisible(row + 1) : lastVisible(row - 1);
        if (!validRow(row))
            break;
    }
    setPosition(row);
}

int Recordset::recordCount() const
{
    checkOpen();
    if (streaming())
        return m_streamed;
    if (m_fullyCounted)
        return visibleCount();
    const int reached = std::min(m_highWater, knownRows());
    int deletedBefore = 0;
    if (m_deletedCount > 0)
        for (int r = 0; r < reached; ++r)
            deletedBefore += isDeleted(r) ? 1 : 0;
    return std::min(reached - deletedBefore + m_addedCount, visibleCount());
}

int Recordset::absolutePosition() const
{
    checkOpen();
    if (!validRow(m_position) || isDeleted(m_position) || m_editMode == EditMode::Add)
        return -1;
    if (streaming())
        return m_streamed - 1;
    int deletedBefore = 0;
    if (m_deletedCount > 0)
        for (int r = 0; r < m_position; ++r)
            deletedBefore += isDeleted(r) ? 1 : 0;
    return m_position - deletedBefore;
}

bool Recordset::bookmarkable() const
{
    checkOpen();
    return m_type != RecordsetType::ForwardOnly;
}

QVariant Recordset::bookmark() const
{
    checkScrollable();
    if (!validRow(m_position))
        throw Error::make(ErrorCode::NoCurrentRecord);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << BookmarkMagic << m_generation << qint32(m_position);
    return bytes;
}

void Recordset::setBookmark(const QVariant &bookmark)
{
    checkScrollable();
    QByteArray bytes = bookmark.toByteArray();
    QDataStream in(&bytes, QIODevice::ReadOnly);
    quint32 magic = 0, generation = 0;
    qint32 row = -1;
    in >> magic >> generation >> row;
    if (in.status() != QDataStream::Ok || magic != BookmarkMagic || generation != m_generation || !validRow(row))
        throw Error::make(ErrorCode::InvalidBookmark);
    if (isDeleted(row))
        throw Error::make(ErrorCode::RecordDeleted);
    setPosition(row);
}

void Recordset::find(const QString &criteria, bool forward, int start)
{
    checkScrollable();
    if (visibleCount() == 0)
        throw Error::make(ErrorCode::NoCurrentRecord);
    FilterExpression expression = FilterExpression::parse(criteria);
    const auto fields = m_fields;
    expression.bind([&](const QString &name) { return fields->indexOf(name); });
    for (int row = start; row >= 0; row += forward ? 1 : -1) {
        fetchUpTo(row);
        if (row >= m_rowCount)
            break;
        if (isDeleted(row))
            continue;
        if (expression.matches([this, row](int c) { return m_store.at(row, c); })) {
            m_noMatch = false;
            setPosition(row);
            return;
        }
    }
    m_noMatch = true;
}

void Recordset::findFirst(const QString &criteria)
{
    find(criteria, true, 0);
}

void Recordset::findLast(const QString &criteria)
{
    fetchAll();
    find(criteria, false, m_rowCount - 1);
}

void Recordset::findNext(const QString &criteria)
{
    find(criteria, true, m_position < 0 ? 0 : m_position + 1);
}

void Recordset::findPrevious(const QString &criteria)
{
    fetchAll();
    find(criteria, false, m_position >= m_rowCount ? m_rowCount - 1 : m_position - 1);
}

const QVariant &Recordset::valueAt(int column) const
{
    checkOpen();
    if (m_editMode != EditMode::None)
        return m_buffer[size_t(column)];
    if (!validRow(m_position))
        throw Error::make(ErrorCode::NoCurrentRecord);
    if (isDeleted(m_position))
        throw Error::make(ErrorCode::RecordDeleted);
    if (m_position >= m_rowCount) // counted on the server, not read yet: a cache fill, not a change
        const_cast<Recordset *>(this)->fetchUpTo(m_position);
    if (m_position >= m_rowCount)
        throw Error::make(ErrorCode::NoCurrentRecord);
    return m_store.at(m_position, column);
}

void Recordset::setValueAt(int column, const QVariant &value)
{
    checkOpen();
    if (m_editMode == EditMode::None)
        throw Error::make(ErrorCode::NoEditInProgress);
    const Column &c = m_columns[size_t(column)];
    if (c.baseColumn < 0)
        throw Error::make(ErrorCode::FieldNotUpdatable);
    QVariant converted = FieldType::toColumn(c.definition.type, value, c.definition.name);
    // A text longer than the column's declared size is refused here, on every back end alike.
    if (c.definition.type == FieldType::Text && c.definition.size > 0 && converted.toString().size() > c.definition.size)
        throw Error::make(ErrorCode::FieldTooSmall);
    m_buffer[size_t(column)] = std::move(converted);
    m_dirty[size_t(column)] = true;
}

void Recordset::edit()
{
    checkWritable();
    if (!validRow(m_position))
        throw Error::make(ErrorCode::NoCurrentRecord);
    if (isDeleted(m_position))
        throw Error::make(ErrorCode::RecordDeleted);
    fetchUpTo(m_position);
    if (m_position >= m_rowCount)
        throw Error::make(ErrorCode::NoCurrentRecord);
    m_buffer = m_store.row(m_position);
    m_dirty.assign(size_t(m_columnCount), false);
    m_editMode = EditMode::InProgress;
}

void Recordset::addNew()
{
    checkWritable();
    if (m_editMode == EditMode::None)
        m_positionBeforeAdd = m_position;
    m_buffer.assign(size_t(m_columnCount), QVariant());
    m_dirty.assign(size_t(m_columnCount), false);
    m_editMode = EditMode::Add;
}

void Recordset::cancelUpdate()
{
    checkOpen();
    if (m_editMode == EditMode::None)
        throw Error::make(ErrorCode::NoEditInProgress);
    leaveEdit();
}

QString Recordset::keyCondition(const std::vector<QVariant> &row, QVariantList &values) const
{
    const SqlDialect &dialect = m_connection->dialect();
    QStringList parts;
    for (int k : m_keyColumns) {
        const QString column = dialect.quoteIdentifier(m_columns[size_t(k)].definition.sourceField);
        const QVariant &v = row[size_t(k)];
        if (v.isNull()) {
            parts << column + QStringLiteral(" IS NULL");
        } else {
            parts << column + QStringLiteral(" = ?");
            values << v;
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString Recordset::readValuesCondition(const std::vector<QVariant> &row, QVariantList &values) const
{
    // A write succeeds only on the row as it was read: each column written
    // must still hold the value read for it, or another user changed it
    // since, and writing over it would lose that user's save unseen.
    // Floating and decimal values are left out: read through a driver they
    // need not come back bit for bit, and a check that can never succeed
    // would keep the record from being saved at all.
    if (m_guessedRows.count(m_position))
        return QString();
    const SqlDialect &dialect = m_connection->dialect();
    QStringList parts;
    for (int c = 0; c < m_columnCount; ++c) {
        const Column &column = m_columns[size_t(c)];
        if (!m_dirty[size_t(c)] || column.baseColumn < 0
            || std::find(m_keyColumns.begin(), m_keyColumns.end(), c) != m_keyColumns.end())
            continue;
        const int type = column.definition.type;
        if (type == FieldType::Currency || type == FieldType::Single || type == FieldType::Double
            || type == FieldType::Decimal || type == FieldType::Binary || type == FieldType::LongBinary)
            continue;
        const QString name = dialect.quoteIdentifier(column.definition.sourceField);
        const QVariant &v = row[size_t(c)];
        if (v.isNull()) {
            parts << name + QStringLiteral(" IS NULL");
        } else if (type == FieldType::Date && dialect.kind() == SqlDialect::SQLite) {
            // SQLite keeps a date as text in whichever form it was written:
            // compared as the instant it names.
            parts << QStringLiteral("julianday(%1) IS julianday(?)").arg(name);
            values << (v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                       : v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate))
                                                         : v);
        } else if (type == FieldType::Date && dialect.kind() == SqlDialect::PostgreSQL) {
            // The driver reads a time to the millisecond, the server keeps microseconds.
            parts << QStringLiteral("date_trunc('milliseconds', %1) = ?").arg(name);
            values << v;
        } else {
            parts << name + QStringLiteral(" = ?");
            values << v;
        }
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" AND ") + parts.join(QStringLiteral(" AND "));
}

QString Recordset::recordName(const std::vector<QVariant> &row) const
{
    QStringList parts;
    for (int k : m_keyColumns) {
        const QVariant &v = row[size_t(k)];
        parts << m_columns[size_t(k)].definition.sourceField + QStringLiteral(" = ")
                + (v.isNull() ? QStringLiteral("Null") : v.toString());
    }
    return QStringLiteral("The record (%1) in '%2'").arg(parts.join(QStringLiteral(", ")), m_source.baseTable);
}

Error Recordset::changedSinceRead(const std::vector<QVariant> &row) const
{
    return Error(ErrorCode::DataChanged,
                 Error::standardText(ErrorCode::DataChanged) + QLatin1Char('\n') + recordName(row)
                     + QStringLiteral(" was changed or deleted by another user since it was read; nothing was saved."));
}

QSqlQuery Recordset::writeRecord(const QString &sql, const QVariantList &values, const std::vector<QVariant> &row) const
{
    try {
        return m_connection->exec(sql, values);
    } catch (const Error &error) {
        if (error.number() != ErrorCode::Locked && !m_connection->waitGivenUp())
            throw;
        // The wait for another user's lock ran out, or the user gave it up.
        const QString reason = error.description().section(QLatin1Char('\n'), 1);
        throw Error(ErrorCode::Locked, Error::standardText(ErrorCode::Locked) + QLatin1Char('\n') + recordName(row)
                                           + QStringLiteral(" is held by another user; nothing was saved.")
                                           + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    }
}

QString Recordset::returningClause() const
{
    // Rows written are read back in the same statement where the back end and its
    // driver return them (the SQLite ODBC driver gives no rows for RETURNING).
    const auto kind = m_connection->dialect().kind();
    const bool returns = kind == SqlDialect::PostgreSQL
        || (kind == SqlDialect::SQLite && m_connection->kind() == Connection::Kind::File);
    if (!returns)
        return QString();
    QStringList columns;
    for (const Column &c : m_columns)
        columns << (c.baseColumn >= 0 ? m_connection->dialect().quoteIdentifier(c.definition.sourceField)
                                      : QStringLiteral("NULL"));
    return QStringLiteral(" RETURNING ") + columns.join(QStringLiteral(", "));
}

std::optional<std::vector<QVariant>> Recordset::readReturned(QSqlQuery &query) const
{
    if (!query.next()) {
        if (query.lastError().isValid())
            throw m_connection->errorFrom(query.lastError());
        return std::nullopt;
    }
    std::vector<QVariant> values(static_cast<size_t>(m_columnCount));
    for (int c = 0; c < m_columnCount; ++c)
        values[size_t(c)] = query.value(c);
    return values;
}

void Recordset::finishWrite(QSqlQuery &query) const
{
    // Outside a transaction the back end commits a write when its statement
    // ends, and with RETURNING that is after the rows were read: the statement
    // is run to its end here, so a commit that fails (another connection still
    // reading the file, a full disk) raises instead of vanishing in a reset.
    while (query.isActive() && query.isSelect() && query.next()) {
    }
    if (query.lastError().isValid())
        throw m_connection->errorFrom(query.lastError());
    query.finish();
}

void Recordset::storeReturned(const std::vector<QVariant> &returned, int row, bool writtenOnly)
{
    // Values as the database stored them (defaults, conversions, keys it made).
    // After an edit only the columns written: the others stay as they were
    // read, the values a later write of them is held to, so that a change
    // another user made meanwhile is not taken for this user's.
    for (int c = 0; c < m_columnCount; ++c)
        if (m_columns[size_t(c)].baseColumn >= 0 && (!writtenOnly || m_dirty[size_t(c)]))
            m_store.setValue(row, c, FieldType::fromStorage(m_columns[size_t(c)].definition.type, returned[size_t(c)]));
}

static QVariant forBinding(int type, const QVariant &value, SqlDialect::Kind kind)
{
    if (value.isNull())
        return value;
    // SQLite keeps dates as ISO text: store them in the form it compares correctly.
    if (kind == SqlDialect::SQLite && type == FieldType::Date) {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return value;
}

void Recordset::update(int, bool)
{
    checkOpen();
    if (m_editMode == EditMode::None)
        throw Error::make(ErrorCode::NoEditInProgress);
    const SqlDialect &dialect = m_connection->dialect();
    const QString table = dialect.quoteIdentifier(m_source.baseTable);
    const QString returning = returningClause();

    QStringList columns;
    QVariantList values;
    for (int c = 0; c < m_columnCount; ++c) {
        if (!m_dirty[size_t(c)])
            continue;
        const Column &column = m_columns[size_t(c)];
        columns << dialect.quoteIdentifier(column.definition.sourceField);
        values << forBinding(column.definition.type, m_buffer[size_t(c)], dialect.kind());
    }

    if (m_editMode == EditMode::InProgress) {
        if (columns.isEmpty()) {
            leaveEdit();
            return;
        }
        QStringList assignments;
        for (const QString &c : columns)
            assignments << c + QStringLiteral(" = ?");
        const std::vector<QVariant> originalRow = m_store.row(m_position);
        QString where = keyCondition(originalRow, values);
        where += readValuesCondition(originalRow, values);
        QSqlQuery query = writeRecord(QStringLiteral("UPDATE %1 SET %2 WHERE %3%4")
                                          .arg(table, assignments.join(QStringLiteral(", ")), where, returning),
                                      values, originalRow);
        std::optional<std::vector<QVariant>> returned;
        if (!returning.isEmpty()) {
            returned = readReturned(query);
            if (!returned)
                throw changedSinceRead(originalRow);
        } else if (query.numRowsAffected() == 0) {
            throw changedSinceRead(originalRow);
        }
        // Until here a failure leaves the record unsaved, its edit open.
        finishWrite(query);
        for (int c = 0; c < m_columnCount; ++c)
            m_store.setValue(m_position, c, m_buffer[size_t(c)]);
        if (returned)
            storeReturned(*returned, m_position, true);
        leaveEdit();
        return;
    }

    // AddNew: the new row goes to the end; the record current before AddNew stays current.
    // Rows still to be read come first, and the open statement must not meet the new one.
    fetchAll();
    QString sql;
    if (columns.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES%2").arg(table, returning);
    } else {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), returning);
    }
    QSqlQuery query = m_connection->exec(sql, values);
    const std::optional<std::vector<QVariant>> returned =
        returning.isEmpty() ? std::nullopt : readReturned(query);
    finishWrite(query);
    const int row = m_rowCount;
    m_store.appendRow(m_buffer);
    ++m_rowCount;
    if (m_deletedCount > 0)
        m_deleted.push_back(false);
    if (returned)
        storeReturned(*returned, row);
    else
        m_guessedRows.insert(row); // defaults the back end gave are not known here
    if (!returned && m_connection->dialect().kind() == SqlDialect::SQLite) {
        // No RETURNING through this driver: the key SQLite made is the last rowid.
        for (int c = 0; c < m_columnCount; ++c) {
            if (m_columns[size_t(c)].definition.autoIncrement && m_store.at(row, c).isNull()) {
                QSqlQuery id = m_connection->exec(QStringLiteral("SELECT last_insert_rowid()"));
                if (id.next())
                    m_store.setValue(row, c, id.value(0));
            }
        }
    }
    if (!m_fullyCounted)
        ++m_addedCount;
    const int before = m_positionBeforeAdd;
    leaveEdit();
    m_position = before >= m_rowCount - 1 ? m_rowCount : before; // an EOF position stays EOF
}

void Recordset::deleteRecord()
{
    checkWritable();
    if (!validRow(m_position))
        throw Error::make(ErrorCode::NoCurrentRecord);
    if (isDeleted(m_position))
        throw Error::make(ErrorCode::RecordDeleted);
    leaveEdit();
    fetchUpTo(m_position);
    if (m_position >= m_rowCount)
        throw Error::make(ErrorCode::NoCurrentRecord);
    QVariantList values;
    const std::vector<QVariant> row = m_store.row(m_position);
    const QString where = keyCondition(row, values);
    QSqlQuery query = writeRecord(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_connection->dialect().quoteIdentifier(m_source.baseTable), where),
        values, row);
    if (query.numRowsAffected() == 0)
        throw changedSinceRead(row);
    if (m_deleted.empty())
        m_deleted.assign(size_t(m_rowCount), false);
    m_deleted[size_t(m_position)] = true;
    ++m_deletedCount;
    // The rows held may all be deleted now while more wait to be read.
    while (m_deletedCount == m_rowCount && canFetchMore() && readRows(ChunkRows) > 0) {
    }
}

void Recordset::requery()
{
    checkOpen();
    leaveEdit();
    fetch();
}

std::vector<QVariant> Recordset::currentKey() const
{
    checkOpen();
    if (!m_primaryKey || m_editMode == EditMode::Add || streaming() || m_position < 0 || m_position >= m_rowCount
        || isDeleted(m_position))
        return {};
    std::vector<QVariant> key;
    for (int k : m_keyColumns)
        key.push_back(m_store.at(m_position, k));
    return key;
}

bool Recordset::moveToKey(const std::vector<QVariant> &key)
{
    checkScrollable();
    if (!m_primaryKey || key.empty() || key.size() != m_keyColumns.size())
        return false;
    for (int row = firstVisible(0); row < knownRows(); row = firstVisible(row + 1)) {
        fetchUpTo(row);
        if (row >= m_rowCount)
            break;
        bool same = true;
        for (size_t i = 0; same && i < key.size(); ++i)
            same = m_store.at(row, m_keyColumns[i]) == key[i];
        if (same) {
            setPosition(row);
            return true;
        }
    }
    return false;
}

void Recordset::close()
{
    checkOpen();
    m_open = false;
    leaveEdit();
    m_stream.reset();
    m_store.reset(0);
    m_rowCount = 0;
    m_position = -1;
    m_connection.reset(); // a closed recordset no longer keeps its database's connection open
}

std::shared_ptr<Fields> Recordset::fields() const
{
    checkOpen();
    return m_fields;
}

} // namespace dao
