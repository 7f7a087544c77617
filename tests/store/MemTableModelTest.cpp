/*
 * Checks that the table model shows the in-memory table's records in sort order. It resets as the
 * table changes, and setData writes through to the table with a post.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "store/MemTable.h"
#include "store/MemTableModel.h"

using namespace tarvolaqb;

TEST(MemTableModel, ShowsRecordsAndFollowsTheTable) {
    MemTable table({{"TarvolaCode", MemFieldType::String, 50}, {"Amount", MemFieldType::Float}});
    table.SetSortColumn("TarvolaCode");
    MemTableModel model(table);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // B is appended before A, yet row 0 shows A. The model follows the sort column, not the append
    // order.
    for (const char* code : {"B", "A"}) {
        table.Append();
        table.SetValue("TarvolaCode", code);
        table.Post();
    }
    // Two appends, each made of Append, SetValue and Post, give exactly two resets.
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "TarvolaCode");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "A");
    // Amount was never set, so its cell is null and data gives an invalid QVariant, not 0.
    EXPECT_FALSE(model.data(model.index(0, 1)).isValid());
    // RecIdRole gives the record id behind a row, which stays with the record when a re-sort moves
    // it.
    EXPECT_EQ(model.data(model.index(1, 0), MemTableModel::RecIdRole).toInt(), table.RecIdAt(1));

    // An edit through the model posts, and the sorted table moves the record.
    EXPECT_TRUE(model.setData(model.index(0, 0), "C"));
    // Renaming A to C re-sorts the table: B rises to row 0 and C falls to row 1.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "B");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "C");

    table.Clear();
    // Clear empties the table, and the model reports zero rows with no call on the model itself.
    EXPECT_EQ(model.rowCount(), 0);
}
