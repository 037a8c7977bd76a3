#pragma once

#include "vmDataTypes.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace dao {
class Database;
class Workspace;
} // namespace dao

class clsODBC;

// Table export and import of the connection: one SELECT … INTO statement on
// the open database, whose other side is an external table named by the
// engine's bracketed prefix ("[Excel 8.0;database=/out/c.xls].Temp").
class TableTransfer {
public:
    explicit TableTransfer(clsODBC &connection) : m_connection(connection) {}

    // The rows of the SELECT statement into a new table of a file or data
    // source; names left empty are asked for, and the typed table name is
    // written back into ExpTable. Options (when not empty) are the options of
    // a newly created Access file.
    bool Export(const QString &SQL, int DataType, const QString &File, QString &ExpTable,
                const QVariant &Options = QVariant());
    // A table of a file or data source into a new table of the open database;
    // the typed names are written back into ImpTable and NewTable.
    bool Import(int DataType, const QString &File, QString &ImpTable, QString &NewTable);

    // The file dialog of a transfer (save for an export, open for an import);
    // the chosen path, empty when cancelled.
    static QString AskTableFile(int DataType, bool Save);
    // The text before the last "/" (empty when there is none).
    static QString GetFolderPart(const QString &path);
    // The text after the last "/", cut before its first ".".
    static QString DefaultTableName(const QString &path);

    // The external side as the statement names it.
    struct Side {
        QString connect; // inside the brackets; empty: no prefix
        QString table;   // the name after the prefix, as given
        QString prefix() const;
    };
    static Side ExportSide(int DataType, const QString &file, const QString &expTable, const QString &sourceConnect);
    static Side ImportSide(int DataType, const QString &file, const QString &impTable, const QString &sourceConnect);

    // "select <fields> into <target> <FROM …>" from a SELECT statement; nullopt
    // when it is no SELECT with a FROM clause.
    static std::optional<QString> ExportStatement(const QString &select, const QString &target);
    // A name as it goes into a statement: in square brackets when it holds
    // anything but letters, digits, "_", "." and "-".
    static QString SqlName(const QString &name);
    // Why a name or path cannot go into a statement (it holds "]", ";" or a
    // control character, which no bracketing can keep in its place); empty
    // when it can.
    static QString Refusal(const QString &name);

private:
    std::shared_ptr<dao::Workspace> workspace() const;
    // For the data-source kind: the source chosen by the user (held open in
    // `held`) and its connect string; nullopt when none was chosen. Every
    // other kind: an empty text.
    std::optional<QString> dataSource(int DataType, std::shared_ptr<dao::Database> &held) const;
    void execute(const QString &statement) const;
    // The same for a statement whose target exists and is replaced by it.
    void executeReplacing(const QString &statement) const;

    clsODBC &m_connection;
};
