/*
 * Records bills and vendor credits through one shared routine, configured by a PurchaseKind. The
 * routine resolves the vendor, the payables account, the terms and the tax code. It turns each
 * ExpenseLineAdd into postings and an ExpenseLineRet, then posts the total to the payables account
 * on the opposite side. It builds the transaction body in Ret order and passes it with the
 * postings to StoreAndAnswer. Tax comes from a line's tax code through that code's purchase tax
 * item, whose rate and account are read from the stored fields fragments.
 */
#include <QDate>

#include "sandbox/RequestContext.h"
#include "sandbox/TxnPosting.h"
#include "sandbox/TxnStore.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {
namespace {

// Bills and vendor credits differ in their names, their header fields and the
// side they post to; everything else is shared.
struct PurchaseKind {
    const char* aggregate;  // "BillAdd"
    QString kind;           // "Bill"
    QString where;          // how the package names it in messages
    // True for vendor credits. It flips every posting side and replaces DueDate, AmountDue and
    // IsPaid with CreditAmount.
    bool credit;
};

// A missing ref gives nullopt, while a present one must resolve or Resolve throws
// InvalidReference. No own kind is passed, so this fits refs other than ParentRef.
std::optional<ListElement> OptionalRef(RequestContext& context, const pugi::xml_node& parent,
                                       const char* refName, const QString& where) {
    const pugi::xml_node ref = parent.child(refName);
    if (!ref) return std::nullopt;
    const RefTarget target = RefTargetOf(QString::fromLatin1(refName));
    return context.lists.Resolve(ref, target.kinds, target.listType, where);
}

// Reads one field from the stored fragment. With child set, it reads a subfield such as the ListID
// inside a stored Ref.
QString FieldOf(const ListElement& element, const char* field, const char* child = nullptr) {
    pugi::xml_document doc;
    const pugi::xml_node node = ParseFragment(doc, element.fields).child(field);
    return child ? ChildText(node, child) : Text(node);
}

// A given APAccountRef is accepted only if its type is AccountsPayable. Without one, the active
// payables account that sorts first by full name is used, and an inactive account is never picked.
ListElement PayablesAccount(RequestContext& context, const pugi::xml_node& add, const PurchaseKind& kind) {
    if (const auto chosen = OptionalRef(context, add, "APAccountRef", kind.where)) {
        if (chosen->accountType != QLatin1String("AccountsPayable"))
            throw StatusError(
                SaveError(kind.where, QStringLiteral("The account \"%1\" is not an Accounts Payable "
                                                     "account.")
                                          .arg(chosen->fullName)));
        return *chosen;
    }
    QSqlQuery& query = context.file.Run(
        QStringLiteral(
            "SELECT %1 FROM list_element WHERE kind = 'Account' AND account_type = 'AccountsPayable' "
            "AND is_active = 1 ORDER BY full_name LIMIT 1")
            .arg(QLatin1String(ListStore::kListColumns)));
    if (!query.next())
        throw StatusError(
            SaveError(kind.where, QStringLiteral("The company has no Accounts Payable account.")));
    return ListStore::FromRow(query);
}

// Without terms, the due date is the transaction date. StandardTerms add StdDueDays days. Any
// other terms kind is treated as date driven: the due date is DayOfMonthDue in the following
// month, clamped to that month's length, so day 31 in a 30-day month gives the 30th and day 0
// gives the 1st.
QString DueDate(const QString& txnDate, const std::optional<ListElement>& terms) {
    const QDate date = QDate::fromString(txnDate, QStringLiteral("yyyy-MM-dd"));
    if (!terms) return txnDate;
    if (terms->kind == QLatin1String("StandardTerms"))
        return date.addDays(FieldOf(*terms, "StdDueDays").toInt()).toString(QStringLiteral("yyyy-MM-dd"));
    const int day = FieldOf(*terms, "DayOfMonthDue").toInt();
    QDate due = date.addMonths(1);
    due.setDate(due.year(), due.month(), std::clamp(day, 1, due.daysInMonth()));
    return due.toString(QStringLiteral("yyyy-MM-dd"));
}

// Lines are taken in document order. An item or item group line aborts the whole request, and
// other non-expense children are ignored.
Status AddPurchase(RequestContext& context, const pugi::xml_node& request, pugi::xml_node response,
                   const PurchaseKind& kind) {
    const pugi::xml_node add = request.child(kind.aggregate);
    const QString lineWhere = kind.where + QStringLiteral(" line");
    TxnRecord record;
    record.kind = kind.kind;
    // Without a TxnDate, today's date is used.
    record.txnDate = add.child("TxnDate") ? ChildText(add, "TxnDate") : Today();
    record.refNumber = ChildText(add, "RefNumber");
    const ListElement vendor = *OptionalRef(context, add, "VendorRef", kind.where);
    record.entityId = vendor.listId;
    const ListElement payables = PayablesAccount(context, add, kind);
    const std::optional<ListElement> terms = OptionalRef(context, add, "TermsRef", kind.where);
    // The header tax code is resolved only so that a bad reference is refused; it is not stored.
    OptionalRef(context, add, "SalesTaxCodeRef", kind.where);
    const bool taxIncluded = ChildText(add, "IsTaxIncluded") == QLatin1String("true");

    pugi::xml_document linesDoc;
    pugi::xml_node lines = linesDoc.append_child("f");
    PostingList postings;
    Cents total = 0;
    for (pugi::xml_node line : add.children()) {
        const std::string_view lineName = line.name();
        if (lineName == "ItemLineAdd" || lineName == "ItemGroupLineAdd")
            throw StatusError(NotSupported(QString::fromLatin1(line.name())));
        if (lineName != "ExpenseLineAdd") continue;
        // An expense line must name an account, and the error then carries an empty name.
        if (!line.child("AccountRef"))
            throw StatusError(InvalidReference(QStringLiteral("Account"), QString(), lineWhere));
        const ListElement account = *OptionalRef(context, line, "AccountRef", lineWhere);
        const std::optional<ListElement> customer = OptionalRef(context, line, "CustomerRef", lineWhere);
        const std::optional<ListElement> klass = OptionalRef(context, line, "ClassRef", lineWhere);
        const std::optional<ListElement> taxCode = OptionalRef(context, line, "SalesTaxCodeRef", lineWhere);
        const Cents amount = ParseCents(ChildText(line, "Amount"));
        Cents tax = 0;
        QString taxAccountId;
        // Tax applies only when the line's code has a purchase tax item. A code without one, such
        // as NCG in the demo, gives zero tax.
        const QString itemId = taxCode ? FieldOf(*taxCode, "ItemPurchaseTaxRef", "ListID") : QString();
        if (!itemId.isEmpty()) {
            const std::optional<ListElement> item = context.lists.FindById(itemId);
            const QString rate = item ? FieldOf(*item, "TaxRate") : QString();
            taxAccountId = item ? FieldOf(*item, "AccountRef", "ListID") : QString();
            // An explicit TaxAmount wins. Otherwise the item's rate is applied with amount treated
            // as tax-inclusive or tax-exclusive, according to IsTaxIncluded.
            tax = line.child("TaxAmount") ? ParseCents(ChildText(line, "TaxAmount"))
                  : taxIncluded           ? TaxIncluded(amount, rate)
                                          : TaxOnTop(amount, rate);
            if (tax != 0 && taxAccountId.isEmpty())
                throw StatusError(
                    SaveError(kind.where, QStringLiteral("The tax item \"%1\" has no tax account.")
                                              .arg(item ? item->fullName : itemId)));
        }
        // When tax is included, net is amount minus tax, so net plus tax equals amount. Otherwise
        // tax comes on top of amount.
        const Cents net = taxIncluded ? amount - tax : amount;
        // Bill lines debit the expense and tax accounts, and credit lines credit them. The
        // payables entry below takes the opposite side for the summed net plus tax, which balances
        // the postings.
        if (kind.credit) {
            postings.Credit(account.listId, net);
            postings.Credit(taxAccountId, tax);
        } else {
            postings.Debit(account.listId, net);
            postings.Debit(taxAccountId, tax);
        }
        total += net + tax;

        pugi::xml_node ret = lines.append_child("ExpenseLineRet");
        AppendText(ret, "TxnLineID", context.file.NewTxnId());
        AppendRef(ret, "AccountRef", account.listId, account.fullName);
        AppendText(ret, "Amount", FormatCents(amount));
        // TaxAmount is echoed when it is nonzero, or whenever the request gave one, even a zero.
        if (tax != 0 || line.child("TaxAmount")) AppendText(ret, "TaxAmount", FormatCents(tax));
        if (line.child("Memo")) AppendText(ret, "Memo", ChildText(line, "Memo"));
        if (customer) AppendRef(ret, "CustomerRef", customer->listId, customer->fullName);
        if (klass) AppendRef(ret, "ClassRef", klass->listId, klass->fullName);
        if (taxCode) AppendRef(ret, "SalesTaxCodeRef", taxCode->listId, taxCode->fullName);
        if (line.child("BillableStatus"))
            AppendText(ret, "BillableStatus", ChildText(line, "BillableStatus"));
    }
    if (kind.credit)
        postings.Debit(payables.listId, total);
    else
        postings.Credit(payables.listId, total);

    // The body children follow Ret order: refs, date, due date or credit amount, ref number,
    // terms, memo, tax and paid flags, then the lines.
    pugi::xml_document bodyDoc;
    pugi::xml_node body = bodyDoc.append_child("f");
    AppendRef(body, "VendorRef", vendor.listId, vendor.fullName);
    AppendRef(body, "APAccountRef", payables.listId, payables.fullName);
    AppendText(body, "TxnDate", record.txnDate);
    if (!kind.credit) {
        // An explicit DueDate wins over one derived from the terms.
        AppendText(body, "DueDate",
                   add.child("DueDate") ? ChildText(add, "DueDate") : DueDate(record.txnDate, terms));
        AppendText(body, "AmountDue", FormatCents(total));
    } else {
        AppendText(body, "CreditAmount", FormatCents(total));
    }
    if (add.child("RefNumber")) AppendText(body, "RefNumber", record.refNumber);
    if (terms) AppendRef(body, "TermsRef", terms->listId, terms->fullName);
    if (add.child("Memo")) AppendText(body, "Memo", ChildText(add, "Memo"));
    if (!kind.credit) {
        if (add.child("IsTaxIncluded")) AppendText(body, "IsTaxIncluded", ChildText(add, "IsTaxIncluded"));
        // A bill is marked paid only when its total is zero.
        AppendText(body, "IsPaid", total == 0 ? QStringLiteral("true") : QStringLiteral("false"));
    }
    for (pugi::xml_node line : lines.children()) body.append_copy(line);

    record.body = SerializeChildren(body);
    StoreAndAnswer(context.file, record, postings, request, response);
    return Status::Ok();
}

}  // namespace

// Bills credit payables and debit the expense lines.
Status HandleBillAdd(RequestContext& context, const pugi::xml_node& request, pugi::xml_node response) {
    return AddPurchase(context, request, response,
                       {"BillAdd", QStringLiteral("Bill"), QStringLiteral("Bill"), false});
}

// Vendor credits reverse every side and report CreditAmount instead of a due date.
Status HandleVendorCreditAdd(RequestContext& context, const pugi::xml_node& request,
                             pugi::xml_node response) {
    return AddPurchase(
        context, request, response,
        {"VendorCreditAdd", QStringLiteral("VendorCredit"), QStringLiteral("Vendor Credit"), true});
}

}  // namespace tarvolaqb::sandbox
