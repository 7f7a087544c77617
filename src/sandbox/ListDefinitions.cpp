/*
 * Holds a fixed table of the list kinds the sandbox keeps, built once on first use, and answers
 * lookups over it. Callers can find a kind's definition, get the kinds in table order, get the
 * kinds that share a name space, and map a reference element to the kinds it may point at together
 * with the list name used in messages. The Vendor field list is not written out. It is read from
 * the qbXML rules' field order for VendorAdd, so it follows those rules. The table order is what
 * ListKinds returns, and importers that add elements in that order find referenced kinds already
 * present.
 */
#include "sandbox/ListDefinitions.h"

#include <vector>

#include "sandbox/QbxmlRules.h"

namespace tarvolaqb::sandbox {
namespace {

// Takes VendorAdd's fields from the rules in their order, dropping Name and IsActive. The store
// keeps those two as header columns and StoreFields skips them, so they never belong in the fields
// fragment.
QStringList VendorFields() {
    QStringList fields;
    for (const std::string& name : QbxmlRules::Instance().FieldOrder("VendorAddRq", "VendorAdd"))
        if (name != "Name" && name != "IsActive") fields << QString::fromStdString(name);
    return fields;
}

// The function-local static is built on the first call, which is also the only time VendorFields
// and the rules singleton are consulted. Later calls return the same vector, so the element
// addresses FindListDefinition hands out stay valid.
const std::vector<ListDefinition>& Definitions() {
    static const std::vector<ListDefinition> definitions = {
        {QStringLiteral("Account"), true, false, {QStringLiteral("AccountNumber"), QStringLiteral("Desc")}},
        {QStringLiteral("Class"), true, false, {}},
        {QStringLiteral("Customer"),
         true,
         true,
         {QStringLiteral("CompanyName"), QStringLiteral("FirstName"), QStringLiteral("LastName"),
          QStringLiteral("BillAddress"), QStringLiteral("Phone"), QStringLiteral("Fax"),
          QStringLiteral("Email"), QStringLiteral("Contact")}},
        {QStringLiteral("Vendor"), false, true, VendorFields()},
        {QStringLiteral("ItemSalesTax"),
         false,
         false,
         {QStringLiteral("ItemDesc"), QStringLiteral("TaxRate"), QStringLiteral("AccountRef")}},
        {QStringLiteral("SalesTaxCode"),
         false,
         false,
         {QStringLiteral("Description"), QStringLiteral("ItemPurchaseTaxRef"),
          QStringLiteral("ItemSalesTaxRef")}},
        {QStringLiteral("StandardTerms"),
         false,
         true,
         {QStringLiteral("StdDueDays"), QStringLiteral("StdDiscountDays"), QStringLiteral("DiscountPct")}},
        {QStringLiteral("DateDrivenTerms"),
         false,
         true,
         {QStringLiteral("DayOfMonthDue"), QStringLiteral("DueNextMonthDays"),
          QStringLiteral("DiscountDayOfMonth"), QStringLiteral("DiscountPct")}},
    };
    return definitions;
}

}  // namespace

// Linear search by exact, case-sensitive kind. The pointer refers into the static table, or is
// nullptr for an unknown kind.
const ListDefinition* FindListDefinition(const QString& kind) {
    for (const ListDefinition& definition : Definitions())
        if (definition.kind == kind) return &definition;
    return nullptr;
}

// A kind that does not share a name space clashes only with itself. Shared kinds are split by
// suffix: a kind ending in Terms gets both terms kinds, and any other shared kind (Customer or
// Vendor in the table) gets Customer and Vendor.
QStringList NameSpaceKinds(const ListDefinition& definition) {
    if (!definition.sharedNameSpace) return {definition.kind};
    if (definition.kind.endsWith(QLatin1String("Terms")))
        return {QStringLiteral("StandardTerms"), QStringLiteral("DateDrivenTerms")};
    return {QStringLiteral("Customer"), QStringLiteral("Vendor")};
}

// Yields Account, Class, Customer, Vendor, ItemSalesTax, SalesTaxCode, StandardTerms,
// DateDrivenTerms, so accounts precede tax items and tax items precede tax codes.
QStringList ListKinds() {
    QStringList kinds;
    for (const ListDefinition& definition : Definitions()) kinds << definition.kind;
    return kinds;
}

// ParentRef points at the referring element's own kind, so the caller must pass ownKind for it.
// Both tax refs map to ItemSalesTax under the message name Item. An unknown element yields empty
// kinds, which StoreFields reports as not supported.
RefTarget RefTargetOf(const QString& refElement, const QString& ownKind) {
    if (refElement == QLatin1String("ParentRef")) return {{ownKind}, ownKind};
    if (refElement == QLatin1String("AccountRef"))
        return {{QStringLiteral("Account")}, QStringLiteral("Account")};
    if (refElement == QLatin1String("VendorRef"))
        return {{QStringLiteral("Vendor")}, QStringLiteral("Vendor")};
    if (refElement == QLatin1String("CustomerRef"))
        return {{QStringLiteral("Customer")}, QStringLiteral("Customer")};
    if (refElement == QLatin1String("EntityRef"))
        return {{QStringLiteral("Customer"), QStringLiteral("Vendor")}, QStringLiteral("Entity")};
    if (refElement == QLatin1String("ClassRef")) return {{QStringLiteral("Class")}, QStringLiteral("Class")};
    if (refElement == QLatin1String("TermsRef"))
        return {{QStringLiteral("StandardTerms"), QStringLiteral("DateDrivenTerms")},
                QStringLiteral("Terms")};
    if (refElement == QLatin1String("SalesTaxCodeRef"))
        return {{QStringLiteral("SalesTaxCode")}, QStringLiteral("Sales Tax Code")};
    if (refElement == QLatin1String("ItemSalesTaxRef") || refElement == QLatin1String("ItemPurchaseTaxRef"))
        return {{QStringLiteral("ItemSalesTax")}, QStringLiteral("Item")};
    return {};
}

}  // namespace tarvolaqb::sandbox
