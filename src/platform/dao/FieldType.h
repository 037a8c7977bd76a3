#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace dao {

// DAO's field type codes and how the back ends' types map onto them.
namespace FieldType {
enum : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
    GUID = 15,
    BigInt = 16,
    Decimal = 20,
};

struct Mapped {
    int type = Text;
    int size = 255;
};

// From a type name as an SQLite file declares it ("VARCHAR(40)", "int4", "timestamp" …); REAL and
// FLOAT are SQLite's 8-byte floats (Double). ODBC sources go through fromOdbc, where SQL_REAL stays Single.
Mapped fromDeclared(const QString &declared);
// From an ODBC SQL type code and column size.
Mapped fromOdbc(int sqlType, int columnSize);
// From the value type Qt reports, when nothing better is known.
Mapped fromMetaType(QMetaType type);
// DAO's own size of a fixed-size type; 0 for Memo and LongBinary.
int fixedSize(int type);

// A value read from the back end, in the form this type's Value has (dates as dates …).
QVariant fromStorage(int type, const QVariant &value);
// The type's name as DAO writes it ("Date", "Long" …).
QString name(int type);
// A value written into a column of this type; raises 3421 when it does not convert, naming the
// value, the column (when given) and the type.
QVariant toColumn(int type, const QVariant &value, const QString &column = QString());
} // namespace FieldType

} // namespace dao
