#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "engine/RunStore.h"
#include "store/firebird/FirebirdConnection.h"

namespace tarvolaqb {

inline const QString kReadyToSend = QStringLiteral("Ready to Send");
inline const QString kTransactionInvalid = QStringLiteral("Transaction Invalid");
constexpr int kTransactionMessageLength = 300;

// Notes a batch file's name, extension included, in FINANCIALMASTER.
void RegisterBatch(firebird::FirebirdConnection& db, const QString& fileName);

// The update that marks every staged row of one posting: selected by the
// module's posting identity (key; plus date for journal modules; plus tax
// code for Sales Invoices). "Record exists in Reckon" gives "Ready to Send",
// any other message "Transaction Invalid" with the message's first 300
// characters. Raises LinkError for a name outside the catalogue.
struct StatusStatement {
    QString sql;
    QVariantMap params;
};
StatusStatement TransactionStatusStatement(const QString& table, const PostingKey& posting,
                                           const QString& message);
void SetTransactionStatus(firebird::FirebirdConnection& db, const QString& table, const PostingKey& posting,
                          const QString& message);

// The module's staged rows marked "Transaction Invalid".
QList<RejectedRow> InvalidRows(firebird::FirebirdConnection& db, const QString& table);

}  // namespace tarvolaqb
