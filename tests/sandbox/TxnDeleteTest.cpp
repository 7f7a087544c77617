// Deleting transactions as the package does (TxnDelRq), its closing date, and
// an edit made in the package (tarvolaqb-sandbox touch).
#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>

#include "SandboxFixture.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/CompanyPreferences.h"
#include "sandbox/TrialBalance.h"

namespace tarvolaqb::sandbox::testing {
namespace {

// Each helper builds a request for the sandbox package or opens the company file at path_ directly
// to count transactions or check the trial balance.
class TxnDeleteTest : public SandboxTest {
protected:
    // A balanced journal with 10.00 on each side between two accounts. The date fills %1, and the
    // TxnID read back from JournalEntryRet is returned.
    QString AddJournal(const char* date) {
        return AddAndRead(
            QStringLiteral(
                "<JournalEntryAddRq><JournalEntryAdd><TxnDate>%1</TxnDate><RefNumber>Tarvola</RefNumber>"
                "<JournalDebitLine><AccountRef><FullName>Freight Income</FullName></AccountRef>"
                "<Amount>10.00</Amount><Memo>Batch No: 7 </Memo></JournalDebitLine>"
                "<JournalCreditLine><AccountRef><FullName>Sales</FullName></AccountRef>"
                "<Amount>10.00</Amount><Memo>Batch No: 7 </Memo></JournalCreditLine>"
                "</JournalEntryAdd></JournalEntryAddRq>")
                .arg(QLatin1String(date)),
            "JournalEntryRet", "TxnID");
    }
    // A bill of 25.00 on one expense line. Its RefNumber INV-1 and Memo PI1 are what the delete
    // response and the touch test check later.
    QString AddBill(const char* date) {
        return AddAndRead(
            QStringLiteral("<BillAddRq><BillAdd><VendorRef><FullName>TarvolaAP</FullName></VendorRef>"
                           "<TxnDate>%1</TxnDate><RefNumber>INV-1</RefNumber><Memo>PI1</Memo>"
                           "<ExpenseLineAdd><AccountRef><FullName>Freight Income</FullName></AccountRef>"
                           "<Amount>25.00</Amount><SalesTaxCodeRef><FullName>FRE</FullName></SalesTaxCodeRef>"
                           "</ExpenseLineAdd></BillAdd></BillAddRq>")
                .arg(QLatin1String(date)),
            "BillRet", "TxnID");
    }
    // The requestID is fixed at 4, which the first test expects echoed. arg(type, txnId) fills %1
    // and %2 in one pass, so text in the type is not read as a second placeholder.
    Answer Delete(const QString& type, const QString& txnId) {
        return Send(QStringLiteral(
                        "<TxnDelRq requestID=\"4\"><TxnDelType>%1</TxnDelType><TxnID>%2</TxnID></TxnDelRq>")
                        .arg(type, txnId));
    }
    // Opens its own CompanyFile on each call, so it sees what earlier requests left. It returns -1
    // when the query yields no row, which keeps that case apart from a real count of 0.
    int Count(const QString& kind) {
        CompanyFile file(path_);
        QSqlQuery& query = file.Run(QStringLiteral("SELECT count(*) FROM txn WHERE kind = ?"), {kind});
        return query.next() ? query.value(0).toInt() : -1;
    }
    bool Balanced() {
        CompanyFile file(path_);
        const TrialBalance balance = ComputeTrialBalance(file);
        return balance.debit == balance.credit;
    }
};

// Deleting the bill must remove it and its postings while the journal stays and the books balance.
// Deleting the journal as well leaves both totals at zero.
TEST_F(TxnDeleteTest, DeletesTheTransactionAndWhatItPosted) {
    const QString bill = AddBill("2026-12-02");
    const QString journal = AddJournal("2026-12-03");
    const Answer answer = Delete(QStringLiteral("Bill"), bill);
    // This is an ASSERT because the checks that follow read the response body.
    ASSERT_EQ(answer.code, QStringLiteral("0")) << answer.message.toStdString();
    EXPECT_EQ(QString::fromUtf8(answer.Rs().name()), QStringLiteral("TxnDelRs"));
    EXPECT_EQ(QString::fromUtf8(answer.Rs().attribute("requestID").value()), QStringLiteral("4"));
    EXPECT_EQ(QString::fromUtf8(answer.Rs().child("TxnDelType").text().get()), QStringLiteral("Bill"));
    EXPECT_EQ(QString::fromUtf8(answer.Rs().child("TxnID").text().get()), bill);
    // TimeDeleted is set when the request runs, so only its presence is checked.
    EXPECT_FALSE(QString::fromUtf8(answer.Rs().child("TimeDeleted").text().get()).isEmpty());
    EXPECT_EQ(QString::fromUtf8(answer.Rs().child("RefNumber").text().get()), QStringLiteral("INV-1"));
    EXPECT_EQ(Count(QStringLiteral("Bill")), 0);
    EXPECT_EQ(Count(QStringLiteral("JournalEntry")), 1);
    EXPECT_TRUE(Balanced());

    ASSERT_EQ(Delete(QStringLiteral("JournalEntry"), journal).code, QStringLiteral("0"));
    CompanyFile file(path_);
    const TrialBalance balance = ComputeTrialBalance(file);
    EXPECT_EQ(balance.debit, 0);
    EXPECT_EQ(balance.credit, 0);
}

// An id the file does not hold, or holds as another kind, is an unknown
// object; the same delete twice finds nothing the second time.
TEST_F(TxnDeleteTest, UnknownObjectIsAnsweredWith3120AndChangesNothing) {
    const QString journal = AddJournal("2026-12-03");
    // Three ids that should not resolve: one never issued, the journal's id asked for as a Bill,
    // and the same id asked for as a VendorCredit.
    const struct {
        const char* type;
        QString id;
    } cases[] = {
        {"JournalEntry", QStringLiteral("99-1765692000")}, {"Bill", journal}, {"VendorCredit", journal}};
    for (const auto& unknown : cases) {
        SCOPED_TRACE(unknown.type);
        const Answer answer = Delete(QLatin1String(unknown.type), unknown.id);
        EXPECT_EQ(answer.code, QStringLiteral("3120"));
        EXPECT_EQ(answer.severity, QStringLiteral("Error"));
        // The id fills %1. The double spaces after each sentence are part of the expected text and
        // must match exactly.
        EXPECT_EQ(answer.message, QStringLiteral("Object \"%1\" specified in the request cannot be found.  "
                                                 "QuickBooks error message: Invalid argument.  The specified "
                                                 "record does not exist in the list.")
                                      .arg(unknown.id));
    }
    // None of the refused deletes removed the journal.
    EXPECT_EQ(Count(QStringLiteral("JournalEntry")), 1);
    ASSERT_EQ(Delete(QStringLiteral("JournalEntry"), journal).code, QStringLiteral("0"));
    // A second delete of an id already deleted gets the same unknown-object answer.
    EXPECT_EQ(Delete(QStringLiteral("JournalEntry"), journal).code, QStringLiteral("3120"));
}

// The journal dated on the closing day and the earlier bill are refused. The journal dated after
// the closing day is deleted.
TEST_F(TxnDeleteTest, TransactionsOnOrBeforeTheClosingDateAreRefused) {
    const QString onTheDay = AddJournal("2026-11-30");
    const QString after = AddJournal("2026-12-01");
    const QString bill = AddBill("2026-11-02");
    {
        // The braces end this CompanyFile's lifetime before the next request goes to the package.
        CompanyFile file(path_);
        SetClosingDate(file, QDate(2026, 11, 30));
        EXPECT_EQ(ClosingDate(file), QDate(2026, 11, 30));
    }
    const Answer refused = Delete(QStringLiteral("JournalEntry"), onTheDay);
    EXPECT_EQ(refused.code, QStringLiteral("3161"));
    // The message prints the closing date day first, with slashes.
    EXPECT_EQ(refused.message,
              QStringLiteral("There was an error when deleting a General Journal transaction.  "
                             "Reckon error message: The transaction is dated on or before the "
                             "closing date (30/11/2026) and cannot be deleted."));
    EXPECT_EQ(Delete(QStringLiteral("Bill"), bill).code, QStringLiteral("3161"));
    EXPECT_EQ(Delete(QStringLiteral("JournalEntry"), after).code, QStringLiteral("0"));
    // The journal on the closing day remains; the later one is gone.
    EXPECT_EQ(Count(QStringLiteral("JournalEntry")), 1);
    EXPECT_EQ(Count(QStringLiteral("Bill")), 1);
    {
        CompanyFile file(path_);
        // An invalid QDate clears the closing date, after which the journal refused earlier can be
        // deleted.
        SetClosingDate(file, QDate());
        EXPECT_FALSE(ClosingDate(file).isValid());
    }
    EXPECT_EQ(Delete(QStringLiteral("JournalEntry"), onTheDay).code, QStringLiteral("0"));
}

// The request takes TxnDelType then TxnID and nothing else; an EditSequence
// is not part of it.
TEST_F(TxnDeleteTest, RequestOutsideTheSchemaIsAParseError) {
    const QString journal = AddJournal("2026-12-03");
    // Four bodies: TxnID placed before TxnDelType, an extra EditSequence, an unknown type name,
    // and a missing TxnID. Each is wrapped by Envelope, sent through Raw, and expected to throw.
    for (const QString& body :
         {QStringLiteral("<TxnID>%1</TxnID><TxnDelType>JournalEntry</TxnDelType>"),
          QStringLiteral(
              "<TxnDelType>JournalEntry</TxnDelType><TxnID>%1</TxnID><EditSequence>1</EditSequence>"),
          QStringLiteral("<TxnDelType>Journal</TxnDelType><TxnID>%1</TxnID>"),
          QStringLiteral("<TxnDelType>JournalEntry</TxnDelType>")}) {
        SCOPED_TRACE(body.toStdString());
        // replace is used in place of arg so that the last body, which has no placeholder, passes
        // through unchanged.
        EXPECT_THROW(
            Raw(Envelope(QStringLiteral("<TxnDelRq>") + QString(body).replace(QStringLiteral("%1"), journal) +
                         QStringLiteral("</TxnDelRq>"))),
            std::exception);
    }
    // The journal survives all four rejected requests.
    EXPECT_EQ(Count(QStringLiteral("JournalEntry")), 1);
}

// The three bill fields compared before and after the sandbox tool edits the bill.
struct Versions {
    QString editSequence;
    QString timeModified;
    QString memo;
};

TEST_F(TxnDeleteTest, TouchEditsTheTransactionAsTheUserWould) {
    const QString bill = AddBill("2026-12-02");
    // Queries the bill by its TxnID each time it is called, so every read gets the current values.
    const auto read = [&] {
        const Answer answer = Send(QStringLiteral("<BillQueryRq><TxnID>%1</TxnID></BillQueryRq>").arg(bill));
        return Versions{answer.Value("BillRet", "EditSequence"), answer.Value("BillRet", "TimeModified"),
                        answer.Value("BillRet", "Memo")};
    };
    const Versions before = read();
    QProcess tool;
    // The tool's path is built at compile time from TARVOLAQB_BINARY_DIR. It runs as a separate
    // process on the same file.
    tool.start(QStringLiteral(TARVOLAQB_BINARY_DIR "/tools/tarvolaqb-sandbox/tarvolaqb-sandbox"),
               {QStringLiteral("touch"), path_, bill});
    // Waits up to 60000 ms; a false result on timeout stops the test.
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const Versions after = read();
    EXPECT_NE(after.editSequence, before.editSequence);
    EXPECT_EQ(after.memo, QStringLiteral("PI1 (edited)"));
    // Both values are QStrings, so this comparison is lexical.
    EXPECT_GE(after.timeModified, before.timeModified);

    // The tool also sets the closing date. The one given here is not earlier than the bill's date,
    // so deleting the bill is refused.
    tool.start(QStringLiteral(TARVOLAQB_BINARY_DIR "/tools/tarvolaqb-sandbox/tarvolaqb-sandbox"),
               {QStringLiteral("closing-date"), path_, QStringLiteral("2026-12-31")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(Delete(QStringLiteral("Bill"), bill).code, QStringLiteral("3161"));

    tool.start(QStringLiteral(TARVOLAQB_BINARY_DIR "/tools/tarvolaqb-sandbox/tarvolaqb-sandbox"),
               {QStringLiteral("touch"), path_, QStringLiteral("nothing-here")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    // Touching an id the file does not hold makes the tool exit with code 1.
    EXPECT_EQ(tool.exitCode(), 1);
}

}  // namespace
}  // namespace tarvolaqb::sandbox::testing
