// tarvolaqb-killrerun: kills `tarvolaqb BACKGROUND` at random points of a run
// and runs it again, then checks the sandbox company: every posting of the
// batch must be there exactly once. A posting found twice was accepted by
// the package and killed before its history row was written: the one window
// the design leaves. Prints how many kills hit it.
//
//   tarvolaqb-killrerun PROGRAM SOURCE_DIR DATABASE [KILLS] [POSTINGS] [LATENCY_MS] [SEED]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

#include "BatchDescription.h"
#include "ProgramFolderSetup.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/ListImport.h"

using namespace tarvolaqb;

namespace {

struct Options {
    QString program, sourceDir, database;
    int kills = 50, postings = 60, latencyMs = 5;
    quint32 seed = 1;
};

void Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) throw std::runtime_error("cannot copy " + from.toStdString());
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QJsonObject Column(const char* name, const char* type = nullptr) {
    QJsonObject column{{"name", name}};
    if (type) column.insert("type", type); else column.insert("length", 50);
    return column;
}

// One batch of `postings` inventory journals, each with its own reference.
QByteArray Batch(int postings) {
    QJsonArray rows;
    for (int i = 1; i <= postings; ++i) {
        const QString ref = QStringLiteral("REF%1").arg(i, 4, 10, QLatin1Char('0'));
        rows.append(QJsonArray{i, 1, "2026-12-04", ref, 10.0 + i, "1300", "5000"});
        rows.append(QJsonArray{postings + i, 1, "2026-12-04", ref, 1.25, "1300", "6000"});
    }
    const QJsonObject table{{"name", "FINANCIALINVENTORY"},
                            {"columns", QJsonArray{Column("SYSUNIQUEID", "DOUBLE PRECISION"),
                                                   Column("BATCHFILENO", "DOUBLE PRECISION"),
                                                   Column("TRANSACTIONDATE", "DATE"), Column("TRANSACTIONREFERENCE"),
                                                   Column("FINANCIALCOST", "DOUBLE PRECISION"),
                                                   Column("DEBITCOSTCENTRECODE"), Column("CREDITCOSTCENTRECODE")}},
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
    for (const QString& name : QDir(templ).entryList(QDir::Files)) Copy(templ + '/' + name, work + '/' + name);
    Copy(templ + QStringLiteral("/Pending/K_1.dat"), work + QStringLiteral("/Pending/K_1.dat"));
    Copy(o.program, work + QStringLiteral("/tarvolaqb"));
    // The settings name the folders and the company file of this folder.
    QFile setup(o.sourceDir + QStringLiteral("/data/demo/setup.json"));
    setup.open(QIODevice::ReadOnly);
    WriteProgramSetup(QJsonDocument::fromJson(setup.readAll()).object(), work);
    return work;
}

QProcess* Start(const Options& o, const QString& folder) {
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVOLAQB_SANDBOX_LATENCY_MS"), QString::number(o.latencyMs));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(folder + QStringLiteral("/tarvolaqb"), {QStringLiteral("BACKGROUND")});
    process->waitForStarted();
    return process;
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
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: tarvolaqb-killrerun PROGRAM SOURCE_DIR DATABASE [KILLS] [POSTINGS] [LATENCY_MS] [SEED]\n");
        return 2;
    }
    Options o{QFileInfo(args[1]).absoluteFilePath(), args[2], args[3]};
    if (args.size() > 4) o.kills = args[4].toInt();
    if (args.size() > 5) o.postings = args[5].toInt();
    if (args.size() > 6) o.latencyMs = args[6].toInt();
    if (args.size() > 7) o.seed = args[7].toUInt();
    const QString root = QDir::tempPath() + QStringLiteral("/tarvolaqb-killrerun-%1").arg(QCoreApplication::applicationPid());
    const QString templ = root + QStringLiteral("/template");
    MakeTemplate(o, templ);

    // A run that is not killed gives the span in which kills land.
    QElapsedTimer timer;
    QProcess* baseline = Start(o, Fresh(o, templ, root + QStringLiteral("/baseline")));
    timer.start();
    baseline->waitForFinished(-1);
    const qint64 span = timer.elapsed();
    delete baseline;
    std::printf("one uninterrupted run: %lld ms for %d postings\n", static_cast<long long>(span), o.postings);

    QRandomGenerator random(o.seed);
    int windowHits = 0, doubled = 0, lost = 0;
    for (int kill = 1; kill <= o.kills; ++kill) {
        const QString folder = Fresh(o, templ, root + QStringLiteral("/kill"));
        QProcess* process = Start(o, folder);
        const qint64 at = random.bounded(span + 1);
        QThread::msleep(static_cast<unsigned long>(at));
        process->kill();
        process->waitForFinished(-1);
        delete process;
        QProcess* rerun = Start(o, folder);
        rerun->waitForFinished(-1);
        delete rerun;
        const QList<int> counts = Counts(o, folder);
        const int twice = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 1; }));
        const int missing = static_cast<int>(std::count(counts.begin(), counts.end(), 0));
        doubled += twice;
        lost += missing;
        if (twice > 0) ++windowHits;
        std::printf("kill %2d at %5lld ms: %d doubled, %d lost\n", kill, static_cast<long long>(at), twice, missing);
        std::fflush(stdout);
    }
    std::printf("%d kills: %d hit the window (%d postings doubled), %d postings lost\n", o.kills, windowHits, doubled,
                lost);
    QDir(root).removeRecursively();
    return lost == 0 ? 0 : 1;
}
