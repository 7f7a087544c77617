#pragma once

#include <QString>
#include <QVariant>

namespace tarvolaqb {

inline const QString kReadyToSend = QStringLiteral("Ready to Send");
inline const QString kTransactionInvalid = QStringLiteral("Transaction Invalid");

// What became of a posting, as its staged rows record it: the company file
// already holds it ("Ready to Send": the ERP sends it no more), or it was
// refused ("Transaction Invalid": the result file returns its rows).
enum class RowStatus { RecordExists, TransactionInvalid };

// The TRANSACTIONSTATUS text of the status.
inline QString RowStatusText(RowStatus status) {
    return status == RowStatus::RecordExists ? kReadyToSend : kTransactionInvalid;
}

// One staged row marked "Transaction Invalid", as the result file returns it.
struct RejectedRow {
    QVariant batchFileNo;
    QVariant sysUniqueId;
    QString status;
    QString message;
    QString keyValue;  // the module's key field: which posting the row belongs to
};

}  // namespace tarvolaqb
