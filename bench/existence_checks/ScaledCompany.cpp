/*
 * Builds the inputs for the existence-check benchmarks: a sandbox company grown by copying rows in
 * its SQL tables, extra list elements copied the same way, a two-table batch file sized by counts,
 * and run hooks that pass every pre-run check. AddOne creates one journal and one bill through a
 * fresh sandbox processor session, so each copy starts from rows the processor itself wrote.
 * CopyTransaction and AddListElements then duplicate those rows with INSERT ... SELECT inside a
 * single CompanyTransaction, committed once at the end. Their id serials are function-static, so
 * ids keep rising across calls within one process.
 */
#include "ScaledCompany.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <stdexcept>

#include "BatchDescription.h"
#include "engine/BatchRun.h"
#include "gateway/Gateway.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/SandboxRequestProcessor.h"

namespace tarvolaqb::bench {

namespace {

// Puts one request inside the qbXML header and a QBXMLMsgsRq with onError=stopOnError; %1 takes
// the request text.
QString Envelope(const QString& request) {
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<?qbxml version=\"6.1\"?>\n<QBXML>\n"
               "<QBXMLMsgsRq onError=\"stopOnError\">\n%1\n</QBXMLMsgsRq>\n</QBXML>\n")
        .arg(request);
}

// The journal template: one debit line and one credit line of the same amount.
const QString kJournal = QStringLiteral(
    "<JournalEntryAddRq "
    "requestID=\"1\"><JournalEntryAdd><TxnDate>2022-01-01</TxnDate><RefNumber>Tarvola</RefNumber>"
    "<JournalDebitLine><AccountRef><FullName>Inventory</FullName></AccountRef><Amount>12.50</Amount>"
    "<Memo>Reference: K00001 Batch No: 1</Memo></JournalDebitLine>"
    "<JournalCreditLine><AccountRef><FullName>Cost of Sales</FullName></AccountRef><Amount>12.50</Amount>"
    "<Memo>Reference: K00001 Batch No: 1</Memo></JournalCreditLine></JournalEntryAdd></JournalEntryAddRq>");
const QString kBill = QStringLiteral(
    "<BillAddRq requestID=\"2\"><BillAdd><VendorRef><FullName>TarvolaAP</FullName></VendorRef>"
    "<TxnDate>2022-01-01</TxnDate><RefNumber>S-PI0001</RefNumber><Memo>PI0001</Memo>"
    "<ExpenseLineAdd><AccountRef><FullName>Purchases</FullName></AccountRef><Amount>20.00</Amount>"
    "<Memo>line</Memo><SalesTaxCodeRef><FullName>GST</FullName></SalesTaxCodeRef></ExpenseLineAdd>"
    "</BillAdd></BillAddRq>");

// The TxnID of the transaction a single add created.
QString AddOne(const QString& companyFile, const QString& request) {
    // Each call opens its own processor, connection and session and closes them all before reading
    // the response.
    sandbox::SandboxRequestProcessor processor{sandbox::SandboxOptions{}};
    processor.OpenConnection2(QString(), QStringLiteral("bench"), ConnectionPreference::Local);
    const QString ticket = processor.BeginSession(companyFile, 2);
    const QString response = processor.ProcessRequest(ticket, Envelope(request));
    processor.EndSession(ticket);
    processor.CloseConnection();
    // Takes the text between the first <TxnID> and the next </TxnID>; 7 is the length of
    // "<TxnID>". A response with no TxnID throws, carrying the whole response.
    const qsizetype start = response.indexOf(QLatin1String("<TxnID>"));
    if (start < 0) throw std::runtime_error("the template add was refused: " + response.toStdString());
    const qsizetype end = response.indexOf(QLatin1String("</TxnID>"), start);
    return response.mid(start + 7, end - start - 7);
}

// Ids in the package's shape whose first part (hexadecimal, from 0xB00000)
// no counter of the sandbox reaches in a benchmark.
QString CopyId(int serial) {
    // Upper-case hexadecimal, no padding: serial 1 gives a first part of B00001, serial 16 gives
    // B00010.
    return QStringLiteral("%1-1765692000").arg(0xB00000 + serial, 0, 16).toUpper();
}

// Each copy takes a new id from the shared serial and txn_number 1000 + serial, keeps every other
// column of the template row, then copies the template's postings under the new id.
void CopyTransaction(sandbox::CompanyFile& file, const QString& templateId, int copies, int& serial) {
    const QDate first(2022, 1, 1);
    // The span counts both end days; copy i falls i*days/copies days after first, so with 1826
    // days and 913 copies, copy 1 lands 2 days in, and since i < copies no copy passes the last
    // day.
    const qint64 days = first.daysTo(QDate(2026, 12, 31)) + 1;
    for (int i = 0; i < copies; ++i) {
        const QString id = CopyId(++serial);
        // The product is formed in 64 bits before dividing.
        const QString date = first.addDays(qint64(i) * days / copies).toString(Qt::ISODate);
        file.Run(
            QStringLiteral(
                "INSERT INTO txn (txn_id, kind, txn_date, ref_number, entity_id, txn_number, edit_sequence,"
                " time_created, time_modified, body) SELECT ?, kind, ?, ref_number, entity_id, ?,"
                " edit_sequence, time_created, time_modified, body FROM txn WHERE txn_id = ?"),
            {id, date, 1000 + serial, templateId});
        file.Run(QStringLiteral(
                     "INSERT INTO posting (txn_id, account_id, debit, credit) SELECT ?, account_id, debit,"
                     " credit FROM posting WHERE txn_id = ?"),
                 {id, templateId});
    }
}

// Spreads index from first to last inclusive: index 0 gets first, index count-1 gets last, and a
// single item gets first; count 3 over 10 days gives offsets 0, 5, 10.
QString DateOf(const QDate& first, const QDate& last, int index, int count) {
    return first.addDays(count > 1 ? qint64(index) * first.daysTo(last) / (count - 1) : 0)
        .toString(Qt::ISODate);
}

}  // namespace

QByteArray ScaledBatch(int batchNumber, int journals, int invoices, const QDate& first, const QDate& last) {
    QJsonArray rows;
    QJsonArray lines;
    // A double because it goes into JSON arrays as a number; numbering runs on from journal rows
    // into invoice lines, 1 to 2*(journals+invoices).
    double id = 0;
    // Each journal gives two rows sharing one date and key, with amounts 12.5 and 13.5; batch 1,
    // journal 7 has the key K1-00007.
    for (int i = 0; i < journals; ++i)
        for (int line = 0; line < 2; ++line)
            rows.append(QJsonArray{++id, double(batchNumber), DateOf(first, last, i, journals),
                                   QStringLiteral("K%1-%2").arg(batchNumber).arg(i, 5, 10, QLatin1Char('0')),
                                   12.5 + line, "1300", "5000"});
    for (int i = 0; i < invoices; ++i) {
        // Every invoice with i % 10 == 0 gets a C suffix and negative amounts: batch 1 gives
        // PI1-00000C for i 0 and PI1-00001 for i 1.
        const QString number = QStringLiteral("PI%1-%2%3")
                                   .arg(batchNumber)
                                   .arg(i, 5, 10, QLatin1Char('0'))
                                   .arg(i % 10 ? "" : "C");
        for (int line = 0; line < 2; ++line)
            lines.append(QJsonArray{++id, double(batchNumber), DateOf(first, last, i, invoices), number,
                                    "S" + number, "TarvolaAP", "30DAYS", "line",
                                    i % 10 ? 20.0 + line : -20.0 - line, "GST", "6000", "2100"});
    }
    // Each table's column list follows the order of its row arrays above: seven columns for
    // journals, twelve for invoices.
    const QJsonArray tables{
        QJsonObject{
            {"name", "FINANCIALINVENTORY"},
            {"columns",
             QJsonArray{DescribedColumn("SYSUNIQUEID", "DOUBLE PRECISION"),
                        DescribedColumn("BATCHFILENO", "DOUBLE PRECISION"),
                        DescribedColumn("TRANSACTIONDATE", "DATE"), DescribedColumn("TRANSACTIONREFERENCE"),
                        DescribedColumn("FINANCIALCOST", "DOUBLE PRECISION"),
                        DescribedColumn("DEBITCOSTCENTRECODE"), DescribedColumn("CREDITCOSTCENTRECODE")}},
            {"rows", rows}},
        QJsonObject{
            {"name", "FINANCIALPURCHASEINVOICES"},
            {"columns",
             QJsonArray{DescribedColumn("SYSUNIQUEID", "DOUBLE PRECISION"),
                        DescribedColumn("BATCHFILENO", "DOUBLE PRECISION"),
                        DescribedColumn("TRANSACTIONDATE", "DATE"), DescribedColumn("INVOICEBATCHNO"),
                        DescribedColumn("SUPPLIERINVNO"), DescribedColumn("SUPPLIER"),
                        DescribedColumn("CREDITTERM"), DescribedColumn("LINEDESCRIPTION"),
                        DescribedColumn("FINANCIALCOST", "DOUBLE PRECISION"), DescribedColumn("TAXCODE"),
                        DescribedColumn("DEBITCOSTCENTRECODE"), DescribedColumn("CREDITCOSTCENTRECODE")}},
            {"rows", lines}}};
    return MakeBatchFile(QJsonObject{{"tables", tables}});
}

// The two adds count towards the totals, so journals-1 and bills-1 copies follow; a count of 0 or
// 1 leaves the copy loop empty, still leaving one of each.
void AddJournalsAndBills(const QString& companyFile, int journals, int bills) {
    const QString journal = AddOne(companyFile, kJournal);
    const QString bill = AddOne(companyFile, kBill);
    sandbox::CompanyFile file(companyFile);
    sandbox::CompanyTransaction transaction(file);
    static int serial = 0;  // ids stay distinct when a company grows again
    CopyTransaction(file, journal, journals - 1, serial);
    CopyTransaction(file, bill, bills - 1, serial);
    // Commit comes only after both copy loops have run.
    transaction.Commit();
}

RunHooks BenchRunHooks(const QString& programFolder, Gateway& gateway) {
    RunHooks hooks;
    // The folder is concatenated as given, so it must end in a separator.
    hooks.inPath = [programFolder] { return programFolder + QStringLiteral("Pending/"); };
    hooks.outPath = [programFolder] { return programFolder + QStringLiteral("Processed/"); };
    hooks.cutover = [] { return QDate(); };
    hooks.taxCodesMapped = [] { return true; };
    hooks.termsMapped = [] { return true; };
    hooks.checkLinkCustomer = [] { return true; };
    // gateway is captured by reference, so it must outlive the hooks; the ids returned are
    // whatever the gateway holds after loading the recorded ones.
    hooks.loadExistingIds = [&gateway](const RecordedIds& recorded) {
        gateway.Bills().LoadExistingBillIDs(recorded.billIds);
        gateway.Journals().LoadExistingJournalIDs(recorded.journalIds);
        return ExistingIds{gateway.Bills().ExistingBillIds(), gateway.Journals().ExistingJournalIds()};
    };
    hooks.showPendingCount = [] {};
    hooks.stampLastRun = [] {};
    return hooks;
}

void AddListElements(const QString& companyFile, const QString& kind, int count) {
    sandbox::CompanyFile file(companyFile);
    // The template is one top-level element of the kind; a kind with none throws before anything
    // is inserted.
    QSqlQuery& first = file.Run(
        QStringLiteral("SELECT list_id FROM list_element WHERE kind = ? AND sublevel = 0 LIMIT 1"), {kind});
    if (!first.next()) throw std::runtime_error("no element to copy: " + kind.toStdString());
    const QString templateId = first.value(0).toString();
    file.FinishStatements();
    sandbox::CompanyTransaction transaction(file);
    static int serial = 0;  // list ids stay distinct across kinds
    for (int i = 0; i < count; ++i) {
        // Kind plus a zero-padded index, e.g. "Class 00042", used as both name and full_name.
        const QString name = QStringLiteral("%1 %2").arg(kind).arg(i, 5, 10, QLatin1Char('0'));
        // Copies are inserted active whatever the template's is_active.
        file.Run(
            QStringLiteral(
                "INSERT INTO list_element (list_id, kind, name, full_name, parent_id, sublevel, is_active,"
                " account_type, edit_sequence, time_created, time_modified, fields) SELECT ?, kind, ?, ?,"
                " parent_id, sublevel, 1, account_type, edit_sequence, time_created, time_modified, fields"
                " FROM list_element WHERE list_id = ?"),
            {QStringLiteral("%1-1765692000").arg(0xC00000 + serial++, 0, 16).toUpper(), name, name,
             templateId});
    }
    transaction.Commit();
}

}  // namespace tarvolaqb::bench
