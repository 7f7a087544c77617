/*
 * Turns aggregated staged rows into a journal entry add request held in the channel's document,
 * then sends it. StartJournal writes the header. Each AddJournalDebitLine or AddJournalCreditLine
 * finds that JournalEntryAdd element again and appends a line built by JournalLine from the
 * mappings and options. StartJournal must come first, because AddLine drops a line when no journal
 * element is found. SendJournal posts the request, or skips it when no line was added.
 * LoadExistingJournalIDs separately keeps those earlier entry ids that still exist.
 */
#include "gateway/JournalPosting.h"

#include <cmath>

#include "core/LogFile.h"
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "gateway/Amounts.h"
#include "gateway/ExistingIds.h"
#include "gateway/ProgramFolder.h"

namespace tarvolaqb {

namespace {

// The names journal lines give as entities on receivable and payable accounts.
const QString kLinkCustomer = QStringLiteral("Tarvola");
const QString kLinkVendor = QStringLiteral("TarvolaAP");

}  // namespace

double GetJournalValue(const QString& table, const StagedRow& row) {
    const QString field = ModuleValueField(table);
    // An empty field name means the table has no value field, so the row is not read at all.
    if (field.isEmpty()) return 0;
    return RoundAmount(row.Number(field), 2);
}

namespace {

void AppendJournalLine(pugi::xml_node journal, const PostingLine& posting) {
    // The append order fixes the element order in the request. Optional elements are left out
    // rather than sent empty.
    pugi::xml_node line =
        journal.append_child(posting.side == LineSide::Debit ? "JournalDebitLine" : "JournalCreditLine");
    AppendRef(line, QStringLiteral("AccountRef"), posting.account);
    AppendElement(line, QStringLiteral("Amount"), FormatCents(posting.amount));
    if (posting.hasTax) AppendElement(line, QStringLiteral("TaxAmount"), FormatCents(posting.tax));
    AppendElement(line, QStringLiteral("Memo"), posting.memo);
    if (!posting.entity.isEmpty()) AppendRef(line, QStringLiteral("EntityRef"), posting.entity);
    if (!posting.className.isEmpty()) AppendRef(line, QStringLiteral("ClassRef"), posting.className);
    if (posting.namesTax) AppendRef(line, QStringLiteral("ItemSalesTaxRef"), posting.taxName);
}

pugi::xml_node JournalBeingBuilt(RequestChannel& channel) {
    // Gives a null node when the document holds no journal add, as before StartJournal; every
    // caller tests for that.
    return channel.XMLDoc().Find({"QBXMLMsgsRq", "JournalEntryAddRq", "JournalEntryAdd"});
}

}  // namespace

PostingLine JournalPosting::JournalLine(bool debit, const QString& costCentreCode,
                                        const QString& accountFullName, const QString& table, double amount,
                                        const QString& memo, const StagedRow& row) const {
    const bool taxed = IsTaxedModule(table);
    // The tax is always taken as positive.
    const double tax = taxed ? std::fabs(RoundAmount(row.Number(QStringLiteral("FINANCIALTAX")), 2)) : 0.0;
    const bool receivableOrPayable = mappings_.IsAPARAccount(accountFullName);
    // A receivable or payable line carries the gross amount; any other line of
    // a taxed module carries its net amount with the tax beside it.
    const bool taxOnLine = taxed && !receivableOrPayable;

    PostingLine line;
    line.side = debit ? LineSide::Debit : LineSide::Credit;
    line.account = accountFullName;
    // Example: an amount of 100.00 with tax 10.00 on a receivable account gives 11000 cents and no
    // TaxAmount. On any other account of a taxed module it gives 10000 cents plus a TaxAmount of
    // 1000.
    line.amount = ToCents(taxed && receivableOrPayable ? amount + tax : amount);
    line.hasTax = taxOnLine;
    line.tax = taxOnLine ? ToCents(tax) : 0;
    // The memo is cut here, so callers may pass text longer than kMemoLength.
    line.memo = memo.left(kMemoLength);
    const QString accountType = mappings_.GetAccountType(accountFullName);
    // The two account types are tested separately; an account of neither type gets no EntityRef.
    if (accountType == QLatin1String("AccountsReceivable")) line.entity = kLinkCustomer;
    if (accountType == QLatin1String("AccountsPayable")) line.entity = kLinkVendor;
    const QString className = mappings_.GetAccountClass(costCentreCode);
    // A blank or whitespace-only class mapping sends no ClassRef, even when classes are turned on.
    if (options_.useClass && !className.trimmed().isEmpty()) line.className = className;
    // A sales-freight debit row has no TAXCODE: such a line names no tax item.
    const QString taxCode = row.Text(QStringLiteral("TAXCODE"));
    line.namesTax = taxOnLine && !taxCode.trimmed().isEmpty();
    if (line.namesTax) line.taxName = mappings_.GetSalesTaxItem(taxCode);
    return line;
}

void JournalPosting::WriteJournal(const PostingValue& journal) {
    // Opens a new JournalEntry Add message; JournalBeingBuilt later finds its JournalEntryAdd
    // child by this path.
    pugi::xml_node request = channel_.StartMessage(QStringLiteral("JournalEntry"), QStringLiteral("Add"),
                                                   channel_.CounterRequestId());
    pugi::xml_node add = AppendElement(request, QStringLiteral("JournalEntryAdd"));
    AppendElement(add, QStringLiteral("TxnDate"), journal.txnDate);
    AppendElement(add, QStringLiteral("RefNumber"), journal.refNumber);
    // Lines already in the value are written now. StartJournal passes a value with none, so its
    // lines arrive later through AddLine.
    for (const PostingLine& line : journal.lines) AppendJournalLine(add, line);
}

void JournalPosting::StartJournal(const QString& txnDate, const QString& refNumber) {
    WriteJournal(JournalValue(txnDate, refNumber));
}

void JournalPosting::AddJournalDebitLine(const QString& costCentreCode, const QString& accountFullName,
                                         const QString& table, double amount, const QString& memo,
                                         const StagedRow& row) {
    AddLine(true, costCentreCode, accountFullName, table, amount, memo, row);
}

void JournalPosting::AddJournalCreditLine(const QString& costCentreCode, const QString& accountFullName,
                                          const QString& table, double amount, const QString& memo,
                                          const StagedRow& row) {
    AddLine(false, costCentreCode, accountFullName, table, amount, memo, row);
}

void JournalPosting::AddLine(bool debit, const QString& costCentreCode, const QString& accountFullName,
                             const QString& table, double amount, const QString& memo, const StagedRow& row) {
    const pugi::xml_node journal = JournalBeingBuilt(channel_);
    // With no journal under construction, the line is dropped without an error.
    if (journal)
        AppendJournalLine(journal,
                          JournalLine(debit, costCentreCode, accountFullName, table, amount, memo, row));
}

bool JournalPosting::HasLines() const {
    const pugi::xml_node journal = JournalBeingBuilt(channel_);
    // A null journal node has no children, so this is false before StartJournal.
    return journal.child("JournalDebitLine") || journal.child("JournalCreditLine");
}

PostResult JournalPosting::SendJournal() {
    // The text is taken before the line check, so full debug shows the request even when it is not
    // sent.
    const QString text = channel_.XMLDoc().Text();
    if (channel_.Mode().fullDebug) channel_.Ui().ShowRequestXml(text, true);
    PostResult result;
    // A journal without lines is reported as success, with beforeCutover set and no TxnID, and no
    // request goes out.
    if (!HasLines()) {
        result.ok = true;
        result.beforeCutover = true;
        return result;
    }
    // The value goes in naming the response element and field to read, and is expected back
    // holding the new TxnID.
    result.value = QStringLiteral("JournalEntryRet;TxnID");
    result.ok = channel_.SendRequest(QStringLiteral("JournalEntry"), QStringLiteral("Add"), text,
                                     result.message, result.value);
    // On failure the value is cleared, so a caller never mistakes the field path for an id.
    if (!result.ok) result.value.clear();
    return result;
}

void JournalPosting::LoadExistingJournalIDs(const QStringList& recordedIds) {
    // The previous list is replaced, not merged.
    existingJournalIds_ = FindExistingTxnIds(channel_, QStringLiteral("JournalEntry"), recordedIds);
    // In full debug the ids still present are also written to TxnIDs.txt in the program folder.
    if (channel_.Mode().fullDebug)
        WriteLogFile(ProgramFile(programFolder_, QStringLiteral("TxnIDs.txt")), existingJournalIds_);
}

}  // namespace tarvolaqb
