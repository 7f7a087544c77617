/*
 * Turns a staged ERP supplier row into a SupplierRecord and posts it to the company file as a
 * vendor. PostSupplier first runs a Vendor list query by full name through the ListQuery: a record
 * found supplies the ListID and EditSequence that a modify needs, and otherwise the supplier is
 * added. Both paths meet in Send, which builds the whole vendor message on the channel's XML
 * document and sends it, so an add and a modify carry the same fields. FindVendor must come before
 * ModifyVendor, since only its answer holds the current EditSequence.
 */
#include "gateway/VendorSync.h"

namespace tarvolaqb {

namespace {

// Each of the four Addr lines is cut to this many characters and PostalCode to the next constant;
// Name, CompanyName and NameOnCheck keep the supplier's name whole, and City, State and Country
// are sent uncut.
constexpr int kAddressLineLength = 41;
constexpr int kPostalCodeLength = 13;
// Vendor requests always carry this requestID, whatever the request counter says.
const QString kVendorRequestId = QStringLiteral("1");

}  // namespace

SupplierRecord SupplierRecord::FromRow(const StagedRow& row) {
    SupplierRecord record;
    record.supplier = row.Text(QStringLiteral("SUPPLIER"));
    record.address1 = row.Text(QStringLiteral("SUPPLIERADDRESS1"));
    record.address2 = row.Text(QStringLiteral("SUPPLIERADDRESS2"));
    record.address3 = row.Text(QStringLiteral("SUPPLIERADDRESS3"));
    record.city = row.Text(QStringLiteral("SUPPLIERCITY"));
    record.state = row.Text(QStringLiteral("SUPPLIERSTATE"));
    record.postalCode = row.Text(QStringLiteral("SUPPLIERPOSTALCODE"));
    record.country = row.Text(QStringLiteral("SUPPLIERCOUNTRY"));
    record.phone = row.Text(QStringLiteral("SUPPLIERPHONE"));
    record.mobile = row.Text(QStringLiteral("SUPPLIERMOBILE"));
    record.fax = row.Text(QStringLiteral("SUPPLIERFAX"));
    record.email = row.Text(QStringLiteral("SUPPLIEREMAIL"));
    record.primaryContact = row.Text(QStringLiteral("PRIMARYCONTACT"));
    return record;
}

PostResult VendorSync::PostSupplier(const SupplierRecord& supplier) {
    const FoundVendor vendor = FindVendor(supplier.supplier);
    // A found vendor is modified with the ListID and EditSequence read by this same call, so the
    // modify carries the version that was current at the query.
    if (vendor.found) return ModifyVendor(vendor.listID, vendor.editSequence, supplier);
    return AddVendor(supplier);
}

VendorSync::FoundVendor VendorSync::FindVendor(const QString& supplierName) {
    // The query's parameters are separated by carriage returns: the full name to match, then the
    // two elements asked back.
    lists_.RunQuery(QStringLiteral("Vendor"), QStringLiteral("FullName=") + supplierName +
                                                  QStringLiteral("\rIncludeRetElement_1=ListID"
                                                                 "\rIncludeRetElement_2=EditSequence"));
    const QBDataSet& rows = lists_.DataSet();
    FoundVendor vendor;
    vendor.listID = rows.FieldText(QStringLiteral("ListID"));
    vendor.editSequence = rows.FieldText(QStringLiteral("EditSequence"));
    // found rests on the record count alone; with no record, listID and editSequence hold whatever
    // FieldText gives, and PostSupplier does not use them.
    vendor.found = rows.RecordCount() > 0;
    return vendor;
}

PostResult VendorSync::AddVendor(const SupplierRecord& supplier) {
    return Send(QStringLiteral("Add"), QString(), QString(), supplier);
}

PostResult VendorSync::ModifyVendor(const QString& listID, const QString& editSequence,
                                    const SupplierRecord& supplier) {
    return Send(QStringLiteral("Mod"), listID, editSequence, supplier);
}

PostResult VendorSync::Send(const QString& operation, const QString& listID, const QString& editSequence,
                            const SupplierRecord& supplier) {
    const QString object = QStringLiteral("Vendor");
    pugi::xml_node request = channel_.StartMessage(object, operation, kVendorRequestId);
    pugi::xml_node vendor = AppendElement(request, object + operation);
    // Only a modify names the vendor by ListID and EditSequence, and these go in before every
    // other field of the VendorMod element.
    if (operation == QLatin1String("Mod")) {
        AppendElement(vendor, QStringLiteral("ListID"), listID);
        AppendElement(vendor, QStringLiteral("EditSequence"), editSequence);
    }
    // The supplier's name is also the first address line; the ERP's three
    // address lines move down one.
    AppendElement(vendor, QStringLiteral("Name"), supplier.supplier);
    AppendElement(vendor, QStringLiteral("CompanyName"), supplier.supplier);
    pugi::xml_node address = AppendElement(vendor, QStringLiteral("VendorAddress"));
    // For example, a 50-character supplier name goes whole into Name, but Addr1 gets only its
    // first 41 characters.
    AppendElement(address, QStringLiteral("Addr1"), supplier.supplier.left(kAddressLineLength));
    AppendElement(address, QStringLiteral("Addr2"), supplier.address1.left(kAddressLineLength));
    AppendElement(address, QStringLiteral("Addr3"), supplier.address2.left(kAddressLineLength));
    AppendElement(address, QStringLiteral("Addr4"), supplier.address3.left(kAddressLineLength));
    AppendElement(address, QStringLiteral("City"), supplier.city);
    AppendElement(address, QStringLiteral("State"), supplier.state);
    AppendElement(address, QStringLiteral("PostalCode"), supplier.postalCode.left(kPostalCodeLength));
    AppendElement(address, QStringLiteral("Country"), supplier.country);
    AppendElement(vendor, QStringLiteral("Phone"), supplier.phone);
    AppendElement(vendor, QStringLiteral("Mobile"), supplier.mobile);
    AppendElement(vendor, QStringLiteral("Fax"), supplier.fax);
    AppendElement(vendor, QStringLiteral("Email"), supplier.email);
    AppendElement(vendor, QStringLiteral("Contact"), supplier.primaryContact);
    AppendElement(vendor, QStringLiteral("NameOnCheck"), supplier.supplier);

    const QString text = channel_.XMLDoc().Text();
    if (channel_.Mode().fullDebug) channel_.Ui().ShowRequestXml(text, true);
    PostResult result;
    // modified is set from the operation before the send, so it is true for a modify even when the
    // request then fails.
    result.modified = operation == QLatin1String("Mod");
    // ok is the channel's verdict; the channel writes its message and the value read back straight
    // into the result.
    result.ok = channel_.SendRequest(object, operation, text, result.message, result.value);
    return result;
}

}  // namespace tarvolaqb
