#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "store/staging/PostingKey.h"
#include "store/staging/RowStatus.h"

namespace tarvolaqb {

class StagingDatabase;

constexpr int kTransactionMessageLength = 300;

// The update that marks every staged row of one posting: selected by the
// module's posting identity (key; plus date for journal modules; plus tax
// code for Sales Invoices), with the status's text and the message's first
// 300 characters. Raises LinkError for a name outside the catalogue.
struct StatusStatement {
    QString sql;
    QVariantMap params;
};
StatusStatement TransactionStatusStatement(const QString& table, const PostingKey& posting, RowStatus status,
                                           const QString& message);

// What a run writes back to the staging database beside the postings: the
// batch's registration and the staged rows' statuses; and the rows it
// returns to the ERP as rejected.
class StatusWriteBack {
public:
    explicit StatusWriteBack(StagingDatabase& db) : db_(db) {}

    // Notes a batch file's name, extension included, in FINANCIALMASTER.
    void RegisterBatch(const QString& fileName);
    // Marks every staged row of the posting; committed at once.
    void SetTransactionStatus(const QString& table, const PostingKey& posting, RowStatus status,
                              const QString& message);
    // The module's staged rows marked "Transaction Invalid".
    QList<RejectedRow> InvalidRows(const QString& table);

private:
    StagingDatabase& db_;
};

}  // namespace tarvolaqb
