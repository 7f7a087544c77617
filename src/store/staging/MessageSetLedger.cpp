#include "store/staging/MessageSetLedger.h"

#include <QSet>

#include "store/staging/PostingHistory.h"
#include "store/staging/PostingMemory.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

// No key and no index: the table holds one batch's records at most and is
// read whole, and a statement that makes an index is the one a process
// killed on its first start can leave half done (the engine then refuses to
// make the index again).
QString MessageSetTableStatement() {
    return QStringLiteral(
        "CREATE TABLE FINANCIALMESSAGESETS (\n"
        "MESSAGESETID  VARCHAR(23) NOT NULL,\n"
        "OPENED        TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,\n"
        "TABLENAME     VARCHAR(31),\n"
        "KEYVALUE      VARCHAR(50),\n"
        "TARVOLAID     DOUBLE PRECISION,\n"
        "OBJECTNAME    VARCHAR(20),\n"
        "TXNDATE       VARCHAR(10),\n"
        "ENTITYNAME    VARCHAR(100),\n"
        "CONTENTDIGEST VARCHAR(40))");
}

void CreateMessageSetTable(StagingDatabase& db) {
    if (!db.TableExists(MessageSetLedger::kTable)) db.Execute(MessageSetTableStatement());
}

namespace {

const char* const kAllRows =
    "select MESSAGESETID,TABLENAME,KEYVALUE,TARVOLAID,OBJECTNAME,TXNDATE,ENTITYNAME,CONTENTDIGEST "
    "from FINANCIALMESSAGESETS order by OPENED, MESSAGESETID";

// A record's own row names its posting; its end row names none.
bool IsEndRow(const QVariantList& row) {
    return row.value(1).isNull();
}

// The records without an end row, oldest first (kAllRows's order).
QList<PendingMessageSet> OpenRecords(const SqlRows& rows) {
    QSet<QString> ended;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (IsEndRow(rows.Row(i))) ended.insert(rows.Row(i)[0].toString().trimmed());
    QList<PendingMessageSet> sets;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList row = rows.Row(i);
        const QString id = row[0].toString().trimmed();
        if (IsEndRow(row) || ended.contains(id)) continue;
        sets.append({id, row[1].toString().trimmed(), row[2].toString().trimmed(), row[3],
                     row[4].toString().trimmed(), row[5].toString().trimmed(), row[6].toString().trimmed(),
                     row[7].toString().trimmed()});
    }
    return sets;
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

// Writes the settled outcome inside the transaction: the history row of an
// accepted add (and the link's memory of it), then the record's end. During
// a batch the table only grows: a record is ended by a second row that
// carries nothing but its id. A row deleted or updated for every posting
// leaves an old version that the engine's garbage collector writes back to
// disk while the run reads, which slowed every read of a run; Flush removes
// the ended records together.
void MessageSetLedger::WriteOutcome(firebird::FirebirdTransaction& transaction) {
    if (!settled_) return;
    const Outcome& outcome = *settled_;
    const PendingMessageSet& set = outcome.set;
    if (outcome.accepted)
        history_.RecordPostingHistory(outcome.txnId, set.tableName, set.tarvolaId, set.keyValue,
                                      &transaction);
    if (memory_)
        memory_->Settle(transaction, set.messageSetId, outcome.accepted, outcome.txnId, outcome.version);
    transaction.Execute("Insert into FINANCIALMESSAGESETS (MESSAGESETID) values(:MESSAGESETID)",
                        QVariantMap{{"MESSAGESETID", set.messageSetId}});
}

void MessageSetLedger::Open(const PendingMessageSet& set) {
    firebird::FirebirdTransaction transaction(db_.Connection());
    WriteOutcome(transaction);
    if (memory_) memory_->Open(transaction, set);
    transaction.Execute(
        "Insert into FINANCIALMESSAGESETS "
        "(MESSAGESETID,TABLENAME,KEYVALUE,TARVOLAID,OBJECTNAME,TXNDATE,ENTITYNAME,"
        "CONTENTDIGEST) "
        "values(:MESSAGESETID,:TABLENAME,:KEYVALUE,:TARVOLAID,:OBJECTNAME,:TXNDATE,:ENTITYNAME,"
        ":CONTENTDIGEST)",
        QVariantMap{{"MESSAGESETID", set.messageSetId},
                    {"TABLENAME", set.tableName},
                    {"KEYVALUE", set.keyValue},
                    {"TARVOLAID", set.tarvolaId.isNull() ? QVariant() : QVariant(set.tarvolaId.toDouble())},
                    {"OBJECTNAME", set.objectName},
                    {"TXNDATE", set.txnDate},
                    {"ENTITYNAME", set.entityName},
                    {"CONTENTDIGEST", set.contentDigest}});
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
    // The ended records and their end rows go in one statement; a record still
    // open (its add's fate unknown) stays for the next run.
    const QList<PendingMessageSet> open = OpenRecords(transaction.Select(kAllRows));
    QStringList kept;
    QVariantMap ids;
    for (qsizetype i = 0; i < open.size(); ++i) {
        kept.append(QStringLiteral("MESSAGESETID<>:K%1").arg(i));
        ids.insert(QStringLiteral("K%1").arg(i), open[i].messageSetId);
    }
    transaction.Execute(
        QStringLiteral("delete from FINANCIALMESSAGESETS") +
            (kept.isEmpty() ? QString() : QStringLiteral(" where ") + kept.join(QStringLiteral(" and "))),
        ids);
    transaction.Commit();
    settled_.reset();
}

QList<PendingMessageSet> MessageSetLedger::Pending() {
    return OpenRecords(db_.Select(kAllRows));
}

}  // namespace tarvolaqb
