#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include "BatchBuilder.h"
#include "LinkFolder.h"

namespace tarvolaqb::e2e {

// The ERP tables the end-to-end tests post.
inline const QString kInvoices = QStringLiteral("FINANCIALPURCHASEINVOICES");
inline const QString kSuppliers = QStringLiteral("FINANCIALSUPPLIERS");
inline const QString kInventory = QStringLiteral("FINANCIALINVENTORY");
inline const QString kPayments = QStringLiteral("FINANCIALCUSTPAYMENT");
inline const QString kSalesInvoices = QStringLiteral("FINANCIALSALESINVOICES");
inline const QString kSalesCosts = QStringLiteral("FINANCIALSALESCOSTS");

// Rows of the ERP's tables for tests: a journal posting of any journal
// module, a purchase-invoice line, a supplier. Cost centres are those of the
// demo mappings (data/demo/setup.json).
QVariantMap JournalRow(const QString& table, double id, const QString& key, const QDate& date, double amount,
                       const QString& debitCostCentre = QStringLiteral("1300"),
                       const QString& creditCostCentre = QStringLiteral("5000"));
QVariantMap InvoiceLine(double id, const QString& invoiceBatchNo, const QDate& date, double amount,
                        const QString& supplier = QStringLiteral("TarvolaAP"));
QVariantMap Supplier(double id, const QString& name, const QString& phone = QStringLiteral("07 555 0101"));

// A batch of every kind of posting: the supplier, a bill of two lines, a
// vendor credit and two journals (inventory, customer payment).
BatchBuilder MixedBatch(const QString& supplier);
// Every posting of MixedBatch(supplier), batch file "F_1.dat", in the
// folder's company file once, the batch succeeded with nothing rejected.
void ExpectMixedBatchPostedOnce(const LinkFolder& folder, const QString& supplier);

// A day on or after the demo cutover (2026-11-01).
inline QDate Day(int day) {
    return QDate(2026, 12, day);
}
inline const QDate kCutover{2026, 11, 1};

}  // namespace tarvolaqb::e2e
