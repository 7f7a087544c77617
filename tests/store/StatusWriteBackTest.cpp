/*
 * Tests how status write-back marks rows in the staging database. A fixture copies the test
 * database and connects to it. Its helpers insert sales invoice rows and purchase lines, and read
 * back each table's TRANSACTIONSTATUS column in SYSUNIQUEID order. The tests set a posting's
 * status and check which rows changed. They also read the rejected rows back, check that unknown
 * table names are refused with LinkError, and check that registering a batch stores the full file
 * name.
 */
#include <gtest/gtest.h>

#include "StagingFixture.h"
#include "core/LinkError.h"
#include "store/staging/StagingDatabase.h"
#include "store/staging/StatusWriteBack.h"

// Not the whole namespace: its StatusWriteBack would clash with the fixture's name.
using tarvolaqb::kReadyToSend;
using tarvolaqb::kTransactionInvalid;
using tarvolaqb::LinkError;
using tarvolaqb::RejectedRow;
using tarvolaqb::RowStatus;
using tarvolaqb::SqlRows;
using tarvolaqb::StagingDatabase;
using tarvolaqb::TransactionStatusStatement;
namespace fixtures = tarvolaqb::fixtures;

namespace {

class StatusWriteBack : public ::testing::Test {
protected:
    // Each test connects to its own fresh copy, so rows staged by one test never reach another.
    void SetUp() override { db.Connect(copy.Path(), QStringLiteral("masterkey")); }

    void StageInvoiceRow(double id, const char* invoice, QDate date, const char* taxCode) {
        // An invalid date is bound as a null QVariant, so a row can be staged with a null
        // TRANSACTIONDATE. Every row gets BATCHFILENO 7.
        db.Execute(QStringLiteral("insert into FINANCIALSALESINVOICES (SYSUNIQUEID,BATCHFILENO,INVOICENUMBER,"
                                  "TRANSACTIONDATE,TAXCODE) values (:ID,7,:INV,:D,:TAX)"),
                   {{QStringLiteral("ID"), id},
                    {QStringLiteral("INV"), QLatin1String(invoice)},
                    {QStringLiteral("D"), date.isValid() ? QVariant(date) : QVariant()},
                    {QStringLiteral("TAX"), QLatin1String(taxCode)}});
    }
    void StagePurchaseLine(double id, const char* batchNo, QDate date) {
        db.Execute(QStringLiteral("insert into FINANCIALPURCHASEINVOICES (SYSUNIQUEID,INVOICEBATCHNO,"
                                  "TRANSACTIONDATE) values (:ID,:NO,:D)"),
                   {{QStringLiteral("ID"), id},
                    {QStringLiteral("NO"), QLatin1String(batchNo)},
                    {QStringLiteral("D"), date}});
    }
    // Returns one entry per row in SYSUNIQUEID order. A null status comes back as an empty string,
    // which the expectations write as {}.
    QStringList Statuses(const QString& table) {
        const SqlRows rows = db.Select(QStringLiteral("select SYSUNIQUEID,TRANSACTIONSTATUS from ") + table +
                                       QStringLiteral(" order by SYSUNIQUEID"));
        QStringList result;
        for (qsizetype i = 0; i < rows.size(); ++i)
            result.append(rows.Value(i, QStringLiteral("TRANSACTIONSTATUS")).toString());
        return result;
    }

    fixtures::DatabaseCopy copy;
    StagingDatabase db;
    // Built from db, so it must stay declared after db. The copy is declared first, so its file
    // exists before SetUp connects.
    tarvolaqb::StatusWriteBack statuses{db};
    const QDate day{2026, 3, 7};
};

}  // namespace

// A Sales Invoices posting is one invoice, date and tax code: the rows of the
// same invoice under another tax code or on another day keep their status.
TEST_F(StatusWriteBack, ARejectionMarksExactlyThePostingsRows) {
    StageInvoiceRow(1, "INV1", day, "GST");
    StageInvoiceRow(2, "INV1", day, "GST");
    // Rows 3, 4 and 5 each differ from rows 1 and 2 in just one of tax code, day and invoice.
    StageInvoiceRow(3, "INV1", day, "FRE");
    StageInvoiceRow(4, "INV1", day.addDays(1), "GST");
    StageInvoiceRow(5, "INV2", day, "GST");
    // Row 6 has a null date, so it is outside the dated posting but makes up the undated one
    // marked later.
    StageInvoiceRow(6, "INV1", QDate(), "GST");
    // 350 characters, so the check below requires InvalidRows to give back only the first 300.
    const QString message(350, QLatin1Char('m'));
    // The table name is given in lower case here and in upper case elsewhere, so the call must
    // accept either case.
    statuses.SetTransactionStatus(QStringLiteral("financialsalesinvoices"),
                                  {QStringLiteral("INV1"), day, QStringLiteral("GST")},
                                  RowStatus::TransactionInvalid, message);
    EXPECT_EQ(Statuses(QStringLiteral("FINANCIALSALESINVOICES")),
              (QStringList{kTransactionInvalid, kTransactionInvalid, {}, {}, {}, {}}));

    // Only rows 1 and 2 are invalid so far. They come back in id order with the message and with
    // batch number 7 from StageInvoiceRow.
    const QList<RejectedRow> rejected = statuses.InvalidRows(QStringLiteral("FINANCIALSALESINVOICES"));
    ASSERT_EQ(rejected.size(), 2);
    EXPECT_EQ(rejected[0].message, message.left(300));
    EXPECT_EQ(rejected[0].batchFileNo.toDouble(), 7.0);
    EXPECT_EQ(rejected[1].sysUniqueId.toDouble(), 2.0);

    // A posting without a date is made of the rows whose date is null.
    statuses.SetTransactionStatus(
        QStringLiteral("FINANCIALSALESINVOICES"), {QStringLiteral("INV1"), {}, QStringLiteral("GST")},
        RowStatus::TransactionInvalid, QStringLiteral("Transaction date is missing"));
    // Row 6 is the only row with a null date, so it is last in id order and becomes the third
    // invalid row.
    EXPECT_EQ(Statuses(QStringLiteral("FINANCIALSALESINVOICES")).last(), kTransactionInvalid);
    EXPECT_EQ(statuses.InvalidRows(QStringLiteral("FINANCIALSALESINVOICES")).size(), 3);
}

// A purchase invoice is its invoice batch number alone, whatever the lines' dates;
// an existing posting is "Ready to Send" and is not returned to the ERP.
TEST_F(StatusWriteBack, PurchaseInvoicesAreMarkedByBatchNumberAndExistingPostingsAreReadyToSend) {
    StagePurchaseLine(1, "B1", day);
    // This line is dated 30 days earlier, yet it still belongs to batch B1.
    StagePurchaseLine(2, "B1", day.addDays(-30));
    StagePurchaseLine(3, "B2C", day);
    statuses.SetTransactionStatus(QStringLiteral("FINANCIALPURCHASEINVOICES"), {QStringLiteral("B1"), {}, {}},
                                  RowStatus::TransactionInvalid, QStringLiteral("Vendor missing"));
    // RecordExists leaves the row ready to send rather than invalid, so InvalidRows below counts
    // only the two B1 lines.
    statuses.SetTransactionStatus(QStringLiteral("FINANCIALPURCHASEINVOICES"),
                                  {QStringLiteral("B2C"), {}, {}}, RowStatus::RecordExists,
                                  QStringLiteral("Record exists in Reckon"));
    EXPECT_EQ(Statuses(QStringLiteral("FINANCIALPURCHASEINVOICES")),
              (QStringList{kTransactionInvalid, kTransactionInvalid, kReadyToSend}));
    EXPECT_EQ(statuses.InvalidRows(QStringLiteral("FINANCIALPURCHASEINVOICES")).size(), 2);
}

TEST_F(StatusWriteBack, OnlyCatalogueTablesReachTheStatement) {
    // The table name carries a second statement after a semicolon, and it must be refused before
    // any SQL is run.
    EXPECT_THROW(TransactionStatusStatement(QStringLiteral("FINANCIALHISTORY; drop table X"), {},
                                            RowStatus::TransactionInvalid, {}),
                 LinkError);
    // A plain table name that is not one of the posting tables is refused as well.
    EXPECT_THROW(statuses.InvalidRows(QStringLiteral("CREDITTERMS")), LinkError);
}

TEST_F(StatusWriteBack, RegisterBatchKeepsTheWholeFileName) {
    // The name has an underscore, digits and an extension, and all of it must be stored.
    statuses.RegisterBatch(QStringLiteral("ABC_1234.dat"));
    const SqlRows rows = db.Select(QStringLiteral("select BATCHFILENO from FINANCIALMASTER"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.Value(0, QStringLiteral("BATCHFILENO")).toString(), QStringLiteral("ABC_1234.dat"));
}
