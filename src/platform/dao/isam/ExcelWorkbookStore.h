#pragma once

#include "TableStore.h"

#include <memory>

namespace sheet {
class Workbook;
}

namespace dao::isam {

// The Excel kind: a workbook file is the database and each sheet a table whose
// first row holds the column names. Read through the sheet layer (.xlsx, and
// the values of old binary .xls, told apart by content); written as .xlsx
// content under the name given, even one ending in ".xls", so the program's
// "*.xls" dialogs keep working and reading still tells the two apart. Writing
// a table into an existing workbook, or deleting one, changes that sheet's
// parts of the package and nothing else (XlsxPackageEditor); an old binary
// .xls, which could only be written anew, is refused. Dates are numbers with
// a date format; a column is a date column when all its numbers have one.
class ExcelWorkbookStore : public TableStore {
public:
    explicit ExcelWorkbookStore(QString path);

    QStringList tableNames() const override;
    bool exists(const QString &table) const override;
    IsamTable read(const QString &table) const override;
    void write(const QString &table, const IsamTable &data) override;
    void remove(const QString &table) override;
    // The sheet keeps its place and name and takes the table's cells in one
    // write of the package, so that other sheets' references to it stay.
    void replace(const QString &table, const IsamTable &data) override;

private:
    // The workbook; `cellsBeyond` hears, sheet by sheet, the cells it left out.
    std::shared_ptr<sheet::Workbook> load(QList<qint64> *cellsBeyond = nullptr) const;
    void save(const sheet::Workbook &book) const;
    // Writes the table into the workbook the user has: added as a new sheet,
    // or in place of the sheet of its name when `replacing`.
    void change(const QString &table, const IsamTable &data, bool replacing);
    // The table as sheet 1 of book, named name.
    static void fill(sheet::Workbook &book, const QString &name, const IsamTable &data);
    static int sheetOf(const sheet::Workbook &book, const QString &table);

    QString m_path;
};

} // namespace dao::isam
