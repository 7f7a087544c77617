#include <gtest/gtest.h>

#include "core/RecordingUserInterface.h"
#include "engine/ModuleProgress.h"

using namespace tarvolaqb;

TEST(ModuleProgress, RepeatedErrorsCountEachTimeAndListTheTextOnce) {
    RecordingUserInterface ui;
    ui.AddBatchRows(QStringLiteral("1"), {QStringLiteral("Inventory"), QStringLiteral("Sales Invoices")});
    ModuleProgress progress(ui, 1);
    progress.SetMaximum(4);
    progress.CountRecord();
    progress.ShowError(QStringLiteral("Account missing"));
    progress.CountRecord();
    progress.ShowError(QStringLiteral("ACCOUNT MISSING"));
    progress.ShowError(QStringLiteral("Record exists in Reckon"));
    progress.Finish();

    EXPECT_EQ(ui.Cell(1, ProgressColumn::ErrorCount), QVariant(3));
    EXPECT_EQ(ui.Cell(1, ProgressColumn::LastError),
              QVariant(QStringLiteral("Last Error: Record exists in Reckon")));
    EXPECT_EQ(ui.Cell(1, ProgressColumn::ErrorList),
              QVariant(QStringLiteral("Account missing\nRecord exists in Reckon\n")));
    EXPECT_EQ(ui.Cell(1, ProgressColumn::RecordsProcessed), QVariant(2));
    EXPECT_EQ(ui.Cell(1, ProgressColumn::Complete), QVariant(true));
    EXPECT_EQ(ui.progressMaximum, 4);
    EXPECT_EQ(ui.progressPosition, 2);
    // The other row is untouched.
    EXPECT_FALSE(ui.Cell(0, ProgressColumn::ErrorCount).isValid());
}

TEST(ModuleProgress, AModuleWithoutErrorsLeavesTheErrorCellsEmpty) {
    RecordingUserInterface ui;
    ui.AddBatchRows(QStringLiteral("1"), {QStringLiteral("Inventory")});
    ModuleProgress progress(ui, 0);
    progress.Finish();
    EXPECT_FALSE(ui.Cell(0, ProgressColumn::ErrorCount).isValid());
    EXPECT_FALSE(ui.Cell(0, ProgressColumn::ErrorList).isValid());
    EXPECT_EQ(ui.Cell(0, ProgressColumn::Complete), QVariant(true));
}
