/*
 * Exercises TextTable, an in-memory table whose rows stay sorted on one key column, through its
 * open, append, edit, post, cancel and delete cycle. Sorted builds the table both tests use, and
 * Codes reads back the key column so one check covers the whole row order. The second test also
 * sets the two hooks: beforePost can veto a post by throwing, and afterChange counts each change
 * that is stored.
 */
#include <gtest/gtest.h>

#include "core/LinkError.h"
#include "settings/TextTable.h"

using namespace tarvolaqb;

namespace {

// Sorted on column 0 (Code), with widths Code 4 and Name 6; posted values are cut to these widths,
// so "Cdefgh" becomes "Cdef".
TextTable Sorted() {
    return TextTable(QStringLiteral("t.cfg"), {{QStringLiteral("Code"), 4}, {QStringLiteral("Name"), 6}}, 0);
}

QStringList Codes(const TextTable& table) {
    QStringList codes;
    for (int row = 0; row < table.RowCount(); ++row) codes.append(table.Value(row, 0));
    return codes;
}

}  // namespace

TEST(TextTable, KeepsRowsSortedIgnoringCaseAndCutsLongValues) {
    TextTable table = Sorted();
    table.Open();
    table.ReplaceRows(
        {{QStringLiteral("m"), QStringLiteral("x")}, {QStringLiteral("B"), QStringLiteral("y")}});
    EXPECT_EQ(Codes(table), (QStringList{"B", "m"}));

    // Column names match ignoring case here ("code" sets Code), and "a long name" is cut to the
    // 6-character "a long".
    for (const char* code : {"a", "zz", "Cdefgh"}) {
        table.Append();
        table.SetEditValue(QStringLiteral("code"), QString::fromLatin1(code));
        table.SetEditValue(QStringLiteral("Name"), QStringLiteral("a long name"));
        table.Post();
        EXPECT_EQ(table.Value(table.CurrentRow(), 0),
                  QString::fromLatin1(code).left(4));  // the posted row is current
    }
    EXPECT_EQ(Codes(table), (QStringList{"a", "B", "Cdef", "m", "zz"}));
    EXPECT_EQ(table.Value(0, QStringLiteral("NAME")), QStringLiteral("a long"));

    // an edit that changes the key moves the row
    table.SetCurrentRow(0);
    table.Edit();
    table.SetEditValue(QStringLiteral("Code"), QStringLiteral("n"));
    table.Post();
    EXPECT_EQ(Codes(table), (QStringList{"B", "Cdef", "m", "n", "zz"}));
    EXPECT_EQ(table.CurrentRow(), 3);
}

TEST(TextTable, StatesAndHooksOfTheRecordCycle) {
    TextTable table = Sorted();
    int saves = 0;
    table.afterChange = [&saves](const TextTable&) { ++saves; };
    table.beforePost = [](const TextTable& t) {
        if (t.EditValue(QStringLiteral("Code")) == QLatin1String("bad"))
            throw LinkError(QStringLiteral("refused"));
    };
    EXPECT_EQ(table.State(), TableState::Inactive);
    table.Append();  // a closed table ignores the actions
    EXPECT_EQ(table.State(), TableState::Inactive);

    table.Open();
    table.Append();
    EXPECT_EQ(table.State(), TableState::Insert);
    table.SetEditValue(QStringLiteral("Code"), QStringLiteral("bad"));
    EXPECT_THROW(table.Post(), LinkError);
    EXPECT_EQ(table.State(), TableState::Insert);  // refused: still in insert, nothing stored or saved
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(saves, 0);

    table.SetEditValue(QStringLiteral("Code"), QStringLiteral("ok"));
    table.Post();
    EXPECT_EQ(table.State(), TableState::Browse);
    EXPECT_EQ(saves, 1);

    // Cancel drops the edit, so Name keeps its posted empty value and afterChange is not called.
    table.Edit();
    table.SetEditValue(QStringLiteral("Name"), QStringLiteral("changed"));
    table.Cancel();
    EXPECT_EQ(table.Value(0, 1), QString());
    EXPECT_EQ(saves, 1);  // a cancelled change is never saved

    // Delete removes the current row and counts as a change; a second Delete on the empty table
    // counts as none.
    table.Delete();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(saves, 2);
    table.Delete();  // nothing left to delete
    EXPECT_EQ(saves, 2);
}
