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
#include "MeteredProcessor.h"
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
        batch.write(ScaledBatch(1, kBatchJournals, kBatchInvoices, kEarliest, kLatest));
        batch.close();

        processor_.stage = "old way";
        const int oldIds = OldWayCheck(gateway_);
        processor_.stage.clear();

        StagingRunStore store(db_, ui_);
        PostingFlows flows(store, gateway_, mappings_, ui_, folder_);
        RunHooks hooks = BenchRunHooks(folder_, gateway_);
        qint64 checkNanos = 0;
        hooks.loadExistingIds = [&, load = hooks.loadExistingIds](const RecordedIds& recorded) {
            QElapsedTimer timer;
            timer.start();
            processor_.stage = "new way";
            const ExistingIds ids = load(recorded);
            processor_.stage.clear();
            checkNanos = timer.nsecsElapsed();
            return ids;
        };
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
