/*
 * Builds and inspects a throwaway program folder for the end-to-end tests. The constructor copies
 * the staging database and the transformation definitions in, creates the folder tree, creates the
 * sandbox company file and writes the program setup. The Run methods drive a Link in the folder
 * in-process. The query helpers then read back the staging tables, the result files and the
 * company file. Every query opens its own connection per call, so the helpers can be used between
 * runs in any order.
 */
#include "LinkFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSqlQuery>
#include <stdexcept>

#include "BatchDescription.h"
#include "FileBytes.h"
#include "ProgramFolderSetup.h"
#include "ScopedEnvironment.h"
#include "core/BackgroundUserInterface.h"
#include "engine/Link.h"
#include "engine/ResultFile.h"
#include "gateway/CompanyListQueries.h"
#include "preflight/PreflightCheck.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/ListImport.h"
#include "sandbox/TrialBalance.h"
#include "store/firebird/FirebirdConnection.h"

namespace tarvolaqb::e2e {

namespace {

// A missing or unreadable file throws. Text that is not a JSON object yields an empty object,
// because QJsonDocument::object() returns one for invalid input.
QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return QJsonDocument::fromJson(file.readAll()).object();
}

// QFile::copy refuses to overwrite, so any earlier copy is removed first. The copy keeps the
// source's permissions, so it is then made owner-writable; the program can then write to the
// database and definitions.
void Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) throw std::runtime_error("cannot copy " + from.toStdString());
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

// Sums the rejected rows over all modules. For example, two inventory rejections and three invoice
// rejections give 5.
int BatchResult::RejectedRowCount() const {
    int count = 0;
    for (const QStringList& messages : rejectedMessages) count += static_cast<int>(messages.size());
    return count;
}

QJsonObject LinkFolder::DemoSetup() {
    return ReadJson(QStringLiteral(TARVOLAQB_SOURCE_DIR "/data/demo/setup.json"));
}

// folder_ always ends in a slash, so every path below is built by appending a plain name.
LinkFolder::LinkFolder(const QJsonObject& setupChanges) : folder_(dir_.path() + QLatin1Char('/')) {
    Copy(QStringLiteral(TARVOLAQB_BINARY_DIR "/data/ACLINK.FDB"), folder_ + QStringLiteral("ACLINK.FDB"));
    const QDir definitions(QStringLiteral(TARVOLAQB_SOURCE_DIR "/data/transformations"));
    // Each .xtr definition is copied beside the database.
    for (const QString& name : definitions.entryList({QStringLiteral("*.xtr")}, QDir::Files))
        Copy(definitions.filePath(name), folder_ + name);
    QDir(folder_).mkpath(QStringLiteral("Pending/History"));
    QDir(folder_).mkpath(QStringLiteral("Processed"));

    // The changes are merged into the demo setup. Under "settings", each key replaces only that
    // one setting, so {"settings":{"CompanyFile":"b.qbw"}} keeps every other demo setting. Any
    // other top-level key replaces the demo's value whole.
    QJsonObject setup = DemoSetup();
    for (auto it = setupChanges.begin(); it != setupChanges.end(); ++it) {
        if (it.key() == QLatin1String("settings")) {
            QJsonObject settings = setup.value(QStringLiteral("settings")).toObject();
            const QJsonObject changes = it.value().toObject();
            for (auto change = changes.begin(); change != changes.end(); ++change)
                settings.insert(change.key(), change.value());
            setup.insert(QStringLiteral("settings"), settings);
        } else {
            setup.insert(it.key(), it.value());
        }
    }
    // A relative CompanyFile setting is resolved against the folder, not the working directory.
    companyFile_ = QDir(folder_).absoluteFilePath(
        setup.value(QStringLiteral("settings")).toObject().value(QStringLiteral("CompanyFile")).toString());
    sandbox::CreateCompany(companyFile_, true);
    WriteProgramSetup(setup, folder_);
    // The merged setup is kept so that UseCompanyFile can rewrite it with only the company file
    // changed.
    setup_ = setup;
}

void LinkFolder::UseCompanyFile(const QString& name) {
    QJsonObject settings = setup_.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("CompanyFile"), name);
    setup_.insert(QStringLiteral("settings"), settings);
    companyFile_ = QDir(folder_).absoluteFilePath(name);
    // An existing company file is reused with its transactions; only a missing one is created.
    if (!QFile::exists(companyFile_)) sandbox::CreateCompany(companyFile_, true);
    WriteProgramSetup(setup_, folder_);
}

void LinkFolder::AddBatch(const QString& fileName, const BatchBuilder& batch) const {
    batch.Write(Pending() + fileName);
}

void LinkFolder::AddDemoBatch(const QString& name, const QString& fileName) const {
    const QJsonObject description =
        ReadJson(QStringLiteral(TARVOLAQB_SOURCE_DIR "/data/demo/") + name + ".json");
    // With no file name given, the batch is named after the demo description, e.g. TVL_1001
    // becomes TVL_1001.dat.
    QFile file(Pending() + (fileName.isEmpty() ? name + QStringLiteral(".dat") : fileName));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write a batch");
    file.write(MakeBatchFile(description));
}

void LinkFolder::AddUnreadableBatch(const QString& fileName) const {
    QFile file(Pending() + fileName);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write a batch");
    // The content is plain text that is not a batch file, for the tests that expect an unusable
    // batch to be reported.
    file.write("not a batch file");
}

RunOutcome LinkFolder::RunBackground(const QString& faultPlan) const {
    return RunUnattended(RunMode::Background, faultPlan);
}

RunOutcome LinkFolder::RunCheck() const {
    return RunUnattended(RunMode::Check, {});
}

// The fault plan is placed in the environment only for the lifetime of this call. The session
// pause is replaced by a lambda that returns at once.
RunOutcome LinkFolder::RunUnattended(RunMode mode, const QString& faultPlan) const {
    const ScopedEnvironment faults("TARVOLAQB_SANDBOX_FAULTS", faultPlan);
    RunOutcome outcome;
    Link link(folder_, mode);
    BackgroundUserInterface ui(*link.BackgroundLog());
    link.SetSessionPause([](int) {});
    link.SetUserInterface(&ui);
    link.SilentTimerTimer();
    // The log is copied before FormClose, and the exit code is read only after it. The outcome
    // therefore holds what the run itself logged and the code set once the form has closed.
    outcome.log = *link.BackgroundLog();
    link.FormClose();
    outcome.exitCode = link.ExitCode();
    return outcome;
}

// The result of FormShow is ignored; only whether ProcessBatches completed is returned.
bool LinkFolder::RunInteractive(RecordingUserInterface& ui) const {
    Link link(folder_, RunMode::Interactive);
    link.SetSessionPause([](int) {});
    link.SetUserInterface(&ui);
    link.FormShow();
    const bool completed = link.ProcessBatches();
    link.FormClose();
    return completed;
}

// Runs the pre-flight check alone, without posting. The named pending batch is staged through the
// link's store. Its code uses are filtered by the cutover setting and checked against the mappings
// and the company's lists. The class and PO credit tax options are taken from the settings.
QList<PreflightFinding> LinkFolder::Preflight(const QString& fileName) const {
    Link link(folder_, RunMode::Check);
    BackgroundUserInterface ui(*link.BackgroundLog());
    link.SetSessionPause([](int) {});
    link.SetUserInterface(&ui);
    link.FormShow();
    RunStore& store = *link.Store();
    store.OpenBatch(Pending() + fileName);
    const QStringList modules = store.StageBatch(Pending() + fileName);
    CompanyListQueries lists(link.Accounting()->Channel());
    const SettingsValues& values = link.Settings().Values();
    QList<PreflightFinding> findings =
        CheckBatch(store.CodeUses(modules, values.Cutover), link.Settings().Mappings(), lists,
                   {values.UseClass, values.PostPOCreditTax});
    link.FormClose();
    return findings;
}

// Replaces all of aclink.ini with one [Link] section. Several options can be passed in one string,
// separated by line breaks.
void LinkFolder::WriteOptions(const QString& linkSection) const {
    QFile file(folder_ + QStringLiteral("aclink.ini"));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write aclink.ini");
    file.write(QByteArrayLiteral("[Link]\n") + linkSection.toUtf8() + QByteArrayLiteral("\n"));
}

void LinkFolder::RemoveFromCompany(const QString& kind, const QString& fullName) const {
    sandbox::CompanyFile company(CompanyFile());
    company.Run(QStringLiteral("delete from list_element where kind=? and full_name=?"), {kind, fullName});
}

// Each row becomes one line of values joined by '|'. Both tables are ordered, so two snapshots of
// an unchanged database compare equal line for line.
QStringList LinkFolder::StagingHistory() const {
    firebird::FirebirdConnection db;
    db.Open(folder_ + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    QStringList lines;
    for (const char* sql : {"select * from FINANCIALHISTORY order by QUICKBOOKSID",
                            "select * from FINANCIALMASTER order by SYSDATECREATED, BATCHFILENO"}) {
        const SqlRows rows = db.Select(QLatin1String(sql));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QStringList values;
            for (const QVariant& value : rows.Row(i)) values.append(value.toString());
            lines.append(values.join(QLatin1Char('|')));
        }
    }
    return lines;
}

// With no result file in Processed, the result has exists false and nothing else set.
BatchResult LinkFolder::Result(const QString& fileName) const {
    BatchResult result;
    const QString path = Processed() + fileName;
    if (!QFile::exists(path)) return result;
    result.exists = true;
    // The empty table layout from BuildBatchResult is needed so that the binary file can be loaded
    // into matching columns.
    MemTable table = BuildBatchResult(false, [](const QString&) { return QList<RejectedRow>(); });
    table.LoadFromBinaryFile(path);
    result.status = table.AsString(QStringLiteral("BATCHSTATUS"));
    // Every column but the last holds one module's rejected rows as a nested table in bytes. Each
    // nested table's messages and ids are collected under the module's name.
    for (int column = 0; column < table.ColumnCount() - 1; ++column) {
        const QString module = table.Column(column).name;
        MemTable nested = RejectedRowsTable({});
        nested.LoadFromBytes(table.AsBytes(module));
        const int message = nested.ColumnIndex(QStringLiteral("TRANSACTIONMESSAGE"));
        const int id = nested.ColumnIndex(QStringLiteral("SYSUNIQUEID"));
        for (int row = 0; row < nested.RecordCount(); ++row) {
            result.rejectedMessages[module].append(nested.ValueAt(row, message).toString());
            result.rejectedIds[module].append(nested.ValueAt(row, id).toDouble());
        }
    }
    return result;
}

QStringList LinkFolder::HistoryFiles() const {
    return QDir(History()).entryList(QDir::Files, QDir::Name);
}

QStringList LinkFolder::PendingFiles() const {
    return QDir(Pending()).entryList(QDir::Files, QDir::Name);
}

int LinkFolder::CountTransactions(const QString& kind) const {
    return static_cast<int>(TransactionRefs(kind).size());
}

QStringList LinkFolder::TransactionRefs(const QString& kind) const {
    sandbox::CompanyFile company(CompanyFile());
    // Refs are listed in transaction-number order; a missing ref becomes an empty string, so it
    // still counts.
    QSqlQuery& query = company.Run(
        QStringLiteral("select coalesce(ref_number,'') from txn where kind=? order by txn_number"), {kind});
    QStringList refs;
    while (query.next()) refs.append(query.value(0).toString());
    return refs;
}

QStringList LinkFolder::VendorNames() const {
    sandbox::CompanyFile company(CompanyFile());
    QSqlQuery& query = company.Run(
        QStringLiteral("select full_name from list_element where kind='Vendor' order by full_name"));
    QStringList names;
    while (query.next()) names.append(query.value(0).toString());
    return names;
}

bool LinkFolder::TrialBalanceNetsToZero() const {
    sandbox::CompanyFile company(CompanyFile());
    const sandbox::TrialBalance balance = sandbox::ComputeTrialBalance(company);
    // Exact equality of the computed debit and credit totals.
    return balance.debit == balance.credit;
}

// The postings are deleted first, because their subquery finds the transactions of the kind only
// while those transactions still exist.
void LinkFolder::DeleteTransactions(const QString& kind) const {
    sandbox::CompanyFile company(CompanyFile());
    company.Run(QStringLiteral("delete from posting where txn_id in (select txn_id from txn where kind=?)"),
                {kind});
    company.Run(QStringLiteral("delete from txn where kind=?"), {kind});
}

int LinkFolder::HistoryRowCount() const {
    firebird::FirebirdConnection db;
    db.Open(folder_ + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    return db.Select(QStringLiteral("select count(*) as N from FINANCIALHISTORY"))
        .Value(0, QStringLiteral("N"))
        .toInt();
}

QStringList LinkFolder::Statuses(const QString& table) const {
    QStringList statuses;
    for (const QVariant& status : StagedValues(table, QStringLiteral("TRANSACTIONSTATUS")))
        statuses.append(status.toString());
    return statuses;
}

// The column and table names are substituted into the SQL text as given. Rows come back in
// SYSUNIQUEID order, so a position matches the same staged row across calls.
QVariantList LinkFolder::StagedValues(const QString& table, const QString& column) const {
    firebird::FirebirdConnection db;
    db.Open(folder_ + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const SqlRows rows =
        db.Select(QStringLiteral("select %1 as V from %2 order by SYSUNIQUEID").arg(column, table));
    QVariantList values;
    for (qsizetype i = 0; i < rows.size(); ++i) values.append(rows.Value(i, QStringLiteral("V")));
    return values;
}

// Captures the staging history and the bytes, in hex, of the company file, alsetup.cfg and every
// file in Pending, History and Processed. Two snapshots are equal only if none of these changed.
QStringList FolderSnapshot(const LinkFolder& folder) {
    QStringList lines = folder.StagingHistory();
    for (const QString& path : {folder.CompanyFile(), folder.Folder() + QStringLiteral("alsetup.cfg")})
        lines.append(path + QLatin1Char(' ') + QString::fromLatin1(FileBytes(path).toHex()));
    for (const QString& dir : {folder.Pending(), folder.History(), folder.Processed()})
        for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name))
            lines.append(dir + name + QLatin1Char(' ') + QString::fromLatin1(FileBytes(dir + name).toHex()));
    return lines;
}

}  // namespace tarvolaqb::e2e
