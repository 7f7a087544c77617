#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>

#include "FileBytes.h"
#include "LinkFolder.h"
#include "Postings.h"
#include "engine/ResultFile.h"
#include "preflight/FindingText.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

QString Joined(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

// A finding as the tests compare it: kind, problem, code, and where it is used.
QString Described(const PreflightFinding& f) {
    QStringList uses;
    for (const ModuleUse& use : f.uses)
        uses.append(QStringLiteral("%1 %2 %3").arg(use.module).arg(use.rows).arg(use.amount, 0, 'f', 2));
    return QStringLiteral("%1/%2 %3 [%4]")
        .arg(static_cast<int>(f.kind))
        .arg(static_cast<int>(f.problem))
        .arg(f.code, uses.join(QStringLiteral("; ")));
}

QStringList Described(const QList<PreflightFinding>& findings) {
    QStringList lines;
    for (const PreflightFinding& f : findings) lines.append(Described(f));
    return lines;
}

QString Expected(CodeKind kind, FindingCode problem, const QString& code, const QString& uses) {
    return QStringLiteral("%1/%2 %3 [%4]")
        .arg(static_cast<int>(kind))
        .arg(static_cast<int>(problem))
        .arg(code, uses);
}

}  // namespace

// One batch with five different problems: each is found exactly once, with
// the module, rows and amount that use it; the batch's sound codes give none.
TEST(Preflight, EachProblemIsFoundOnceWithWhereItIsUsed) {
    QJsonObject setup = LinkFolder::DemoSetup();
    QJsonArray accounts = setup.value(QStringLiteral("accounts")).toArray();
    for (qsizetype i = 0; i < accounts.size(); ++i)
        if (accounts[i].toArray().first().toString() == QLatin1String("4010"))
            accounts[i] = QJsonArray{"4010", "Sales:Retail", "Income", "Nowhere Class"};
    QJsonArray taxCodes = setup.value(QStringLiteral("taxcodes")).toArray();
    taxCodes.append(QJsonArray{"NTI", "NCG", ""});  // a Reckon tax code, but no sales tax item
    LinkFolder folder(QJsonObject{
        {"accounts", accounts}, {"taxcodes", taxCodes}, {"settings", QJsonObject{{"UseClass", true}}}});
    folder.RemoveFromCompany(QStringLiteral("Account"),
                             QStringLiteral("Freight Expense"));  // cost centre 6100

    const QString longName =
        QStringLiteral("Northern Hemisphere Industrial Supplies Group");  // 45 characters
    ASSERT_EQ(longName.size(), 45);
    BatchBuilder batch;
    batch.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("ADJ1"), Day(5), 10,
                                     QStringLiteral("1300"), QStringLiteral("7777")));
    batch.Add(kInventory, JournalRow(kInventory, 2, QStringLiteral("ADJ1"), Day(5), 20.5,
                                     QStringLiteral("1300"), QStringLiteral("7777")));
    // Before the cutover: neither its unmapped cost centre nor its rows count.
    batch.Add(kInventory, JournalRow(kInventory, 3, QStringLiteral("ADJ0"), QDate(2026, 10, 30), 99,
                                     QStringLiteral("7777"), QStringLiteral("8888")));
    batch.Add(kSalesCosts, JournalRow(kSalesCosts, 4, QStringLiteral("INV9"), Day(5), 12.5,
                                      QStringLiteral("6100"), QStringLiteral("1300")));
    QVariantMap sale = JournalRow(kSalesInvoices, 5, QStringLiteral("INV9"), Day(5), 50,
                                  QStringLiteral("1200"), QStringLiteral("4010"));
    sale.insert(QStringLiteral("TAXCODE"), QStringLiteral("NTI"));
    batch.Add(kSalesInvoices, sale);
    batch.Add(kSuppliers, Supplier(6, longName));
    folder.AddBatch(QStringLiteral("P_1.dat"), batch);

    const QList<PreflightFinding> findings = folder.Preflight(QStringLiteral("P_1.dat"));
    EXPECT_EQ(
        Described(findings),
        (QStringList{
            // In the order the batch's modules are staged: suppliers first.
            Expected(CodeKind::Supplier, FindingCode::NameTooLong, longName, "FINANCIALSUPPLIERS 1 0.00"),
            Expected(CodeKind::CostCentre, FindingCode::NotMapped, "7777", "FINANCIALINVENTORY 2 30.50"),
            Expected(CodeKind::CostCentre, FindingCode::NotInCompany, "6100", "FINANCIALSALESCOSTS 1 12.50"),
            Expected(CodeKind::TaxCode, FindingCode::NoTaxItem, "NTI", "FINANCIALSALESINVOICES 1 50.00"),
            Expected(CodeKind::Class, FindingCode::NotInCompany, "Nowhere Class",
                     "FINANCIALSALESINVOICES 1 50.00"),
        }));
    ASSERT_EQ(findings.size(), 5);
    // Each says what is wrong and what to do in words a bookkeeper can act on.
    EXPECT_EQ(findings[2].reckonName, QStringLiteral("Freight Expense"));
    EXPECT_EQ(PreflightLine(findings[2]),
              QStringLiteral(
                  "Cost centre \"6100\": the account \"Freight Expense\" does not exist in the company "
                  "file (used in Sales Costs: 1 row, 12.50). Pick an active Reckon account for cost centre "
                  "6100 on the Mapping page (Accounts), or add the account \"Freight Expense\" in Reckon."));
    for (const PreflightFinding& f : findings) {
        EXPECT_FALSE(f.what.isEmpty());
        EXPECT_FALSE(f.action.isEmpty());
    }
}

// The demo's sound batches pass clean; the write-off batch has exactly its
// one known problem.
TEST(Preflight, DemoBatchesFindOnlyTheWriteOffAccount) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    EXPECT_EQ(Described(folder.Preflight(QStringLiteral("TVL_1001.dat"))), QStringList());
    EXPECT_EQ(Described(folder.Preflight(QStringLiteral("TVL_1003.dat"))), QStringList());
    EXPECT_EQ(Described(folder.Preflight(QStringLiteral("TVL_1002.dat"))),
              QStringList{Expected(CodeKind::CostCentre, FindingCode::NotInCompany, "9990",
                                   "FINANCIALINVENTORY 2 50.00")});
}

// The dry run finds the write-off account, exits 3, and leaves the company
// file, the staging history, Pending, Processed and LastRun as they were.
TEST(Preflight, CheckReportsAndChangesNothing) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    // A batch already processed, and a lookup file waiting to be taken over.
    QFile::copy(folder.Pending() + QStringLiteral("TVL_1003.dat"),
                folder.History() + QStringLiteral("TVL_0999.dat"));
    QFile::copy(folder.Pending() + QStringLiteral("TVL_1003.dat"),
                folder.Pending() + QStringLiteral("TVL_0999.dat"));
    QFile lookup(folder.Pending() + QStringLiteral("costcentre.lup"));
    ASSERT_TRUE(lookup.open(QIODevice::WriteOnly));
    lookup.write("not read by a dry run");
    lookup.close();
    const QStringList before = FolderSnapshot(folder);

    const RunOutcome outcome = folder.RunCheck();
    EXPECT_EQ(outcome.exitCode, 3) << Joined(outcome.log).toStdString();
    EXPECT_EQ(FolderSnapshot(folder), before);
    EXPECT_FALSE(QFile::exists(folder.Folder() + QStringLiteral("costcentre.lup")));

    const QStringList& log = outcome.log;
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Started checking at: ")));
    EXPECT_TRUE(log[log.size() - 2].startsWith(QStringLiteral("Checking Completed at: ")));
    EXPECT_EQ(log.last(),
              QStringLiteral("Check completed with problems: 4 batches: 2 clean, 1 with problems, 0 "
                             "cannot be read, 1 already processed"));
    EXPECT_EQ(log.mid(1, log.size() - 3),
              (QStringList{
                  QStringLiteral("Batch No: 0999 has already been processed and will be skipped"),
                  QStringLiteral("Checking Batch No: 1001"),
                  QStringLiteral("Pre-flight check of Batch No: 1001 found no problems"),
                  QStringLiteral("Checking Batch No: 1002"),
                  QStringLiteral("Pre-flight check of Batch No: 1002 found 1 problem"),
                  QStringLiteral(
                      "  Cost centre \"9990\": the account \"Stock Write-off\" does not exist in the "
                      "company file (used in Inventory: 2 rows, 50.00). Pick an active Reckon account for "
                      "cost centre 9990 on the Mapping page (Accounts), or add the account \"Stock "
                      "Write-off\" in Reckon."),
                  QStringLiteral("Checking Batch No: 1003"),
                  QStringLiteral("Pre-flight check of Batch No: 1003 found no problems"),
              }));
    // Its log and its report pair, nothing else.
    QStringList logs = QDir(folder.Folder() + QStringLiteral("Background_Logs")).entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 3);
    for (QString& name : logs) name = name.mid(name.lastIndexOf(QLatin1Char('_')));
    EXPECT_EQ(logs, (QStringList{QStringLiteral("_check.html"), QStringLiteral("_check.json"),
                                 QStringLiteral("_check.log")}));
}

// Clean batches exit 0.
TEST(Preflight, CheckOfCleanBatchesExitsZero) {
    LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    const RunOutcome outcome = folder.RunCheck();
    EXPECT_EQ(outcome.exitCode, 0) << Joined(outcome.log).toStdString();
    EXPECT_EQ(folder.PendingFiles(), QStringList{QStringLiteral("TVL_1001.dat")});
}

// By default the run posts as before, the finding logged ahead of the
// rejection it explains; with HoldBatchesWithProblems the batch stays in
// Pending, untouched, the others are posted, and the exit status says so.
TEST(Preflight, BackgroundRunPostsOrHoldsByTheSetting) {
    const struct {
        const char* name;
        QString options;
        QStringList pending;
        QStringList history;
    } cases[] = {
        {"default", QString(), {}, {"TVL_1001.dat", "TVL_1002.dat", "TVL_1003.dat"}},
        {"hold",
         QStringLiteral("HoldBatchesWithProblems=true"),
         {"TVL_1002.dat"},
         {"TVL_1001.dat", "TVL_1003.dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFolder folder;
        if (!c.options.isEmpty()) folder.WriteOptions(c.options);
        for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"})
            folder.AddDemoBatch(QLatin1String(name));
        const QByteArray held = FileBytes(folder.Pending() + QStringLiteral("TVL_1002.dat"));

        const RunOutcome outcome = folder.RunBackground();
        EXPECT_EQ(folder.PendingFiles(), c.pending);
        EXPECT_EQ(folder.HistoryFiles(), c.history);
        const qsizetype found =
            outcome.log.indexOf(QStringLiteral("Pre-flight check of Batch No: 1002 found 1 problem"));
        ASSERT_GE(found, 0) << Joined(outcome.log).toStdString();
        EXPECT_EQ(outcome.log.value(found - 1), QStringLiteral("Processing Batch No: 1002"));
        // Posted anyway, the batch's outcome line follows; held, the line that says so.
        EXPECT_TRUE(outcome.log.value(found + 2).startsWith(
            c.pending.isEmpty() ? QStringLiteral("Batch No: 1002 failed: ")
                                : QStringLiteral("Batch No: 1002 was left in Pending because of its "
                                                 "pre-flight problems; nothing of it was posted")))
            << outcome.log.value(found + 2).toStdString();
        if (c.pending.isEmpty()) {
            EXPECT_EQ(folder.Result(QStringLiteral("TVL_1002.dat")).status, kBatchFailed);
        } else {
            EXPECT_EQ(outcome.exitCode, 3) << Joined(outcome.log).toStdString();
            EXPECT_FALSE(folder.Result(QStringLiteral("TVL_1002.dat")).exists);
            EXPECT_EQ(FileBytes(folder.Pending() + QStringLiteral("TVL_1002.dat")), held);
            // 1001 and 1003 posted; nothing of 1002.
            EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 2);
            EXPECT_EQ(folder.Result(QStringLiteral("TVL_1003.dat")).status, kBatchSucceeded);
        }
    }
}

// Each list is read once per run, whatever the number of batches and codes.
TEST(Preflight, EachListIsQueriedOncePerRun) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    const QString requestLog = folder.Folder() + QStringLiteral("requests.xml");
    qputenv("TARVOLAQB_SANDBOX_REQUEST_LOG", requestLog.toUtf8());
    const RunOutcome outcome = folder.RunCheck();
    qunsetenv("TARVOLAQB_SANDBOX_REQUEST_LOG");
    const QString requests = QString::fromUtf8(FileBytes(requestLog));
    for (const char* query :
         {"<AccountQueryRq", "<SalesTaxCodeQueryRq", "<StandardTermsQueryRq", "<DateDrivenTermsQueryRq"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(requests.count(QLatin1String(query)), 1);
    }
    // The customer is also asked for by the start-up's own check.
    EXPECT_EQ(requests.count(QLatin1String("<CustomerQueryRq")), 2);
    EXPECT_EQ(requests.count(QLatin1String("<ClassQueryRq")), 0);  // classes are not posted
}
