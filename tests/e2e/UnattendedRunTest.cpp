#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "LinkFolder.h"
#include "Postings.h"
#include "ProgramRun.h"

// Unattended runs of the real program: what the background log says, the
// exit status a scheduler acts on, and the run report's figures.
using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

bool HasLine(const ProgramRun& run, const QString& start) {
    for (const QString& line : run.log)
        if (line.startsWith(start)) return true;
    return false;
}

QString Line(const ProgramRun& run, const QString& start) {
    for (const QString& line : run.log)
        if (line.startsWith(start)) return line;
    return {};
}

QJsonObject Batch(const QJsonObject& report, const QString& number) {
    for (const QJsonValue& batch : report.value(QStringLiteral("batches")).toArray())
        if (batch.toObject().value(QStringLiteral("batchNumber")).toString() == number)
            return batch.toObject();
    return {};
}

void AddInventoryBatch(const LinkFolder& folder, const QString& fileName, double id) {
    BatchBuilder batch;
    batch.Add(kInventory, JournalRow(kInventory, id, QStringLiteral("W%1").arg(id), Day(5), 10));
    folder.AddBatch(fileName, batch);
}

}  // namespace

TEST(UnattendedRun, ACleanRunSaysSoAndExitsWithZero) {
    LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    folder.AddDemoBatch(QStringLiteral("TVL_1003"));
    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.exitCode, 0) << run.Joined().toStdString();
    EXPECT_EQ(Line(run, QStringLiteral("Batch No: 1001 ")),
              QStringLiteral(
                  "Batch No: 1001 succeeded: 4 postings posted, 0 already in the company file, 0 rejected; "
                  "0 rows rejected"));
    EXPECT_TRUE(HasLine(run, QStringLiteral("Batch No: 1003 succeeded: ")));
    EXPECT_FALSE(HasLine(run, QStringLiteral("Rejected posting")));
    EXPECT_TRUE(
        run.log.last().startsWith(QStringLiteral("Run completed: 2 batches: 2 succeeded, 0 failed, 0 left in "
                                                 "Pending; ")))
        << run.log.last().toStdString();
    EXPECT_TRUE(QFile::exists(run.reportStem + QStringLiteral(".html")));
    EXPECT_EQ(run.ReportJson().value(QStringLiteral("exitStatus")).toInt(), 0);
}

// The demo: TVL_1002's stock write-off is mapped to an account the company
// file lacks. The log names the rejected posting, the exit status is 3, and
// the report holds both rejected rows with what to do and control totals
// that balance.
TEST(UnattendedRun, AFailedBatchIsLoggedReportedAndExitsWithThree) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    const ProgramRun run = RunProgram(folder);
    ASSERT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_TRUE(HasLine(run, QStringLiteral("Batch No: 1002 failed: ")));
    EXPECT_TRUE(Line(run, QStringLiteral("Rejected posting: "))
                    .contains(QStringLiteral("ADJ-0042: There is an invalid "
                                             "reference")))
        << run.Joined().toStdString();
    EXPECT_FALSE(HasLine(run, QStringLiteral("Control totals differ")));
    EXPECT_TRUE(run.log.last().startsWith(
        QStringLiteral("Run completed with failures: 3 batches: 2 succeeded, 1 failed")));

    const QJsonObject report = run.ReportJson();
    EXPECT_EQ(report.value(QStringLiteral("exitStatus")).toInt(), 3);
    EXPECT_TRUE(
        report.value(QStringLiteral("companyFile")).toString().endsWith(QStringLiteral("DemoCompany.qbs")));
    EXPECT_EQ(report.value(QStringLiteral("cutover")).toString(), QStringLiteral("2026-11-01"));
    const QJsonObject failed = Batch(report, QStringLiteral("1002"));
    EXPECT_EQ(failed.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    const QJsonArray rows = failed.value(QStringLiteral("rejectedRows")).toArray();
    ASSERT_EQ(rows.size(), 2);
    for (const QJsonValue& row : rows) {
        EXPECT_EQ(row[QStringLiteral("key")].toString(), QStringLiteral("ADJ-0042"));
        EXPECT_EQ(row[QStringLiteral("statusCode")].toString(), QStringLiteral("3140"));
        EXPECT_EQ(row[QStringLiteral("hint")].toString(),
                  QStringLiteral(
                      "Map cost centre 9990 to an account that exists in Reckon on the Mapping page, or add "
                      "the account 'Stock Write-off' in Reckon."));
    }
    EXPECT_EQ(rows[0][QStringLiteral("sysUniqueId")].toDouble(), 12401);
    EXPECT_EQ(rows[1][QStringLiteral("sysUniqueId")].toDouble(), 12402);

    // Every module of every batch balances: ERP = Reckon + already there + rejected.
    double rejectedDebit = 0;
    for (const QString& number : {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}) {
        for (const QJsonValue& module : Batch(report, number).value(QStringLiteral("modules")).toArray()) {
            const QJsonObject totals = module[QStringLiteral("controlTotals")].toObject();
            EXPECT_TRUE(totals.value(QStringLiteral("balanced")).toBool())
                << number.toStdString() << " " << module[QStringLiteral("table")].toString().toStdString();
            rejectedDebit += totals[QStringLiteral("rejected")][QStringLiteral("debit")].toDouble();
        }
    }
    EXPECT_DOUBLE_EQ(rejectedDebit, 50.00);  // the write-off: 38.90 + 11.10
    const QJsonObject withCutover = Batch(report, QStringLiteral("1003"));
    EXPECT_EQ(withCutover.value(QStringLiteral("beforeCutover")).toInt(), 1);  // the assembly issue
}

// A batch file that cannot be read stays in Pending: the run completes, but
// not all its work is done.
TEST(UnattendedRun, AnUnreadableBatchFileExitsWithThree) {
    LinkFolder folder;
    folder.AddUnreadableBatch(QStringLiteral("A_1.dat"));
    AddInventoryBatch(folder, QStringLiteral("A_2.dat"), 2);
    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_TRUE(HasLine(run, QStringLiteral("Batch No: 1 left in Pending: ")));
    EXPECT_TRUE(HasLine(run, QStringLiteral("Batch No: 2 succeeded: 1 postings posted")));
    EXPECT_EQ(folder.PendingFiles(), QStringList{QStringLiteral("A_1.dat")});
}

// A run stopped by a pre-run check: the check's line, then the summary; 1.
TEST(UnattendedRun, AStoppedRunExitsWithOne) {
    LinkFolder folder({{"terms", QJsonArray{QJsonArray{"30DAYS", ""}}}});
    AddInventoryBatch(folder, QStringLiteral("A_1.dat"), 1);
    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_GE(run.log.size(), 2);
    EXPECT_EQ(run.log[run.log.size() - 2], QStringLiteral("Error: Please map Terms before processing"));
    EXPECT_TRUE(run.log.last().startsWith(
        QStringLiteral("Run stopped: Please map Terms before processing; 0 batches")))
        << run.log.last().toStdString();
    EXPECT_EQ(folder.PendingFiles(), QStringList{QStringLiteral("A_1.dat")});
}

// A Processed folder that is missing stops the run before anything is
// posted: said in the log with the reason, the batch stays in Pending, 1.
// A result file that cannot be written all the same (a folder stands where
// the file should go): said in the log, the batch stays in Pending, the run
// exits with 3. The next run, with the way clear, finds the postings in the
// history, writes the result and moves the batch.
TEST(UnattendedRun, AResultFileThatCannotBeWrittenKeepsTheBatchPending) {
    LinkFolder folder;
    ASSERT_TRUE(QDir(folder.Processed()).removeRecursively());
    AddInventoryBatch(folder, QStringLiteral("A_1.dat"), 1);
    const ProgramRun missing = RunProgram(folder);
    EXPECT_EQ(missing.exitCode, 1) << missing.Joined().toStdString();
    const QString stop = Line(missing, QStringLiteral("Error: The Processed folder "));
    EXPECT_TRUE(
        stop.contains(QStringLiteral(" cannot be written (the folder does not exist): nothing was posted and "
                                     "the batches stay in Pending.")))
        << missing.Joined().toStdString();
    EXPECT_EQ(folder.PendingFiles(), QStringList{QStringLiteral("A_1.dat")});
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 0);

    ASSERT_TRUE(QDir().mkpath(folder.Processed()));
    ASSERT_TRUE(
        QDir().mkpath(folder.Processed() + QStringLiteral("A_1.dat")));  // a folder in the file's place
    const ProgramRun blocked = RunProgram(folder);
    EXPECT_EQ(blocked.exitCode, 3);
    EXPECT_TRUE(HasLine(
        blocked, QStringLiteral("The result file %1A_1.dat could not be written: ").arg(folder.Processed())))
        << blocked.Joined().toStdString();

    ASSERT_TRUE(QDir(folder.Processed() + QStringLiteral("A_1.dat")).removeRecursively());
    const ProgramRun again = RunProgram(folder);
    EXPECT_EQ(again.exitCode, 0) << again.Joined().toStdString();
    EXPECT_TRUE(HasLine(
        again, QStringLiteral("Batch No: 1 succeeded: 0 postings posted, 1 already in the company file")));
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, QStringLiteral("Batch Succeeded"));
    EXPECT_EQ(folder.HistoryFiles(), QStringList{QStringLiteral("A_1.dat")});
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
}

// A Pending folder that is not there, and a batch that cannot be moved into
// History: both said, both exit with 3.
TEST(UnattendedRun, FolderProblemsAreReportedNeverSilent) {
    LinkFolder gone({{"settings", QJsonObject{{"InPath", "NoSuchFolder"}}}});
    const ProgramRun missing = RunProgram(gone);
    EXPECT_EQ(missing.exitCode, 3) << missing.Joined().toStdString();
    EXPECT_TRUE(HasLine(missing, QStringLiteral("The Pending folder ")));
    EXPECT_TRUE(Line(missing, QStringLiteral("The Pending folder "))
                    .endsWith(QStringLiteral("could not be read: the "
                                             "folder does not exist")));

    LinkFolder folder;
    AddInventoryBatch(folder, QStringLiteral("A_1.dat"), 1);
    ASSERT_TRUE(QDir().mkpath(folder.History() +
                              QStringLiteral("A_1.dat/inside")));  // History holds a folder of that name
    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_TRUE(HasLine(
        run,
        QStringLiteral("The batch file %1A_1.dat could not be moved to History: ").arg(folder.Pending())))
        << run.Joined().toStdString();
    EXPECT_TRUE(folder.Result(QStringLiteral("A_1.dat")).exists);
    EXPECT_EQ(folder.PendingFiles(), QStringList{QStringLiteral("A_1.dat")});
}

namespace {

QJsonObject Module(const QJsonObject& batch, const QString& table) {
    for (const QJsonValue& module : batch.value(QStringLiteral("modules")).toArray())
        if (module[QStringLiteral("table")].toString() == table) return module.toObject();
    return {};
}

}  // namespace

// The run report's control totals as an accountant reads them: a bill of two
// taxed lines and a supplier credit make the payables (the credit takes
// off), the GST stands apart (purchases add, a sale's GST collected takes
// off), and each is compared with what Reckon answered for the postings it
// accepted. With "Reckon 2015 R2 and later" clear the credit goes without
// GST, the report says by how much the company file differs from the ERP's
// rows, and the run exits with 4.
TEST(UnattendedRun, ControlTotalsSignCreditsAndShowGstApart) {
    struct Case {
        bool creditTax;
        double acceptedGst;
        double acceptedPayables;
    };
    for (const Case& c : {Case{true, 36.55, 402.05}, Case{false, 48.55, 414.05}}) {
        SCOPED_TRACE(c.creditTax ? "credit with GST" : "credit without GST");
        LinkFolder folder({{"settings", QJsonObject{{"PostPOCreditTax", c.creditTax}}}});
        BatchBuilder batch;
        const auto taxed = [](QVariantMap row, double tax) {
            row.insert(QStringLiteral("FINANCIALTAX"), tax);
            return row;
        };
        batch.Add(kInvoices, taxed(InvoiceLine(1, QStringLiteral("B1"), Day(3), 450), 45));
        batch.Add(kInvoices, taxed(InvoiceLine(2, QStringLiteral("B1"), Day(3), 35.50), 3.55));
        batch.Add(kInvoices, taxed(InvoiceLine(3, QStringLiteral("B2C"), Day(3), -120), -12));
        batch.Add(kSalesInvoices, taxed(JournalRow(kSalesInvoices, 4, QStringLiteral("INV1"), Day(4), 100,
                                                   QStringLiteral("1200"), QStringLiteral("4010")),
                                        10));
        folder.AddBatch(QStringLiteral("F_1.dat"), batch);
        const ProgramRun run = RunProgram(folder);
        ASSERT_EQ(run.exitCode, c.creditTax ? 0 : 4) << run.Joined().toStdString();
        const QJsonObject report = Batch(run.ReportJson(), QStringLiteral("1"));

        const QJsonObject bills = Module(report, kInvoices)[QStringLiteral("accountTotals")].toObject();
        const QJsonObject erp = bills[QStringLiteral("erp")].toObject();
        EXPECT_DOUBLE_EQ(erp[QStringLiteral("expenses")].toDouble(), 365.50);  // 450 + 35.50 - 120
        EXPECT_DOUBLE_EQ(erp[QStringLiteral("gst")].toDouble(), 36.55);        // 45 + 3.55 - 12
        EXPECT_DOUBLE_EQ(erp[QStringLiteral("payables")].toDouble(), 402.05);
        const QJsonObject accepted = bills[QStringLiteral("accepted")].toObject();
        EXPECT_DOUBLE_EQ(accepted[QStringLiteral("expenses")].toDouble(), 365.50);
        EXPECT_DOUBLE_EQ(accepted[QStringLiteral("gst")].toDouble(), c.acceptedGst);
        EXPECT_DOUBLE_EQ(accepted[QStringLiteral("payables")].toDouble(), c.acceptedPayables);
        EXPECT_EQ(bills[QStringLiteral("balanced")].toBool(), c.creditTax);
        EXPECT_DOUBLE_EQ(bills[QStringLiteral("unexplained")][QStringLiteral("gst")].toDouble(),
                         36.55 - c.acceptedGst);
        // The lines as sent still balance on both sides, as before.
        EXPECT_TRUE(
            Module(report, kInvoices)[QStringLiteral("controlTotals")][QStringLiteral("balanced")].toBool());

        // The sale: the receivable carries the GST in its amount, the income line beside it.
        const QJsonObject sales = Module(report, kSalesInvoices);
        EXPECT_DOUBLE_EQ(
            sales[QStringLiteral("controlTotals")][QStringLiteral("erp")][QStringLiteral("debit")].toDouble(),
            110);
        for (const char* side : {"erp", "accepted"})
            EXPECT_DOUBLE_EQ(
                sales[QStringLiteral("accountTotals")][QLatin1String(side)][QStringLiteral("gst")].toDouble(),
                -10)
                << side;

        QFile html(run.reportStem + QStringLiteral(".html"));
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(html.readAll());
        EXPECT_TRUE(page.contains(
            QStringLiteral("Payables, GST included (a bill adds, a supplier credit takes off)")));
        EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"n\">402.05</td>")));
        EXPECT_EQ(page.contains(QStringLiteral("<td class=\"n flag\">-12.00</td>")), !c.creditTax);
    }
}

// The demo's supplier credit PI2002C carries 12.00 GST. With "Reckon 2015 R2
// and later" clear it reaches Reckon without it: the pre-flight check says so
// before posting, the log names the module, the posting and the amount with
// what to do in the page's words, the summary and the report say it, and the
// run exits with 4. With the box set nothing differs.
TEST(UnattendedRun, TheDemoCreditsGstDifferenceIsSaidAloud) {
    for (const bool creditTax : {false, true}) {
        SCOPED_TRACE(creditTax ? "box set" : "box clear");
        LinkFolder folder({{"settings", QJsonObject{{"PostPOCreditTax", creditTax}}}});
        folder.AddDemoBatch(QStringLiteral("TVL_1001"));
        const ProgramRun run = RunProgram(folder);
        EXPECT_EQ(run.exitCode, creditTax ? 0 : 4) << run.Joined().toStdString();
        const QString finding = QStringLiteral(
            "  12.00 GST on PI2002C will not reach Reckon: \"Reckon 2015 R2 and later\" is clear on "
            "Configuration Settings, so supplier credits are sent without GST");
        EXPECT_EQ(HasLine(run, finding), !creditTax) << run.Joined().toStdString();
        EXPECT_EQ(Line(run, QStringLiteral("Control totals differ")),
                  creditTax
                      ? QString()
                      : QStringLiteral("Control totals differ for Batch No: 1001 Purchase Invoices: not "
                                       "explained GST -12.00, payables -12.00 (supplier credit PI2002C: GST "
                                       "-12.00, payables -12.00)"));
        EXPECT_EQ(
            HasLine(run, QStringLiteral("  What to do: Supplier credits go to Reckon without their GST while "
                                        "\"Reckon 2015 R2 and later\" is clear on Configuration Settings.")),
            !creditTax);
        EXPECT_EQ(
            run.log.last().startsWith(QStringLiteral("Run completed with differences: 1 batch: 1 succeeded")),
            !creditTax)
            << run.log.last().toStdString();

        const QJsonObject report = run.ReportJson();
        EXPECT_EQ(report[QStringLiteral("exitStatus")].toInt(), creditTax ? 0 : 4);
        EXPECT_EQ(report[QStringLiteral("controlTotalsDiffer")].toBool(), !creditTax);
        QFile html(run.reportStem + QStringLiteral(".html"));
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(html.readAll());
        EXPECT_EQ(
            page.contains(QStringLiteral("What to do: Supplier credits go to Reckon without their GST while "
                                         "&quot;Reckon 2015 R2 and later&quot; is clear on Configuration "
                                         "Settings.")),
            !creditTax);
        EXPECT_FALSE(page.contains(QStringLiteral("PostPOCreditTax")));
    }
}
