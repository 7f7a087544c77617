/*
 * Covers the supplier path into the package's vendor list. A first PostRecord on the suppliers
 * table adds a vendor; a second finds it by name and modifies it under its current edit sequence.
 * Every column maps to a vendor field, and names and address lines are cut to the package's
 * lengths. Other tests call VendorSync directly: the element order of a request recorded under the
 * fullDebug fixture, FindVendor's answer and data set for a name that is absent, and rejections
 * that carry the package's own message text.
 */
#include "SandboxGateway.h"

using namespace tarvolaqb;
using namespace tarvolaqb::fakes;

namespace {

StagedRow SupplierRow(const QString& name) {
    return StagedRow{{"SUPPLIER", name},
                     {"SUPPLIERADDRESS1", "1 Long Street"},
                     {"SUPPLIERADDRESS2", "Level 2"},
                     {"SUPPLIERADDRESS3", QString(45, QLatin1Char('3'))},
                     {"SUPPLIERCITY", "Wellington"},
                     {"SUPPLIERSTATE", "WGN"},
                     {"SUPPLIERPOSTALCODE", "123456789012345"},
                     {"SUPPLIERCOUNTRY", "New Zealand"},
                     {"SUPPLIERPHONE", "04 555 0100"},
                     {"SUPPLIERMOBILE", "021 555 0100"},
                     {"SUPPLIERFAX", "04 555 0101"},
                     {"SUPPLIEREMAIL", "accounts@example.com"},
                     {"PRIMARYCONTACT", "Pat"}};
}

// The table name under which PostRecord hands a row to the vendor sync.
const QString kSuppliers = QStringLiteral("FINANCIALSUPPLIERS");

}  // namespace

using VendorSyncTest = SandboxGateway;

TEST_F(VendorSyncTest, AddedByOneCallModifiedByTheNextWithEveryField) {
    // The & and < must be escaped inside the XML request yet be stored exactly as typed.
    const QString name = QStringLiteral("Smith & Sons <Wholesale> Ltd");
    const PostResult added = gateway->PostRecord(kSuppliers, SupplierRow(name));
    ASSERT_TRUE(added.ok) << added.message.toStdString();

    // The name is escaped with toHtmlEscaped because it goes inside the FullName element of the
    // query text.
    pugi::xml_node vendor =
        Stored(QStringLiteral("Vendor"), QStringLiteral("<FullName>%1</FullName>").arg(name.toHtmlEscaped()));
    ASSERT_TRUE(vendor) << "the name with & and < arrives unchanged";
    EXPECT_EQ(At(vendor, {"Name"}), name);
    EXPECT_EQ(At(vendor, {"CompanyName"}), name);
    EXPECT_EQ(At(vendor, {"NameOnCheck"}), name);
    // Addr1 holds the name cut to 41 characters, so each supplier address line moves down one:
    // ADDRESS1 into Addr2 and ADDRESS3 into Addr4, which keeps 41 of its 45 characters.
    EXPECT_EQ(At(vendor, {"VendorAddress", "Addr1"}), name.left(41));
    EXPECT_EQ(At(vendor, {"VendorAddress", "Addr2"}), "1 Long Street");
    EXPECT_EQ(At(vendor, {"VendorAddress", "Addr4"}), QString(41, QLatin1Char('3')));
    // The 15 digits are stored as their first 13.
    EXPECT_EQ(At(vendor, {"VendorAddress", "PostalCode"}), "1234567890123");
    EXPECT_EQ(At(vendor, {"Contact"}), "Pat");
    const QString firstEdit = At(vendor, {"EditSequence"});

    StagedRow changed = SupplierRow(name);
    // A null QVariant empties a column; the modify must send it empty so the old value is cleared,
    // and SUPPLIERADDRESS2 lands in Addr3.
    for (const char* column : {"SUPPLIERADDRESS2", "SUPPLIERPHONE", "SUPPLIEREMAIL", "PRIMARYCONTACT"})
        changed.Set(QLatin1String(column), QVariant());
    changed.Set(QStringLiteral("SUPPLIERCITY"), QStringLiteral("Auckland"));
    // The count taken before the second post shows it costs exactly one lookup and one modify.
    const int requestsBefore = static_cast<int>(processor.calls.size());
    const PostResult modified = gateway->PostRecord(kSuppliers, changed);
    ASSERT_TRUE(modified.ok) << modified.message.toStdString();
    EXPECT_EQ(processor.calls.size(), requestsBefore + 2) << "one lookup, one modify";

    vendor =
        Stored(QStringLiteral("Vendor"), QStringLiteral("<FullName>%1</FullName>").arg(name.toHtmlEscaped()));
    EXPECT_NE(At(vendor, {"EditSequence"}), firstEdit);
    EXPECT_EQ(At(vendor, {"VendorAddress", "City"}), "Auckland");
    EXPECT_EQ(At(vendor, {"VendorAddress", "Addr3"}), "") << "an empty column clears the field";
    EXPECT_EQ(At(vendor, {"Phone"}), "");
    EXPECT_EQ(At(vendor, {"Email"}), "");
    EXPECT_EQ(At(vendor, {"Contact"}), "");
}

// Builds the gateway with other options than the default SetUp; the tests below read the request
// XML the user interface recorded.
class FullDebugVendorSync : public SandboxGateway {
protected:
    void SetUp() override { Build({true, true}, true); }
};

TEST_F(FullDebugVendorSync, VendorRequestsAlwaysCarryRequestIdOneAndEveryElement) {
    // The record carries only a name, yet the request is expected to hold every vendor element in
    // a fixed order.
    ASSERT_TRUE(gateway->Vendors().AddVendor(SupplierRecord{QStringLiteral("Bare")}).ok);
    ASSERT_FALSE(ui.requestXml.isEmpty());
    EXPECT_TRUE(ui.requestXmlOnlyOnDebugPage.last());
    const QString request = ui.requestXml.last();
    EXPECT_TRUE(request.contains(QLatin1String("<VendorAddRq requestID=\"1\">")));
    QStringList order;
    pugi::xml_document doc;
    doc.load_string(request.toUtf8().constData());
    // The children of VendorAdd are walked in document order, so the comparison below checks their
    // order as well as their presence.
    for (pugi::xml_node child :
         doc.document_element().child("QBXMLMsgsRq").child("VendorAddRq").child("VendorAdd").children())
        order.append(QString::fromUtf8(child.name()));
    EXPECT_EQ(order, (QStringList{"Name", "CompanyName", "VendorAddress", "Phone", "Mobile", "Fax", "Email",
                                  "Contact", "NameOnCheck"}));
    EXPECT_EQ(gateway->Channel().XmlLog(), QStringList{request});
}

TEST_F(VendorSyncTest, FindVendorReportsAbsenceWithAnOpenEmptyDataSet) {
    const VendorSync::FoundVendor missing = gateway->Vendors().FindVendor(QStringLiteral("Nobody"));
    EXPECT_FALSE(missing.found);
    // Absence comes back as an open data set with no records that still has its EditSequence
    // field.
    EXPECT_EQ(gateway->DataSet().RecordCount(), 0);
    EXPECT_GE(gateway->DataSet().FieldIndex(QStringLiteral("EditSequence")), 0);

    const VendorSync::FoundVendor present = gateway->Vendors().FindVendor(QStringLiteral("TarvolaAP"));
    EXPECT_TRUE(present.found);
    EXPECT_FALSE(present.listID.isEmpty());
    EXPECT_FALSE(present.editSequence.isEmpty());
}

TEST_F(VendorSyncTest, RejectionsComeBackWithThePackagesMessages) {
    ASSERT_TRUE(gateway->Vendors().AddVendor(SupplierRecord{QStringLiteral("Acme")}).ok);
    const VendorSync::FoundVendor acme = gateway->Vendors().FindVendor(QStringLiteral("Acme"));
    // The first modify succeeds and advances the edit sequence, so sending acme.editSequence again
    // below is out of date.
    ASSERT_TRUE(gateway->Vendors()
                    .ModifyVendor(acme.listID, acme.editSequence, SupplierRecord{QStringLiteral("Acme")})
                    .ok);

    const PostResult stale = gateway->Vendors().ModifyVendor(acme.listID, acme.editSequence,
                                                             SupplierRecord{QStringLiteral("Acme")});
    EXPECT_FALSE(stale.ok);
    EXPECT_EQ(stale.message,
              QStringLiteral("The provided edit sequence \"%1\" is out-of-date.").arg(acme.editSequence));

    // "Tarvola" is already the customer's name, and the package refuses a vendor under it.
    const PostResult taken = gateway->Vendors().AddVendor(SupplierRecord{QStringLiteral("Tarvola")});
    EXPECT_FALSE(taken.ok) << "customers and vendors share one name space";
    EXPECT_EQ(taken.message, "The name \"Tarvola\" of the list element is already in use.");
}

TEST_F(FullDebugVendorSync, LongNameIsSentWholeExceptInTheFirstAddressLine) {
    // The gateway sends all 50 characters in Name, CompanyName and NameOnCheck and cuts only
    // Addr1; the package then refuses the add.
    const QString name =
        QStringLiteral("Harbourside Industrial Fastenings and Fixings Ltd");  // 50 characters
    const PostResult added = gateway->Vendors().AddVendor(SupplierRecord{name});
    pugi::xml_document doc;
    doc.load_string(ui.requestXml.last().toUtf8().constData());
    const pugi::xml_node vendor =
        doc.document_element().child("QBXMLMsgsRq").child("VendorAddRq").child("VendorAdd");
    EXPECT_EQ(At(vendor, {"Name"}), name);
    EXPECT_EQ(At(vendor, {"CompanyName"}), name);
    EXPECT_EQ(At(vendor, {"NameOnCheck"}), name);
    EXPECT_EQ(At(vendor, {"VendorAddress", "Addr1"}), name.left(41));
    EXPECT_FALSE(added.ok) << "the package takes names of at most 41 characters";
    EXPECT_EQ(added.message,
              QStringLiteral("The string \"%1\" in the field \"Name\" is too long.").arg(name));
}
