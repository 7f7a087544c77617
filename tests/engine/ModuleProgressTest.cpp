/*
 * ModuleProgress reports one module's progress into one row of a user interface, here a
 * RecordingUserInterface that keeps each cell and note for checking. It counts records, counts and
 * lists errors, notes each error's posting, and marks the row complete on Finish.
 */
#include <gtest/gtest.h>

#include "core/RecordingUserInterface.h"
#include "engine/ModuleProgress.h"

using namespace tarvolaqb;

TEST(ModuleProgress, RepeatedErrorsCountEachTimeAndListTheTextOnce) {
    RecordingUserInterface ui;
    ui.AddBatchRows(QStringLiteral("1"), {QStringLiteral("Inventory"), QStringLiteral("Sales Invoices")});
    // Row 1 is the second batch row, Sales Invoices; row 0 must stay untouched.
    ModuleProgress progress(ui, 1);
    progress.SetMaximum(4);
    progress.CountRecord();
    progress.ShowError({QStringLiteral("Account missing"), QStringLiteral("3140"), true});
    progress.CountRecord();
    // Same text in other letter case: counted again, not listed again.
    progress.ShowError({QStringLiteral("ACCOUNT MISSING"), QStringLiteral("3140"), true});
    // The last field marks the posting rejected; false here is a record already in Reckon.
    progress.ShowError({QStringLiteral("Record exists in Reckon"), {}, false});
    progress.Finish();

    EXPECT_EQ(ui.Cell(1, ProgressColumn::ErrorCount), QVariant(3));
    // Each recorded posting reaches the face as a fact: rejected or already there.
    ASSERT_EQ(ui.postingNotes.size(), 3);
    EXPECT_EQ(ui.postingNotes[0].first, 1);
    EXPECT_TRUE(ui.postingNotes[1].second.rejected);
    EXPECT_FALSE(ui.postingNotes[2].second.rejected);
    EXPECT_EQ(ui.Cell(1, ProgressColumn::ErrorList),
              QVariant(QStringLiteral("Account missing\nRecord exists in Reckon\n")));
    EXPECT_EQ(ui.Cell(1, ProgressColumn::RecordsProcessed), QVariant(2));
    EXPECT_EQ(ui.Cell(1, ProgressColumn::Complete), QVariant(true));
    // Two of four records counted, but the module is done: the bar is full.
    EXPECT_EQ(ui.progressMaximum, 4);
    EXPECT_EQ(ui.progressPosition, 4);
    // The other row is untouched.
    EXPECT_FALSE(ui.Cell(0, ProgressColumn::ErrorCount).isValid());
}

TEST(ModuleProgress, AModuleWithoutErrorsLeavesTheErrorCellsEmpty) {
    RecordingUserInterface ui;
    ui.AddBatchRows(QStringLiteral("1"), {QStringLiteral("Inventory")});
    ModuleProgress progress(ui, 0);
    // With no error shown, the error cells stay unset rather than holding zero or an empty text.
    progress.Finish();
    EXPECT_FALSE(ui.Cell(0, ProgressColumn::ErrorCount).isValid());
    EXPECT_FALSE(ui.Cell(0, ProgressColumn::ErrorList).isValid());
    EXPECT_EQ(ui.Cell(0, ProgressColumn::Complete), QVariant(true));
}
