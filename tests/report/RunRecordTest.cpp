#include <gtest/gtest.h>

#include "report/OutcomeLines.h"
#include "report/RunRecord.h"

// The run record's sums and verdicts, and the control-total text an
// accountant reads.
using namespace tarvolaqb;

TEST(RunRecord, ControlTotalsBalanceOnlyWhenEveryAmountIsExplained) {
    ModuleOutcome module;
    module.erp = {12345.67, 12345.67};
    module.reckon = {12300.17, 12300.17};
    module.rejectedTotals = {45.50, 45.50};
    EXPECT_FALSE(module.TotalsDiffer());
    EXPECT_EQ(OutcomeLines::ControlTotals(module),
              QStringLiteral(
                  "debit ERP 12,345.67 = Reckon 12,300.17 + rejected 45.50; credit ERP 12,345.67 = Reckon "
                  "12,300.17 + rejected 45.50"));
    module.already = {10, 10};
    module.erp += Amounts{10, 10};
    EXPECT_FALSE(module.TotalsDiffer());
    module.reckon.credit -= 0.01;  // one cent the link lost on the way
    EXPECT_TRUE(module.TotalsDiffer());
    EXPECT_NEAR(module.Unexplained().credit, 0.01, 1e-9);
}

TEST(RunRecord, ExitStatusFollowsTheWorstBatch) {
    RunRecord record;
    EXPECT_EQ(record.ExitStatus(), 0);  // nothing pending is a clean night
    BatchOutcome batch;
    record.batches.append(batch);
    EXPECT_EQ(record.ExitStatus(), 0);
    record.batches.last().status = BatchStatus::Failed;
    EXPECT_EQ(record.ExitStatus(), 3);
    record.batches.last().status = BatchStatus::Succeeded;
    record.problems.append(
        QStringLiteral("The Pending folder X could not be read: the folder does not exist"));
    EXPECT_EQ(record.ExitStatus(), 3);
    record.stopped = true;
    EXPECT_EQ(record.ExitStatus(), 1);
    EXPECT_EQ(record.OutcomeText(), QStringLiteral("stopped"));
}
