/*
 * Turns a JSON description of list elements into Add aggregates and feeds them to ListStore inside
 * one company transaction; it also builds the demo company from a fixed JSON text. ImportLists
 * rejects unknown keys first, then walks the kinds in ListKinds order, so referenced elements are
 * added before the elements that refer to them. Each JSON object becomes a <KindAdd> node through
 * AppendJsonField and is passed to ListStore::Add. A refused element surfaces as LinkError, and
 * Commit is then never reached. CreateCompany makes the file and, for the demo, opens it by path
 * to import DemoLists.
 */
#include "sandbox/ListImport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/LinkError.h"
#include "sandbox/ListStore.h"
#include "sandbox/QbxmlStatus.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {
namespace {

// Maps one JSON member to XML. An object becomes a nested aggregate filled recursively, such as an
// address. A key ending in Ref becomes <XRef><FullName>value</FullName></XRef>, so the store
// resolves it by full name. Booleans become true or false. Numbers use up to 15 significant
// digits, so 30 gives "30" and 0.1 gives "0.1". Anything else goes through toString, which gives
// empty text for arrays and nulls. The object test comes before the Ref test.
void AppendJsonField(pugi::xml_node parent, const QString& key, const QJsonValue& value) {
    const std::string name = Utf8(key);
    if (value.isObject()) {
        pugi::xml_node aggregate = parent.append_child(name.c_str());
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            AppendJsonField(aggregate, it.key(), it.value());
    } else if (key.endsWith(QLatin1String("Ref"))) {
        AppendText(parent.append_child(name.c_str()), "FullName", value.toString());
    } else if (value.isBool()) {
        AppendText(parent, name.c_str(), value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    } else if (value.isDouble()) {
        AppendText(parent, name.c_str(), QString::number(value.toDouble(), 'g', 15));
    } else {
        AppendText(parent, name.c_str(), value.toString());
    }
}

// A company file cannot hold a sales tax item without the account its tax
// posts to: every posting with such an item would fail later.
void CheckSalesTaxItem(const QJsonObject& fields) {
    // Only a non-blank string counts. A missing key, a number or whitespace all fail, and the
    // message names the item by its Name member.
    const QJsonValue account = fields.value(QStringLiteral("AccountRef"));
    if (account.isString() && !account.toString().trimmed().isEmpty()) return;
    throw LinkError(
        QStringLiteral("The sales tax item \"%1\" has no AccountRef: a sales tax item needs the account "
                       "its tax posts to.")
            .arg(fields.value(QStringLiteral("Name")).toString()));
}

}  // namespace

// Each kind's array is read by lists.value(kind): a kind absent from the object yields an empty
// array and is skipped, and a non-object entry becomes an empty object.
void ImportLists(CompanyFile& file, const QJsonObject& lists) {
    // Every key is checked before the store and transaction are created, so an unknown list name
    // fails with nothing written. The message lists the accepted kinds.
    for (auto it = lists.begin(); it != lists.end(); ++it)
        if (!FindListDefinition(it.key()))
            throw LinkError(QStringLiteral("\"%1\" is not a list the sandbox company keeps (%2).")
                                .arg(it.key(), ListKinds().join(QStringLiteral(", "))));
    ListStore store(file);
    // A single transaction spans every element and is committed only after the last Add, so a
    // throw from any element leaves Commit unreached.
    CompanyTransaction transaction(file);
    for (const QString& kind : ListKinds()) {
        for (const QJsonValue& value : lists.value(kind).toArray()) {
            pugi::xml_document doc;
            pugi::xml_node add = doc.append_child(Utf8(kind + QStringLiteral("Add")).c_str());
            const QJsonObject fields = value.toObject();
            // The tax account check runs before the aggregate is built and throws LinkError
            // directly, not through the StatusError path below.
            if (kind == QLatin1String("ItemSalesTax")) CheckSalesTaxItem(fields);
            for (auto field = fields.begin(); field != fields.end(); ++field)
                AppendJsonField(add, field.key(), field.value());
            // A StatusError from the store (blank name, name in use, unresolved reference,
            // unsupported field) is rewrapped with the kind and the element as compact JSON, e.g.
            // Account {"Name":""} was not added: followed by the status message.
            try {
                // The lookup cannot fail here because kind comes from ListKinds.
                store.Add(*FindListDefinition(kind), add);
            } catch (const StatusError& error) {
                throw LinkError(
                    QStringLiteral("%1 %2 was not added: %3")
                        .arg(kind, QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)),
                             error.status.message));
            }
        }
    }
    transaction.Commit();
}

// Parsed afresh on each call. Every reference in the text names an element from an earlier list,
// or from earlier in the same list, so it resolves in import order. For example, Retail's
// ParentRef Sales precedes it, the tax items name the GST accounts, and the tax codes name the tax
// items.
QJsonObject DemoLists() {
    static const char* const demo = R"({
 "Account": [
  {"Name": "Cheque Account", "AccountType": "Bank", "AccountNumber": "1100"},
  {"Name": "Trade Debtors", "AccountType": "AccountsReceivable", "AccountNumber": "1200"},
  {"Name": "Inventory", "AccountType": "OtherCurrentAsset", "AccountNumber": "1300"},
  {"Name": "Work in Progress", "AccountType": "OtherCurrentAsset", "AccountNumber": "1310"},
  {"Name": "Trade Creditors", "AccountType": "AccountsPayable", "AccountNumber": "2100"},
  {"Name": "GST Collected", "AccountType": "OtherCurrentLiability", "AccountNumber": "2310"},
  {"Name": "GST Paid", "AccountType": "OtherCurrentLiability", "AccountNumber": "2320"},
  {"Name": "Customer Deposits", "AccountType": "OtherCurrentLiability", "AccountNumber": "2400"},
  {"Name": "Sales", "AccountType": "Income", "AccountNumber": "4000"},
  {"Name": "Retail", "ParentRef": "Sales", "AccountType": "Income", "AccountNumber": "4010"},
  {"Name": "Freight Income", "AccountType": "Income", "AccountNumber": "4100"},
  {"Name": "Cost of Sales", "AccountType": "CostOfGoodsSold", "AccountNumber": "5000"},
  {"Name": "Purchases", "AccountType": "Expense", "AccountNumber": "6000"},
  {"Name": "Freight Expense", "AccountType": "Expense", "AccountNumber": "6100"}
 ],
 "Class": [{"Name": "Head Office"}, {"Name": "Branch"}],
 "Customer": [{"Name": "Tarvola", "CompanyName": "Tarvola"}],
 "Vendor": [{"Name": "TarvolaAP", "CompanyName": "Tarvola"}],
 "ItemSalesTax": [
  {"Name": "GST", "ItemDesc": "GST on sales", "TaxRate": "10", "AccountRef": "GST Collected"},
  {"Name": "NCI", "ItemDesc": "GST on purchases", "TaxRate": "10", "AccountRef": "GST Paid"},
  {"Name": "FRE", "ItemDesc": "GST free", "TaxRate": "0", "AccountRef": "GST Collected"}
 ],
 "SalesTaxCode": [
  {"Name": "GST", "Description": "Goods and services tax", "ItemPurchaseTaxRef": "NCI", "ItemSalesTaxRef": "GST"},
  {"Name": "FRE", "Description": "GST free", "ItemPurchaseTaxRef": "FRE", "ItemSalesTaxRef": "FRE"},
  {"Name": "NCG", "Description": "Not reportable"}
 ],
 "StandardTerms": [
  {"Name": "Net 30", "StdDueDays": 30, "StdDiscountDays": 0, "DiscountPct": 0},
  {"Name": "COD", "StdDueDays": 0}
 ],
 "DateDrivenTerms": [{"Name": "20th of next month", "DayOfMonthDue": 20, "DueNextMonthDays": 10}]
})";
    return QJsonDocument::fromJson(QByteArray(demo)).object();
}

// Create makes the file. Only for a demo is the file opened again by path and filled with lists.
void CreateCompany(const QString& path, bool demo) {
    CompanyFile::Create(path);
    if (!demo) return;
    CompanyFile file(path);
    ImportLists(file, DemoLists());
}

}  // namespace tarvolaqb::sandbox
