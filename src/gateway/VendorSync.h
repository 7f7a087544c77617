#pragma once

#include <QString>

#include "gateway/ListQuery.h"
#include "gateway/RequestChannel.h"
#include "gateway/StagedRow.h"

namespace tarvolaqb {

// A supplier as the ERP stages it (FINANCIALSUPPLIERS).
struct SupplierRecord {
    QString supplier;
    QString address1, address2, address3;
    QString city, state, postalCode, country;
    QString phone, mobile, fax, email, primaryContact;

    static SupplierRecord FromRow(const StagedRow& row);
};

// The outcome of one request: whether it was accepted, the package's or the
// processor's message, and the value read back (a TxnID). A journal whose
// rows all precede the cutover is not sent: accepted, with no value.
struct PostResult {
    bool ok = false;
    QString message;
    QString value;
    bool beforeCutover = false;
    bool modified = false;  // a vendor the company file holds was sent as a modify
};

// Keeps the company file's vendors in step with the ERP's suppliers: every
// field is sent on every add and every modify.
class VendorSync {
public:
    VendorSync(RequestChannel& channel, ListQuery& lists) : channel_(channel), lists_(lists) {}

    // Modifies the vendor of this name when the company file has it, else adds it.
    PostResult PostSupplier(const SupplierRecord& supplier);

    struct FoundVendor {
        bool found = false;
        QString listID;
        QString editSequence;
    };
    FoundVendor FindVendor(const QString& supplierName);
    PostResult AddVendor(const SupplierRecord& supplier);
    PostResult ModifyVendor(const QString& listID, const QString& editSequence,
                            const SupplierRecord& supplier);

private:
    PostResult Send(const QString& operation, const QString& listID, const QString& editSequence,
                    const SupplierRecord& supplier);

    RequestChannel& channel_;
    ListQuery& lists_;
};

}  // namespace tarvolaqb
