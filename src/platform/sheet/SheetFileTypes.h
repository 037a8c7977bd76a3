#pragma once

#include "F1Book.h"
#include "xlsx/XlsxReader.h"

#include <QHash>

#include <functional>

namespace sheet {

// The file types the control reads and writes besides its own (type 12):
// 11 Excel (.xlsx written and read, old .xls read for values), 9 HTML page
// with formats, 10 HTML page of the data only.
class SheetFileTypes {
public:
    enum Type { HtmlWithFormats = 9, HtmlDataOnly = 10, Excel = 11 };
    using Handlers = QHash<int, std::pair<F1Book::FileReader, F1Book::FileWriter>>;
    static Handlers standardHandlers();
    // Reads an Excel file of either kind, told apart by its first bytes, and
    // says what it left out; only the first `sheets` sheets when not 0.
    static XlsxReader::Report readExcel(Workbook &book, const QString &path, int sheets = 0);
    // What a read says of the `count` cells of `file` beyond row 65536 or
    // column IV, where `sheet` ("a sheet", "a form's sheet") ends.
    static QString cellsLeftOut(const QString &file, qint64 count, const QString &sheet);

    // While one lives, the reading of an .xlsx file reports its percentage
    // read to `progress` (for a progress window during a long import).
    class ReadProgress {
    public:
        explicit ReadProgress(std::function<void(int)> progress);
        ~ReadProgress();
        ReadProgress(const ReadProgress &) = delete;
        ReadProgress &operator=(const ReadProgress &) = delete;

    private:
        std::function<void(int)> m_former;
    };
};

} // namespace sheet
