// One run of the link end to end, in process, against the sandbox company
// without latency: 20,000 staged rows in 2,000 journal postings and 200
// invoices, the company holding 10,000 more accounts. Prints the time of each
// stage, the link's own time per posting (everything but the processor), and
// what the pre-flight check adds to the link's own time.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

#include "BatchDescription.h"
#include "ProgramFolderSetup.h"
#include "TimedParts.h"
#include "core/BackgroundUserInterface.h"
#include "core/RunHelpers.h"
#include "engine/BatchRun.h"
#include "engine/StagingRunStore.h"
#include "gateway/CompanyListQueries.h"
#include "gateway/Gateway.h"
#include "preflight/PreflightCheck.h"
#include "sandbox/ListImport.h"
#include "sandbox/SandboxRequestProcessor.h"
#include "settings/CodeMappings.h"

using namespace tarvolaqb;
using namespace tarvolaqb::bench;

namespace {

// The 2,000 postings are split evenly over the four journal modules in MakeBatch, 500 each, and
// main adds the 200 invoices to count 2,200 postings.
constexpr int kJournalPostings = 2000;
constexpr int kInvoices = 200;
constexpr int kRowsPerJournal = 9;  // 13 for every fifth posting: 19,600 rows, and 400 invoice lines

// Builds the columns of one journal module's table. `key` names the column that MakeBatch fills
// with the posting's reference, and `value` names the amount column. The other seven columns are
// the same in all four modules.
QJsonArray JournalColumns(const char* key, const char* value) {
    return {DescribedColumn("SYSUNIQUEID", "DOUBLE PRECISION"),
            DescribedColumn("BATCHFILENO", "DOUBLE PRECISION"),
            DescribedColumn("TRANSACTIONDATE", "DATE"),
            DescribedColumn(key),
            DescribedColumn("CUSTOMER"),
            DescribedColumn("INVOICECUSTOMER"),
            DescribedColumn(value, "DOUBLE PRECISION"),
            DescribedColumn("DEBITCOSTCENTRECODE"),
            DescribedColumn("CREDITCOSTCENTRECODE")};
}

// Four journal modules share the postings; each posting has rows on two
// debit and two credit cost centres.
QByteArray MakeBatch(int& rowCount) {
    // Each module gives its table, its key column and its amount column. Only the customer-payment
    // module uses FINANCIALVALUE instead of FINANCIALCOST.
    const struct {
        const char* table;
        const char* key;
        const char* value;
    } modules[] = {{"FINANCIALINVENTORY", "TRANSACTIONREFERENCE", "FINANCIALCOST"},
                   {"FINANCIALSALESCOSTS", "INVOICENUMBER", "FINANCIALCOST"},
                   {"FINANCIALJOBISSUES", "ORDERNUMBER", "FINANCIALCOST"},
                   {"FINANCIALCUSTPAYMENT", "PAYMENTNUMBER", "FINANCIALVALUE"}};
    QJsonArray tables;
    // One counter runs across every table, so SYSUNIQUEID goes from 1 to 20,000 with no repeat in
    // the batch. The invoice rows continue from 19,601.
    double id = 0;
    // The caller's count is reset here and then raised row by row, reaching 20,000 with the
    // constants above.
    rowCount = 0;
    for (const auto& module : modules) {
        QJsonArray rows;
        for (int posting = 0; posting < kJournalPostings / 4; ++posting) {
            // Posting 7 gets the key "K00007". The same keys recur in each module's own table.
            const QString key = QStringLiteral("K%1").arg(posting, 5, 10, QLatin1Char('0'));
            // Postings 0, 5, 10 and so on get 13 rows and the rest get 9. Each module holds 100 ×
            // 13 + 400 × 9 = 4,900 rows, and the four modules hold 19,600.
            for (int line = 0; line < kRowsPerJournal + (posting % 5 == 0 ? 4 : 0); ++line) {
                rows.append(QJsonArray{++id, 1, "2026-12-04", key, "Customer", "Customer", 1.5 + line,
                                       line % 2 ? "1300" : "1310", line % 3 ? "5000" : "6000"});
                ++rowCount;
            }
        }
        tables.append(QJsonObject{
            {"name", module.table}, {"columns", JournalColumns(module.key, module.value)}, {"rows", rows}});
    }
    QJsonArray invoiceRows;
    for (int invoice = 0; invoice < kInvoices; ++invoice) {
        // Invoice 3 becomes "PI0003", and every tenth invoice also gets a trailing C, so invoice
        // 20 becomes "PI0020C". The supplier invoice number is "S" in front of it.
        const QString number =
            QStringLiteral("PI%1%2").arg(invoice, 4, 10, QLatin1Char('0')).arg(invoice % 10 ? "" : "C");
        // Each invoice has two lines, costing 20 and 21.
        for (int line = 0; line < 2; ++line) {
            invoiceRows.append(QJsonArray{++id, 1, "2026-12-04", number, "S" + number, "TarvolaAP", "30DAYS",
                                          "line", 20.0 + line, "GST", "6000", "2100"});
            ++rowCount;
        }
    }
    tables.append(QJsonObject{
        {"name", "FINANCIALPURCHASEINVOICES"},
        {"columns",
         QJsonArray{DescribedColumn("SYSUNIQUEID", "DOUBLE PRECISION"),
                    DescribedColumn("BATCHFILENO", "DOUBLE PRECISION"),
                    DescribedColumn("TRANSACTIONDATE", "DATE"), DescribedColumn("INVOICEBATCHNO"),
                    DescribedColumn("SUPPLIERINVNO"), DescribedColumn("SUPPLIER"),
                    DescribedColumn("CREDITTERM"), DescribedColumn("LINEDESCRIPTION"),
                    DescribedColumn("FINANCIALCOST", "DOUBLE PRECISION"), DescribedColumn("TAXCODE"),
                    DescribedColumn("DEBITCOSTCENTRECODE"), DescribedColumn("CREDITCOSTCENTRECODE")}},
        {"rows", invoiceRows}});
    // MakeBatchFile turns the JSON description into the bytes that main writes to Pending/B_1.dat.
    return MakeBatchFile(QJsonObject{{"tables", tables}});
}

// Converts nanoseconds to milliseconds, so 2,500,000 ns prints as 2.5 ms.
double Ms(qint64 nanos) {
    return static_cast<double>(nanos) / 1e6;
}

// Accounts the pre-flight check must search among, beside the demo's own.
void AddAccounts(const QString& companyFile, int count) {
    QJsonArray accounts;
    // Names are zero-padded, such as "Bench Expense 00042". A count of 0 imports an empty account
    // list, leaving only the demo's own accounts.
    for (int i = 0; i < count; ++i)
        accounts.append(
            QJsonObject{{"Name", QStringLiteral("Bench Expense %1").arg(i, 5, 10, QLatin1Char('0'))},
                        {"AccountType", "Expense"}});
    sandbox::CompanyFile company(companyFile);
    sandbox::ImportLists(company, QJsonObject{{"Account", accounts}});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // "--accounts N": the extra accounts of the company file (10,000 unless
    // told; 0 gives the workload of the builds before the pre-flight check).
    const QStringList args = app.arguments();
    // indexOf gives -1 when the flag is absent, and index 0 is the program name, so only a later
    // argument counts. A flag with nothing after it falls back to 10,000, and a value that toInt
    // cannot read gives 0.
    const qsizetype accountsAt = args.indexOf(QStringLiteral("--accounts"));
    const int extraAccounts =
        accountsAt > 0 && accountsAt + 1 < args.size() ? args[accountsAt + 1].toInt() : 10000;
    // The temporary directory, with everything laid out in it, is removed when main returns.
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    LayOutDemoProgramFolder(folder, QStringLiteral(TARVOLAQB_SOURCE_DIR),
                            QStringLiteral(TARVOLAQB_BINARY_DIR "/data/ACLINK.FDB"));
    sandbox::CreateCompany(folder + QStringLiteral("DemoCompany.qbs"), true);
    // The extra accounts go into the company file before the gateway opens its session on it.
    AddAccounts(folder + QStringLiteral("DemoCompany.qbs"), extraAccounts);
    int rows = 0;
    {
        // The inner scope closes the QFile, so the batch's bytes are written out before BatchRun
        // reads Pending/.
        QFile batch(folder + QStringLiteral("Pending/B_1.dat"));
        batch.open(QIODevice::WriteOnly);
        batch.write(MakeBatch(rows));
    }

    QStringList log;
    BackgroundUserInterface ui(log);
    CodeMappings mappings(folder);
    mappings.LoadMappingFiles();
    // watch gathers time and call counts per stage name. TimedProcessor and TimedStore add to it
    // around the sandbox and the real store, and the two hooks below add stages of their own.
    Stopwatch watch;
    sandbox::SandboxRequestProcessor sandbox;
    TimedProcessor processor(sandbox, watch);
    Gateway gateway(ui, GatewayMode{}, folder, mappings, [](int) {});
    // Every request the gateway sends passes through the timed processor, so the sandbox's work is
    // counted under "processor".
    gateway.SetRequestProcessor(&processor);
    gateway.Session().OpenCompanySession({folder + QStringLiteral("DemoCompany.qbs"), false});
    StagingDatabase db;
    db.Connect(folder + QStringLiteral("ACLINK.FDB"), QStringLiteral("masterkey"));
    StagingRunStore realStore(db, ui);
    TimedStore store(realStore, watch);
    PostingFlows flows(store, gateway, mappings, ui, folder);

    // The hooks stand in for the program's settings. They give the folders and a cutover of
    // 2026-11-01, which falls before the batch's 2026-12-04 rows. The mapping and link-customer
    // checks always pass, and the pending-count and last-run hooks do nothing.
    RunHooks hooks;
    hooks.inPath = [&] { return folder + QStringLiteral("Pending/"); };
    hooks.outPath = [&] { return folder + QStringLiteral("Processed/"); };
    hooks.cutover = [] { return QDate(2026, 11, 1); };
    hooks.taxCodesMapped = [] { return true; };
    hooks.termsMapped = [] { return true; };
    hooks.checkLinkCustomer = [] { return true; };
    hooks.loadExistingIds = [&](const RecordedIds& recorded) {
        // The processor's share of these queries is counted under "processor".
        const qint64 processorBefore = watch.nanos["processor"];
        QElapsedTimer timer;
        timer.start();
        gateway.Bills().LoadExistingBillIDs(recorded.billIds);
        gateway.Journals().LoadExistingJournalIDs(recorded.journalIds);
        // This adds wall time less the processor's growth during the two loads. For example, 50 ms
        // elapsed while the processor rose 40 ms adds 10 ms.
        watch.nanos["validation queries"] +=
            timer.nsecsElapsed() - (watch.nanos["processor"] - processorBefore);
        // The sets are read back only after both loads have filled them.
        return ExistingIds{gateway.Bills().ExistingBillIds(), gateway.Journals().ExistingJournalIds()};
    };
    hooks.showPendingCount = [] {};
    hooks.stampLastRun = [] {};
    // The check's own time: collecting the codes (timed by the store) and
    // judging them, without the processor's share of the list queries.
    CompanyListQueries lists(gateway.Channel());
    hooks.preflight = [&](const QStringList& modules) {
        const qint64 processorBefore = watch.nanos["processor"];
        QElapsedTimer timer;
        timer.start();
        const QList<CodeUse> uses = store.CodeUses(modules, QDate(2026, 11, 1));
        // This marks where collecting the codes ends, so that only the judging is left for the
        // stage below.
        const qint64 collected = timer.nsecsElapsed();
        QList<PreflightFinding> findings = CheckBatch(uses, mappings, lists, {});
        // Collecting is subtracted because the store's timer already counts it, and the
        // processor's growth is subtracted because it sits under "processor". Without both, main's
        // sum over stages would count them twice. For example, 30 ms elapsed with 12 ms collecting
        // and 10 ms of processor time adds 8 ms.
        watch.nanos["pre-flight (link)"] +=
            timer.nsecsElapsed() - collected - (watch.nanos["processor"] - processorBefore);
        return findings;
    };
    BatchRun run(&store, &flows, ui, hooks, &log, &QDateTime::currentDateTime);

    QElapsedTimer total;
    total.start();
    // Processes the batch files in Pending/, here the one written above, with every stage timed
    // into watch.
    run.ProcessBatches();
    const qint64 totalNanos = total.nsecsElapsed();
    const int postings = kJournalPostings + kInvoices;

    std::printf("rows staged: %d, postings: %d (%d journal, %d invoices)\n", rows, postings, kJournalPostings,
                kInvoices);
    // measured sums every timed stage, and whatever is left of the total is printed as request
    // building and the rest.
    qint64 measured = 0;
    for (const auto& [stage, nanos] : watch.nanos) {
        std::printf("  %-22s %9.1f ms  (%lld calls)\n", stage.c_str(), Ms(nanos),
                    static_cast<long long>(watch.calls[stage]));
        measured += nanos;
    }
    std::printf("  %-22s %9.1f ms\n", "request building, rest", Ms(totalNanos - measured));
    std::printf("total: %.1f ms\n", Ms(totalNanos));
    // The link's own time is everything except the processor. For example, 2,200 ms of own time
    // gives 1.000 ms per posting over the 2,200 postings.
    const qint64 own = totalNanos - watch.nanos["processor"];
    std::printf("link's own time per posting: %.3f ms\n", Ms(own) / postings);
    const qint64 preflight = watch.nanos["pre-flight (link)"];
    // The share is measured against own time without the check. For example, 20 ms of pre-flight
    // in 1,020 ms of own time gives 20 / 1,000 = 2.00 %.
    std::printf("pre-flight check: %.1f ms, adding %.2f %% to the rest of the link's own time (%.1f ms)\n",
                Ms(preflight), 100.0 * static_cast<double>(preflight) / static_cast<double>(own - preflight),
                Ms(own - preflight));
    // The log holds the lines of both the background interface and the run, since both were given
    // it.
    for (const QString& line : log) std::printf("log: %s\n", qPrintable(line));
    return 0;
}
