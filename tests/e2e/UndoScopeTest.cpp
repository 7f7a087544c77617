// `tarvolaqb UNDO` and `RECONCILE` act on exactly what they name: the
// company file the postings went to, one batch file of a number, and an
// archived batch whose rename failed; a run never loses a re-export named
// like a file in History. The real program against the sandbox company.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include "FileBytes.h"
#include "LinkFolder.h"
#include "ProgramRun.h"
#include "core/BackgroundUserInterface.h"
#include "engine/Link.h"
#include "report/ReconcileRecord.h"
#include "store/firebird/FirebirdConnection.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

const QStringList kWholeRange = {QStringLiteral("RECONCILE"), QStringLiteral("2000-01-01"),
                                 QStringLiteral("2099-12-31")};

void PostDemo(LinkFolder& folder) {
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    ASSERT_EQ(folder.RunBackground().exitCode, 3) << "the demo's write-off is rejected";
    ASSERT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    ASSERT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
}

void Execute(const LinkFolder& folder, const QString& sql) {
    firebird::FirebirdConnection db;
    db.Open(folder.Folder() + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"),
            QStringLiteral("masterkey"));
    db.Execute(sql);
}

int Count(const LinkFolder& folder, const QString& sql) {
    firebird::FirebirdConnection db;
    db.Open(folder.Folder() + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"),
            QStringLiteral("masterkey"));
    return db.Select(sql).Row(0).value(0).toInt();
}

// What `tarvolaqb-sandbox show` gives for a transaction: a bill's amount
// due, a supplier credit's amount taken off, a journal's debits.
double ShownAmount(const LinkFolder& folder, const QString& txnId) {
    QProcess tool;
    tool.start(QStringLiteral(TARVOLAQB_SANDBOX_TOOL), {QStringLiteral("show"), folder.CompanyFile(), txnId});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return -1e9;
    const QString shown = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpressionMatch due =
        QRegularExpression(QStringLiteral("<AmountDue>([^<]+)<")).match(shown);
    if (due.hasMatch()) return due.captured(1).toDouble();
    const QRegularExpressionMatch credit =
        QRegularExpression(QStringLiteral("<CreditAmount>([^<]+)<")).match(shown);
    if (credit.hasMatch()) return -credit.captured(1).toDouble();
    double debits = 0;
    QRegularExpressionMatchIterator lines = QRegularExpression(QStringLiteral(" Dr +([-0-9.,]+) Cr"))
                                                .globalMatch(shown.section(QStringLiteral("Postings:"), 1));
    while (lines.hasNext()) debits += lines.next().captured(1).remove(QLatin1Char(',')).toDouble();
    return debits;
}

// The report of the run that posted the demo, kept where the program's next
// runs (which begin with an empty Background_Logs) leave it alone.
QString SaveRunReport(const LinkFolder& folder) {
    const QDir logs(folder.Folder() + QStringLiteral("Background_Logs"));
    for (const QString& name : logs.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString kept = folder.Folder() + name;
        if (QFile::copy(logs.filePath(name), kept)) return kept;
    }
    return {};
}

// RECONCILE as the program runs it, in this process: the folder's logs stay.
ReconcileRecord ReconcileInProcess(const LinkFolder& folder, const QStringList& arguments) {
    Link link(folder.Folder(), RunMode::Reconcile);
    BackgroundUserInterface ui(*link.BackgroundLog());
    link.SetSessionPause([](int) {});
    link.SetUserInterface(&ui);
    link.SilentReconcile(arguments);
    const ReconcileRecord record = link.LastReconcile();
    link.FormClose();
    return record;
}

bool HasLine(const ProgramRun& run, const QString& part) {
    return !run.log.filter(part).isEmpty();
}

// A folder nobody may add to or rename in, as a History folder whose file a
// viewer or a virus scan holds on Windows: immutable for root (who ignores
// permissions), read-only for anyone else. Writable again when it goes.
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : path_(path) {
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_});
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(path_ + QStringLiteral("/probe"));
        locked_ = !probe.open(QIODevice::WriteOnly);
        if (!locked_) probe.remove();
    }
    ~LockedFolder() { Unlock(); }
    bool Locked() const { return locked_; }
    void Unlock() {
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString path_;
    bool locked_ = false;
};

}  // namespace

// History cannot be written: the undo deletes the postings but cannot rename
// the archived file, and says so with exit 3 (the file and the system's
// reason in the log and the report). Once History is writable again, the
// next undo or the next run settles it, and the re-export posts once.
TEST(UndoScope, AFailedRenameFailsTheUndoAndTheReexportStillPostsOnce) {
    for (const bool undoAgain : {true, false}) {
        SCOPED_TRACE(undoAgain ? "settled by the next undo" : "settled by the next run");
        LinkFolder folder;
        PostDemo(folder);
        LockedFolder history(QDir(folder.History()).absolutePath());
        if (!history.Locked()) GTEST_SKIP() << "History cannot be made read-only here";

        const ProgramRun undo = RunProgram(folder, {QStringLiteral("UNDO"), QStringLiteral("1001")});
        EXPECT_EQ(undo.exitCode, 3) << undo.Joined().toStdString();
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 0);
        EXPECT_TRUE(
            HasLine(undo, QStringLiteral("The archived batch file %1TVL_1001.dat could not be renamed: ")
                              .arg(folder.History())))
            << undo.Joined().toStdString();
        EXPECT_TRUE(undo.log.last().contains(QStringLiteral("not renamed in History")));
        const QJsonArray notRenamed = undo.ReportJson()[QStringLiteral("notRenamed")].toArray();
        ASSERT_EQ(notRenamed.size(), 1);
        EXPECT_TRUE(notRenamed[0].toString().startsWith(folder.History() + QStringLiteral("TVL_1001.dat (")));
        history.Unlock();

        if (undoAgain) {
            const ProgramRun again = RunProgram(folder, {QStringLiteral("UNDO"), QStringLiteral("1001")});
            EXPECT_EQ(again.exitCode, 0) << again.Joined().toStdString();
            EXPECT_FALSE(folder.HistoryFiles().contains(QStringLiteral("TVL_1001.dat")));
        }
        folder.AddDemoBatch(QStringLiteral("TVL_1001"));
        const ProgramRun run = RunProgram(folder);
        EXPECT_EQ(run.exitCode, 0) << run.Joined().toStdString();
        EXPECT_EQ(HasLine(run, QStringLiteral("Batch No: 1001 was undone: TVL_1001.dat is processed again")),
                  !undoAgain);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
        EXPECT_TRUE(folder.HistoryFiles().contains(QStringLiteral("TVL_1001.dat")));
        EXPECT_EQ(folder.HistoryFiles().filter(QStringLiteral("TVL_1001.dat.undone-")).size(), 1);
        EXPECT_TRUE(folder.PendingFiles().isEmpty());
    }
}

// A batch in History (posted, not undone) is never posted again, but a new
// copy of it is kept unread: set aside in History under a name of its own,
// named in the log and the report, exit 3. A second copy gets another name.
TEST(UndoScope, AReexportOfAProcessedBatchIsSetAsideNeverLost) {
    LinkFolder folder;
    PostDemo(folder);
    const QStringList history = folder.HistoryFiles();
    const QByteArray archived = FileBytes(folder.History() + QStringLiteral("TVL_1001.dat"));
    for (int copy = 1; copy <= 2; ++copy) {
        SCOPED_TRACE(copy);
        folder.AddDemoBatch(QStringLiteral("TVL_1002"), QStringLiteral("TVL_1001.dat"));  // a corrected batch
        const QByteArray reexport = FileBytes(folder.Pending() + QStringLiteral("TVL_1001.dat"));
        const ProgramRun run = RunProgram(folder);
        EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
        EXPECT_TRUE(
            HasLine(run, QStringLiteral("Batch No: 1001 has already been processed and will be skipped")));
        const QStringList setAside = run.log.filter(QRegularExpression(QStringLiteral(
            "^TVL_1001\\.dat: already processed: set aside as History/TVL_1001\\.dat\\.arrived-")));
        ASSERT_EQ(setAside.size(), 1) << run.Joined().toStdString();
        const QString name = setAside[0].section(QStringLiteral("History/"), 1);
        EXPECT_EQ(FileBytes(folder.History() + name), reexport);
        const QJsonObject report = run.ReportJson();
        EXPECT_EQ(report[QStringLiteral("notTaken")].toArray(), QJsonArray{setAside[0]});
        EXPECT_EQ(report[QStringLiteral("exitStatus")].toInt(), 3);
        EXPECT_TRUE(folder.PendingFiles().isEmpty());
        EXPECT_EQ(folder.HistoryFiles().size(), history.size() + copy);
    }
    EXPECT_EQ(FileBytes(folder.History() + QStringLiteral("TVL_1001.dat")), archived);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
}

// The settings now name another company file: UNDO refuses (exit 1) and
// changes nothing; RECONCILE reads only that company file's postings and
// counts the others. Postings whose company file was not recorded are
// taken only with FORCE.
TEST(UndoScope, UndoAndReconcileKeepToTheCompanyFileThePostingsWentTo) {
    LinkFolder folder;
    PostDemo(folder);
    const QString runReport = SaveRunReport(folder);
    ASSERT_FALSE(runReport.isEmpty());
    const QString demoCompany = folder.CompanyFile();
    folder.UseCompanyFile(QStringLiteral("OtherCompany.qbs"));

    const ProgramRun undo = RunProgram(folder, {QStringLiteral("UNDO"), QStringLiteral("1001")});
    EXPECT_EQ(undo.exitCode, 1) << undo.Joined().toStdString();
    EXPECT_TRUE(undo.log.last().contains(
        QStringLiteral("was posted to the company file %1, but the settings now name").arg(demoCompany)))
        << undo.Joined().toStdString();
    EXPECT_TRUE(folder.HistoryFiles().contains(QStringLiteral("TVL_1001.dat")));
    EXPECT_EQ(Count(folder, QStringLiteral("select count(UNDONE) from LINKPOSTING")), 0);

    const ProgramRun elsewhere = RunProgram(folder, kWholeRange);
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.Joined().toStdString();
    EXPECT_EQ(elsewhere.ReportJson()[QStringLiteral("postings")].toInt(), 0);
    EXPECT_EQ(elsewhere.ReportJson()[QStringLiteral("otherCompanyFile")].toInt(), 9);
    EXPECT_TRUE(
        elsewhere.log.last().contains(QStringLiteral("9 left aside: posted to another company file")));

    folder.UseCompanyFile(QStringLiteral("DemoCompany.qbs"));
    EXPECT_EQ(folder.CompanyFile(), demoCompany);
    // As remembered before the link recorded the company file: the report of
    // the run that posted them names it; without it, only FORCE takes them.
    Execute(folder, QStringLiteral("update LINKPOSTING set COMPANYFILE=null where BATCHNO='1003'"));
    ASSERT_TRUE(QDir().mkpath(folder.Folder() + QStringLiteral("Background_Logs")));
    ASSERT_TRUE(QFile::copy(
        runReport, folder.Folder() + QStringLiteral("Background_Logs/") + QFileInfo(runReport).fileName()));
    const ReconcileRecord fromRunReport = ReconcileInProcess(folder, kWholeRange.mid(1));
    EXPECT_EQ(fromRunReport.ExitStatus(), 0) << fromRunReport.LogLines().join('\n').toStdString();
    EXPECT_EQ(fromRunReport.postings.size(), 9);
    EXPECT_EQ(fromRunReport.companyNotRecorded, 0);
    const struct {
        QStringList arguments;
        int compared;
        int notRecorded;
    } reconciles[] = {{kWholeRange, 7, 2}, {kWholeRange + QStringList{QStringLiteral("force")}, 9, 0}};
    for (const auto& c : reconciles) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(folder, c.arguments);  // without the run's report
        EXPECT_EQ(run.exitCode, 0) << run.Joined().toStdString();
        EXPECT_EQ(run.ReportJson()[QStringLiteral("postings")].toInt(), c.compared);
        EXPECT_EQ(run.ReportJson()[QStringLiteral("companyNotRecorded")].toInt(), c.notRecorded);
        EXPECT_EQ(run.ReportJson()[QStringLiteral("otherCompanyFile")].toInt(), 0);
    }

    const ProgramRun unrecorded = RunProgram(folder, {QStringLiteral("UNDO"), QStringLiteral("1003")});
    EXPECT_EQ(unrecorded.exitCode, 1) << unrecorded.Joined().toStdString();
    EXPECT_TRUE(
        unrecorded.log.last().contains(QStringLiteral("company file not recorded for 2 of its postings")));
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
    const ProgramRun forced =
        RunProgram(folder, {QStringLiteral("UNDO"), QStringLiteral("1003"), QStringLiteral("FORCE")});
    EXPECT_EQ(forced.exitCode, 0) << forced.Joined().toStdString();
    EXPECT_EQ(forced.ReportJson()[QStringLiteral("companyNotRecorded")].toInt(), 2);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 5);
}

// A posting the link undid that the company file holds again (a backup of
// it restored after the undo) is a difference, not "undone by the link".
TEST(UndoScope, AnUndonePostingStillHeldIsADifference) {
    LinkFolder folder;
    PostDemo(folder);
    const QString backup = folder.Folder() + QStringLiteral("backup.qbs");
    ASSERT_TRUE(QFile::copy(folder.CompanyFile(), backup));
    ASSERT_EQ(RunProgram(folder, {QStringLiteral("UNDO"), QStringLiteral("1001")}).exitCode, 0);
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(folder.CompanyFile() + QLatin1String(suffix));
    ASSERT_TRUE(QFile::copy(backup, folder.CompanyFile()));

    const ProgramRun run = RunProgram(folder, kWholeRange);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_EQ(run.log.filter(QStringLiteral("(batch 1001): undone by the link, still in Reckon")).size(), 2)
        << run.Joined().toStdString();
    const QJsonObject report = run.ReportJson();
    EXPECT_EQ(report[QStringLiteral("differences")].toInt(), 2);
    EXPECT_TRUE(report[QStringLiteral("undone")].toArray().isEmpty());
}

// Two batch files with one number are two batches: UNDO of the number
// refuses with the list of files and changes nothing; each file is undone
// alone by its name, in any letter case.
TEST(UndoScope, TwoBatchFilesOfOneNumberAreUndoneEachByItsName) {
    LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    folder.AddDemoBatch(QStringLiteral("TVL_1002"), QStringLiteral("GL_1001.dat"));
    folder.RunBackground();
    ASSERT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    ASSERT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 5);

    const struct {
        QStringList arguments;
        int exitCode;
        int bills;
        int journals;
    } cases[] = {
        {{QStringLiteral("1001")}, 1, 1, 5},
        {{QStringLiteral("1001"), QStringLiteral("CHECK")}, 1, 1, 5},
        {{QStringLiteral("TVL_1001.dat")}, 0, 0, 5},
        {{QStringLiteral("gl_1001.DAT")}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(folder, QStringList{QStringLiteral("UNDO")} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.Joined().toStdString();
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), c.bills);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), c.journals);
        if (c.exitCode == 1)
            EXPECT_TRUE(run.log.last().contains(
                QStringLiteral("Batch No 1001 names several batch files: GL_1001.dat, TVL_1001.dat.")))
                << run.Joined().toStdString();
        else
            EXPECT_EQ(run.ReportJson()[QStringLiteral("batchFiles")].toArray().size(), 1);
    }
    EXPECT_EQ(folder.HistoryFiles().filter(QStringLiteral(".undone-")).size(), 2);
}

// The undo's preview gives each posting's amount as the company file holds
// it (GST included, a supplier credit taking off), the same as the sandbox
// shows it, and sums them per kind.
TEST(UndoScope, AmountsAreAsTheCompanyFileShowsThem) {
    LinkFolder folder;
    PostDemo(folder);
    for (const char* batch : {"1001", "1003"}) {
        SCOPED_TRACE(batch);
        const ProgramRun check =
            RunProgram(folder, {QStringLiteral("UNDO"), QLatin1String(batch), QStringLiteral("CHECK")});
        ASSERT_EQ(check.exitCode, 0) << check.Joined().toStdString();
        const QJsonObject report = check.ReportJson();
        QMap<QString, double> byKind;
        for (const QJsonValue& posting : report[QStringLiteral("postings")].toArray()) {
            const QString txnId = posting[QStringLiteral("txnId")].toString();
            EXPECT_TRUE(posting[QStringLiteral("amountFromReckon")].toBool());
            EXPECT_NEAR(posting[QStringLiteral("amount")].toDouble(), ShownAmount(folder, txnId), 0.005)
                << txnId.toStdString();
            byKind[posting[QStringLiteral("txnKind")].toString()] +=
                posting[QStringLiteral("amount")].toDouble();
        }
        for (const QJsonValue& kind : report[QStringLiteral("kinds")].toArray())
            EXPECT_NEAR(kind[QStringLiteral("amountDeleted")].toDouble(),
                        byKind.value(kind[QStringLiteral("kind")].toString()), 0.005);
    }
    // Batch 1001's bill with GST, its supplier credit with its GST (the demo
    // ticks "Reckon 2015 R2 and later") taking off.
    const ProgramRun check =
        RunProgram(folder, {QStringLiteral("UNDO"), QStringLiteral("1001"), QStringLiteral("CHECK")});
    QStringList words;
    for (const QJsonValue& kind : check.ReportJson()[QStringLiteral("kinds")].toArray())
        words.append(kind[QStringLiteral("words")].toString() + QLatin1Char(' ') +
                     QString::number(kind[QStringLiteral("amountDeleted")].toDouble(), 'f', 2));
    words.sort();
    EXPECT_EQ(words, (QStringList{QStringLiteral("Purchase Invoices 534.05"),
                                  QStringLiteral("Supplier Credits -132.00")}));
}
