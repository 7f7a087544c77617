/*
 * Writes a run's results back to the staging tables and reads the rejected rows out again. Every
 * table and key name joined into SQL comes from the module catalogue through CatalogueModule, and
 * every value is bound as a parameter. SetTransactionStatus runs the update that
 * TransactionStatusStatement builds, and that update commits at once.
 */
#include "store/staging/StatusWriteBack.h"

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

// Table names are joined into SQL texts: only the catalogue's own names pass.
const ModuleInfo& CatalogueModule(const QString& table) {
    const ModuleInfo* module = FindModule(table);
    // An unknown name raises before any SQL text is built.
    if (!module) throw LinkError(QStringLiteral("Not a module table: %1").arg(table));
    return *module;
}

}  // namespace

void StatusWriteBack::RegisterBatch(const QString& fileName) {
    db_.Execute(QStringLiteral("Insert into FINANCIALMASTER (BATCHFILENO) values(:BATCHFILENO)"),
                {{QStringLiteral("BATCHFILENO"), fileName}});
}

StatusStatement TransactionStatusStatement(const QString& table, const PostingKey& posting, RowStatus status,
                                           const QString& message) {
    const ModuleInfo& module = CatalogueModule(table);
    // The pieces are joined with newlines further down. For a dated journal posting this gives
    // "update T set TRANSACTIONSTATUS=:TRANSACTIONSTATUS", then
    // ",TRANSACTIONMESSAGE=:TRANSACTIONMESSAGE where K=:KV", then "and
    // TRANSACTIONDATE=:TRANSDATE".
    QStringList lines{QStringLiteral("update ") + QLatin1String(module.tableName) +
                          QStringLiteral(" set TRANSACTIONSTATUS=:TRANSACTIONSTATUS"),
                      QStringLiteral(",TRANSACTIONMESSAGE=:TRANSACTIONMESSAGE where ") +
                          QLatin1String(module.keyField) + QStringLiteral("=:KV")};
    StatusStatement statement;
    statement.params.insert(QStringLiteral("TRANSACTIONSTATUS"), RowStatusText(status));
    // A message longer than 300 characters is cut to its first 300, and a shorter one is kept
    // whole.
    statement.params.insert(QStringLiteral("TRANSACTIONMESSAGE"), message.left(kTransactionMessageLength));
    statement.params.insert(QStringLiteral("KV"), posting.keyValue);
    // The date condition is added only for journal modules. An invalid date selects rows with "is
    // null", because "=" against a null is never true.
    if (module.kind == PostingKind::JournalEntry) {
        // A posting without a date is made of the rows whose date is null.
        if (posting.transactionDate.isValid()) {
            lines.append(QStringLiteral("and TRANSACTIONDATE=:TRANSDATE"));
            statement.params.insert(QStringLiteral("TRANSDATE"), posting.transactionDate);
        } else {
            lines.append(QStringLiteral("and TRANSACTIONDATE is null"));
        }
    }
    // The tax code condition is added only for modules whose postings split by tax code, and the
    // tax code is bound even when empty.
    if (module.taxCodeSplit == TaxCodeSplit::Postings) {
        lines.append(QStringLiteral("and TAXCODE=:TAXCODE"));
        statement.params.insert(QStringLiteral("TAXCODE"), posting.taxCode);
    }
    statement.sql = lines.join(QLatin1Char('\n'));
    return statement;
}

void StatusWriteBack::SetTransactionStatus(const QString& table, const PostingKey& posting, RowStatus status,
                                           const QString& message) {
    const StatusStatement statement = TransactionStatusStatement(table, posting, status, message);
    db_.Execute(statement.sql, statement.params);
}

QList<RejectedRow> StatusWriteBack::InvalidRows(const QString& table) {
    const ModuleInfo& module = CatalogueModule(table);
    const QString name = QLatin1String(module.tableName);
    // The key field comes from the catalogue, never from the caller's text.
    const QString keyField = QLatin1String(module.keyField);
    const SqlRows rows = db_.Select(
        QStringLiteral("select BATCHFILENO,SYSUNIQUEID,TRANSACTIONSTATUS,TRANSACTIONMESSAGE,") + keyField +
        QStringLiteral(" from ") + name + QStringLiteral("\nwhere TRANSACTIONSTATUS='Transaction Invalid'"));
    QList<RejectedRow> result;
    for (qsizetype i = 0; i < rows.size(); ++i)
        result.append({rows.Value(i, QStringLiteral("BATCHFILENO")),
                       rows.Value(i, QStringLiteral("SYSUNIQUEID")),
                       rows.Value(i, QStringLiteral("TRANSACTIONSTATUS")).toString(),
                       rows.Value(i, QStringLiteral("TRANSACTIONMESSAGE")).toString(),
                       rows.Value(i, keyField).toString()});
    return result;
}

}  // namespace tarvolaqb
