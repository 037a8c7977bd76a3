/*
 * Reads the chosen sheets cell by cell and joins every row's texts, so that tests can compare a
 * saved project as plain strings.
 */
#include "ProjectRows.h"

#include "core/ProjectWorkbook.h"
#include "sheet/F1Book.h"

#include <exception>

QStringList projectRows(const QString &project, int sheetNo)
{
    // Declared outside the try block: an exception ends the reading, and the rows gathered until
    // then are returned.
    QStringList rows;
    try {
        sheet::F1Book book;
        book.Read(project, ProjectWorkbook::FileType);
        const int first = sheetNo > 0 ? sheetNo : 1;
        const int last = sheetNo > 0 ? sheetNo : book.SheetCount();
        for (int sheet = first; sheet <= last; ++sheet) {
            // LastRow and LastCol take no sheet number, so the sheet is set first.
            book.setSheet(sheet);
            for (int row = 1; row <= book.LastRow(); ++row) {
                QStringList cells;
                for (int col = 1; col <= book.LastCol(); ++col)
                    cells << book.TextSRC(sheet, row, col);
                rows << cells.join(QLatin1Char('|'));
            }
        }
    } catch (const std::exception &) {
    }
    return rows;
}
