#include "DefaultLocale.h"
#include "view/TypedCells.h"

#include "sheet/F1Book.h"

#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

// A computed Double lands as a number where its cell shows it to the 15
// digits a Double holds: 0.1 added ten times is 0.9999999999999999, its
// error in the 16th digit, and is the 1 its cell shows. A number the cell
// would cut short stays for the caller to write as text. The user's locale
// changes neither.
TEST(TypedCells, ADoubleIsANumberWhereItsCellShowsItToFifteenDigits)
{
    double tenth = 0;
    for (int i = 0; i < 10; ++i)
        tenth += 0.1;
    ASSERT_NE(tenth, 1.0);
    struct Case {
        const char *what;
        QVariant value;
        const char *format;
        bool number;
        double stored;
    };
    const Case cases[] = {
        {"0.1 added ten times", tenth, "General", true, 1},
        {"0.1 added ten times, two decimals", tenth, "0.00", true, 1},
        {"18.9 + 2 * 3.45", 18.9 + 2 * 3.45, "General", true, 25.8},
        {"a Single", QVariant(1.1f), "General", true, 1.1},
        {"more digits than General shows", 123.456789012345, "General", false, 0},
    };
    for (const char *locale : {"C", "de_DE"}) {
        const velmotest::DefaultLocale scope{QLocale(QString::fromLatin1(locale))};
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.what);
            sheet::F1Book book;
            book.setSelection(QStringLiteral("A1"));
            book.setNumberFormat(QString::fromLatin1(c.format));
            EXPECT_EQ(TypedCells::writeNumber(book, 1, 1, 1, c.value), c.number);
            if (c.number) {
                EXPECT_EQ(book.TypeRC(1, 1), 1);
                EXPECT_EQ(book.NumberRC(1, 1), c.stored);
            }
        }
    }
}
