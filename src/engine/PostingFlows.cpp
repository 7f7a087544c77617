#include "engine/PostingFlows.h"

#include <optional>

#include "core/LogFile.h"
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"

namespace tarvolaqb {

namespace {

const QString kPurchaseInvoices = QStringLiteral("FINANCIALPURCHASEINVOICES");
const QString kSuppliers = QStringLiteral("FINANCIALSUPPLIERS");

bool SameTable(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString TxnDate(const StagedRow& row) { return FormatTxnDate(row.Value(QStringLiteral("TRANSACTIONDATE")).toDate()); }

// The invoice ends at this line: it is the last line, or the next line
// belongs to another invoice batch number (exact text comparison).
bool IsLastInvoiceLine(const QList<StagedRow>& lines, qsizetype index) {
    if (index + 1 >= lines.size()) return true;
    return lines[index + 1].Text(QStringLiteral("INVOICEBATCHNO")) != lines[index].Text(QStringLiteral("INVOICEBATCHNO"));
}

}  // namespace

void PostingFlows::PostModule(int h, const QString& table, BatchState& batch) {
    ModuleProgress progress(ui_, batch.rowBase + h);
    if (SameTable(table, kPurchaseInvoices))
        PostPurchaseInvoices(progress, batch);
    else
        PostPostings(table, progress, batch);
    // The last posting's outcome is committed with the next one's record;
    // the module's end commits it.
    store_.FlushMessageSets();
    progress.Finish();
}

bool PostingFlows::PassesCutover(const StagedRow& row) const {
    if (cutover_.isNull()) return true;
    const QDate date = row.Value(QStringLiteral("TRANSACTIONDATE")).toDate();
    return date.isValid() && date >= cutover_;
}

// Lines arrive ordered by invoice batch number; one bill or vendor credit per
// run of lines sharing that number. A line before the cutover is neither
// counted nor sent. The invoice is sent at its last line even when that line
// itself precedes the cutover, so its eligible lines are never carried into
// the next invoice's request.
void PostingFlows::PostPurchaseInvoices(ModuleProgress& progress, BatchState& batch) {
    const QList<StagedRow> lines = store_.InvoiceLines();
    progress.SetMaximum(static_cast<int>(lines.size()));
    BillPosting& bills = gateway_.Bills();
    bool invoiceStarted = false;
    bool isCredit = false;
    QVariant postingId;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const StagedRow& line = lines[i];
        const QString key = line.Text(QStringLiteral("INVOICEBATCHNO"));
        if (PassesCutover(line)) {
            progress.CountRecord();
            if (!invoiceStarted) {
                invoiceStarted = true;
                postingId = store_.PostingId(kPurchaseInvoices, {key, {}, {}});
                isCredit = IsSupplierCredit(key);
                const QString date = TxnDate(line);
                if (isCredit)
                    bills.StartVendorCredit(line.Text(QStringLiteral("SUPPLIER")), date,
                                            line.Text(QStringLiteral("SUPPLIERINVNO")), key);
                else
                    bills.StartBill(line.Text(QStringLiteral("SUPPLIER")), date, date,
                                    line.Text(QStringLiteral("SUPPLIERINVNO")),
                                    mappings_.GetTermsCode(line.Text(QStringLiteral("CREDITTERM"))), key,
                                    QStringLiteral("False"), mappings_.GetTaxCode(line.Text(QStringLiteral("TAXCODE"))));
            }
            const QString costCentre = line.Text(QStringLiteral("DEBITCOSTCENTRECODE"));
            bills.AddBillLine(costCentre, mappings_.GetAccountCode(costCentre),
                              line.Text(QStringLiteral("LINEDESCRIPTION")),
                              mappings_.GetTaxCode(line.Text(QStringLiteral("TAXCODE"))),
                              RoundAmount(line.Number(QStringLiteral("FINANCIALCOST")), 2));
        }
        if (invoiceStarted && IsLastInvoiceLine(lines, i)) {
            invoiceStarted = false;
            SendInvoice(key, isCredit, postingId, progress, batch);
        }
    }
}

void PostingFlows::SendInvoice(const QString& key, bool isCredit, const QVariant& postingId, ModuleProgress& progress,
                               BatchState& batch) {
    const PostingKey posting{key, {}, {}};
    BillPosting& bills = gateway_.Bills();
    if (store_.IsAlreadyPosted(kPurchaseInvoices, key, postingId)) {
        RecordError(kPurchaseInvoices, posting, kRecordExists, false, progress, batch);
        return;
    }
    const PendingMessageSet set = recovery_.Open(kPurchaseInvoices, key, postingId);
    const PostResult result = recovery_.Settle(set, bills.SendBillOrCredit(isCredit));
    if (!result.ok) RecordError(kPurchaseInvoices, posting, result.message, true, progress, batch);
}

void PostingFlows::PostPostings(const QString& table, ModuleProgress& progress, BatchState& batch) {
    const bool suppliers = SameTable(table, kSuppliers);
    const QList<PostingKey> postings = store_.ListPostingKeys(table);
    progress.SetMaximum(static_cast<int>(postings.size()));
    for (const PostingKey& posting : postings) {
        const QVariant postingId = suppliers ? QVariant() : store_.PostingId(table, posting);
        progress.CountRecord();
        if (!suppliers && store_.IsAlreadyPosted(table, posting.keyValue, postingId)) {
            RecordError(table, posting, kRecordExists, false, progress, batch);
            continue;
        }
        const QList<StagedRow> debitLines = store_.DebitLines(table, posting);
        QList<StagedRow> lineRows = debitLines;
        if (!suppliers) {
            lineRows = store_.CreditLines(table, posting);
            BuildJournal(table, debitLines, lineRows, batch);
        }
        if (lineRows.isEmpty()) continue;
        // Suppliers post the supplier's first row, journals the built entry.
        const StagedRow& current = suppliers ? lineRows.first() : lineRows.last();
        // Vendors go without error recovery: they are found by name and
        // modified, so sending one again never doubles it.
        std::optional<PendingMessageSet> set;
        if (!suppliers && gateway_.Journals().HasLines()) set = recovery_.Open(table, posting.keyValue, postingId);
        PostResult result = gateway_.PostRecord(batch.batchNumber, table, current);
        if (set) result = recovery_.Settle(*set, result);
        if (result.ok) {
            if (!suppliers && result.value == QLatin1String("cutover")) progress.UncountRecord();
            continue;
        }
        if (result.message == kJournalNotInBalance)
            WriteLogFile(programFolder_ + QStringLiteral("log1.txt"), {gateway_.Channel().XMLDoc().Text()});
        RecordError(table, posting, result.message, true, progress, batch);
    }
}

void PostingFlows::BuildJournal(const QString& table, const QList<StagedRow>& debitLines,
                                const QList<StagedRow>& creditLines, const BatchState& batch) {
    JournalPosting& journals = gateway_.Journals();
    if (!debitLines.isEmpty()) journals.StartJournal(TxnDate(debitLines.first()), QStringLiteral("Tarvola"));
    for (const StagedRow& row : debitLines) {
        if (!PassesCutover(row)) continue;
        const QString costCentre = row.Text(QStringLiteral("DEBITCOSTCENTRECODE"));
        journals.AddJournalDebitLine(costCentre, mappings_.GetAccountCode(costCentre), table,
                                     GetJournalValue(table, row), BuildJournalMemo(table, batch.batchNumber, row),
                                     row);
    }
    for (const StagedRow& row : creditLines) {
        if (!PassesCutover(row)) continue;
        const QString costCentre = row.Text(QStringLiteral("CREDITCOSTCENTRECODE"));
        journals.AddJournalCreditLine(costCentre, mappings_.GetAccountCode(costCentre), table,
                                      GetJournalValue(table, row), BuildJournalMemo(table, batch.batchNumber, row),
                                      row);
    }
}

void PostingFlows::RecordError(const QString& table, const PostingKey& posting, const QString& message,
                               bool rejection, ModuleProgress& progress, BatchState& batch) {
    progress.ShowError(message);
    if (rejection) batch.failed = true;
    store_.SetTransactionStatus(table, posting, message);
}

}  // namespace tarvolaqb
