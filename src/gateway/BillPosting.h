#pragma once

#include <QString>
#include <QStringList>

#include "gateway/PostingOptions.h"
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

    // Starts a bill; taxIncluded is sent in lower case.
    void StartBill(const QString& vendorName, const QString& txnDate, const QString& refNumber,
                   const QString& termsName, const QString& memo, const QString& taxIncluded);
    void StartVendorCredit(const QString& vendorName, const QString& txnDate, const QString& refNumber,
                           const QString& memo);
    // One expense line on whichever is being built; a credit's amount changes sign.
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
    // The request with its header fields shared by bills and vendor credits.
    pugi::xml_node StartPurchase(const QString& object, const QString& vendorName, const QString& txnDate,
                                 const QString& refNumber);

    RequestChannel& channel_;
    const MappingLookups& mappings_;
    QString programFolder_;
    PostingOptions options_;
    QStringList existingBillIds_;
};

}  // namespace tarvolaqb
