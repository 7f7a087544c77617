// The existence checks at scale. A sandbox company of 1,000 and of 100,000
// journal entries (with a fifth as many bills) over five years; a batch of 200
// postings (150 journals, 50 purchase invoices) whose earliest date is two
// years back, run fresh and then again as a rerun. For each run: the time and
// the response bytes of the existence checks as the link makes them now (the
// TxnIDs the history holds), of the check as it was made before (every bill,
// credit and journal from the batch's earliest date on, a copy of the old
// queries kept here only), and the run's own time (everything but the
// processor). Then the list queries the window and the pre-flight use, with
// 10,000 accounts, classes, tax codes and standard terms.
// Targets: a fresh batch asks nothing; a rerun's response bytes stay under
// 1 % of the old way's at 100,000 journals; the run's own time is the same at
// 1,000 and 100,000 journals, within noise.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "BatchDescription.h"
#include "ProgramFolderSetup.h"
#include "ScaledCompany.h"
#include "core/BackgroundUserInterface.h"
#include "engine/BatchRun.h"
#include "engine/StagingRunStore.h"
#include "gateway/Gateway.h"
#include "sandbox/ListImport.h"
#include "sandbox/SandboxRequestProcessor.h"
#include "settings/CodeMappings.h"

using namespace tarvolaqb;
using namespace tarvolaqb::bench;

namespace {

constexpr int kBatchJournals = 150;
constexpr int kBatchInvoices = 50;
const QDate kLatest(2026, 12, 10);
const QDate kEarliest = kLatest.addYears(-2);

struct Traffic {
    qint64 nanos = 0;
    qint64 bytes = 0;
    int requests = 0;
};

// The sandbox's processor, metering every request and, apart, those made
// while a stage is named.
class MeteredProcessor : public RequestProcessor {
public:
    void OpenConnection2(const QString& a, const QString& n, ConnectionPreference c) override {
        target_.OpenConnection2(a, n, c);
    }
    QString BeginSession(const QString& f, int m) override { return target_.BeginSession(f, m); }
    QString ProcessRequest(const QString& t, const QString& r) override {
        QElapsedTimer timer;
        timer.start();
        const QString response = target_.ProcessRequest(t, r);
        for (Traffic* traffic : {&all, stage.empty() ? nullptr : &stages[stage]}) {
            if (!traffic) continue;
            traffic->nanos += timer.nsecsElapsed();
            traffic->bytes += response.toUtf8().size();
            ++traffic->requests;
        }
        return response;
    }
    void EndSession(const QString& t) override { target_.EndSession(t); }
    void CloseConnection() override { target_.CloseConnection(); }

    Traffic all;
    std::string stage;
    std::map<std::string, Traffic> stages;

private:
    sandbox::SandboxRequestProcessor target_{sandbox::SandboxOptions{}};
};

QString DateOf(int index, int count) {
    return kEarliest.addDays(qint64(index) * kEarliest.daysTo(kLatest) / (count - 1)).toString(Qt::ISODate);
}

// 150 inventory journals of two rows and 50 invoices of two lines (every
// tenth a credit), dated evenly from kEarliest to kLatest.
QByteArray MakeBatch() {
    QJsonArray journals;
    QJsonArray invoices;
    double id = 0;
    for (int i = 0; i < kBatchJournals; ++i)
        for (int line = 0; line < 2; ++line)
            journals.append(QJsonArray{++id, 1, DateOf(i, kBatchJournals),
                                       QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')), 12.5 + line,
                                       "1300", "5000"});
    for (int i = 0; i < kBatchInvoices; ++i) {
        const QString number =
            QStringLiteral("PI%1%2").arg(i, 4, 10, QLatin1Char('0')).arg(i % 10 ? "" : "C");
        for (int line = 0; line < 2; ++line)
            invoices.append(QJsonArray{++id, 1, DateOf(i, kBatchInvoices), number, "S" + number, "TarvolaAP",
                                       "30DAYS", "line", i % 10 ? 20.0 + line : -20.0 - line, "GST", "6000",
                                       "2100"});
    }
    const QJsonArray tables{
        QJsonObject{
            {"name", "FINANCIALINVENTORY"},
            {"columns",
             QJsonArray{DescribedColumn("SYSUNIQUEID", "DOUBLE PRECISION"),
                        DescribedColumn("BATCHFILENO", "DOUBLE PRECISION"),
                        DescribedColumn("TRANSACTIONDATE", "DATE"), DescribedColumn("TRANSACTIONREFERENCE"),
                        DescribedColumn("FINANCIALCOST", "DOUBLE PRECISION"),
                        DescribedColumn("DEBITCOSTCENTRECODE"), DescribedColumn("CREDITCOSTCENTRECODE")}},
            {"rows", journals}},
        QJsonObject{
            {"name", "FINANCIALPURCHASEINVOICES"},
            {"columns",
             QJsonArray{DescribedColumn("SYSUNIQUEID", "DOUBLE PRECISION"),
                        DescribedColumn("BATCHFILENO", "DOUBLE PRECISION"),
                        DescribedColumn("TRANSACTIONDATE", "DATE"), DescribedColumn("INVOICEBATCHNO"),
                        DescribedColumn("SUPPLIERINVNO"), DescribedColumn("SUPPLIER"),
                        DescribedColumn("CREDITTERM"), DescribedColumn("LINEDESCRIPTION"),
                        DescribedColumn("FINANCIALCOST", "DOUBLE PRECISION"), DescribedColumn("TAXCODE"),
                        DescribedColumn("DEBITCOSTCENTRECODE"), DescribedColumn("CREDITCOSTCENTRECODE")}},
            {"rows", invoices}}};
    return MakeBatchFile(QJsonObject{{"tables", tables}});
}

// The check as the link made it before: every bill, vendor credit and journal
// from the batch's earliest date on, TxnID only. Kept here to compare.
int OldWayCheck(Gateway& gateway) {
    int ids = 0;
    for (const char* object : {"Bill", "VendorCredit", "JournalEntry"}) {
        gateway.Lists().RunQuery(QLatin1String(object), QStringLiteral("TxnDateRangeFilter;FromTxnDate=") +
                                                            kEarliest.toString(Qt::ISODate) +
                                                            QStringLiteral("\rIncludeRetElement_1=TxnID"));
        ids += gateway.DataSet().RecordCount();
    }
    return ids;
}

double Ms(qint64 nanos) {
    return static_cast<double>(nanos) / 1e6;
}

// A program folder with the demo setup and a company of this size.
class Scenario {
public:
    Scenario(int journals, int bills) : folder_(dir_.path() + QLatin1Char('/')) {
        LayOutDemoProgramFolder(folder_, QStringLiteral(TARVOLAQB_SOURCE_DIR),
                                QStringLiteral(TARVOLAQB_BINARY_DIR "/data/ACLINK.FDB"));
        sandbox::CreateCompany(Company(), true);
        QElapsedTimer timer;
        timer.start();
        AddJournalsAndBills(Company(), journals, bills);
        std::printf("\ncompany: %d journal entries, %d bills (filled in %.1f s)\n", journals, bills,
                    Ms(timer.nsecsElapsed()) / 1000);
        mappings_.LoadMappingFiles();
        gateway_.SetRequestProcessor(&processor_);
        gateway_.Session().OpenCompanySession({Company(), false});
        db_.Connect(folder_ + QStringLiteral("ACLINK.FDB"), QStringLiteral("masterkey"));
    }

    QString Company() const { return folder_ + QStringLiteral("DemoCompany.qbs"); }
    Gateway& TheGateway() { return gateway_; }
    MeteredProcessor& Processor() { return processor_; }

    // One run of the batch; prints the checks of both ways and the run's own time.
    void Run(const char* label) {
        QFile::remove(folder_ + QStringLiteral("Pending/History/B_1.dat"));
        QFile batch(folder_ + QStringLiteral("Pending/B_1.dat"));
        batch.open(QIODevice::WriteOnly);
        batch.write(MakeBatch());
        batch.close();

        processor_.stage = "old way";
        const int oldIds = OldWayCheck(gateway_);
        processor_.stage.clear();

        StagingRunStore store(db_, ui_);
        PostingFlows flows(store, gateway_, mappings_, ui_, folder_);
        RunHooks hooks;
        hooks.inPath = [&] { return folder_ + QStringLiteral("Pending/"); };
        hooks.outPath = [&] { return folder_ + QStringLiteral("Processed/"); };
        hooks.cutover = [] { return QDate(); };
        hooks.taxCodesMapped = [] { return true; };
        hooks.termsMapped = [] { return true; };
        hooks.checkLinkCustomer = [] { return true; };
        qint64 checkNanos = 0;
        hooks.loadExistingIds = [&](const RecordedIds& recorded) {
            QElapsedTimer timer;
            timer.start();
            processor_.stage = "new way";
            gateway_.Bills().LoadExistingBillIDs(recorded.billIds);
            gateway_.Journals().LoadExistingJournalIDs(recorded.journalIds);
            processor_.stage.clear();
            checkNanos = timer.nsecsElapsed();
            return ExistingIds{gateway_.Bills().ExistingBillIds(), gateway_.Journals().ExistingJournalIds()};
        };
        hooks.showPendingCount = [] {};
        hooks.stampLastRun = [] {};
        QStringList log;
        BatchRun run(&store, &flows, ui_, hooks, &log, &QDateTime::currentDateTime);

        const Traffic before = processor_.all;
        QElapsedTimer total;
        total.start();
        run.ProcessBatches();
        const qint64 totalNanos = total.nsecsElapsed();
        const Traffic now = processor_.stages["new way"];
        const Traffic old = processor_.stages["old way"];
        std::printf(
            "%s: existence check now %d requests, %.1f ms (the gateway's whole check), %lld response bytes, "
            "%d ids found\n",
            label, now.requests, Ms(checkNanos), static_cast<long long>(now.bytes),
            int(gateway_.Bills().ExistingBillIds().size() + gateway_.Journals().ExistingJournalIds().size()));
        std::printf("%s: existence check the old way %d requests, %.1f ms, %lld response bytes, %d ids\n",
                    label, old.requests, Ms(old.nanos), static_cast<long long>(old.bytes), oldIds);
        if (old.bytes > 0)
            std::printf("%s: response bytes now / old way: %.4f %%\n", label,
                        100.0 * double(now.bytes) / double(old.bytes));
        const qint64 processorNanos = processor_.all.nanos - before.nanos;
        std::printf(
            "%s: run %.1f ms, processor %.1f ms (%d requests), the run's own time %.1f ms (%.3f ms per "
            "posting)\n",
            label, Ms(totalNanos), Ms(processorNanos), processor_.all.requests - before.requests,
            Ms(totalNanos - processorNanos),
            Ms(totalNanos - processorNanos) / (kBatchJournals + kBatchInvoices));
        processor_.stages.clear();
        if (log.join(QLatin1Char(' ')).contains(QLatin1String("Error")))
            std::printf("log: %s\n", qPrintable(log.join('\n')));
    }

private:
    QTemporaryDir dir_;
    QString folder_;
    QStringList uiLog_;
    BackgroundUserInterface ui_{uiLog_};
    CodeMappings mappings_{folder_};
    MeteredProcessor processor_;
    Gateway gateway_{ui_, GatewayMode{}, folder_, mappings_, [](int) {}};
    StagingDatabase db_;
};

// The list queries of the mapping pages and the pre-flight, each the best of three.
void ListQueries(Scenario& scenario) {
    std::printf("\nlist queries with 10,000 added elements of each list:\n");
    for (const char* object : {"Account", "Class", "SalesTaxCode", "StandardTerms"}) {
        AddListElements(scenario.Company(), QLatin1String(object), 10000);
        qint64 best = -1;
        Traffic traffic;
        for (int round = 0; round < 3; ++round) {
            scenario.Processor().stage = object;
            QElapsedTimer timer;
            timer.start();
            scenario.TheGateway().Lists().RunQuery(QLatin1String(object), {});
            const qint64 nanos = timer.nsecsElapsed();
            if (best < 0 || nanos < best) best = nanos;
            traffic = scenario.Processor().stages[object];
            scenario.Processor().stages.clear();
        }
        scenario.Processor().stage.clear();
        std::printf("  %-14s %6d rows  %8.1f ms (processor %.1f ms)  %9lld response bytes\n", object,
                    scenario.TheGateway().DataSet().RecordCount(), Ms(best), Ms(traffic.nanos),
                    static_cast<long long>(traffic.bytes));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Smaller companies for a quick look: bench_existence_checks JOURNALS...
    QList<int> sizes{1000, 100000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) sizes.append(QString::fromLatin1(argv[i]).toInt());
    }
    for (int journals : sizes) {
        Scenario scenario(journals, journals / 5);
        scenario.Run("fresh");
        scenario.Run("rerun");
        if (journals == sizes.last()) ListQueries(scenario);
    }
    return 0;
}
