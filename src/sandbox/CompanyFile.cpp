/*
 * Opens or creates one sandbox company as a SQLite database on its own uniquely named Qt
 * connection, and runs statements through a cache of prepared queries keyed by their SQL text. The
 * private constructor does both jobs. With create set, it lays down kSchema and the version row in
 * one transaction. In both cases it checks the stored schema version, sets WAL with NORMAL sync,
 * and adds message_set if that table is missing. Begin, Commit and Rollback first finish every
 * cached statement, and the counter helpers build ids, numbers and edit sequences from the
 * counters table and the clock.
 */
#include "sandbox/CompanyFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

#include "core/LinkError.h"

namespace tarvolaqb::sandbox {
namespace {

// Run in order, each in its own Run call, when a file is created; each index follows the table it
// covers.
const char* const kSchema[] = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    // Every list: the columns the package filters and sorts by, plus the
    // remaining fields as an XML fragment in schema order.
    "CREATE TABLE list_element (list_id TEXT PRIMARY KEY, kind TEXT NOT NULL, name TEXT NOT NULL,"
    " full_name TEXT NOT NULL, parent_id TEXT, sublevel INTEGER NOT NULL, is_active INTEGER NOT NULL,"
    " account_type TEXT, edit_sequence TEXT NOT NULL, time_created TEXT NOT NULL,"
    " time_modified TEXT NOT NULL, fields TEXT NOT NULL)",
    "CREATE INDEX list_element_by_name ON list_element (kind, full_name COLLATE NOCASE)",
    // Bills, vendor credits and journal entries: the header columns queries
    // filter by, and the rest of the Ret element as an XML fragment.
    "CREATE TABLE txn (txn_id TEXT PRIMARY KEY, kind TEXT NOT NULL, txn_date TEXT NOT NULL,"
    " ref_number TEXT, entity_id TEXT, txn_number INTEGER NOT NULL, edit_sequence TEXT NOT NULL,"
    " time_created TEXT NOT NULL, time_modified TEXT NOT NULL, body TEXT NOT NULL)",
    "CREATE INDEX txn_by_date ON txn (kind, txn_date)",
    // What each transaction posted to each account, in cents.
    "CREATE TABLE posting (txn_id TEXT NOT NULL, account_id TEXT NOT NULL, debit INTEGER NOT NULL,"
    " credit INTEGER NOT NULL)",
    "CREATE INDEX posting_by_account ON posting (account_id)",
    "CREATE INDEX posting_by_txn ON posting (txn_id)",
};

}  // namespace

// The existence check keeps Create from turning an existing file into a new company. The temporary
// object creates the schema and is destroyed at the end of the function, which closes and removes
// its connection.
void CompanyFile::Create(const QString& path) {
    if (QFileInfo::exists(path))
        throw LinkError(QStringLiteral("The company file %1 already exists.").arg(path));
    CompanyFile file(path, true);
}

CompanyFile::CompanyFile(const QString& path) : CompanyFile(path, false) {}

// A fresh UUID in the connection name gives every CompanyFile its own entry in Qt's process-wide
// connection registry, even when two of them open the same path.
CompanyFile::CompanyFile(const QString& path, bool create)
    : path_(path),
      connectionName_(QStringLiteral("sandbox-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // An existing file is checked before opening because SQLite creates a missing database file
    // when asked to open it. Without these checks a wrong path would quietly become an empty file.
    if (!create) {
        const QFileInfo info(path);
        if (!info.exists())
            throw LinkError(
                QStringLiteral("Could not open the company file %1: the file does not exist.").arg(path));
        if (!info.isFile() || !info.isReadable())
            throw LinkError(
                QStringLiteral("Could not open the company file %1: the file cannot be read.").arg(path));
    }
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(path);
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db_.open())
        throw LinkError(
            QStringLiteral("Could not open the company file %1: %2").arg(path, db_.lastError().text()));
    try {
        if (create) {
            // Set before Begin because SQLite will not switch a database into WAL inside an open
            // transaction.
            Run(QStringLiteral("PRAGMA journal_mode=WAL"));
            Begin();
            for (const char* statement : kSchema) Run(QString::fromLatin1(statement));
            Run(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {kSchemaVersion});
            Commit();
        }
        // Runs for new files too. A file without the schema_version table or its row is reported
        // as not a sandbox file, and any version other than kSchemaVersion is refused.
        QSqlQuery version(db_);
        if (!version.exec(QStringLiteral("SELECT version FROM schema_version")) || !version.next())
            throw LinkError(
                QStringLiteral("Could not open the company file %1: it is not a sandbox company file.")
                    .arg(path));
        if (version.value(0).toInt() != kSchemaVersion)
            throw LinkError(
                QStringLiteral("Could not open the company file %1: its version %2 is not supported.")
                    .arg(path)
                    .arg(version.value(0).toInt()));
        // Repeated on every opening: synchronous is a per-connection setting, and the journal mode
        // is confirmed for files created elsewhere.
        Run(QStringLiteral("PRAGMA journal_mode=WAL"));
        Run(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // The stored message sets of error recovery, one per application;
        // files made before it get the table on their first opening.
        Run(
            QStringLiteral("CREATE TABLE IF NOT EXISTS message_set (application TEXT PRIMARY KEY,"
                           " set_id TEXT NOT NULL, responses TEXT NOT NULL)"));
        // Ends the reads of the cached statements run above, so the new object holds no read
        // snapshot.
        FinishStatements();
    } catch (...) {
        // Same teardown as the destructor. The cached queries and the db_ handle are dropped
        // before removeDatabase, because Qt expects no query or handle to still use a connection
        // it removes. The exception is then rethrown unchanged.
        statements_.clear();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        throw;
    }
}

CompanyFile::~CompanyFile() {
    statements_.clear();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlQuery& CompanyFile::Run(const QString& sql, const QVariantList& values) {
    // operator[] inserts an empty pointer the first time a text is seen, and it is prepared once
    // there. Later calls finish the previous result, rebind by position (0, 1, ...) and run again.
    // That is why the returned reference is only good until the same text runs again.
    std::shared_ptr<QSqlQuery>& statement = statements_[sql];
    bool ok = true;
    if (!statement) {
        statement = std::make_shared<QSqlQuery>(db_);
        statement->setForwardOnly(true);
        ok = statement->prepare(sql);
    }
    QSqlQuery& query = *statement;
    if (ok) {
        query.finish();
        for (qsizetype i = 0; i < values.size(); ++i) query.bindValue(int(i), values.at(i));
        ok = query.exec();
    }
    // A failed statement is dropped from the cache, so the next call with the same text prepares
    // it afresh instead of reusing a broken query.
    if (!ok) {
        const QString error = query.lastError().text();
        statements_.remove(sql);
        throw LinkError(QStringLiteral("The company file %1 could not be used: %2").arg(path_, error));
    }
    return query;
}

void CompanyFile::FinishStatements() {
    // std::as_const keeps the loop from detaching the shared QHash.
    for (const auto& statement : std::as_const(statements_)) statement->finish();
}

void CompanyFile::Begin() {
    FinishStatements();
    // IMMEDIATE takes the write lock at the start, under the busy timeout. A later write in the
    // same transaction then cannot fail while trying to upgrade its lock.
    Run(QStringLiteral("BEGIN IMMEDIATE"));
}

void CompanyFile::Commit() {
    FinishStatements();
    Run(QStringLiteral("COMMIT"));
}

// Uses a fresh query and ignores the result instead of calling Run. It cannot throw, which matters
// because CompanyTransaction's destructor calls it, possibly while another exception unwinds.
void CompanyFile::Rollback() {
    FinishStatements();
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
}

// The upsert starts a new name at 1 and adds 1 on each later call, and the value is then read
// back. The first call for "txn" returns 1, the next returns 2.
qint64 CompanyFile::NextCounter(const QString& name) {
    Run(QStringLiteral("INSERT INTO counters (name, value) VALUES (?, 1) "
                       "ON CONFLICT(name) DO UPDATE SET value = value + 1"),
        {name});
    QSqlQuery& query = Run(QStringLiteral("SELECT value FROM counters WHERE name = ?"), {name});
    query.next();
    return query.value(0).toLongLong();
}

// Adds 0x80000000 to the counter and writes it as 8 zero-padded hex digits, then appends the epoch
// seconds: counter 1 at second 1765692000 gives "80000001-1765692000".
QString CompanyFile::NewListId() {
    return QStringLiteral("%1-%2")
        .arg(0x80000000LL + NextCounter(QStringLiteral("list")), 8, 16, QLatin1Char('0'))
        .arg(QDateTime::currentSecsSinceEpoch())
        .toUpper();
}

// Unpadded hex of the "txn" counter, uppercased: counter 26 at second 1765692000 gives
// "1A-1765692000". Line ids in journal entries come from this same counter.
QString CompanyFile::NewTxnId() {
    return QStringLiteral("%1-%2")
        .arg(NextCounter(QStringLiteral("txn")), 0, 16)
        .arg(QDateTime::currentSecsSinceEpoch())
        .toUpper();
}

int CompanyFile::NextTxnNumber() {
    return int(NextCounter(QStringLiteral("txn_number")));
}

// An empty or non-numeric previous value parses as 0, so the result is the current second. If
// previous is already 1765692000 in that same second, the result is 1765692001, so two edits
// within one second still differ.
QString CompanyFile::NextEditSequence(const QString& previous) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return QString::number(std::max(now, previous.toLongLong() + 1));
}

// Converts local time to a fixed offset so the ISO string carries the offset, for example
// "+10:00", instead of ending with no zone.
QString CompanyFile::Now() {
    return QDateTime::currentDateTime()
        .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
        .toString(Qt::ISODate);
}

}  // namespace tarvolaqb::sandbox
