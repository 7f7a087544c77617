/*
 * End-to-end tests of the program's RECONCILE command, which compares the postings the link
 * remembers against the company file. Each test loads the three demo batches into a folder, posts
 * them with a background run, then runs the real program over a wide date range and checks its
 * exit code, its log and its JSON and HTML report. Helpers read the LINKPOSTING table from the
 * link's Firebird database as pipe-joined rows, and drive a sandbox tool that deletes or edits
 * transactions in the company file. Differences are therefore made outside the link, and snapshots
 * taken before the check show that it changed nothing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include "Chromium.h"
#include "FileBytes.h"
#include "LinkFolder.h"
#include "ProgramRun.h"
#include "core/ModuleCatalogue.h"
#include "report/ReconcileRecord.h"
#include "sandbox/CompanyFile.h"
#include "store/firebird/FirebirdConnection.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

// The range spans every demo date, so all remembered postings fall inside the check.
const QStringList kWholeRange = {QStringLiteral("RECONCILE"), QStringLiteral("2000-01-01"),
                                 QStringLiteral("2099-12-31")};

// What the link remembers of its postings, each row as text.
QStringList Remembered(const LinkFolder& folder) {
    // A fresh connection on each call means the rows reflect the latest program run.
    firebird::FirebirdConnection db;
    db.Open(folder.Folder() + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"),
            QStringLiteral("masterkey"));
    // Twelve columns in a fixed order. The tests index the split row: 1 for the transaction id, 2
    // for the table, 3 for the key, 4 for the batch and 11 for the memo. Ordering by MESSAGESETID
    // keeps two reads of unchanged data equal.
    const SqlRows rows =
        db.Select(QStringLiteral("select TXNKIND, TXNID, TABLENAME, KEYVALUE, BATCHNO, EDITSEQUENCE, "
                                 "TIMEMODIFIED, TXNDATE, DEBITTOTAL, "
                                 "CREDITTOTAL, UNDONE, MEMO from LINKPOSTING order by MESSAGESETID"));
    QStringList lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList values;
        // Values are trimmed so that column padding does not affect text comparisons.
        for (const QVariant& value : rows.Row(i)) values.append(value.toString().trimmed());
        lines.append(values.join(QLatin1Char('|')));
    }
    return lines;
}

QString SandboxTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(TARVOLAQB_SANDBOX_TOOL), arguments);
    // A timeout or a nonzero exit returns "failed: " plus stderr, which is the prefix callers test
    // for.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(tool.readAllStandardError());
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The first remembered posting of a kind: kind|txnid|table|key|batch|...|memo
QStringList FirstOfKind(const QStringList& remembered, const QString& kind) {
    // The kind must be followed by '|', so "Bill" does not match a longer kind that merely starts
    // with it. No match returns an empty list, which the callers' size-12 assertions then catch.
    for (const QString& line : remembered)
        if (line.startsWith(kind + QLatin1Char('|'))) return line.split(QLatin1Char('|'));
    return {};
}

}  // namespace

// The month-end check on the demo: everything matches after the run; after a
// journal is deleted and a bill edited in the package, both are named by
// module, key and batch, the status is 3, and nothing was changed.
TEST(Reconcile, NamesWhatWasDeletedOrEditedInTheCompanyFileAndChangesNothing) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    ASSERT_EQ(folder.RunBackground().exitCode, 3) << "the demo's write-off is rejected";
    const QStringList remembered = Remembered(folder);
    // Nine postings are remembered after the demo run, despite the rejected write-off batch.
    ASSERT_EQ(remembered.size(), 9);

    // A reconcile straight after posting must match all nine postings and exit 0.
    const ProgramRun clean = RunProgram(folder, kWholeRange);
    EXPECT_EQ(clean.exitCode, 0) << clean.Joined().toStdString();
    EXPECT_TRUE(clean.reportStem.endsWith(QLatin1String("_reconcile"))) << clean.reportStem.toStdString();
    EXPECT_TRUE(QFile::exists(clean.reportStem + QStringLiteral(".html")));
    const QJsonObject report = clean.ReportJson();
    EXPECT_EQ(report.value(QStringLiteral("postings")).toInt(), 9);
    EXPECT_EQ(report.value(QStringLiteral("differences")).toInt(), 0);
    EXPECT_TRUE(clean.log.last().startsWith(
        QStringLiteral("Reconciliation 2000-01-01 to 2099-12-31: 9 postings, 9 match")))
        << clean.Joined().toStdString();

    const QStringList journal = FirstOfKind(remembered, QStringLiteral("JournalEntry"));
    const QStringList bill = FirstOfKind(remembered, QStringLiteral("Bill"));
    // Twelve fields per row, one for each column selected in Remembered.
    ASSERT_EQ(journal.size(), 12);
    ASSERT_EQ(bill.size(), 12);
    QTemporaryDir scratch;
    const QString deleteRequest = scratch.filePath(QStringLiteral("delete.xml"));
    QFile file(deleteRequest);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A single delete request for the journal's TxnID (field 1), wrapped in a stop-on-error
    // message set.
    file.write(QStringLiteral(
                   "<?xml version=\"1.0\"?><?qbxml version=\"6.1\"?><QBXML><QBXMLMsgsRq "
                   "onError=\"stopOnError\"><TxnDelRq requestID=\"1\"><TxnDelType>JournalEntry</TxnDelType>"
                   "<TxnID>%1</TxnID></TxnDelRq></QBXMLMsgsRq></QBXML>")
                   .arg(journal[1])
                   .toUtf8());
    file.close();
    const QString deleted = SandboxTool({QStringLiteral("process"), folder.CompanyFile(), deleteRequest});
    // An Info status severity in the reply means the sandbox accepted and applied the delete.
    ASSERT_TRUE(deleted.contains(QLatin1String("statusSeverity=\"Info\""))) << deleted.toStdString();
    const QString touched = SandboxTool({QStringLiteral("touch"), folder.CompanyFile(), bill[1]});
    ASSERT_FALSE(touched.startsWith(QLatin1String("failed"))) << touched.toStdString();

    // Snapshots of the company file, the staging history and the link's memory, taken before the
    // second check to prove it only reads.
    const QByteArray companyBefore = FileBytes(folder.CompanyFile());
    const QStringList historyBefore = folder.StagingHistory();
    const ProgramRun differs = RunProgram(folder, kWholeRange);
    // Exit 3 signals that differences were found.
    EXPECT_EQ(differs.exitCode, 3) << differs.Joined().toStdString();
    const QString log = differs.Joined();
    // The caption comes from the table name (field 2), followed by the key (field 3) and the batch
    // (field 4), matching the log's wording.
    EXPECT_TRUE(log.contains(QStringLiteral("Difference: %1 %2 (batch %3): deleted in Reckon")
                                 .arg(ModuleCaption(journal[2]), journal[3], journal[4])))
        << log.toStdString();
    // The sandbox's touch edits the memo: named as the field that changed.
    EXPECT_TRUE(log.contains(
        QStringLiteral("Difference: %1 %2 (batch %3): edited in Reckon (memo \"%4\" -> \"%4 (edited)\")")
            .arg(ModuleCaption(bill[2]), bill[3], bill[4], bill[11])))
        << log.toStdString();
    const QJsonArray notMatching = differs.ReportJson().value(QStringLiteral("notMatching")).toArray();
    // Two entries: the deleted journal and the edited bill.
    EXPECT_EQ(notMatching.size(), 2);

    EXPECT_EQ(FileBytes(folder.CompanyFile()), companyBefore) << "the company file is only read";
    EXPECT_EQ(folder.StagingHistory(), historyBefore);
    EXPECT_EQ(Remembered(folder), remembered);

    // The report as the accountant opens it, in a real browser
    // (scripts/screenshots.sh takes its picture for the README).
    const QString chromium = FindChromium();
    // Without a browser, the browser checks are skipped silently and the test stands on the checks
    // above.
    if (chromium.isEmpty()) return;
    const QString page = differs.reportStem + QStringLiteral(".html");
    QString failure;
    const QString dom = DumpDom(chromium, page, &failure);
    ASSERT_FALSE(dom.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("deleted in Reckon"))) << dom.left(3000).toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("edited in Reckon")));
    EXPECT_FALSE(dom.contains(QStringLiteral("<script")));
    const QString pictures = qEnvironmentVariable("TARVOLAQB_SCREENSHOTS");
    // The picture is taken only when TARVOLAQB_SCREENSHOTS names a folder.
    if (pictures.isEmpty()) return;
    EXPECT_TRUE(
        Screenshot(chromium, page, pictures + QStringLiteral("/reconcile-report.png"), 1000, 1000, &failure))
        << failure.toStdString();
}

// Postings made before the link remembered them: found by presence in the
// company file and counted apart; one deleted since has no date and is
// listed apart, not taken as a difference of the range.
TEST(Reconcile, PostingsFromBeforeTheMemoryAreCheckedForPresenceAndCountedApart) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    // The exit code is not asserted here, because only the remembered journal is needed.
    folder.RunBackground();
    const QStringList journal = FirstOfKind(Remembered(folder), QStringLiteral("JournalEntry"));
    ASSERT_EQ(journal.size(), 12);
    {
        firebird::FirebirdConnection db;
        db.Open(folder.Folder() + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"),
                QStringLiteral("masterkey"));
        // With LINKPOSTING empty, every posting in the company file looks as if it were made
        // before the link remembered amounts.
        db.Execute(QStringLiteral("delete from LINKPOSTING"));
    }
    {
        sandbox::CompanyFile company(folder.CompanyFile());
        // Removing both the journal's posting rows and its txn row makes the transaction vanish,
        // leaving no date behind.
        company.Run(QStringLiteral("delete from posting where txn_id=?"), {journal[1]});
        company.Run(QStringLiteral("delete from txn where txn_id=?"), {journal[1]});
    }

    const ProgramRun run = RunProgram(folder, kWholeRange);
    EXPECT_EQ(run.exitCode, 0) << run.Joined().toStdString();
    const QJsonObject report = run.ReportJson();
    // Eight of the nine postings are still found. The deleted journal is listed under
    // beforeMemoryNotFound and is not counted as a difference, so the exit code stays 0.
    EXPECT_EQ(report.value(QStringLiteral("beforeMemory")).toInt(), 8);
    EXPECT_EQ(report.value(QStringLiteral("differences")).toInt(), 0);
    EXPECT_EQ(report.value(QStringLiteral("beforeMemoryNotFound")).toArray(),
              QJsonArray{ModuleCaption(journal[2]) + QLatin1Char(' ') + journal[3]});
    EXPECT_TRUE(run.Joined().contains(QStringLiteral("Not in the company file: %1 %2 (posted before the link "
                                                     "remembered amounts; date unknown)")
                                          .arg(ModuleCaption(journal[2]), journal[3])))
        << run.Joined().toStdString();
}

// A date that cannot be read stops the check before anything is asked.
TEST(Reconcile, UnreadableDateStopsTheCheck) {
    LinkFolder folder;
    const ProgramRun run =
        RunProgram(folder, QStringList{QStringLiteral("reconcile"), QStringLiteral("31/31/2025")});
    // Exit 1 means the check stopped before querying anything.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.Joined().contains(QLatin1String("\"31/31/2025\" is not a date")))
        << run.Joined().toStdString();
}

// A company file whose edition lacks IncludeLineItems (the oldest AU notes
// list it as missing) fails such a query as it fails anything outside its
// schema. The check still runs on presence and versions: it matches after
// the run, finds a bill edited in the package, and says in the log and the
// report which comparisons it could not make.
TEST(Reconcile, WithoutLineItemsPresenceAndVersionsStillTellAndTheReportSaysWhatWasNotCompared) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    ASSERT_EQ(folder.RunBackground().exitCode, 3) << "the demo's write-off is rejected";
    QProcessEnvironment oldest;
    // This variable makes the sandbox refuse IncludeLineItems, as an edition lacking it would.
    oldest.insert(QStringLiteral("TARVOLAQB_SANDBOX_WITHOUT"), QStringLiteral("IncludeLineItems"));

    const ProgramRun clean = RunProgram(folder, kWholeRange, oldest);
    EXPECT_EQ(clean.exitCode, 0) << clean.Joined().toStdString();
    const QJsonObject report = clean.ReportJson();
    // Line-level comparison is reported as refused, yet presence still matches all nine postings.
    EXPECT_TRUE(report.value(QStringLiteral("linesRefused")).toBool());
    EXPECT_EQ(report.value(QStringLiteral("postings")).toInt(), 9);
    EXPECT_EQ(report.value(QStringLiteral("differences")).toInt(), 0);
    EXPECT_TRUE(clean.log.contains(LinesRefusedNote())) << clean.Joined().toStdString();
    QFile html(clean.reportStem + QStringLiteral(".html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The same note appears verbatim in the log and HTML-escaped in the page.
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains(LinesRefusedNote().toHtmlEscaped()));

    const QStringList bill = FirstOfKind(Remembered(folder), QStringLiteral("Bill"));
    ASSERT_EQ(bill.size(), 12);
    ASSERT_FALSE(SandboxTool({QStringLiteral("touch"), folder.CompanyFile(), bill[1]})
                     .startsWith(QLatin1String("failed")));
    const ProgramRun edited = RunProgram(folder, kWholeRange, oldest);
    // Even without line items, the memo edit is caught and the run exits 3.
    EXPECT_EQ(edited.exitCode, 3) << edited.Joined().toStdString();
    EXPECT_TRUE(edited.Joined().contains(
        QStringLiteral("Difference: %1 %2 (batch %3): edited in Reckon (memo \"%4\" -> \"%4 (edited)\")")
            .arg(ModuleCaption(bill[2]), bill[3], bill[4], bill[11])))
        << edited.Joined().toStdString();
}
