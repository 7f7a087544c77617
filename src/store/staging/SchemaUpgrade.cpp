/*
 * Upgrades an older staging database by running the steps in UpgradeSchema in a fixed order, and
 * each statement commits on its own. The history, carried-table and currency steps check first and
 * act only where something is absent. The domain checks are dropped and redefined on every call.
 * Index refusals are collected rather than raised and are returned after the domain step has also
 * run.
 */
#include "store/staging/SchemaUpgrade.h"

#include <utility>

#include "store/staging/CarriedTables.h"
#include "store/staging/EditionAnswers.h"
#include "store/staging/MessageSetLedger.h"
#include "store/staging/PostingIndexes.h"
#include "store/staging/PostingMemory.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

const QString kHistory = QStringLiteral("FINANCIALHISTORY");

void UpgradeHistory(StagingDatabase& db) {
    // A new history table is created whole, so the two column additions below apply only to an
    // existing, older table.
    if (!db.TableExists(kHistory)) {
        db.Execute(CreateTableStatement(kHistory));
        return;
    }
    if (!db.FieldExists(kHistory, "TABLENAME"))
        db.Execute("ALTER TABLE FINANCIALHISTORY ADD TABLENAME VARCHAR(31)");
    if (!db.FieldExists(kHistory, "KEYVALUE"))
        db.Execute("ALTER TABLE FINANCIALHISTORY ADD KEYVALUE VARCHAR(50)");
}

// Drops (when present) and recreates a carried table; its rows go, which is
// harmless because a staging table is emptied before every load.
void RebuildTable(StagingDatabase& db, const QString& table) {
    if (db.TableExists(table)) db.Execute("DROP TABLE " + table);
    db.Execute(CreateTableStatement(table));
}

bool LacksCurrency(StagingDatabase& db, const QString& table) {
    const QStringList columns = db.GetColumnNames(table);
    return !columns.contains("CURRENCYCODE", Qt::CaseInsensitive) ||
           !columns.contains("EXCHANGERATE", Qt::CaseInsensitive);
}

void UpgradeCarriedTables(StagingDatabase& db) {
    // Purchase invoices and receipts are rebuilt when either currency column is missing; suppliers
    // is rebuilt on CURRENCYCODE alone.
    if (LacksCurrency(db, "FINANCIALPURCHASEINVOICES")) RebuildTable(db, "FINANCIALPURCHASEINVOICES");
    if (LacksCurrency(db, "FINANCIALPURCHASERECEIPTS")) {
        // The domain is created before the receipts rebuild, and only when it is absent, so a
        // second run does not try to create it again.
        if (!db.DomainExists("LOCAL_EXCHANGE")) db.Execute(CreateLocalExchangeDomain());
        RebuildTable(db, "FINANCIALPURCHASERECEIPTS");
    }
    if (!db.FieldExists("FINANCIALSUPPLIERS", "CURRENCYCODE")) RebuildTable(db, "FINANCIALSUPPLIERS");
}

// The tables that gained currency columns in place, with the position of CURRENCYCODE.
const std::pair<const char*, int> kCurrencyPositions[] = {
    {"FINANCIALAPPLYDEPOSIT", 18}, {"FINANCIALAPPLYPAYMENT", 17}, {"FINANCIALCUSTDEPOSIT", 15},
    {"FINANCIALCUSTPAYMENT", 16},  {"FINANCIALSALESFREIGHT", 14}, {"FINANCIALSALESINVOICES", 25},
};

void AddCurrencyColumns(StagingDatabase& db) {
    for (const auto& [name, position] : kCurrencyPositions) {
        const QString table = QString::fromLatin1(name);
        const QString alter = "ALTER TABLE " + table;
        if (!db.FieldExists(table, "CURRENCYCODE")) {
            db.Execute(alter + " ADD CURRENCYCODE VARCHAR(3)");
            // Each new column is moved into place right after it is added. For
            // FINANCIALAPPLYDEPOSIT, CURRENCYCODE goes to position 18 and EXCHANGERATE to position
            // 19.
            db.Execute(alter + " ALTER CURRENCYCODE POSITION " + QString::number(position));
        }
        if (!db.FieldExists(table, "EXCHANGERATE")) {
            db.Execute(alter + " ADD EXCHANGERATE DOUBLE PRECISION");
            db.Execute(alter + " ALTER EXCHANGERATE POSITION " + QString::number(position + 1));
        }
    }
}

void RedefineDomainChecks(StagingDatabase& db) {
    // LOCAL_EXCHANGE loses its check and gets none back, while the two domains below get their
    // allowed lists replaced.
    if (db.DomainExists("LOCAL_EXCHANGE")) db.Execute("ALTER DOMAIN LOCAL_EXCHANGE DROP CONSTRAINT");
    if (db.DomainExists("PAYMENT_ROUNDING")) {
        db.Execute("ALTER DOMAIN PAYMENT_ROUNDING DROP CONSTRAINT");
        db.Execute(
            "ALTER DOMAIN PAYMENT_ROUNDING ADD CHECK (value in "
            "('Payment','Rounding','POSExpense','POSVar','Charge'))");
    }
    if (db.DomainExists("APPLY_DISCOUNT")) {
        db.Execute("ALTER DOMAIN APPLY_DISCOUNT DROP CONSTRAINT");
        db.Execute("ALTER DOMAIN APPLY_DISCOUNT ADD CHECK (value in ('Apply','Discount','FXLossGain'))");
    }
}

}  // namespace

QStringList UpgradeSchema(StagingDatabase& db) {
    UpgradeHistory(db);
    CreateMessageSetTable(db);
    CreatePostingMemoryTable(db);
    CreateEditionAnswersTable(db);
    UpgradeCarriedTables(db);
    AddCurrencyColumns(db);
    AddMessageSetOutcomeColumns(db);
    // The refusals are kept aside so that the domain checks still run before they are returned.
    const QStringList refusals = CreateMissingPostingIndexes(db);
    RedefineDomainChecks(db);
    return refusals;
}

}  // namespace tarvolaqb
