#pragma once

#include <QString>
#include <QStringList>

#include "gateway/PostingOptions.h"
#include "gateway/PostingValue.h"
#include "gateway/RequestChannel.h"
#include "gateway/VendorSync.h"
#include "settings/MappingLookups.h"

namespace tarvolaqb {

// Bills and vendor credits: one per purchase invoice, one expense line per
// invoice line, and the ids of those the company file already holds.
class BillPosting {
public:
    BillPosting(RequestChannel& channel, const MappingLookups& mappings, QString programFolder)
        : channel_(channel), mappings_(mappings), programFolder_(std::move(programFolder)) {}

    void SetOptions(const PostingOptions& options) { options_ = options; }

    // The expense line of an invoice line: the cost centre's class when
    // classes are used; a credit's amount changes sign, and its tax code is
    // named only when credits post their tax.
    PostingLine BillLine(bool isCredit, const QString& costCentreCode, const QString& accountFullName,
                         const QString& description, const QString& taxCode, double amount) const;
    // Writes the bill or vendor credit into the request document.
    void WriteBillOrCredit(const PostingValue& purchase);

    // The request built piece by piece: a bill or vendor credit without
    // lines, then one expense line at a time on whichever is being built.
    void StartBill(const QString& vendorName, const QString& txnDate, const QString& refNumber,
                   const QString& termsName, const QString& memo, const QString& taxIncluded);
    void StartVendorCredit(const QString& vendorName, const QString& txnDate, const QString& refNumber,
                           const QString& memo);
    void AddBillLine(const QString& costCentreCode, const QString& accountFullName,
                     const QString& description, const QString& taxCode, double amount);
    // Sends it; the value is the new TxnID.
    PostResult SendBillOrCredit(bool isCredit);

    // Rebuilds the existing bill ids: those of the given ids (the ones the
    // posting history holds for the batch) that are still bills or vendor
    // credits in the company file. No query for an empty list.
    void LoadExistingBillIDs(const QStringList& recordedIds);
    QStringList& ExistingBillIds() { return existingBillIds_; }

private:
    RequestChannel& channel_;
    const MappingLookups& mappings_;
    QString programFolder_;
    PostingOptions options_;
    QStringList existingBillIds_;
};

}  // namespace tarvolaqb
