#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "LinkFolder.h"
#include "Postings.h"
#include "engine/RunMessages.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

// Rows of all batches accumulate in batch order and, within a batch, in
// module order; each row shows its module's counts and errors.
TEST(InteractiveRun, ProgressRowsOfTwoBatches) {
    LinkFolder folder;
    BatchBuilder first;
    first.Add(kInventory,
              JournalRow(kInventory, 1, QStringLiteral("W1"), Day(5), 10, QStringLiteral("9990")));
    first.Add(kInventory,
              JournalRow(kInventory, 2, QStringLiteral("W2"), Day(5), 10, QStringLiteral("9990")));
    first.Add(kInventory, JournalRow(kInventory, 3, QStringLiteral("W3"), Day(5), 10));
    first.Add(kSalesCosts, JournalRow(kSalesCosts, 4, QStringLiteral("I1"), Day(5), 10));
    first.Add(kPayments, JournalRow(kPayments, 5, QStringLiteral("P1"), Day(5), 10));
    folder.AddBatch(QStringLiteral("A_1.dat"), first);
    BatchBuilder second;
    second.Add(kInventory, JournalRow(kInventory, 6, QStringLiteral("W4"), Day(5), 10));
    second.Add(kSalesCosts, JournalRow(kSalesCosts, 7, QStringLiteral("I2"), kCutover.addDays(-1), 10));
    folder.AddBatch(QStringLiteral("A_2.dat"), second);

    RecordingUserInterface ui;
    ASSERT_TRUE(folder.RunInteractive(ui));
    // The first batch's write-off account is missing from the company file:
    // its pre-flight row comes first (the face posts it anyway).
    ASSERT_EQ(ui.progressRows.size(), 6);
    const QStringList captions{QStringLiteral("Pre-flight check"), QStringLiteral("Customer Payments"),
                               QStringLiteral("Inventory"),        QStringLiteral("Sales Costs"),
                               QStringLiteral("Inventory"),        QStringLiteral("Sales Costs")};
    const QStringList batches{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2")};
    const QList<int> processed{0, 1, 3, 1, 1, 0};  // the second batch's early sales cost is not counted
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(ui.Cell(row, ProgressColumn::TableName).toString(), captions[row]) << row;
        EXPECT_EQ(ui.Cell(row, ProgressColumn::BatchNo).toString(), batches[row]) << row;
        EXPECT_EQ(ui.Cell(row, ProgressColumn::RecordsProcessed).toInt(), processed[row]) << row;
        EXPECT_EQ(ui.Cell(row, ProgressColumn::Complete), QVariant(true)) << row;
    }
    EXPECT_EQ(ui.preflightBatches, QStringList{QStringLiteral("1")});
    EXPECT_EQ(ui.Cell(0, ProgressColumn::ErrorCount), QVariant(1));
    // Two rejections with the same text: counted twice, listed once.
    EXPECT_EQ(ui.Cell(2, ProgressColumn::ErrorCount), QVariant(2));
    EXPECT_EQ(ui.Cell(2, ProgressColumn::ErrorList).toString().count(QLatin1Char('\n')), 1);
    const auto rejectionsOnRow = [&ui](int row) {
        return std::count_if(ui.postingNotes.cbegin(), ui.postingNotes.cend(),
                             [row](const auto& note) { return note.first == row && note.second.rejected; });
    };
    EXPECT_EQ(rejectionsOnRow(2), 2);
    EXPECT_FALSE(ui.Cell(4, ProgressColumn::ErrorCount).isValid());

    // The run ends with its report written and handed to the face; no message box of the run's own.
    EXPECT_EQ(ui.batchesStarted, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(ui.batchesEnded, 2);
    ASSERT_EQ(ui.finishedReports.size(), 1);
    EXPECT_TRUE(QFile::exists(ui.finishedReports.first()));
    EXPECT_FALSE(ui.MessageTexts().contains(RunMessages::kProcessingCompleted));
    EXPECT_TRUE(ui.workingTitles.contains(RunMessages::kLoadingBatch));
    EXPECT_TRUE(ui.workingTitles.contains(RunMessages::kLoadingValidation));
    EXPECT_FALSE(ui.workingShown);
}

// An unreadable batch file is reported with the question; Yes deletes it and
// the run goes on with the next file.
TEST(InteractiveRun, AnUnreadableBatchIsDeletedOnYes) {
    LinkFolder folder;
    folder.AddUnreadableBatch(QStringLiteral("A_1.dat"));
    BatchBuilder good;
    good.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("W1"), Day(5), 10));
    folder.AddBatch(QStringLiteral("A_2.dat"), good);

    RecordingUserInterface ui;
    ui.answers = {true};
    ASSERT_TRUE(folder.RunInteractive(ui));
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(
        ui.questions[0].contains(QStringLiteral("\rerror with Batch No: 1, the batch file is not useable")));
    EXPECT_TRUE(ui.questions[0].endsWith(QStringLiteral("do you wish to delete this batch file")));
    EXPECT_EQ(folder.PendingFiles(), QStringList());
    EXPECT_FALSE(folder.Result(QStringLiteral("A_1.dat")).exists);
    EXPECT_TRUE(folder.Result(QStringLiteral("A_2.dat")).exists);
}
