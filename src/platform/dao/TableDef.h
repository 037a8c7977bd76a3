#pragma once

#include <QString>

#include <memory>

namespace dao {

class Database;
class Fields;
class Indexes;
class Properties;
class Recordset;

// A table of the database as the catalogue describes it.
class TableDef : public std::enable_shared_from_this<TableDef> {
public:
    TableDef(std::weak_ptr<Database> database, QString name, qint64 attributes);

    const QString &name() const { return m_name; }
    // Renames the table in the database.
    void setName(const QString &newName);
    qint64 attributes() const { return m_attributes; }
    // No back end here has attached tables: both are always "".
    QString connect() const { return QString(); }
    QString sourceTableName() const { return QString(); }
    int recordCount() const;

    std::shared_ptr<Fields> fields();
    std::shared_ptr<Indexes> indexes();
    std::shared_ptr<Properties> properties();
    std::shared_ptr<Recordset> openRecordset(int type = 0, int options = 0);

private:
    std::shared_ptr<Database> database() const;
    QString renameColumn(const QString &oldName, const QString &newName);

    std::weak_ptr<Database> m_database;
    QString m_name;
    qint64 m_attributes;
    std::shared_ptr<Fields> m_fields;
    std::shared_ptr<Indexes> m_indexes;
};

} // namespace dao
