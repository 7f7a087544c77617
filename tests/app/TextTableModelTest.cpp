/*
 * Drives a TextTable directly and checks what a TextTableModel over it reports. The first test
 * covers header captions, which cells accept setData, and pending edits. A pending edit shows cut
 * to its column's width while the table still holds the stored value, and Cancel or Post brings
 * the model back in line. The second test destroys models in different orders and checks that a
 * plain listener still counts state changes and the surviving model still resets.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "settings/TextTable.h"
#include "settings/ui/TextTableModel.h"

using namespace tarvolaqb;

TEST(TextTableModel, ShowsPendingEditsUntilSaveOrCancel) {
    // Column 0 is 4 wide with the caption "The Code"; column 1 is 6 wide and has no caption, so
    // its header falls back to its name.
    TextTable table(QStringLiteral("t.cfg"),
                    {{QStringLiteral("Code"), 4, QStringLiteral("The Code")}, {QStringLiteral("Name"), 6}});
    table.Open();
    table.ReplaceRows({{QStringLiteral("A"), QStringLiteral("one")}});
    TextTableModel model(table);
    // Only column 1 accepts typing, so a setData on column 0 is refused.
    model.SetTypingAllowed(1, true);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("The Code")));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Name")));

    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("B")));  // read-only column
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("changed")));
    EXPECT_EQ(table.State(), TableState::Edit);
    // "changed" has 7 characters and the Name column is 6 wide, so the model shows "change".
    EXPECT_EQ(model.data(model.index(0, 1)), QVariant(QStringLiteral("change")));  // cut to the column
    EXPECT_EQ(table.Value(0, 1), QStringLiteral("one"));                           // nothing stored yet
    table.Cancel();
    EXPECT_EQ(model.data(model.index(0, 1)), QVariant(QStringLiteral("one")));

    table.Append();
    ASSERT_EQ(model.rowCount(), 2);
    // While the appended row is pending, row 0 cannot start an edit of its own.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x")));  // another row is in edit
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("two")));
    table.Post();
    // Post keeps the appended row, so the count stays at 2.
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 1)), QVariant(QStringLiteral("two")));
}

// Grids and their models come and go while the table stays: each model keeps
// following the table, and the table's other listeners keep hearing from it,
// whichever model goes first.
TEST(TextTableModel, AModelThatGoesLeavesTheOtherListenersFollowingTheTable) {
    TextTable table(QStringLiteral("t.cfg"), {{QStringLiteral("Code"), 4}});
    table.Open();
    int stateChanges = 0;
    const QObject owner;
    // The connection lives as long as owner, which outlives every model, so the count hears the
    // table alone.
    QObject::connect(&table, &RecordTable::stateChanged, &owner, [&stateChanges] { ++stateChanges; });
    auto first = std::make_unique<TextTableModel>(table);
    TextTableModel second(table);
    auto third = std::make_unique<TextTableModel>(table);
    QSignalSpy resets(&second, &QAbstractItemModel::modelReset);

    // The first model goes before the table changes, so only the second and third hear the Append.
    first.reset();
    table.Append();
    EXPECT_EQ(stateChanges, 1);
    EXPECT_GT(resets.count(), 0);
    EXPECT_EQ(second.rowCount(), 1);

    third.reset();
    resets.clear();
    // Cancel drops the unposted appended row, taking the model back to 0 rows.
    table.Cancel();
    EXPECT_EQ(stateChanges, 2);
    EXPECT_GT(resets.count(), 0);
    EXPECT_EQ(second.rowCount(), 0);
}
