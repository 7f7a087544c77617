#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb {

// The four staging tables whose definitions the link carries and creates or
// rebuilds on connect: FINANCIALHISTORY, FINANCIALPURCHASEINVOICES,
// FINANCIALPURCHASERECEIPTS and FINANCIALSUPPLIERS.

// The lines of the CREATE TABLE statement, joined by line breaks when sent.
QStringList CreateTableLines(const QString& table);
QString CreateTableStatement(const QString& table);

// The domain FINANCIALPURCHASERECEIPTS needs, created when missing.
QString CreateLocalExchangeDomain();

}  // namespace tarvolaqb
