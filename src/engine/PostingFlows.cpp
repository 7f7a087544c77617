#include "engine/PostingFlows.h"

#include <QSet>

#include "core/LogFile.h"
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"

namespace tarvolaqb {

namespace {

QString TxnDate(const StagedRow& row) {
    return FormatTxnDate(row.Value(QStringLiteral("TRANSACTIONDATE")).toDate());
}

bool IsDated(const StagedRow& row) {
    return row.Value(QStringLiteral("TRANSACTIONDATE")).toDate().isValid();
}

// The invoice batch numbers with a line that has no transaction date: such an
// invoice cannot be sent, and none of its lines may slip through unreported.
QSet<QString> UndatedInvoices(const QList<StagedRow>& lines) {
    QSet<QString> undated;
    for (const StagedRow& line : lines)
        if (!IsDated(line)) undated.insert(line.Text(QStringLiteral("INVOICEBATCHNO")));
    return undated;
}

// The invoice ends at this line: it is the last line, or the next line
// belongs to another invoice batch number (exact text comparison).
bool IsLastInvoiceLine(const QList<StagedRow>& lines, qsizetype index) {
    if (index + 1 >= lines.size()) return true;
    return lines[index + 1].Text(QStringLiteral("INVOICEBATCHNO")) !=
           lines[index].Text(QStringLiteral("INVOICEBATCHNO"));
}

}  // namespace

void PostingFlows::PostModule(int h, const QString& table, BatchState& batch) {
    ModuleProgress progress(ui_, batch.rowBase + h);
    tally_ = PostingTally(batch.outcome, table);
    // The invoices go by the catalogue's spelling of their table, which their history records.
    const ModuleInfo* module = FindModule(table);
    if (module && module->kind == PostingKind::BillOrVendorCredit)
        PostPurchaseInvoices(QLatin1String(module->tableName), progress, batch);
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
void PostingFlows::PostPurchaseInvoices(const QString& table, ModuleProgress& progress, BatchState& batch) {
    const QList<StagedRow> lines = store_.InvoiceLines();
    progress.SetMaximum(static_cast<int>(lines.size()));
    const QSet<QString> undated = UndatedInvoices(lines);
    BillPosting& bills = gateway_.Bills();
    bool invoiceStarted = false;
    bool isCredit = false;
    PostingValue invoice;
    QVariant postingId;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const StagedRow& line = lines[i];
        const QString key = line.Text(QStringLiteral("INVOICEBATCHNO"));
        if (undated.contains(key)) {
            progress.CountRecord();
            if (IsLastInvoiceLine(lines, i))
                RecordError(table, {key, {}, {}}, kTransactionDateMissing, true, progress, batch);
            continue;
        }
        if (PassesCutover(line)) {
            progress.CountRecord();
            if (!invoiceStarted) {
                invoiceStarted = true;
                tally_.Begin(key);
                postingId = store_.PostingId(table, {key, {}, {}});
                isCredit = IsSupplierCredit(key);
                const QString supplier = line.Text(QStringLiteral("SUPPLIER"));
                const QString date = TxnDate(line);
                const QString refNumber = line.Text(QStringLiteral("SUPPLIERINVNO"));
                invoice = isCredit
                              ? VendorCreditValue(supplier, date, refNumber, key)
                              : BillValue(supplier, date, refNumber,
                                          mappings_.GetTermsCode(line.Text(QStringLiteral("CREDITTERM"))),
                                          key, QStringLiteral("False"));
            }
            const QString costCentre = line.Text(QStringLiteral("DEBITCOSTCENTRECODE"));
            const double amount = RoundAmount(line.Number(QStringLiteral("FINANCIALCOST")), 2);
            invoice.lines.append(bills.BillLine(isCredit, costCentre, mappings_.GetAccountCode(costCentre),
                                                line.Text(QStringLiteral("LINEDESCRIPTION")),
                                                mappings_.GetTaxCode(line.Text(QStringLiteral("TAXCODE"))),
                                                amount));
            tally_.AddInvoiceLine(amount, RoundAmount(line.Number(QStringLiteral("FINANCIALTAX")), 2),
                                  isCredit);
        }
        if (invoiceStarted && IsLastInvoiceLine(lines, i)) {
            invoiceStarted = false;
            SendInvoice(table, key, invoice, postingId, progress, batch);
        } else if (IsLastInvoiceLine(lines, i)) {
            tally_.Begin(key);
            tally_.BeforeCutover();
        }
    }
}

void PostingFlows::SendInvoice(const QString& table, const QString& key, const PostingValue& invoice,
                               const QVariant& postingId, ModuleProgress& progress, BatchState& batch) {
    const PostingKey posting{key, {}, {}};
    BillPosting& bills = gateway_.Bills();
    if (store_.IsAlreadyPosted(table, key, postingId)) {
        RecordError(table, posting, kRecordExists, false, progress, batch);
        return;
    }
    bills.WriteBillOrCredit(invoice);
    const bool isCredit = invoice.objectName == QLatin1String("VendorCredit");
    const PostResult result = recovery_.Send(
        table, key, postingId, invoice, [&] { return bills.SendBillOrCredit(isCredit); },
        [&] { tally_.Sent(invoice, gateway_.Channel()); });
    if (result.ok)
        tally_.Posted();
    else
        RecordError(table, posting, result.message, true, progress, batch);
}

void PostingFlows::PostPostings(const QString& table, ModuleProgress& progress, BatchState& batch) {
    const bool suppliers = ModulePostingKind(table) == PostingKind::Vendor;
    const QList<PostingKey> postings = store_.ListPostingKeys(table);
    progress.SetMaximum(static_cast<int>(postings.size()));
    for (const PostingKey& posting : postings) {
        progress.CountRecord();
        tally_.Begin(posting.keyValue);
        // Without a date the aggregation queries find no lines for the posting.
        if (!suppliers && !posting.transactionDate.isValid()) {
            RecordError(table, posting, kTransactionDateMissing, true, progress, batch);
            continue;
        }
        const QVariant postingId = suppliers ? QVariant() : store_.PostingId(table, posting);
        if (!suppliers && store_.IsAlreadyPosted(table, posting.keyValue, postingId)) {
            TallyJournalRows(table, posting);
            RecordError(table, posting, kRecordExists, false, progress, batch);
            continue;
        }
        const QList<StagedRow> debitLines = store_.DebitLines(table, posting);
        QList<StagedRow> lineRows = debitLines;
        PostingValue journal;
        if (!suppliers) {
            lineRows = store_.CreditLines(table, posting);
            journal = BuildJournal(table, debitLines, lineRows, batch);
            // A posting with debit rows only is still sent: the package refuses
            // it as out of balance and its rows say so.
            if (lineRows.isEmpty()) lineRows = debitLines;
        }
        if (lineRows.isEmpty()) continue;
        if (!suppliers) gateway_.Journals().WriteJournal(journal);
        // Suppliers post the supplier's first row, journals the built entry.
        const StagedRow& current = suppliers ? lineRows.first() : lineRows.last();
        PostResult result;
        if (journal.HasLines()) {
            // The tally takes the status code of the add just sent, before recovery may send another.
            result = recovery_.Send(
                table, posting.keyValue, postingId, journal,
                [&] { return gateway_.PostRecord(table, current); },
                [&] { tally_.Sent(journal, gateway_.Channel()); });
        } else {
            // Vendors go without error recovery: they are found by name and
            // modified, so sending one again never doubles it; one whose add
            // or change lost its connection (open again since) is sent again.
            result = gateway_.PostRecord(table, current);
            if (suppliers && !result.ok && gateway_.Channel().LastRequestLostConnection())
                result = gateway_.PostRecord(table, current);
            if (!result.beforeCutover) tally_.SupplierSent(result, gateway_.Channel());
        }
        const bool beforeCutover = result.beforeCutover;
        if (result.ok) {
            if (beforeCutover) {
                progress.UncountRecord();
                tally_.BeforeCutover();
                continue;
            }
            tally_.Posted();
            continue;
        }
        if (result.message == kJournalNotInBalance)
            WriteLogFile(programFolder_ + QStringLiteral("log1.txt"), {gateway_.Channel().XMLDoc().Text()});
        RecordError(table, posting, result.message, true, progress, batch);
    }
}

// The journal entry of a posting: dated by its first row, a line per row
// eligible after the cutover, debits first.
PostingValue PostingFlows::BuildJournal(const QString& table, const QList<StagedRow>& debitLines,
                                        const QList<StagedRow>& creditLines, const BatchState& batch) {
    const JournalPosting& journals = gateway_.Journals();
    const QList<StagedRow>& firstSide = debitLines.isEmpty() ? creditLines : debitLines;
    if (firstSide.isEmpty()) return {};
    PostingValue journal = JournalValue(TxnDate(firstSide.first()), QStringLiteral("Tarvola"));
    // The two sides differ only in the cost centre column and the line's side.
    const auto addLines = [&](const QList<StagedRow>& rows, bool debit) {
        const QString costCentreField =
            debit ? QStringLiteral("DEBITCOSTCENTRECODE") : QStringLiteral("CREDITCOSTCENTRECODE");
        for (const StagedRow& row : rows) {
            if (!PassesCutover(row)) continue;
            TallyJournalRow(row, debit);
            const QString costCentre = row.Text(costCentreField);
            journal.lines.append(journals.JournalLine(debit, costCentre, mappings_.GetAccountCode(costCentre),
                                                      table, GetJournalValue(table, row),
                                                      BuildJournalMemo(table, batch.batchNumber, row), row));
        }
    };
    addLines(debitLines, true);
    addLines(creditLines, false);
    return journal;
}

// A posting found in the company file is not built again; its rows are still
// counted in the ERP's control totals.
void PostingFlows::TallyJournalRows(const QString& table, const PostingKey& posting) {
    for (const StagedRow& row : store_.DebitLines(table, posting))
        if (PassesCutover(row)) TallyJournalRow(row, true);
    for (const StagedRow& row : store_.CreditLines(table, posting))
        if (PassesCutover(row)) TallyJournalRow(row, false);
}

// A receivable or payable line carries its tax in its amount; any other line
// of a taxed module carries it apart, as GST.
void PostingFlows::TallyJournalRow(const StagedRow& row, bool debit) {
    const QString costCentre =
        row.Text(debit ? QStringLiteral("DEBITCOSTCENTRECODE") : QStringLiteral("CREDITCOSTCENTRECODE"));
    tally_.AddJournalRow(row, debit, !mappings_.IsAPARAccount(mappings_.GetAccountCode(costCentre)));
}

void PostingFlows::RecordError(const QString& table, const PostingKey& posting, const QString& message,
                               bool rejection, ModuleProgress& progress, BatchState& batch) {
    progress.ShowError({message, rejection ? tally_.StatusCode() : QString(), rejection});
    if (rejection) batch.failed = true;
    if (rejection)
        tally_.Rejected(message);
    else
        tally_.AlreadyThere();
    store_.SetTransactionStatus(table, posting,
                                rejection ? RowStatus::TransactionInvalid : RowStatus::RecordExists, message);
}

}  // namespace tarvolaqb
