// tarvolaqb-killrerun: kills `tarvolaqb BACKGROUND` in the middle of a run and
// runs it again, then checks the sandbox company: every posting of the batch
// must be there exactly once. Three kinds of kill, each followed by a full
// rerun:
//   random  at a uniform random point of the run;
//   window  the moment the company file holds one more posting (watched from
//           outside), while the package's answer is still on its way;
//   sandbox the sandbox itself ends the process right after committing a
//           random add (fault plan "N:die").
// After each kill it counts the postings the package holds that the history
// does not know: the kill landed in the window that error recovery closes.
//
//   tarvolaqb-killrerun PROGRAM SOURCE_DIR DATABASE [KILLS] [POSTINGS] [LATENCY_MS] [SEED] [WINDOW_KILLS]
//   LATENCY_MS is per request on each side of the sandbox's commit: "20-50" or "5".
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "BatchDescription.h"
#include "ProgramFolderSetup.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/ListImport.h"
#include "store/firebird/FirebirdConnection.h"

using namespace tarvolaqb;

namespace {

struct Options {
    QString program, sourceDir, database;
    int kills = 100, postings = 12;
    QString latency = QStringLiteral("20-50");
    quint32 seed = 1;
    int windowKills = 20;
};

void Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) throw std::runtime_error("cannot copy " + from.toStdString());
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// One batch of `postings` inventory journals, each with its own reference.
QByteArray Batch(int postings) {
    QJsonArray rows;
    for (int i = 1; i <= postings; ++i) {
        const QString ref = QStringLiteral("REF%1").arg(i, 4, 10, QLatin1Char('0'));
        rows.append(QJsonArray{i, 1, "2026-12-04", ref, 10.0 + i, "1300", "5000"});
        rows.append(QJsonArray{postings + i, 1, "2026-12-04", ref, 1.25, "1300", "6000"});
    }
    const QJsonObject table{
        {"name", "FINANCIALINVENTORY"},
        {"columns",
         QJsonArray{DescribedColumn("SYSUNIQUEID", "DOUBLE PRECISION"),
                    DescribedColumn("BATCHFILENO", "DOUBLE PRECISION"),
                    DescribedColumn("TRANSACTIONDATE", "DATE"), DescribedColumn("TRANSACTIONREFERENCE"),
                    DescribedColumn("FINANCIALCOST", "DOUBLE PRECISION"),
                    DescribedColumn("DEBITCOSTCENTRECODE"), DescribedColumn("CREDITCOSTCENTRECODE")}},
        {"rows", rows}};
    return MakeBatchFile(QJsonObject{{"tables", QJsonArray{table}}});
}

void MakeTemplate(const Options& o, const QString& folder) {
    QDir(folder).mkpath(QStringLiteral("Pending/History"));
    QDir(folder).mkpath(QStringLiteral("Processed"));
    Copy(o.database, folder + QStringLiteral("/ACLINK.FDB"));
    const QDir definitions(o.sourceDir + QStringLiteral("/data/transformations"));
    for (const QString& name : definitions.entryList({QStringLiteral("*.xtr")}, QDir::Files))
        Copy(definitions.filePath(name), folder + QLatin1Char('/') + name);
    sandbox::CreateCompany(folder + QStringLiteral("/DemoCompany.qbs"), true);
    QFile batch(folder + QStringLiteral("/Pending/K_1.dat"));
    batch.open(QIODevice::WriteOnly);
    batch.write(Batch(o.postings));
}

QString Fresh(const Options& o, const QString& templ, const QString& work) {
    QDir(work).removeRecursively();
    QDir().mkpath(work + QStringLiteral("/Pending/History"));
    QDir().mkpath(work + QStringLiteral("/Processed"));
    for (const QString& name : QDir(templ).entryList(QDir::Files))
        Copy(templ + '/' + name, work + '/' + name);
    Copy(templ + QStringLiteral("/Pending/K_1.dat"), work + QStringLiteral("/Pending/K_1.dat"));
    Copy(o.program, work + QStringLiteral("/tarvolaqb"));
    // The settings name the folders and the company file of this folder.
    QFile setup(o.sourceDir + QStringLiteral("/data/demo/setup.json"));
    setup.open(QIODevice::ReadOnly);
    WriteProgramSetup(QJsonDocument::fromJson(setup.readAll()).object(), work);
    return work;
}

QProcess* Start(const Options& o, const QString& folder, const QString& faults = {},
                const QString& requestLog = {}) {
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVOLAQB_SANDBOX_LATENCY_MS"), o.latency);
    if (!faults.isEmpty()) env.insert(QStringLiteral("TARVOLAQB_SANDBOX_FAULTS"), faults);
    if (!requestLog.isEmpty()) env.insert(QStringLiteral("TARVOLAQB_SANDBOX_REQUEST_LOG"), requestLog);
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(folder + QStringLiteral("/tarvolaqb"), {QStringLiteral("BACKGROUND")});
    process->waitForStarted();
    return process;
}

void RunToEnd(const Options& o, const QString& folder) {
    QProcess* run = Start(o, folder);
    run->waitForFinished(-1);
    delete run;
}

// How many journal entries each reference has in the company file.
QList<int> Counts(const Options& o, const QString& folder) {
    sandbox::CompanyFile company(folder + QStringLiteral("/DemoCompany.qbs"));
    QSqlQuery& query = company.Run(QStringLiteral("select body from txn where kind='JournalEntry'"));
    QList<int> counts(o.postings, 0);
    while (query.next()) {
        const QString body = query.value(0).toString();
        const qsizetype at = body.indexOf(QStringLiteral("Source: REF"));
        if (at < 0) continue;
        const int index = body.mid(at + 11, 4).toInt() - 1;
        if (index >= 0 && index < o.postings) ++counts[index];
    }
    query.finish();
    return counts;
}

int PostedCount(const Options& o, const QString& folder) {
    const QList<int> counts = Counts(o, folder);
    return static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; }));
}

// Postings the package holds that the history does not know.
int InWindow(const Options& o, const QString& folder) {
    firebird::FirebirdConnection db;
    db.Open(folder + QStringLiteral("/ACLINK.FDB"), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    // An accepted add's outcome committed in the ledger is known too: the
    // ledger writes it into the history at the module's end or the next open.
    const int history =
        db.Select(QStringLiteral("select count(*) from FINANCIALHISTORY")).Row(0).value(0).toInt() +
        db.Select(QStringLiteral("select count(*) from FINANCIALMESSAGESETS where ACCEPTED=1"))
            .Row(0)
            .value(0)
            .toInt();
    db.Close();
    return std::max(0, PostedCount(o, folder) - history);
}

// The numbers (as the fault plan counts them) of the add requests of a run.
QList<int> AddRequestNumbers(const QString& logPath) {
    QFile log(logPath);
    log.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(log.readAll());
    static const QRegularExpression request(QStringLiteral("<QBXMLMsgsRq[^>]*>"));
    QList<int> adds;
    int number = 0;
    for (auto it = request.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        ++number;
        if (text.mid(match.capturedEnd(), 40).contains(QStringLiteral("AddRq"))) adds.append(number);
    }
    return adds;
}

struct Tally {
    int kills = 0, inWindow = 0, doubled = 0, lost = 0;
    void Print(const char* kind) const {
        std::printf("%-7s %3d kills: %3d landed in the window, %d postings doubled, %d lost\n", kind, kills,
                    inWindow, doubled, lost);
    }
};

// After a kill: the window count, then a full rerun and the check.
void RerunAndCheck(const Options& o, const QString& folder, Tally& tally, const QString& what) {
    const int window = InWindow(o, folder);
    RunToEnd(o, folder);
    const QList<int> counts = Counts(o, folder);
    const int twice =
        static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 1; }));
    const int missing = static_cast<int>(std::count(counts.begin(), counts.end(), 0));
    ++tally.kills;
    tally.inWindow += window > 0 ? 1 : 0;
    tally.doubled += twice;
    tally.lost += missing;
    std::printf("%s: %d in the window; after the rerun %d doubled, %d lost\n", qPrintable(what), window,
                twice, missing);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr,
                     "usage: tarvolaqb-killrerun PROGRAM SOURCE_DIR DATABASE [KILLS] [POSTINGS] [LATENCY_MS] "
                     "[SEED] [WINDOW_KILLS]\n");
        return 2;
    }
    Options o{QFileInfo(args[1]).absoluteFilePath(), args[2], args[3]};
    if (args.size() > 4) o.kills = args[4].toInt();
    if (args.size() > 5) o.postings = args[5].toInt();
    if (args.size() > 6) o.latency = args[6];
    if (args.size() > 7) o.seed = args[7].toUInt();
    if (args.size() > 8) o.windowKills = args[8].toInt();
    const QString root =
        QDir::tempPath() + QStringLiteral("/tarvolaqb-killrerun-%1").arg(QCoreApplication::applicationPid());
    const QString templ = root + QStringLiteral("/template");
    MakeTemplate(o, templ);
    QElapsedTimer campaign;
    campaign.start();

    // A run that is not killed gives the span in which kills land and the
    // numbers of its add requests.
    const QString requestLog = root + QStringLiteral("/requests.log");
    QElapsedTimer timer;
    QProcess* baseline = Start(o, Fresh(o, templ, root + QStringLiteral("/baseline")), {}, requestLog);
    timer.start();
    baseline->waitForFinished(-1);
    const qint64 span = timer.elapsed();
    delete baseline;
    const QList<int> adds = AddRequestNumbers(requestLog);
    std::printf(
        "one uninterrupted run: %lld ms for %d postings (%lld adds), latency %s ms each side of the commit\n",
        static_cast<long long>(span), o.postings, static_cast<long long>(adds.size()), qPrintable(o.latency));

    QRandomGenerator random(o.seed);
    const QString folderPath = root + QStringLiteral("/kill");
    Tally randomKills, windowKills, sandboxKills;
    for (int kill = 1; kill <= o.kills; ++kill) {
        const QString folder = Fresh(o, templ, folderPath);
        QProcess* process = Start(o, folder);
        const qint64 at = random.bounded(span + 1);
        QThread::msleep(static_cast<unsigned long>(at));
        process->kill();
        process->waitForFinished(-1);
        delete process;
        RerunAndCheck(o, folder, randomKills, QStringLiteral("random kill %1 at %2 ms").arg(kill).arg(at));
    }
    for (int kill = 1; kill <= o.windowKills; ++kill) {
        const QString folder = Fresh(o, templ, folderPath);
        const int target = static_cast<int>(random.bounded(o.postings)) + 1;
        QProcess* process = Start(o, folder);
        // Kill the moment the package holds the target's posting.
        while (process->state() == QProcess::Running && PostedCount(o, folder) < target) QThread::msleep(1);
        process->kill();
        process->waitForFinished(-1);
        delete process;
        RerunAndCheck(o, folder, windowKills,
                      QStringLiteral("window kill %1 after posting %2").arg(kill).arg(target));
    }
    for (int kill = 1; kill <= o.windowKills && !adds.isEmpty(); ++kill) {
        const QString folder = Fresh(o, templ, folderPath);
        const int add = adds[static_cast<int>(random.bounded(static_cast<int>(adds.size())))];
        QProcess* process = Start(o, folder, QStringLiteral("%1:die").arg(add));
        process->waitForFinished(-1);
        delete process;
        RerunAndCheck(o, folder, sandboxKills,
                      QStringLiteral("sandbox death %1 after request %2").arg(kill).arg(add));
    }
    randomKills.Print("random");
    windowKills.Print("window");
    sandboxKills.Print("sandbox");
    std::printf("campaign: %lld s\n", static_cast<long long>(campaign.elapsed() / 1000));
    QDir(root).removeRecursively();
    const int doubled = randomKills.doubled + windowKills.doubled + sandboxKills.doubled;
    const int lost = randomKills.lost + windowKills.lost + sandboxKills.lost;
    return doubled == 0 && lost == 0 ? 0 : 1;
}
