/*
 * Builds the CREATE TABLE text for the four carried staging tables. Three of them are assembled
 * from ordered (name, type) lists put together by small builders and the shared column groups
 * kStatusColumns and kTail, then formatted one column per line by Lines; FINANCIALHISTORY is
 * written out literally. The list order is the column order of the created table. Any other name
 * raises LinkError.
 */
#include "store/staging/CarriedTables.h"

#include <utility>
#include <vector>

#include "core/LinkError.h"

namespace tarvolaqb {

namespace {

using Column = std::pair<const char*, QString>;

// Every generated text column uses this form: Text(20) gives "VARCHAR (20) CHARACTER SET NONE
// COLLATE NONE".
QString Text(int length) {
    return QStringLiteral("VARCHAR (%1) CHARACTER SET NONE COLLATE NONE").arg(length);
}

// Keeps the given order, so a list can be spliced between typed columns at the exact position the
// table needs.
std::vector<Column> TextColumns(std::initializer_list<std::pair<const char*, int>> columns) {
    std::vector<Column> out;
    for (const auto& [name, length] : columns) out.emplace_back(name, Text(length));
    return out;
}

// Appends a copy, leaving shared groups such as kTail untouched for the next table.
void Append(std::vector<Column>& to, const std::vector<Column>& columns) {
    to.insert(to.end(), columns.begin(), columns.end());
}

// The last three columns of each generated table.
const std::vector<Column> kTail = {
    {"SYSDATECREATED", "TIMESTAMP"}, {"SYSDATEMODIFIED", "TIMESTAMP"}, {"SYSUNIQUEID", "DOUBLE PRECISION"}};

// Shared by all three generated tables, though each places it at a different point in its column
// order.
const std::vector<Column> kStatusColumns = {{"BATCHFILENO", "DOUBLE PRECISION"},
                                            {"TRANSACTIONSTATUS", "FINANCIALTRANS_STATUS"},
                                            {"TRANSACTIONMESSAGE", Text(300)}};

// Type names other than the engine's own (PURCHASEINVOICE_STYLE, CODE_TYPE, CURRENCY_2DEC and the
// like) are domains that must already exist in the database when the statement runs, or the engine
// refuses it.
std::vector<Column> PurchaseInvoices() {
    std::vector<Column> c = {{"TRANSACTIONDATE", "DATE"}};
    Append(c, TextColumns({{"INVOICEBATCHNO", 15}, {"SUPPLIERINVNO", 20}}));
    c.emplace_back("INVOICESTYLE", "PURCHASEINVOICE_STYLE");
    Append(c, TextColumns(
                  {{"INVOICEREFERENCE", 50}, {"SUPPLIER", 50}, {"SUPPLIERTYPE", 20}, {"CREDITTERM", 20}}));
    c.emplace_back("CODETYPE", "CODE_TYPE");
    Append(c, TextColumns(
                  {{"LINECODE", 50}, {"LINEDESCRIPTION", 100}, {"CATEGORY", 20}, {"ANALYSISGROUP", 20}}));
    c.emplace_back("FINANCIALCOST", "CURRENCY_2DEC");
    Append(c, TextColumns({{"TAXCODE", 10}}));
    c.emplace_back("FINANCIALTAX", "CURRENCY_2DEC");
    Append(c, TextColumns({{"DEBITCOSTCENTRECODE", 50}, {"CREDITCOSTCENTRECODE", 50}}));
    Append(c, kStatusColumns);
    // FREIGHTCOST and the columns after it follow the status group, so moving kStatusColumns
    // changes the column order.
    c.emplace_back("FREIGHTCOST", "CURRENCY_2DEC");
    c.emplace_back("FREIGHTTAX", "CURRENCY_2DEC");
    Append(c, TextColumns({{"FREIGHTTAXCODE", 10}, {"CURRENCYCODE", 3}}));
    c.emplace_back("EXCHANGERATE", "DOUBLE PRECISION");
    Append(c, kTail);
    return c;
}

std::vector<Column> PurchaseReceipts() {
    std::vector<Column> c = {{"TRANSACTIONDATE", "DATE"}};
    Append(c, TextColumns({{"ORDERNUMBER", 15},
                           {"ORDERTYPE", 20},
                           {"SUPPLIER", 50},
                           {"SUPPLIERTYPE", 20},
                           {"ALLOCATIONTYPE", 15},
                           {"ALLOCATIONREFERENCE", 90}}));
    c.emplace_back("CODETYPE", "CODE_TYPE");
    Append(c, TextColumns({{"LINECODE", 50},
                           {"CATEGORY", 20},
                           {"ANALYSISGROUP", 20},
                           {"WAREHOUSECODE", 20},
                           {"LOCATIONCODE", 20},
                           {"DEBITCOSTCENTRECODE", 50},
                           {"CREDITCOSTCENTRECODE", 50}}));
    c.emplace_back("FINANCIALCOST", "CURRENCY_2DEC");
    Append(c, TextColumns({{"CATALOGUENAME", 20}}));
    Append(c, kStatusColumns);
    // LOCAL_EXCHANGE is the domain CreateLocalExchangeDomain defines, so it has to exist before
    // this table is created.
    c.emplace_back("LOCALOREXCHANGE", "LOCAL_EXCHANGE");
    Append(c, TextColumns({{"CURRENCYCODE", 3}}));
    c.emplace_back("EXCHANGERATE", "DOUBLE PRECISION");
    Append(c, kTail);
    return c;
}

// Unlike the other two generated tables it has no TRANSACTIONDATE column.
std::vector<Column> Suppliers() {
    std::vector<Column> c = TextColumns({{"SUPPLIER", 50}, {"SUPPLIERTYPE", 20}});
    c.emplace_back("SUPPLIERSTATUS", "ACTIVE_INACTIVE");
    Append(c, TextColumns({{"SUPPLIERPURCHASENAME", 50},
                           {"SUPPLIERADDRESS1", 50},
                           {"SUPPLIERADDRESS2", 50},
                           {"SUPPLIERADDRESS3", 50},
                           {"SUPPLIERPOSTALCODE", 20},
                           {"SUPPLIERSTATE", 20},
                           {"SUPPLIERCITY", 30},
                           {"SUPPLIERCOUNTRY", 30},
                           {"PRIMARYCONTACT", 30},
                           {"SUPPLIERPHONE", 20},
                           {"SUPPLIERFAX", 20},
                           {"SUPPLIEREMAIL", 100},
                           {"SUPPLIERMOBILE", 20},
                           {"SUPPLIERWEB", 100},
                           {"SUPPLIERREGIONCODE", 20},
                           {"SUPPLIERANALYSISCODE", 20},
                           {"CREDITTERM", 20},
                           {"TAXGROUP", 10},
                           {"BUYER", 30},
                           {"SHIPPINGMETHOD", 20}}));
    c.emplace_back("USEBILLSUPPLIER", "T_BOOLEAN_INT");
    Append(c, TextColumns({{"BILLINGSUPPLIER", 50},
                           {"PHYSICALADDRESS1", 50},
                           {"PHYSICALADDRESS2", 50},
                           {"PHYSICALADDRESS3", 50},
                           {"PHYSICALPOSTALCODE", 20},
                           {"PHYSICALSTATE", 20},
                           {"PHYSICALCITY", 30},
                           {"PHYSICALCOUNTRY", 30},
                           {"BANKACCOUNTNAME", 20},
                           {"BANKACCOUNTNUMBER", 20},
                           {"CURRENCYCODE", 3}}));
    c.emplace_back("INSERTEDORUPDATED", "INSERTED_UPDATED");
    Append(c, kStatusColumns);
    Append(c, kTail);
    return c;
}

// One line per column, each ending in a comma except the last, which closes the statement.
QStringList Lines(const std::vector<Column>& columns) {
    QStringList lines;
    // Example: columns A DATE and B TIMESTAMP give "A DATE," and "B TIMESTAMP)"; the closing
    // parenthesis ends the statement begun by the header line.
    for (size_t i = 0; i < columns.size(); ++i)
        lines.append(QString::fromLatin1(columns[i].first) + u' ' + columns[i].second +
                     (i + 1 < columns.size() ? u',' : u')'));
    return lines;
}

}  // namespace

QStringList CreateTableLines(const QString& table) {
    // Upper-cased so the name matches without regard to letter case; the error below still quotes
    // the name as given.
    const QString name = table.toUpper();
    QStringList lines{QStringLiteral("CREATE TABLE %1 (").arg(name)};
    if (name == u"FINANCIALHISTORY") {
        // Written out whole, with its own closing line ending in ");".
        lines << "QUICKBOOKSID VARCHAR (50) CHARACTER SET NONE COLLATE NONE,"
              << "TARVOLAID DOUBLE PRECISION,"
              << "SYSUNIQUEID DOUBLE PRECISION,"
              << "TABLENAME     VARCHAR(31),"
              << "KEYVALUE      VARCHAR(50));";
    } else if (name == u"FINANCIALPURCHASEINVOICES") {
        lines << Lines(PurchaseInvoices());
    } else if (name == u"FINANCIALPURCHASERECEIPTS") {
        lines << Lines(PurchaseReceipts());
    } else if (name == u"FINANCIALSUPPLIERS") {
        lines << Lines(Suppliers());
    } else {
        throw LinkError(QStringLiteral("No carried definition for table %1").arg(table));
    }
    return lines;
}

QString CreateTableStatement(const QString& table) {
    return CreateTableLines(table).join(u'\n');
}

QString CreateLocalExchangeDomain() {
    return QStringList{"CREATE DOMAIN LOCAL_EXCHANGE AS", "VARCHAR(10)", "DEFAULT 'Local'"}.join(u'\n');
}

}  // namespace tarvolaqb
