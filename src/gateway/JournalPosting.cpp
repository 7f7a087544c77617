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
    if (field.isEmpty()) return 0;
    return RoundAmount(row.Number(field), 2);
}

void JournalPosting::StartJournal(const QString& txnDate, const QString& refNumber) {
    pugi::xml_node request = channel_.StartMessage(QStringLiteral("JournalEntry"), QStringLiteral("Add"),
                                                   channel_.CounterRequestId());
    pugi::xml_node journal = AppendElement(request, QStringLiteral("JournalEntryAdd"));
    AppendElement(journal, QStringLiteral("TxnDate"), txnDate);
    AppendElement(journal, QStringLiteral("RefNumber"), refNumber);
}

void JournalPosting::AddJournalDebitLine(const QString& costCentreCode, const QString& accountFullName,
                                         const QString& table, double amount, const QString& memo,
                                         const StagedRow& row) {
    AddLine("JournalDebitLine", costCentreCode, accountFullName, table, amount, memo, row);
}

void JournalPosting::AddJournalCreditLine(const QString& costCentreCode, const QString& accountFullName,
                                          const QString& table, double amount, const QString& memo,
                                          const StagedRow& row) {
    AddLine("JournalCreditLine", costCentreCode, accountFullName, table, amount, memo, row);
}

void JournalPosting::AddLine(const char* element, const QString& costCentreCode,
                             const QString& accountFullName, const QString& table, double amount,
                             const QString& memo, const StagedRow& row) {
    pugi::xml_node journal = channel_.XMLDoc().Find({"QBXMLMsgsRq", "JournalEntryAddRq", "JournalEntryAdd"});
    if (!journal) return;
    const bool taxed = IsTaxedModule(table);
    // The tax is always taken as positive.
    const double tax = taxed ? std::fabs(RoundAmount(row.Number(QStringLiteral("FINANCIALTAX")), 2)) : 0.0;
    const bool receivableOrPayable = mappings_.IsAPARAccount(accountFullName);
    // A receivable or payable line carries the gross amount; any other line of
    // a taxed module carries its net amount with the tax beside it.
    const bool taxOnLine = taxed && !receivableOrPayable;

    pugi::xml_node line = journal.append_child(element);
    AppendRef(line, QStringLiteral("AccountRef"), accountFullName);
    AppendElement(line, QStringLiteral("Amount"),
                  FormatAmount(taxed && receivableOrPayable ? amount + tax : amount));
    if (taxOnLine) AppendElement(line, QStringLiteral("TaxAmount"), FormatAmount(tax));
    AppendElement(line, QStringLiteral("Memo"), memo.left(kMemoLength));
    const QString accountType = mappings_.GetAccountType(accountFullName);
    if (accountType == QLatin1String("AccountsReceivable"))
        AppendRef(line, QStringLiteral("EntityRef"), kLinkCustomer);
    if (accountType == QLatin1String("AccountsPayable"))
        AppendRef(line, QStringLiteral("EntityRef"), kLinkVendor);
    const QString className = mappings_.GetAccountClass(costCentreCode);
    if (options_.useClass && !className.trimmed().isEmpty())
        AppendRef(line, QStringLiteral("ClassRef"), className);
    // A sales-freight debit row has no TAXCODE: such a line names no tax item.
    const QString taxCode = row.Text(QStringLiteral("TAXCODE"));
    if (taxOnLine && !taxCode.trimmed().isEmpty())
        AppendRef(line, QStringLiteral("ItemSalesTaxRef"), mappings_.GetSalesTaxItem(taxCode));
}

bool JournalPosting::HasLines() const {
    const pugi::xml_node journal =
        channel_.XMLDoc().Find({"QBXMLMsgsRq", "JournalEntryAddRq", "JournalEntryAdd"});
    return journal.child("JournalDebitLine") || journal.child("JournalCreditLine");
}

PostResult JournalPosting::SendJournal() {
    const QString text = channel_.XMLDoc().Text();
    if (channel_.Mode().fullDebug) channel_.Ui().ShowRequestXml(text, true);
    PostResult result;
    if (!HasLines()) {
        result.ok = true;
        result.beforeCutover = true;
        return result;
    }
    result.value = QStringLiteral("JournalEntryRet;TxnID");
    result.ok = channel_.SendRequest(QStringLiteral("JournalEntry"), QStringLiteral("Add"), text,
                                     result.message, result.value);
    if (!result.ok) result.value.clear();
    return result;
}

void JournalPosting::LoadExistingJournalIDs(const QStringList& recordedIds) {
    existingJournalIds_ = FindExistingTxnIds(channel_, QStringLiteral("JournalEntry"), recordedIds);
    if (channel_.Mode().fullDebug)
        WriteLogFile(ProgramFile(programFolder_, QStringLiteral("TxnIDs.txt")), existingJournalIds_);
}

}  // namespace tarvolaqb
