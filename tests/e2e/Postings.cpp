/*
 * Builds the QVariantMap rows that end-to-end tests put into batch files, and checks a folder
 * after the mixed batch has posted. JournalRow fills the table's key and value columns, taken from
 * ModuleCatalogue, and adds columns by table. InvoiceLine and Supplier fill fixed columns. Each
 * builder hands its fields and id to Row. MixedBatch and ExpectMixedBatchPostedOnce go together:
 * the expected counts follow from the rows MixedBatch adds.
 */
#include "Postings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "engine/ResultFile.h"

namespace tarvolaqb::e2e {

// The key and value column names come from ModuleKeyField and ModuleValueField for the table, so
// one builder serves every journal module.
QVariantMap JournalRow(const QString& table, double id, const QString& key, const QDate& date, double amount,
                       const QString& debitCostCentre, const QString& creditCostCentre) {
    QVariantMap fields{{ModuleKeyField(table), key},
                       {QStringLiteral("TRANSACTIONDATE"), date},
                       {QStringLiteral("DEBITCOSTCENTRECODE"), debitCostCentre},
                       {QStringLiteral("CREDITCOSTCENTRECODE"), creditCostCentre},
                       {ModuleValueField(table), amount}};
    // The columns the module's queries group by.
    for (const char* column :
         {"CUSTOMER", "ASSEMBLYITEMCODE", "BANKINGREFERENCE", "SUPPLIER", "INVOICECUSTOMER"})
        fields.insert(QLatin1String(column), QStringLiteral("X"));
    // Sales invoice and freight rows also carry the GST tax code with zero tax.
    if (table == QLatin1String("FINANCIALSALESINVOICES") || table == QLatin1String("FINANCIALSALESFREIGHT")) {
        fields.insert(QStringLiteral("TAXCODE"), QStringLiteral("GST"));
        fields.insert(QStringLiteral("FINANCIALTAX"), 0.0);
    }
    // Purchase receipt rows are in NZD at an exchange rate of 1.0.
    if (table == QLatin1String("FINANCIALPURCHASERECEIPTS")) {
        fields.insert(QStringLiteral("CURRENCYCODE"), QStringLiteral("NZD"));
        fields.insert(QStringLiteral("EXCHANGERATE"), 1.0);
    }
    return Row(id, fields);
}

QVariantMap InvoiceLine(double id, const QString& invoiceBatchNo, const QDate& date, double amount,
                        const QString& supplier) {
    // FINANCIALTAX is round(amount × 10) / 100, or 10% in whole cents. An amount of 40 gives 4.0;
    // 12.345 gives round(123.45) = 123, so 1.23.
    return Row(id, {{QStringLiteral("INVOICEBATCHNO"), invoiceBatchNo},
                    {QStringLiteral("TRANSACTIONDATE"), date},
                    {QStringLiteral("SUPPLIER"), supplier},
                    {QStringLiteral("SUPPLIERINVNO"), QStringLiteral("S-") + invoiceBatchNo},
                    {QStringLiteral("CREDITTERM"), QStringLiteral("30DAYS")},
                    {QStringLiteral("LINEDESCRIPTION"), QStringLiteral("line ") + QString::number(id)},
                    {QStringLiteral("FINANCIALCOST"), amount},
                    // The GST the tax code's 10% gives, as the ERP exports it.
                    {QStringLiteral("FINANCIALTAX"), std::round(amount * 10) / 100},
                    {QStringLiteral("TAXCODE"), QStringLiteral("GST")},
                    {QStringLiteral("DEBITCOSTCENTRECODE"), QStringLiteral("6000")},
                    {QStringLiteral("CREDITCOSTCENTRECODE"), QStringLiteral("2100")}});
}

// City is always Hamilton; only the name and phone vary.
QVariantMap Supplier(double id, const QString& name, const QString& phone) {
    return Row(id, {{QStringLiteral("SUPPLIER"), name},
                    {QStringLiteral("SUPPLIERCITY"), QStringLiteral("Hamilton")},
                    {QStringLiteral("SUPPLIERPHONE"), phone}});
}

// Expects one bill from the two B1 lines, one vendor credit from the negative B2C line, and two
// journals (inventory and customer payment). The supplier must appear once, so a second run that
// posted it again fails here.
void ExpectMixedBatchPostedOnce(const LinkFolder& folder, const QString& supplier) {
    EXPECT_EQ(folder.VendorNames().count(supplier), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 2);
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());
    // The file name must match the one the test gave this batch.
    const BatchResult result = folder.Result(QStringLiteral("F_1.dat"));
    EXPECT_EQ(result.status, kBatchSucceeded);
    EXPECT_EQ(result.RejectedRowCount(), 0);
}

BatchBuilder MixedBatch(const QString& supplier) {
    BatchBuilder batch;
    batch.Add(kSuppliers, Supplier(1, supplier));
    batch.Add(kInvoices, InvoiceLine(2, QStringLiteral("B1"), Day(3), 40));
    batch.Add(kInvoices, InvoiceLine(3, QStringLiteral("B1"), Day(3), 10));
    batch.Add(kInvoices, InvoiceLine(4, QStringLiteral("B2C"), Day(3), -15));
    batch.Add(kInventory, JournalRow(kInventory, 5, QStringLiteral("W1"), Day(4), 12.5));
    batch.Add(kPayments, JournalRow(kPayments, 6, QStringLiteral("P1"), Day(4), 99, QStringLiteral("1100"),
                                    QStringLiteral("1200")));
    return batch;
}

}  // namespace tarvolaqb::e2e
