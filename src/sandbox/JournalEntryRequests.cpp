/*
 * Handles JournalEntryAdd. It builds a TxnRecord and an XML body from the request, resolving each
 * debit and credit line's references and adding its postings, then calls StoreAndAnswer. The
 * checks throw StatusError for a negative amount, a wrong or missing name on a receivable or
 * payable account, a tax amount without a tax item, more than one receivable or payable account,
 * and unequal totals (status 3180). Every check throws before StoreAndAnswer is reached.
 */
#include <QSet>

#include "sandbox/RequestContext.h"
#include "sandbox/TxnPosting.h"
#include "sandbox/TxnStore.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {
namespace {

const QString kJournal = QStringLiteral("General Journal transaction");
const QString kLineWhere = QStringLiteral("Journal Entry line");

// Wraps the reason in a save error for a General Journal transaction, so every refusal here shares
// one form.
[[noreturn]] void Refuse(const QString& reason) {
    throw StatusError(SaveError(kJournal, reason));
}

// Returns nullopt when the line lacks the reference. Otherwise it resolves through context.lists,
// using the list kinds and list type that RefTargetOf gives for that element name, and names the
// journal line as the place of the reference.
std::optional<ListElement> OptionalRef(RequestContext& context, const pugi::xml_node& line,
                                       const char* refName) {
    const pugi::xml_node ref = line.child(refName);
    if (!ref) return std::nullopt;
    const RefTarget target = RefTargetOf(QString::fromLatin1(refName));
    return context.lists.Resolve(ref, target.kinds, target.listType, kLineWhere);
}

// The liability account a sales tax item posts its tax to.
QString TaxAccountOf(const ListElement& item) {
    pugi::xml_document fields;
    const QString accountId = ChildText(ParseFragment(fields, item.fields).child("AccountRef"), "ListID");
    if (accountId.isEmpty())
        Refuse(QStringLiteral("The tax item \"%1\" has no tax account.").arg(item.fullName));
    return accountId;
}

}  // namespace

Status HandleJournalEntryAdd(RequestContext& context, const pugi::xml_node& request,
                             pugi::xml_node response) {
    const pugi::xml_node add = request.child("JournalEntryAdd");
    TxnRecord record;
    record.kind = QStringLiteral("JournalEntry");
    // A request without TxnDate is dated Today().
    record.txnDate = add.child("TxnDate") ? ChildText(add, "TxnDate") : Today();
    record.refNumber = ChildText(add, "RefNumber");

    pugi::xml_document bodyDoc;
    // The wrapper element's name is not stored: only its children are serialized into record.body.
    pugi::xml_node body = bodyDoc.append_child("f");
    AppendText(body, "TxnDate", record.txnDate);
    if (add.child("RefNumber")) AppendText(body, "RefNumber", record.refNumber);
    if (add.child("IsAdjustment")) AppendText(body, "IsAdjustment", ChildText(add, "IsAdjustment"));

    PostingList postings;
    QSet<QString> receivableOrPayable;
    // Only JournalDebitLine and JournalCreditLine children are lines; every other child is skipped
    // here.
    for (pugi::xml_node line : add.children()) {
        const std::string_view lineName = line.name();
        const bool debit = lineName == "JournalDebitLine";
        if (!debit && lineName != "JournalCreditLine") continue;
        // This check is what makes the dereference below valid: OptionalRef returns a value
        // whenever the child exists.
        if (!line.child("AccountRef"))
            throw StatusError(InvalidReference(QStringLiteral("Account"), QString(), kLineWhere));
        const ListElement account = *OptionalRef(context, line, "AccountRef");
        const std::optional<ListElement> entity = OptionalRef(context, line, "EntityRef");
        const std::optional<ListElement> klass = OptionalRef(context, line, "ClassRef");
        const std::optional<ListElement> taxItem = OptionalRef(context, line, "ItemSalesTaxRef");
        const Cents amount = ParseCents(ChildText(line, "Amount"));
        const Cents tax = ParseCents(ChildText(line, "TaxAmount"));
        if (amount < 0 || tax < 0)
            Refuse(QStringLiteral(
                "A journal line amount cannot be negative; enter it on the other side instead."));
        // A receivable account needs a Customer and a payable account needs a Vendor in EntityRef.
        // Their ids are collected for the single-account rule checked after the loop.
        if (account.accountType == QLatin1String("AccountsReceivable")) {
            if (!entity || entity->kind != QLatin1String("Customer"))
                Refuse(
                    QStringLiteral("You must select a customer in the Name field when you use an Accounts "
                                   "Receivable account."));
            receivableOrPayable.insert(account.listId);
        } else if (account.accountType == QLatin1String("AccountsPayable")) {
            if (!entity || entity->kind != QLatin1String("Vendor"))
                Refuse(QStringLiteral(
                    "You must select a vendor in the Name field when you use an Accounts Payable "
                    "account."));
            receivableOrPayable.insert(account.listId);
        }
        if (tax != 0 && !taxItem) Refuse(QStringLiteral("A line with a tax amount needs a tax item."));
        // Tax posts on the same side as its line, to the tax item's account. A debit line of
        // 100.00 with tax 10.00 debits the line's account 100.00 and the tax account 10.00.
        if (debit) {
            postings.Debit(account.listId, amount);
            if (tax != 0) postings.Debit(TaxAccountOf(*taxItem), tax);
        } else {
            postings.Credit(account.listId, amount);
            if (tax != 0) postings.Credit(TaxAccountOf(*taxItem), tax);
        }

        pugi::xml_node ret = body.append_child(line.name());
        // Each line takes its TxnLineID from the transaction id counter, so line and transaction
        // ids never repeat each other.
        AppendText(ret, "TxnLineID", context.file.NewTxnId());
        AppendRef(ret, "AccountRef", account.listId, account.fullName);
        AppendText(ret, "Amount", FormatCents(amount));
        if (line.child("TaxAmount")) AppendText(ret, "TaxAmount", FormatCents(tax));
        if (line.child("Memo")) AppendText(ret, "Memo", ChildText(line, "Memo"));
        if (entity) AppendRef(ret, "EntityRef", entity->listId, entity->fullName);
        if (klass) AppendRef(ret, "ClassRef", klass->listId, klass->fullName);
        if (taxItem) AppendRef(ret, "ItemSalesTaxRef", taxItem->listId, taxItem->fullName);
        if (line.child("BillableStatus"))
            AppendText(ret, "BillableStatus", ChildText(line, "BillableStatus"));
    }
    // The set holds distinct account ids, so the same receivable account on several lines passes,
    // while two different ones are refused.
    if (receivableOrPayable.size() > 1)
        Refuse(QStringLiteral(
            "You can only use one Accounts Receivable or Accounts Payable account in a journal "
            "entry."));
    // Totals include tax. Debit 100.00 with tax 10.00 against a single credit of 100.00 gives
    // 110.00 against 100.00, which is refused with 3180.
    if (postings.TotalDebit() != postings.TotalCredit())
        throw StatusError(Status::Error(3180, JournalNotInBalanceMessage()));

    record.body = SerializeChildren(body);
    StoreAndAnswer(context.file, record, postings, request, response);
    return Status::Ok();
}

}  // namespace tarvolaqb::sandbox
