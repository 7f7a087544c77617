/*
 * Answers, without changing anything, which tables and columns the schema upgrade would still add,
 * and whether the engine has forced writes on. Table absence is checked first, and the column
 * checks then look only inside tables that exist.
 */
#include "store/staging/SchemaCheck.h"

#include "store/staging/EditionAnswers.h"
#include "store/staging/MessageSetLedger.h"
#include "store/staging/PostingMemory.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

QStringList SchemaPartsMissing(StagingDatabase& db) {
    const QString history = QStringLiteral("FINANCIALHISTORY");
    const QString memory = QString::fromLatin1(PostingMemory::kTable);
    QStringList missing;
    for (const QString& table : {history, memory, QString::fromLatin1(MessageSetLedger::kTable),
                                 QString::fromLatin1(kEditionAnswersTable)})
        if (!db.TableExists(table)) missing.append(table);
    const std::pair<QString, const char*> columns[] = {
        {history, "TABLENAME"},
        {history, "KEYVALUE"},
        {memory, "COMPANYFILE"},
        {memory, "REFNUMBER"},
        {memory, "MEMO"},
        {memory, "LINECOUNT"},
        {QStringLiteral("FINANCIALSUPPLIERS"), "CURRENCYCODE"},
    };
    // A table already listed as missing is not checked for columns, so it yields one entry rather
    // than one per column.
    for (const auto& [table, column] : columns)
        if (!missing.contains(table) && db.TableExists(table) && !db.FieldExists(table, column))
            missing.append(table + QLatin1Char('.') + QLatin1String(column));
    return missing;
}

bool ForcedWritesOn(StagingDatabase& db) {
    const SqlRows rows = db.Select(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE"));
    // With no row, or any value other than 1, the answer is off.
    return rows.size() > 0 && rows.Row(0).value(0).toInt() == 1;
}

}  // namespace tarvolaqb
