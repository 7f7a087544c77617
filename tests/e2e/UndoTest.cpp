// `tarvolaqb UNDO <batch number>` on the demo, the real program against the
// sandbox company: what it deletes, what it leaves, what a dry run changes,
// and an undo killed half way.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "FileBytes.h"
#include "LinkFolder.h"
#include "ProgramRun.h"
#include "RequestLog.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/CompanyPreferences.h"
#include "sandbox/FaultPlan.h"
#include "store/firebird/FirebirdConnection.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

// The demo's three batches posted by one unattended run: batch 1001 made a
// bill and a vendor credit, 1002 five journals, 1003 two.
void PostDemo(LinkFolder& folder) {
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    ASSERT_EQ(folder.RunBackground().exitCode, 3);
    ASSERT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    ASSERT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
    ASSERT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
}

ProgramRun Undo(const LinkFolder& folder, const QStringList& arguments,
                const QProcessEnvironment& extra = {}) {
    return RunProgram(folder, QStringList{QStringLiteral("UNDO")} + arguments, extra);
}

SqlRows Select(const LinkFolder& folder, const QString& sql) {
    firebird::FirebirdConnection db;
    db.Open(folder.Folder() + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"),
            QStringLiteral("masterkey"));
    return db.Select(sql);
}

// What the link remembers of each posting, as text.
QStringList Remembered(const LinkFolder& folder) {
    const SqlRows rows =
        Select(folder, QStringLiteral("select * from LINKPOSTING order by POSTED, MESSAGESETID"));
    QStringList lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList values;
        for (const QVariant& value : rows.Row(i)) values.append(value.toString());
        lines.append(values.join(QLatin1Char('|')));
    }
    return lines;
}

QString TxnIdOf(const LinkFolder& folder, const QString& batch, const QString& kind) {
    const SqlRows rows = Select(folder, QStringLiteral("select TXNID from LINKPOSTING where BATCHNO='%1' and "
                                                       "TXNKIND='%2' and TXNID is not null")
                                            .arg(batch, kind));
    return rows.isEmpty() ? QString() : rows.Row(0).value(0).toString().trimmed();
}

// Each posting of the report as "key outcome", sorted.
QStringList Outcomes(const ProgramRun& run) {
    QStringList outcomes;
    for (const QJsonValue& posting : run.ReportJson().value(QStringLiteral("postings")).toArray())
        outcomes.append(posting[QStringLiteral("key")].toString() + QLatin1Char(' ') +
                        posting[QStringLiteral("outcome")].toString());
    outcomes.sort();
    return outcomes;
}

// Everything a dry run must leave as it was (FolderSnapshot), the link's
// memory and the ini file beside it.
QStringList Snapshot(const LinkFolder& folder) {
    const QString ini = folder.Folder() + QStringLiteral("aclink.ini");
    return FolderSnapshot(folder) + Remembered(folder) +
           QStringList{ini + QLatin1Char(' ') + QString::fromLatin1(FileBytes(ini).toHex())};
}

}  // namespace

// Batch 1001's bill and credit go, its vendors stay, the archived file is
// renamed, and the same file exported again posts each of its postings once.
TEST(Undo, TakesTheBatchOutAndTheSameFileExportedAgainPostsOnce) {
    LinkFolder folder;
    PostDemo(folder);
    const QStringList vendors = folder.VendorNames();

    const ProgramRun undo = Undo(folder, {QStringLiteral("1001")});
    ASSERT_EQ(undo.exitCode, 0) << undo.Joined().toStdString();
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 0);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 0);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
    EXPECT_EQ(folder.VendorNames(), vendors);
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());

    EXPECT_EQ(Outcomes(undo),
              (QStringList{QStringLiteral("PI2001 deleted"), QStringLiteral("PI2002C deleted")}));
    EXPECT_EQ(undo.log.filter(QStringLiteral("Deleted: Purchase Invoices PI200")).size(), 2);
    EXPECT_EQ(undo.log.filter(QStringLiteral("Suppliers the batch added or changed stay in Reckon")).size(),
              1);
    EXPECT_EQ(undo.log.last(),
              QStringLiteral("Undo of Batch No: 1001 completed: 2 deleted, 0 left, 0 already gone"));
    const QJsonObject report = undo.ReportJson();
    EXPECT_EQ(report[QStringLiteral("exitStatus")].toInt(), 0);
    EXPECT_EQ(report[QStringLiteral("kinds")].toArray().size(), 2) << "a bill and a supplier credit";
    for (const QJsonValue& kind : report[QStringLiteral("kinds")].toArray())
        EXPECT_EQ(kind[QStringLiteral("deleted")].toInt(), 1);
    EXPECT_TRUE(QFile::exists(undo.reportStem + QStringLiteral(".html")));

    EXPECT_FALSE(folder.HistoryFiles().contains(QStringLiteral("TVL_1001.dat")));
    EXPECT_EQ(folder.HistoryFiles().filter(QStringLiteral("TVL_1001.dat.undone-")).size(), 1);

    // Nothing left to undo: nothing is sent, and the answer says so.
    const ProgramRun again = Undo(folder, {QStringLiteral("1001")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(Outcomes(again).isEmpty());
    EXPECT_TRUE(again.log.contains(QStringLiteral("Undone before: 2 postings")));

    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    EXPECT_EQ(folder.RunBackground().exitCode, 0);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
    EXPECT_TRUE(folder.HistoryFiles().contains(QStringLiteral("TVL_1001.dat")));
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());
    // Sent once more, the batch finds its postings in the company file.
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    folder.RunBackground();
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
}

// A bill edited in Reckon after it was posted stays; journals dated on or
// before the closing date are refused with the package's message and stay.
TEST(Undo, LeavesWhatWasChangedInReckonOrIsBeforeTheClosingDate) {
    LinkFolder folder;
    PostDemo(folder);
    {
        sandbox::CompanyFile company(folder.CompanyFile());
        sandbox::TouchTransaction(company, TxnIdOf(folder, QStringLiteral("1001"), QStringLiteral("Bill")));
    }
    const ProgramRun touched = Undo(folder, {QStringLiteral("1001")});
    EXPECT_EQ(touched.exitCode, 3) << touched.Joined().toStdString();
    EXPECT_EQ(Outcomes(touched),
              (QStringList{QStringLiteral("PI2001 leftChanged"), QStringLiteral("PI2002C deleted")}));
    EXPECT_EQ(
        touched.log
            .filter(QStringLiteral("Left, changed in Reckon since it was posted: Purchase Invoices PI2001"))
            .size(),
        1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 0);

    {
        sandbox::CompanyFile company(folder.CompanyFile());
        sandbox::SetClosingDate(company, QDate(2026, 12, 31));
    }
    const ProgramRun closed = Undo(folder, {QStringLiteral("1003")});
    EXPECT_EQ(closed.exitCode, 3) << closed.Joined().toStdString();
    const QJsonArray postings = closed.ReportJson()[QStringLiteral("postings")].toArray();
    ASSERT_EQ(postings.size(), 2);
    for (const QJsonValue& posting : postings) {
        EXPECT_EQ(posting[QStringLiteral("outcome")].toString(), QStringLiteral("leftRefused"));
        EXPECT_EQ(posting[QStringLiteral("statusCode")].toString(), QStringLiteral("3161"));
        EXPECT_EQ(
            posting[QStringLiteral("message")].toString(),
            QStringLiteral("There was an error when deleting a General Journal transaction.  Reckon error "
                           "message: The transaction is dated on or before the closing date (31/12/2026) and "
                           "cannot be deleted."));
    }
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
    // Refused postings are not undone: the archive keeps its name.
    EXPECT_TRUE(folder.HistoryFiles().contains(QStringLiteral("TVL_1003.dat")));

    {
        sandbox::CompanyFile company(folder.CompanyFile());
        sandbox::SetClosingDate(company, QDate());
    }
    EXPECT_EQ(Undo(folder, {QStringLiteral("1003")}).exitCode, 0);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 5);
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());
}

TEST(Undo, CheckChangesNothing) {
    LinkFolder folder;
    PostDemo(folder);
    const QStringList before = Snapshot(folder);
    const ProgramRun clean = Undo(folder, {QStringLiteral("1001"), QStringLiteral("check")});
    EXPECT_EQ(clean.exitCode, 0) << clean.Joined().toStdString();
    EXPECT_EQ(Outcomes(clean),
              (QStringList{QStringLiteral("PI2001 wouldDelete"), QStringLiteral("PI2002C wouldDelete")}));
    EXPECT_EQ(Snapshot(folder), before);

    {
        sandbox::CompanyFile company(folder.CompanyFile());
        sandbox::TouchTransaction(company,
                                  TxnIdOf(folder, QStringLiteral("1003"), QStringLiteral("JournalEntry")));
    }
    const QStringList touched = Snapshot(folder);
    const ProgramRun check = Undo(folder, {QStringLiteral("1003"), QStringLiteral("CHECK")});
    EXPECT_EQ(check.exitCode, 3);
    EXPECT_EQ(Outcomes(check).filter(QStringLiteral("leftChanged")).size(), 1);
    EXPECT_EQ(Outcomes(check).filter(QStringLiteral("wouldDelete")).size(), 1);
    EXPECT_EQ(Snapshot(folder), touched);
}

// Unknown batches, a missing number, and a batch posted before the link
// remembered its postings.
TEST(Undo, BatchesItCannotUndo) {
    LinkFolder folder;
    PostDemo(folder);
    // Longer than any number the link keeps: told as unknown, cut short.
    const QString longNumber(300, QLatin1Char('9'));
    const struct {
        QString batch;
        QString said;
    } unknowns[] = {
        {QStringLiteral("4711"), QStringLiteral("4711: the link knows no batch of this number.")},
        {longNumber, longNumber.left(40) + QStringLiteral("...: the link knows no batch of this number.")},
        {QStringLiteral("GL_1001.dat"), QStringLiteral("1001: the link knows no batch file GL_1001.dat.")}};
    for (const auto& c : unknowns) {
        SCOPED_TRACE(c.batch.left(50).toStdString());
        const ProgramRun unknown = Undo(folder, {c.batch});
        EXPECT_EQ(unknown.exitCode, 1);
        EXPECT_EQ(unknown.log.last(), QStringLiteral("Undo of Batch No: ") + c.said);
    }
    EXPECT_EQ(Undo(folder, {}).exitCode, 1);

    // As a database from before the link remembered its postings holds it.
    firebird::FirebirdConnection db;
    db.Open(folder.Folder() + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"),
            QStringLiteral("masterkey"));
    db.Execute(QStringLiteral("delete from LINKPOSTING where BATCHNO='1003'"));
    db.Close();
    const ProgramRun older = Undo(folder, {QStringLiteral("1003")});
    EXPECT_EQ(older.exitCode, 3);
    EXPECT_TRUE(older.log.last().contains(QStringLiteral("not undoable: posted before this version")))
        << older.Joined().toStdString();
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
}

// The program dies right after the package committed each delete in turn;
// the next undo finds that transaction gone and finishes the rest: every
// posting deleted once, nothing half done.
TEST(Undo, AnUndoKilledAfterADeleteIsSettledByTheNext) {
    QList<int> deletes;
    {
        LinkFolder reference;
        PostDemo(reference);
        const QString log = reference.Folder() + QStringLiteral("requests.log");
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TARVOLAQB_SANDBOX_REQUEST_LOG"), log);
        ASSERT_EQ(Undo(reference, {QStringLiteral("1001")}, environment).exitCode, 0);
        const QStringList names = RequestNames(log);
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == QLatin1String("TxnDel")) deletes.append(i + 1);
    }
    ASSERT_EQ(deletes.size(), 2);
    for (int n = 0; n < deletes.size(); ++n) {
        SCOPED_TRACE(n);
        LinkFolder folder;
        PostDemo(folder);
        QProcessEnvironment faults;
        faults.insert(QStringLiteral("TARVOLAQB_SANDBOX_FAULTS"), QStringLiteral("%1:die").arg(deletes[n]));
        ASSERT_EQ(Undo(folder, {QStringLiteral("1001")}, faults).exitCode, sandbox::kDiedAfterCommitExitCode);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")) +
                      folder.CountTransactions(QStringLiteral("VendorCredit")),
                  1 - n);

        const ProgramRun rerun = Undo(folder, {QStringLiteral("1001")});
        EXPECT_EQ(rerun.exitCode, 0) << rerun.Joined().toStdString();
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 0);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 0);
        EXPECT_TRUE(folder.TrialBalanceNetsToZero());
        // The first run finished the postings before the one it died on; the
        // one it died on is found gone.
        const QStringList outcomes = Outcomes(rerun);
        EXPECT_EQ(outcomes.size(), 2 - n);
        EXPECT_EQ(outcomes.filter(QStringLiteral("alreadyGone")).size(), 1);
        EXPECT_EQ(Select(folder,
                         QStringLiteral("select count(*) from LINKPOSTING where BATCHNO='1001' and UNDONE is "
                                        "null"))
                      .Row(0)
                      .value(0)
                      .toInt(),
                  0);
    }
}
