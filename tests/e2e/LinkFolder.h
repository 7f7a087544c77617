#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "BatchBuilder.h"
#include "core/PreflightFinding.h"
#include "core/RecordingUserInterface.h"
#include "engine/RunMode.h"

namespace tarvolaqb::e2e {

// What the ERP reads back from one result file.
struct BatchResult {
    bool exists = false;
    QString status;
    QMap<QString, QStringList> rejectedMessages;  // module -> message per rejected row
    QMap<QString, QList<double>> rejectedIds;     // module -> SYSUNIQUEID per rejected row
    int RejectedRowCount() const;
};

struct RunOutcome {
    int exitCode = 0;
    QStringList log;
};

// A program folder laid out as installed: the delivered staging database and
// transformation definitions, the demo settings and mappings (data/demo),
// a demo sandbox company, and the Pending, History and Processed folders.
class LinkFolder {
public:
    // Changes to the demo setup are merged over it key by key.
    explicit LinkFolder(const QJsonObject& setupChanges = {});
    // The demo setup (data/demo/setup.json), for tests that change part of a list.
    static QJsonObject DemoSetup();

    QString Folder() const { return folder_; }
    QString Pending() const { return folder_ + QStringLiteral("Pending/"); }
    QString History() const { return Pending() + QStringLiteral("History/"); }
    QString Processed() const { return folder_ + QStringLiteral("Processed/"); }
    // The sandbox company the settings name ("DemoCompany.qbs" unless the
    // setup changes say otherwise; a ".qbw" name selects the COM path).
    QString CompanyFile() const { return companyFile_; }

    void AddBatch(const QString& fileName, const BatchBuilder& batch) const;
    // data/demo/<name>.json as <name>.dat, or under another file name.
    void AddDemoBatch(const QString& name, const QString& fileName = {}) const;
    void AddUnreadableBatch(const QString& fileName) const;  // bytes that are no batch file

    // One unattended run, as `tarvolaqb BACKGROUND` does it; a fault plan for
    // the sandbox when given.
    RunOutcome RunBackground(const QString& faultPlan = {}) const;
    // Start-up and one press of Process, as the main window does them, with
    // a face that records what it is asked to show.
    bool RunInteractive(RecordingUserInterface& ui) const;
    // The dry run, as `tarvolaqb CHECK` does it.
    RunOutcome RunCheck() const;
    // Start-up, then one pending batch file read, staged and given the
    // pre-flight check against the folder's mappings and company file.
    QList<PreflightFinding> Preflight(const QString& fileName) const;
    // Points the settings at another sandbox company (made with the demo
    // lists when it is not there), as an administrator changing them does.
    void UseCompanyFile(const QString& name);
    // Writes "aclink.ini" with these [Link] values.
    void WriteOptions(const QString& linkSection) const;
    // Deletes a list element from the sandbox company, as if removed in Reckon.
    void RemoveFromCompany(const QString& kind, const QString& fullName) const;

    BatchResult Result(const QString& fileName) const;
    QStringList HistoryFiles() const;
    QStringList PendingFiles() const;

    // The sandbox company: transactions of a kind ("JournalEntry", "Bill",
    // "VendorCredit"), vendors, and whether debits equal credits.
    int CountTransactions(const QString& kind) const;
    QStringList TransactionRefs(const QString& kind) const;
    QStringList VendorNames() const;
    bool TrialBalanceNetsToZero() const;
    // Removes every transaction of a kind, as a user deleting them in the package.
    void DeleteTransactions(const QString& kind) const;
    // The staging database: history rows and staged statuses.
    int HistoryRowCount() const;
    QStringList Statuses(const QString& table) const;
    // One column of a staging table (FINANCIALHISTORY too), ordered by SYSUNIQUEID.
    QVariantList StagedValues(const QString& table, const QString& column) const;
    // Every row of the posting history and of the batch register, as text.
    QStringList StagingHistory() const;

private:
    RunOutcome RunUnattended(RunMode mode, const QString& faultPlan) const;

    QTemporaryDir dir_;
    QString folder_;
    QString companyFile_;
    QJsonObject setup_;
};

// Everything a dry run must leave as it was: the company file, the staging
// history and batch register, the Pending, History and Processed folders
// (every file, byte for byte) and the settings file that holds LastRun.
QStringList FolderSnapshot(const LinkFolder& folder);

}  // namespace tarvolaqb::e2e
