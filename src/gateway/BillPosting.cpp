#include "gateway/BillPosting.h"

#include "core/LogFile.h"
#include "gateway/Amounts.h"
#include "gateway/ExistingIds.h"
#include "gateway/ProgramFolder.h"

namespace tarvolaqb {

pugi::xml_node BillPosting::StartPurchase(const QString& object, const QString& vendorName,
                                          const QString& txnDate, const QString& refNumber) {
    pugi::xml_node request =
        channel_.StartMessage(object, QStringLiteral("Add"), channel_.CounterRequestId());
    pugi::xml_node purchase = AppendElement(request, object + QStringLiteral("Add"));
    AppendRef(purchase, QStringLiteral("VendorRef"), vendorName);
    AppendElement(purchase, QStringLiteral("TxnDate"), txnDate);
    AppendElement(purchase, QStringLiteral("RefNumber"), refNumber);
    return purchase;
}

void BillPosting::StartBill(const QString& vendorName, const QString& txnDate, const QString& refNumber,
                            const QString& termsName, const QString& memo, const QString& taxIncluded) {
    pugi::xml_node bill = StartPurchase(QStringLiteral("Bill"), vendorName, txnDate, refNumber);
    AppendRef(bill, QStringLiteral("TermsRef"), termsName);
    AppendElement(bill, QStringLiteral("Memo"), memo.left(kMemoLength));
    AppendElement(bill, QStringLiteral("IsTaxIncluded"), taxIncluded.toLower());
}

void BillPosting::StartVendorCredit(const QString& vendorName, const QString& txnDate,
                                    const QString& refNumber, const QString& memo) {
    pugi::xml_node credit = StartPurchase(QStringLiteral("VendorCredit"), vendorName, txnDate, refNumber);
    AppendElement(credit, QStringLiteral("Memo"), memo.left(kMemoLength));
}

void BillPosting::AddBillLine(const QString& costCentreCode, const QString& accountFullName,
                              const QString& description, const QString& taxCode, double amount) {
    bool isCredit = false;
    pugi::xml_node transaction = channel_.XMLDoc().Find({"QBXMLMsgsRq", "BillAddRq", "BillAdd"});
    if (!channel_.XMLDoc().Find({"QBXMLMsgsRq", "BillAddRq"})) {
        transaction = channel_.XMLDoc().Find({"QBXMLMsgsRq", "VendorCreditAddRq", "VendorCreditAdd"});
        isCredit = true;
        amount = -amount;
    }
    if (!transaction) return;

    pugi::xml_node line = AppendElement(transaction, QStringLiteral("ExpenseLineAdd"));
    AppendRef(line, QStringLiteral("AccountRef"), accountFullName);
    AppendElement(line, QStringLiteral("Amount"), FormatAmount(amount));
    AppendElement(line, QStringLiteral("Memo"), description.left(kMemoLength));
    const QString className = mappings_.GetAccountClass(costCentreCode);
    if (options_.useClass && !className.trimmed().isEmpty())
        AppendRef(line, QStringLiteral("ClassRef"), className);
    if (!isCredit || options_.postPOCreditTax) AppendRef(line, QStringLiteral("SalesTaxCodeRef"), taxCode);
}

PostResult BillPosting::SendBillOrCredit(bool isCredit) {
    const QString text = channel_.XMLDoc().Text();
    if (channel_.Mode().fullDebug) channel_.Ui().ShowRequestXml(text, true);
    const QString object = isCredit ? QStringLiteral("VendorCredit") : QStringLiteral("Bill");
    PostResult result;
    result.value = object + QStringLiteral("Ret;TxnID");
    result.ok = channel_.SendRequest(object, QStringLiteral("Add"), text, result.message, result.value);
    if (!result.ok) result.value.clear();
    return result;
}

void BillPosting::LoadExistingBillIDs(const QStringList& recordedIds) {
    existingBillIds_ = FindExistingTxnIds(channel_, QStringLiteral("Bill"), recordedIds);
    // The history does not say which of the two an id is: what is no bill may be a credit.
    QStringList others;
    for (const QString& id : recordedIds)
        if (!ContainsId(existingBillIds_, id)) others.append(id);
    existingBillIds_.append(FindExistingTxnIds(channel_, QStringLiteral("VendorCredit"), others));
    if (channel_.Mode().fullDebug)
        WriteLogFile(ProgramFile(programFolder_, QStringLiteral("POBill-TxnIDs.txt")), existingBillIds_);
}

}  // namespace tarvolaqb
