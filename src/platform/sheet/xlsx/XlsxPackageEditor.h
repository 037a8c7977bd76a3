#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace sheet {

class Workbook;

// Changes an existing .xlsx file one worksheet at a time, at the level of
// its package's parts. Adding a sheet adds its part and its entries in the
// workbook, the workbook's relationships and the content types (and the
// number formats its cells need in the styles); dropping one removes those
// and the parts only it reached. Every other part keeps its bytes: libzip
// copies an untouched entry's compressed data as it is, so what the
// program's reader does not keep of a workbook (rows past the sheet's
// extent, comments, charts) stays in it.
//
// A drop that would leave something elsewhere pointing at the sheet (a
// formula, a defined name, a chart's series, a pivot cache) is refused
// before anything is written: SheetError(Refused) names the file and what
// refers to it. A package it cannot change part by part throws
// SheetError(BadImage) saying why. Made for untrusted files: parts are read
// within ZipEntryReader's limits and XML with a document type is refused.
// The new package is read back (XlsxPackageCheck) before the atomic writer
// puts it in the file's place; a failed write throws SheetError(FileError)
// and leaves the file as it was.
class XlsxPackageEditor {
public:
    explicit XlsxPackageEditor(const QString &path);
    ~XlsxPackageEditor();
    XlsxPackageEditor(const XlsxPackageEditor &) = delete;
    XlsxPackageEditor &operator=(const XlsxPackageEditor &) = delete;

    // The sheets' names in the workbook's order.
    QStringList sheetNames() const;
    // Adds sheet `sheetNo` of `book` after the last sheet under `name`: the
    // values of its cells and their number formats.
    void addSheet(const QString &name, const Workbook &book, int sheetNo);
    // Drops the sheet of that name (case ignored).
    void dropSheet(const QString &name);
    // Writes the cells of sheet `sheetNo` of `book` into the sheet of that
    // name in place of its own: the sheet keeps its place, name and part, so
    // what refers to it keeps doing so. What only its old cells reached
    // (comments, drawings, tables) goes; a reference elsewhere to one of
    // those tables refuses the change.
    void replaceSheet(const QString &name, const Workbook &book, int sheetNo);
    // Writes the changed package in the file's place.
    void save();

    // Whether a formula's text refers to the sheet `name` of its own
    // workbook ("Big!A1", "'My sheet'!A1", "Big:Other!A1").
    static bool refersToSheet(const QString &formula, const QString &name);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sheet
