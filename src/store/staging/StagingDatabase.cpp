/*
 * Owns the single engine connection. It turns open failures into messages a person can act on.
 * After a full connect it runs the schema upgrade and then applies settled outcomes. It also
 * answers schema questions from the engine's system tables. ConnectToInspect opens the same way
 * but skips both of those later steps.
 */
#include "store/staging/StagingDatabase.h"

#include <QDir>

#include "store/staging/MessageSetLedger.h"
#include "store/staging/SchemaUpgrade.h"

namespace tarvolaqb {

namespace {

// What a person can do about it first, the engine's own words after.
QString OpenProblem(const QString& path, const firebird::OpenError& error) {
    using firebird::OpenFailure;
    // A failure kind without an entry here falls back to "could not be opened", and the engine's
    // own message is still appended.
    static const QList<QPair<OpenFailure, const char*>> kSaid{
        {OpenFailure::InUse,
         "is open in another program (a database tool, or a TarvolaQB link of an older version); close it "
         "and try again"},
        {OpenFailure::PasswordRefused,
         "refused the password: check DatabasePassword in the credential store or in aclink.ini"},
        {OpenFailure::Damaged, "is damaged or is not a database of this link; restore it from a backup"},
        {OpenFailure::NotAccessible,
         "cannot be opened by this user; check that the user may read and change it"},
    };
    QString said = QStringLiteral("could not be opened");
    // The loop keeps the last match, and because the kinds here are distinct, at most one entry
    // matches.
    for (const auto& [failure, text] : kSaid)
        if (failure == error.Failure()) said = QString::fromLatin1(text);
    return QStringLiteral("The accounting link database %1 %2. The database engine said: %3")
        .arg(QDir::toNativeSeparators(path), said, error.message());
}

}  // namespace

void StagingDatabase::Connect(const QString& path, const QString& password) {
    try {
        connection_.Open(path, QString::fromLatin1(kUser), password);
    } catch (const firebird::OpenError& error) {
        // Only OpenError is reworded; any other exception from Open passes through unchanged.
        throw LinkError(OpenProblem(path, error));
    }
    try {
        FBDatabaseAfterConnect();
    } catch (...) {
        connection_.Close();
        throw;
    }
}

void StagingDatabase::ConnectToInspect(const QString& path, const QString& password) {
    try {
        connection_.Open(path, QString::fromLatin1(kUser), password);
    } catch (const firebird::OpenError& error) {
        throw LinkError(OpenProblem(path, error));
    }
}

void StagingDatabase::Disconnect() {
    connection_.Close();
}

void StagingDatabase::FBDatabaseAfterConnect() {
    // The notes are replaced on each connect, so they describe only the latest upgrade.
    upgradeNotes_ = UpgradeSchema(*this);
    // Whoever reads the history or the link's memory next (a run, an undo, a
    // reconciliation) finds there what a run that died had committed.
    ApplySettledOutcomes(*this);
}

bool StagingDatabase::TableExists(const QString& table) {
    // Only user tables are listed, with views and system tables excluded. Each call reads every
    // name and compares them case-insensitively here rather than in SQL.
    const SqlRows rows = Select(
        "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$VIEW_BLR is null and RDB$SYSTEM_FLAG = 0 "
        "order by RDB$RELATION_NAME");
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.Row(i).value(0).toString().compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList StagingDatabase::GetColumnNames(const QString& table) {
    const SqlRows rows = Select(
        "Select RDB$FIELD_NAME  from RDB$RELATION_FIELDS R where R.RDB$RELATION_NAME = :TN ORDER BY "
        "R.RDB$FIELD_POSITION ",
        {{"TN", table.toUpper()}});
    QStringList names;
    for (qsizetype i = 0; i < rows.size(); ++i) names.append(rows.Row(i).value(0).toString().trimmed());
    return names;
}

bool StagingDatabase::FieldExists(const QString& table, const QString& column) {
    return GetColumnNames(table).contains(column, Qt::CaseInsensitive);
}

bool StagingDatabase::DomainExists(const QString& domain) {
    // Any returned row counts as existing; the validation source itself is never read.
    return !Select("Select RDB$VALIDATION_SOURCE from RDB$FIELDS\nwhere RDB$FIELD_NAME=:DN", {{"DN", domain}})
                .isEmpty();
}

}  // namespace tarvolaqb
