// The store of a recordset's rows: values read back exactly as stored, across
// the blocks rows are kept in, through truncation, clearing and overwriting.
#include "dao/RowStore.h"

#include <stdexcept>
#include <QByteArray>
#include <QDate>
#include <QString>

#include <gtest/gtest.h>

using namespace dao;

namespace {

constexpr int Columns = 3;
constexpr int ManyRows = 1500; // 4 500 values: more than two blocks, rows straddling their edges

// Row r: a number, a text (Null on every seventh row), and a value of another type by turns.
QVariant valueAt(int row, int column)
{
    switch (column) {
    case 0:
        return QVariant(qint64(row) * 10);
    case 1:
        return row % 7 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("r%1").arg(row));
    default:
        switch (row % 3) {
        case 0:
            return QVariant(row / 2.0);
        case 1:
            return QVariant(QByteArray(row % 5, 'b'));
        default:
            return QVariant(QDate(2000, 1, 1).addDays(row));
        }
    }
}

void fill(RowStore &store, int rows)
{
    for (int r = store.rowCount(), end = store.rowCount() + rows; r < end; ++r)
        store.appendRow([r](int c) { return valueAt(r, c); });
}

// Same type, same Null, same value.
void expectRow(const RowStore &store, int row)
{
    for (int c = 0; c < Columns; ++c) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << c);
        const QVariant expected = valueAt(row, c);
        const QVariant &held = store.at(row, c);
        EXPECT_EQ(held.metaType(), expected.metaType());
        EXPECT_EQ(held.isNull(), expected.isNull());
        EXPECT_EQ(held, expected);
    }
}

} // namespace

TEST(RowStore, ValuesReadBackExactlyAcrossBlocks)
{
    RowStore store;
    store.reset(Columns);
    fill(store, ManyRows);
    ASSERT_EQ(store.rowCount(), ManyRows);
    for (int r = 0; r < ManyRows; ++r)
        expectRow(store, r);
    const std::vector<QVariant> row = store.row(682); // values 2046-2048: the first block's edge
    ASSERT_EQ(row.size(), size_t(Columns));
    EXPECT_EQ(row[2], valueAt(682, 2));
}

TEST(RowStore, HeldValuesStayPutWhileRowsAreAdded)
{
    RowStore store;
    store.reset(Columns);
    fill(store, 1);
    const QVariant &first = store.at(0, 0);
    fill(store, ManyRows);
    EXPECT_EQ(&first, &store.at(0, 0));
    EXPECT_EQ(first, valueAt(0, 0));
}

TEST(RowStore, TruncateClearAndOverwrite)
{
    struct Case {
        const char *what;
        int keep;
    };
    const Case cases[] = {
        {"inside the first block", 10},
        {"at a row straddling a block edge", 683},
        {"nothing", 0},
        {"more than held", ManyRows + 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RowStore store;
        store.reset(Columns);
        fill(store, ManyRows);
        store.truncate(c.keep);
        const int kept = std::min(c.keep, ManyRows);
        ASSERT_EQ(store.rowCount(), kept);
        fill(store, ManyRows - kept); // rows added again take the places left
        ASSERT_EQ(store.rowCount(), ManyRows);
        for (int r = 0; r < ManyRows; ++r)
            expectRow(store, r);
    }

    RowStore store;
    store.reset(Columns);
    fill(store, ManyRows);
    store.setValue(682, 2, QVariant()); // an Empty where a value was
    EXPECT_FALSE(store.at(682, 2).isValid());
    store.setValue(682, 2, valueAt(682, 2));
    expectRow(store, 682);

    store.clearRows();
    EXPECT_EQ(store.rowCount(), 0);
    fill(store, 1);
    expectRow(store, 0);

    store.reset(1);
    EXPECT_EQ(store.rowCount(), 0);
    store.appendRow(std::vector<QVariant>{QStringLiteral("one")});
    EXPECT_EQ(store.at(0, 0), QVariant(QStringLiteral("one")));
}

TEST(RowStore, ARowThatFailsHalfWayLeavesTheRowsAfterItInPlace)
{
    RowStore store;
    store.reset(Columns);
    fill(store, 3);
    EXPECT_THROW(store.appendRow([](int c) {
        if (c == 2)
            throw std::runtime_error("read failed");
        return valueAt(3, c);
    }),
                 std::runtime_error);
    EXPECT_EQ(store.rowCount(), 3);
    fill(store, 2);
    for (int r = 0; r < 5; ++r)
        expectRow(store, r);
}

// A forward-only move: the next row replaces the current one only once it is
// read whole, so a failed read leaves the current row readable.
TEST(RowStore, ReplacingWithARowThatFailsKeepsTheCurrentOne)
{
    RowStore store;
    store.reset(Columns);
    fill(store, 1);
    EXPECT_THROW(store.replaceWithRow([](int c) {
        if (c == 2)
            throw std::runtime_error("read failed");
        return valueAt(1, c);
    }),
                 std::runtime_error);
    ASSERT_EQ(store.rowCount(), 1);
    expectRow(store, 0);
    store.replaceWithRow([](int c) { return valueAt(0, c); });
    ASSERT_EQ(store.rowCount(), 1);
    expectRow(store, 0);
}
