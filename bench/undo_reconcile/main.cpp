// Undo and reconciliation at scale. One program folder posts, through the
// run, two batches of 2,000 postings (1,500 inventory journals, 500 purchase
// invoices of which every tenth a supplier credit) and one of 20,000 (15,000
// and 5,000), into a sandbox company of 10,000 journal entries. Then:
// batch 1 is undone and the 20,000 reconciled; the company grows to 100,000
// journal entries straight through its file; batch 2 is undone and the
// 20,000 reconciled again. Each prints its time per posting and the requests
// it sent by kind.
// Target: the requests grow with the postings (the batch, the date range),
// not with the company file: the same counts at 10,000 and 100,000 journals.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "MeteredProcessor.h"
#include "ProgramFolderSetup.h"
#include "ScaledCompany.h"
#include "core/BackgroundUserInterface.h"
#include "engine/BatchRun.h"
#include "engine/ReconcileRun.h"
#include "engine/StagingRunStore.h"
#include "engine/UndoRun.h"
#include "gateway/Gateway.h"
#include "sandbox/ListImport.h"
#include "settings/CodeMappings.h"

using namespace tarvolaqb;
using namespace tarvolaqb::bench;

namespace {

constexpr int kUndoBatch = 2000;
constexpr int kReconciled = 20000;
const QDate kUndoFirst(2026, 6, 1);
const QDate kUndoLast(2026, 11, 30);
// The benchmark's postings are made without a company file recorded: FORCE
// takes them as the one connected.
const ReconcileRange kReconcileRange{QDate(2025, 1, 1), QDate(2025, 12, 31), true};

QString Counts(const std::map<std::string, int>& byRequest) {
    QStringList parts;
    for (const auto& [request, count] : byRequest)
        parts.append(QStringLiteral("%1 %2").arg(count).arg(QString::fromStdString(request)));
    return parts.join(QStringLiteral(", "));
}

class Scenario {
public:
    explicit Scenario(int journals) : folder_(dir_.path() + QLatin1Char('/')) {
        LayOutDemoProgramFolder(folder_, QStringLiteral(TARVOLAQB_SOURCE_DIR),
                                QStringLiteral(TARVOLAQB_BINARY_DIR "/data/ACLINK.FDB"));
        sandbox::CreateCompany(Company(), true);
        Grow(journals);
        mappings_.LoadMappingFiles();
        gateway_.SetRequestProcessor(&processor_);
        gateway_.Session().OpenCompanySession({Company(), false});
        db_.Connect(folder_ + QStringLiteral("ACLINK.FDB"), QStringLiteral("masterkey"));
    }

    QString Company() const { return folder_ + QStringLiteral("DemoCompany.qbs"); }

    // More journal entries (and one bill), straight through the company's
    // file while the link's session is closed.
    void Grow(int journals) {
        const bool open = gateway_.Session().SessionOpen();
        if (open) gateway_.Session().EndCompanySession();
        QElapsedTimer timer;
        timer.start();
        AddJournalsAndBills(Company(), journals, 1);
        if (open) gateway_.Session().OpenCompanySession({Company(), false});
        companyJournals_ += journals;
        std::printf("company: %d journal entries (%d added in %.1f s)\n", companyJournals_, journals,
                    Ms(timer.nsecsElapsed()) / 1000);
    }

    // Posts one batch file through the run, as the link posts any batch.
    void Post(const QString& fileName, const QByteArray& bytes, int postings) {
        QFile batch(folder_ + QStringLiteral("Pending/") + fileName);
        batch.open(QIODevice::WriteOnly);
        batch.write(bytes);
        batch.close();
        StagingRunStore store(db_, ui_);
        PostingFlows flows(store, gateway_, mappings_, ui_, folder_);
        const RunHooks hooks = BenchRunHooks(folder_, gateway_);
        QStringList log;
        BatchRun run(&store, &flows, ui_, hooks, &log, &QDateTime::currentDateTime);
        QElapsedTimer timer;
        timer.start();
        run.ProcessBatches();
        std::printf("posted %s: %d postings in %.1f s\n", qPrintable(fileName), postings,
                    Ms(timer.nsecsElapsed()) / 1000);
        if (!log.isEmpty() && !log.join(QLatin1Char(' ')).contains(QLatin1String("succeeded")))
            std::printf("log: %s\n", qPrintable(log.join('\n')));
    }

    void Undo(const QString& batchNumber) {
        Start();
        UndoRecord record;
        StagingRunStore store(db_, ui_);
        UndoRun run(store.Remembered(), gateway_.Channel(), record, folder_ + QStringLiteral("Pending/"),
                    &QDateTime::currentDateTime);
        QElapsedTimer timer;
        timer.start();
        run.Undo({batchNumber, false, true, QString(), true});
        Finish("undo", timer.nsecsElapsed(), kUndoBatch,
               QStringLiteral("exit status %1").arg(record.ExitStatus()));
    }

    void ReconcileAll() {
        Start();
        ReconcileRecord record;
        StagingRunStore store(db_, ui_);
        QElapsedTimer timer;
        timer.start();
        Reconcile(store.Remembered(), gateway_.Channel(), kReconcileRange, record);
        Finish("reconcile", timer.nsecsElapsed(), int(record.postings.size()),
               QStringLiteral("%1 match, %2 differ, exit status %3")
                   .arg(record.Count(ReconcileStatus::Matches))
                   .arg(record.Differences())
                   .arg(record.ExitStatus()));
    }

private:
    void Start() {
        processor_.byRequest.clear();
        processor_.stage = "measured";
        processor_.stages.clear();
    }

    void Finish(const char* what, qint64 nanos, int postings, const QString& outcome) {
        const Traffic traffic = processor_.stages["measured"];
        processor_.stage.clear();
        std::printf(
            "%s against %d journal entries: %d postings, %.1f ms (%.3f ms per posting; processor %.1f ms, "
            "the "
            "link's own %.3f ms per posting); %d requests: %s; %lld response bytes; %s\n",
            what, companyJournals_, postings, Ms(nanos), Ms(nanos) / postings, Ms(traffic.nanos),
            Ms(nanos - traffic.nanos) / postings, traffic.requests, qPrintable(Counts(processor_.byRequest)),
            static_cast<long long>(traffic.bytes), qPrintable(outcome));
    }

    QTemporaryDir dir_;
    QString folder_;
    int companyJournals_ = 0;
    QStringList uiLog_;
    BackgroundUserInterface ui_{uiLog_};
    CodeMappings mappings_{folder_};
    MeteredProcessor processor_;
    Gateway gateway_{ui_, GatewayMode{}, folder_, mappings_, [](int) {}};
    StagingDatabase db_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A quicker look: bench_undo_reconcile SMALL LARGE RECONCILED
    const int small = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    const int large = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 100000;
    const int reconciled = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : kReconciled;
    Scenario scenario(small);
    for (int batch : {1, 2})
        scenario.Post(QStringLiteral("U_%1.dat").arg(batch),
                      ScaledBatch(batch, kUndoBatch * 3 / 4, kUndoBatch / 4, kUndoFirst, kUndoLast),
                      kUndoBatch);
    scenario.Post(
        QStringLiteral("R_3.dat"),
        ScaledBatch(3, reconciled * 3 / 4, reconciled / 4, kReconcileRange.from, kReconcileRange.to),
        reconciled);
    std::printf("\n");
    scenario.Undo(QStringLiteral("1"));
    scenario.ReconcileAll();
    std::printf("\n");
    scenario.Grow(large - small);
    scenario.Undo(QStringLiteral("2"));
    scenario.ReconcileAll();
    return 0;
}
