#include "store/staging/MessageSetLedger.h"

#include <QHash>
#include <QSet>

#include "store/staging/PostingHistory.h"
#include "store/staging/PostingMemory.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

// The columns a record carries for the link's memory, and those an end row
// carries for the outcome, beyond the first shape of the table.
const char* const kAddedColumns[][2] = {
    {"BATCHNO", "VARCHAR(255)"},     {"BATCHFILE", "VARCHAR(255)"},    {"COMPANYFILE", "VARCHAR(1024)"},
    {"DEBITTOTAL", "NUMERIC(18,2)"}, {"CREDITTOTAL", "NUMERIC(18,2)"}, {"REFNUMBER", "VARCHAR(50)"},
    {"MEMO", "VARCHAR(4095)"},       {"LINECOUNT", "INTEGER"},         {"ACCEPTED", "SMALLINT"},
    {"TXNID", "VARCHAR(50)"},        {"EDITSEQUENCE", "VARCHAR(20)"},  {"TIMEMODIFIED", "VARCHAR(30)"},
};

}  // namespace

// No key and no index: the table holds one module's records at most and is
// read whole, and a statement that makes an index is the one a process
// killed on its first start can leave half done (the engine then refuses to
// make the index again).
QString MessageSetTableStatement() {
    QString statement = QStringLiteral(
        "CREATE TABLE FINANCIALMESSAGESETS (\n"
        "MESSAGESETID  VARCHAR(23) NOT NULL,\n"
        "OPENED        TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,\n"
        "TABLENAME     VARCHAR(31),\n"
        "KEYVALUE      VARCHAR(50),\n"
        "TARVOLAID     DOUBLE PRECISION,\n"
        "OBJECTNAME    VARCHAR(20),\n"
        "TXNDATE       VARCHAR(10),\n"
        "ENTITYNAME    VARCHAR(100),\n"
        "CONTENTDIGEST VARCHAR(40)");
    for (const auto& [name, type] : kAddedColumns)
        statement += QStringLiteral(",\n%1 %2").arg(QLatin1String(name), -13).arg(QLatin1String(type));
    return statement + QLatin1Char(')');
}

void CreateMessageSetTable(StagingDatabase& db) {
    if (!db.TableExists(MessageSetLedger::kTable)) db.Execute(MessageSetTableStatement());
}

void AddMessageSetOutcomeColumns(StagingDatabase& db) {
    const QStringList columns = db.GetColumnNames(MessageSetLedger::kTable);
    if (columns.isEmpty()) return;
    for (const auto& [name, type] : kAddedColumns)
        if (!columns.contains(QLatin1String(name), Qt::CaseInsensitive))
            db.Execute(QStringLiteral("ALTER TABLE FINANCIALMESSAGESETS ADD %1 %2")
                           .arg(QLatin1String(name), QLatin1String(type)));
}

namespace {

const char* const kAllRows =
    "select MESSAGESETID,TABLENAME,KEYVALUE,TARVOLAID,OBJECTNAME,TXNDATE,ENTITYNAME,CONTENTDIGEST,"
    "OPENED,BATCHNO,BATCHFILE,COMPANYFILE,DEBITTOTAL,CREDITTOTAL,REFNUMBER,MEMO,LINECOUNT,"
    "ACCEPTED,TXNID,EDITSEQUENCE,TIMEMODIFIED "
    "from FINANCIALMESSAGESETS order by OPENED, MESSAGESETID";

enum Column {
    kId,
    kTableName,
    kKeyValue,
    kTarvolaId,
    kObjectName,
    kTxnDate,
    kEntityName,
    kDigest,
    kOpened,
    kBatchNo,
    kBatchFile,
    kCompanyFile,
    kDebitTotal,
    kCreditTotal,
    kRefNumber,
    kMemo,
    kLineCount,
    kAccepted,
    kTxnId,
    kEditSequence,
    kTimeModified
};

QString TextAt(const QVariantList& row, int column) {
    return row.value(column).toString().trimmed();
}

// A record's own row names its posting; its end row names none.
bool IsEndRow(const QVariantList& row) {
    return row.value(kTableName).isNull();
}

// An end row written by an earlier version carries no outcome: the history
// and the memory were written with it.
bool CarriesOutcome(const QVariantList& row) {
    return IsEndRow(row) && !row.value(kAccepted).isNull();
}

// A record written by an earlier version carries no totals: its memory row
// was written before the add left.
bool CarriesMemory(const QVariantList& row) {
    return !row.value(kDebitTotal).isNull();
}

PendingMessageSet ToSet(const QVariantList& row) {
    PendingMessageSet set{TextAt(row, kId),
                          TextAt(row, kTableName),
                          TextAt(row, kKeyValue),
                          row.value(kTarvolaId),
                          TextAt(row, kObjectName),
                          TextAt(row, kTxnDate),
                          TextAt(row, kEntityName),
                          TextAt(row, kDigest),
                          row.value(kDebitTotal).toDouble(),
                          row.value(kCreditTotal).toDouble()};
    set.refNumber = TextAt(row, kRefNumber);
    set.memo = row.value(kMemo).toString();
    set.lineCount = row.value(kLineCount).toInt();
    return set;
}

// The records without an end row, oldest first (kAllRows's order).
QList<PendingMessageSet> OpenRecords(const SqlRows& rows) {
    QSet<QString> ended;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (IsEndRow(rows.Row(i))) ended.insert(TextAt(rows.Row(i), kId));
    QList<PendingMessageSet> sets;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList& row = rows.Row(i);
        if (IsEndRow(row) || ended.contains(TextAt(row, kId))) continue;
        sets.append(ToSet(row));
    }
    return sets;
}

bool HasEndedRecords(const SqlRows& rows) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (IsEndRow(rows.Row(i))) return true;
    return false;
}

// The posting the link remembers, from its record and its outcome.
RememberedPosting ToRemembered(const QVariantList& record, const QVariantList& outcome) {
    RememberedPosting posting;
    posting.messageSetId = TextAt(record, kId);
    posting.batchNumber = TextAt(record, kBatchNo);
    posting.batchFile = TextAt(record, kBatchFile);
    posting.tableName = TextAt(record, kTableName);
    posting.keyValue = TextAt(record, kKeyValue);
    posting.txnKind = TextAt(record, kObjectName);
    posting.txnId = TextAt(outcome, kTxnId);
    posting.editSequence = TextAt(outcome, kEditSequence);
    posting.timeModified = TextAt(outcome, kTimeModified);
    posting.txnDate = TextAt(record, kTxnDate);
    posting.debitTotal = record.value(kDebitTotal).toDouble();
    posting.creditTotal = record.value(kCreditTotal).toDouble();
    posting.posted = outcome.value(kOpened).toDateTime();
    posting.companyFile = TextAt(record, kCompanyFile);
    posting.refNumber = TextAt(record, kRefNumber);
    posting.memo = record.value(kMemo).toString();
    posting.lineCount = record.value(kLineCount).toInt();
    return posting;
}

}  // namespace

struct MessageSetLedger::Outcome {
    PendingMessageSet set;
    bool accepted;
    QString txnId;
    TxnVersion version;
};

MessageSetLedger::MessageSetLedger(StagingDatabase& db, PostingHistory& history, PostingMemory* memory)
    : db_(db), history_(history), memory_(memory) {}

MessageSetLedger::~MessageSetLedger() = default;

// The settled outcome, inside the transaction: a row with the record's id
// and what became of its add. During a module the table only grows: a row
// deleted or updated for every posting leaves an old version that the
// engine's garbage collector writes back to disk while the run reads, and
// every index or further table a posting wrote would cost its commit another
// synchronous page write.
void MessageSetLedger::WriteOutcome(firebird::FirebirdTransaction& transaction) {
    if (!settled_) return;
    const Outcome& outcome = *settled_;
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    transaction.Execute(
        "Insert into FINANCIALMESSAGESETS (MESSAGESETID,ACCEPTED,TXNID,EDITSEQUENCE,TIMEMODIFIED) "
        "values(:MESSAGESETID,:ACCEPTED,:TXNID,:EDITSEQUENCE,:TIMEMODIFIED)",
        QVariantMap{{"MESSAGESETID", outcome.set.messageSetId},
                    {"ACCEPTED", outcome.accepted ? 1 : 0},
                    {"TXNID", orNull(outcome.txnId)},
                    {"EDITSEQUENCE", orNull(outcome.version.editSequence)},
                    {"TIMEMODIFIED", orNull(outcome.version.timeModified)}});
}

// Every committed outcome into the history and the link's memory, then the
// ended records and their end rows go; a record still open (its add's fate
// unknown) stays for the next run.
void MessageSetLedger::ApplyEnded(firebird::FirebirdTransaction& transaction) {
    const SqlRows rows = transaction.Select(kAllRows);
    QHash<QString, qsizetype> records;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!IsEndRow(rows.Row(i))) records.insert(TextAt(rows.Row(i), kId), i);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList& outcome = rows.Row(i);
        if (!CarriesOutcome(outcome) || !records.contains(TextAt(outcome, kId))) continue;
        const QVariantList& record = rows.Row(records.value(TextAt(outcome, kId)));
        const bool accepted = outcome.value(kAccepted).toInt() != 0;
        const RememberedPosting posting = ToRemembered(record, outcome);
        if (accepted)
            history_.RecordPostingHistory(posting.txnId, posting.tableName, record.value(kTarvolaId),
                                          posting.keyValue, &transaction);
        if (!memory_) continue;
        if (!CarriesMemory(record))
            memory_->SettleEarlierRow(transaction, posting.messageSetId, accepted, posting.txnId,
                                      {posting.editSequence, posting.timeModified});
        else if (accepted)
            memory_->Remember(transaction, posting, record.value(kTarvolaId));
    }
    const QList<PendingMessageSet> open = OpenRecords(rows);
    QStringList kept;
    QVariantMap ids;
    for (qsizetype i = 0; i < open.size(); ++i) {
        kept.append(QStringLiteral("MESSAGESETID<>:K%1").arg(i));
        ids.insert(QStringLiteral("K%1").arg(i), open[i].messageSetId);
    }
    if (!HasEndedRecords(rows)) return;
    transaction.Execute(
        QStringLiteral("delete from FINANCIALMESSAGESETS") +
            (kept.isEmpty() ? QString() : QStringLiteral(" where ") + kept.join(QStringLiteral(" and "))),
        ids);
}

void MessageSetLedger::Open(const PendingMessageSet& set) {
    firebird::FirebirdTransaction transaction(db_.Connection());
    WriteOutcome(transaction);
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    transaction.Execute(
        "Insert into FINANCIALMESSAGESETS "
        "(MESSAGESETID,TABLENAME,KEYVALUE,TARVOLAID,OBJECTNAME,TXNDATE,ENTITYNAME,CONTENTDIGEST,BATCHNO,"
        "BATCHFILE,COMPANYFILE,DEBITTOTAL,CREDITTOTAL,REFNUMBER,MEMO,LINECOUNT) "
        "values(:MESSAGESETID,:TABLENAME,:KEYVALUE,:TARVOLAID,:OBJECTNAME,:TXNDATE,:ENTITYNAME,"
        ":CONTENTDIGEST,:BATCHNO,:BATCHFILE,:COMPANYFILE,:DEBITTOTAL,:CREDITTOTAL,:REFNUMBER,:MEMO,:"
        "LINECOUNT)",
        QVariantMap{{"MESSAGESETID", set.messageSetId},
                    {"TABLENAME", set.tableName},
                    {"KEYVALUE", set.keyValue},
                    {"TARVOLAID", set.tarvolaId.isNull() ? QVariant() : QVariant(set.tarvolaId.toDouble())},
                    {"OBJECTNAME", set.objectName},
                    {"TXNDATE", set.txnDate},
                    {"ENTITYNAME", set.entityName},
                    {"CONTENTDIGEST", set.contentDigest},
                    {"BATCHNO", memory_ ? QVariant(memory_->BatchNumber()) : QVariant()},
                    {"BATCHFILE", memory_ ? QVariant(memory_->BatchFile()) : QVariant()},
                    {"COMPANYFILE", memory_ ? orNull(memory_->CompanyFile()) : QVariant()},
                    {"DEBITTOTAL", set.debitTotal},
                    {"CREDITTOTAL", set.creditTotal},
                    {"REFNUMBER", orNull(set.refNumber)},
                    {"MEMO", set.memo.isEmpty() ? QVariant() : QVariant(set.memo.left(4095))},
                    {"LINECOUNT", set.lineCount > 0 ? QVariant(set.lineCount) : QVariant()}});
    transaction.Commit();
    settled_.reset();
}

void MessageSetLedger::Settle(const PendingMessageSet& set, bool accepted, const QString& txnId,
                              const TxnVersion& version) {
    if (settled_) {
        firebird::FirebirdTransaction transaction(db_.Connection());
        WriteOutcome(transaction);
        transaction.Commit();
    }
    settled_ = std::make_unique<Outcome>(Outcome{set, accepted, txnId, version});
}

void MessageSetLedger::Flush() {
    firebird::FirebirdTransaction transaction(db_.Connection());
    WriteOutcome(transaction);
    ApplyEnded(transaction);
    transaction.Commit();
    settled_.reset();
}

QList<PendingMessageSet> MessageSetLedger::Pending() {
    const SqlRows rows = db_.Select(kAllRows);
    if (!HasEndedRecords(rows) && !settled_) return OpenRecords(rows);
    Flush();
    return OpenRecords(db_.Select(kAllRows));
}

void ApplySettledOutcomes(StagingDatabase& db) {
    // Asked without keeping the statement: the database was just opened, and
    // whoever opened it may still change its schema.
    const SqlRows ended =
        db.Connection().SelectOnce("select count(*) from FINANCIALMESSAGESETS where TABLENAME is null");
    if (ended.isEmpty() || ended.Row(0).value(0).toLongLong() == 0) return;
    PostingHistory history(db);
    PostingMemory memory(db);
    MessageSetLedger(db, history, &memory).Pending();
}

}  // namespace tarvolaqb
