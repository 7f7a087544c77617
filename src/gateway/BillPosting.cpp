/*
 * Builds bill and vendor credit add requests in the channel's XML document, sends them, and finds
 * which recorded transaction ids still exist. A purchase is either written whole from a
 * PostingValue, or started without lines and then filled one line at a time by AddBillLine, which
 * finds the transaction by searching the document. SendBillOrCredit sends whatever text the
 * document holds, so its isCredit must match what was started. BillLine turns an invoice line into
 * a PostingLine using the mappings and the options set with SetOptions.
 */
#include "gateway/BillPosting.h"

#include "core/LogFile.h"
#include "gateway/Amounts.h"
#include "gateway/ExistingIds.h"
#include "gateway/ProgramFolder.h"

namespace tarvolaqb {

namespace {

// The class and tax references are left out when the line has no class or does not name its tax.
void AppendExpenseLine(pugi::xml_node purchase, const PostingLine& expense) {
    pugi::xml_node line = AppendElement(purchase, QStringLiteral("ExpenseLineAdd"));
    AppendRef(line, QStringLiteral("AccountRef"), expense.account);
    AppendElement(line, QStringLiteral("Amount"), FormatCents(expense.amount));
    AppendElement(line, QStringLiteral("Memo"), expense.memo);
    if (!expense.className.isEmpty()) AppendRef(line, QStringLiteral("ClassRef"), expense.className);
    if (expense.namesTax) AppendRef(line, QStringLiteral("SalesTaxCodeRef"), expense.taxName);
}

}  // namespace

PostingLine BillPosting::BillLine(bool isCredit, const QString& costCentreCode,
                                  const QString& accountFullName, const QString& description,
                                  const QString& taxCode, double amount) const {
    PostingLine line;
    line.side = LineSide::Expense;
    line.account = accountFullName;
    // A credit's amount is negated before conversion, so 12.50 on a credit is converted as -12.50.
    line.amount = ToCents(isCredit ? -amount : amount);
    // Memos longer than kMemoLength (4095) characters are cut; shorter ones pass unchanged.
    line.memo = description.left(kMemoLength);
    const QString className = mappings_.GetAccountClass(costCentreCode);
    // A class is kept only when classes are on and the mapped name is not blank. A whitespace-only
    // name is dropped, but a kept name is not trimmed.
    if (options_.useClass && !className.trimmed().isEmpty()) line.className = className;
    // Bills always name their tax code; credits name it only when postPOCreditTax is set.
    line.namesTax = !isCredit || options_.postPOCreditTax;
    line.taxName = taxCode;
    return line;
}

void BillPosting::WriteBillOrCredit(const PostingValue& purchase) {
    pugi::xml_node request =
        channel_.StartMessage(purchase.objectName, QStringLiteral("Add"), channel_.CounterRequestId());
    // The add element's name follows objectName: Bill gives BillAdd, and VendorCredit gives
    // VendorCreditAdd.
    pugi::xml_node add = AppendElement(request, purchase.objectName + QStringLiteral("Add"));
    AppendRef(add, QStringLiteral("VendorRef"), purchase.vendor);
    AppendElement(add, QStringLiteral("TxnDate"), purchase.txnDate);
    AppendElement(add, QStringLiteral("RefNumber"), purchase.refNumber);
    // Terms and IsTaxIncluded go only on a bill; a vendor credit carries neither.
    if (purchase.objectName == QLatin1String("Bill"))
        AppendRef(add, QStringLiteral("TermsRef"), purchase.terms);
    AppendElement(add, QStringLiteral("Memo"), purchase.memo);
    if (purchase.objectName == QLatin1String("Bill"))
        AppendElement(add, QStringLiteral("IsTaxIncluded"), purchase.taxIncluded);
    for (const PostingLine& line : purchase.lines) AppendExpenseLine(add, line);
}

void BillPosting::StartBill(const QString& vendorName, const QString& txnDate, const QString& refNumber,
                            const QString& termsName, const QString& memo, const QString& taxIncluded) {
    WriteBillOrCredit(BillValue(vendorName, txnDate, refNumber, termsName, memo, taxIncluded));
}

void BillPosting::StartVendorCredit(const QString& vendorName, const QString& txnDate,
                                    const QString& refNumber, const QString& memo) {
    WriteBillOrCredit(VendorCreditValue(vendorName, txnDate, refNumber, memo));
}

void BillPosting::AddBillLine(const QString& costCentreCode, const QString& accountFullName,
                              const QString& description, const QString& taxCode, double amount) {
    const pugi::xml_node bill = channel_.XMLDoc().Find({"QBXMLMsgsRq", "BillAddRq", "BillAdd"});
    const pugi::xml_node credit =
        channel_.XMLDoc().Find({"QBXMLMsgsRq", "VendorCreditAddRq", "VendorCreditAdd"});
    // A document without BillAddRq is taken as a credit. If neither add element is found, the line
    // is dropped without any error.
    const bool isCredit = !channel_.XMLDoc().Find({"QBXMLMsgsRq", "BillAddRq"});
    const pugi::xml_node transaction = isCredit ? credit : bill;
    if (!transaction) return;
    AppendExpenseLine(transaction,
                      BillLine(isCredit, costCentreCode, accountFullName, description, taxCode, amount));
}

PostResult BillPosting::SendBillOrCredit(bool isCredit) {
    const QString text = channel_.XMLDoc().Text();
    if (channel_.Mode().fullDebug) channel_.Ui().ShowRequestXml(text, true);
    const QString object = isCredit ? QStringLiteral("VendorCredit") : QStringLiteral("Bill");
    PostResult result;
    // The value goes in holding the path to the new id, "BillRet;TxnID" or
    // "VendorCreditRet;TxnID". On failure it is cleared, so that path text is never taken for an
    // id.
    result.value = object + QStringLiteral("Ret;TxnID");
    result.ok = channel_.SendRequest(object, QStringLiteral("Add"), text, result.message, result.value);
    if (!result.ok) result.value.clear();
    return result;
}

void BillPosting::LoadExistingBillIDs(const QStringList& recordedIds) {
    // Ids found as bills are taken first, and only the rest are then tried as vendor credits. For
    // example, with ids A, B and C where A is a bill, only B and C go to the credit query.
    existingBillIds_ = FindExistingTxnIds(channel_, QStringLiteral("Bill"), recordedIds);
    // The history does not say which of the two an id is: what is no bill may be a credit.
    QStringList others;
    for (const QString& id : recordedIds)
        if (!ContainsId(existingBillIds_, id)) others.append(id);
    existingBillIds_.append(FindExistingTxnIds(channel_, QStringLiteral("VendorCredit"), others));
    // Only in full debug mode is the combined list written to POBill-TxnIDs.txt in the program
    // folder.
    if (channel_.Mode().fullDebug)
        WriteLogFile(ProgramFile(programFolder_, QStringLiteral("POBill-TxnIDs.txt")), existingBillIds_);
}

}  // namespace tarvolaqb
