#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace dao {

class Properties;
class Recordset;

// A column: of a recordset (with a Value) or of a table, index or query
// definition (its Name can rename the column).
class Field : public std::enable_shared_from_this<Field> {
public:
    struct Definition {
        QString name;
        int type = 10;
        int size = 255;
        bool required = false;
        QVariant defaultValue;
        int ordinalPosition = 0;
        QString sourceTable;
        QString sourceField;
        bool autoIncrement = false;
    };
    // Called with the column's name as it is now, so that a field renamed once
    // can be renamed again; gives back the name the database now holds.
    using Renamer = std::function<QString(const QString &oldName, const QString &newName)>;

    Field(Definition definition, Recordset *owner, int column);
    Field(Definition definition, Renamer renamer = {});

    const QString &name() const { return m_definition.name; }
    // Renames the table's column; a recordset's field cannot be renamed.
    void setName(const QString &newName);
    int type() const { return m_definition.type; }
    int size() const { return m_definition.size; }
    int ordinalPosition() const { return m_definition.ordinalPosition; }
    const QString &sourceTable() const { return m_definition.sourceTable; }
    const QString &sourceField() const { return m_definition.sourceField; }
    bool required() const { return m_definition.required; }
    const QVariant &defaultValue() const { return m_definition.defaultValue; }
    const Definition &definition() const { return m_definition; }

    // The current record's value (Null as a null QVariant).
    const QVariant &value() const;
    // During Edit or AddNew: the text or value is converted to the column's type
    // (3421 when it does not convert); an invalid QVariant (Empty) stores Null.
    void setValue(const QVariant &value);

    std::shared_ptr<Properties> properties() const;

    // The recordset is gone: later reads raise 3420.
    void detach() { m_owner = nullptr; }

private:
    Definition m_definition;
    Recordset *m_owner = nullptr;
    int m_column = -1;
    bool m_isResultColumn = false;
    Renamer m_renamer;
};

} // namespace dao
