#include "store/staging/MessageSetLedger.h"

#include "store/staging/PostingHistory.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

// No key and no index: the table holds a row or two, and a statement that
// makes an index is the one a process killed on its first start can leave
// half done (the engine then refuses to make the index again).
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

// Writes the settled outcome inside the transaction: the history row of an
// accepted add, then the record's end.
void WriteOutcome(firebird::FirebirdTransaction& transaction, PostingHistory& history,
                  const PendingMessageSet& set, bool accepted, const QString& txnId) {
    if (accepted)
        history.RecordPostingHistory(txnId, set.tableName, set.tarvolaId, set.keyValue, &transaction);
    transaction.Execute("delete from FINANCIALMESSAGESETS where MESSAGESETID=:MESSAGESETID",
                        QVariantMap{{"MESSAGESETID", set.messageSetId}});
}

}  // namespace

void MessageSetLedger::Open(const PendingMessageSet& set) {
    firebird::FirebirdTransaction transaction(db_.Connection());
    if (settled_) WriteOutcome(transaction, history_, settled_->set, settled_->accepted, settled_->txnId);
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

void MessageSetLedger::Settle(const PendingMessageSet& set, bool accepted, const QString& txnId) {
    Flush();
    settled_ = Outcome{set, accepted, txnId};
}

void MessageSetLedger::Flush() {
    if (!settled_) return;
    firebird::FirebirdTransaction transaction(db_.Connection());
    WriteOutcome(transaction, history_, settled_->set, settled_->accepted, settled_->txnId);
    transaction.Commit();
    settled_.reset();
}

QList<PendingMessageSet> MessageSetLedger::Pending() {
    const SqlRows rows = db_.Select(
        "select MESSAGESETID,TABLENAME,KEYVALUE,TARVOLAID,OBJECTNAME,TXNDATE,ENTITYNAME,CONTENTDIGEST "
        "from FINANCIALMESSAGESETS order by OPENED, MESSAGESETID");
    QList<PendingMessageSet> sets;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList row = rows.Row(i);
        sets.append({row[0].toString().trimmed(), row[1].toString().trimmed(), row[2].toString().trimmed(),
                     row[3], row[4].toString().trimmed(), row[5].toString().trimmed(),
                     row[6].toString().trimmed(), row[7].toString().trimmed()});
    }
    return sets;
}

}  // namespace tarvolaqb
