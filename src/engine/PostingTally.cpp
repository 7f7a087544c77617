#include "engine/PostingTally.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "gateway/JournalPosting.h"
#include "gateway/TxnLookup.h"

namespace tarvolaqb {

bool AnsweredLedger(const ResponseDocument& document, LedgerTotals& totals) {
    const pugi::xml_node response = document.Root().child("QBXMLMsgsRs").first_child();
    for (const char* kind : {"Bill", "VendorCredit", "JournalEntry"}) {
        const pugi::xml_node ret = response.child((std::string(kind) + "Ret").c_str());
        if (!ret) continue;
        const AnsweredTxn held = AnsweredTxnFromRet(QLatin1String(kind), ret);
        const bool credit = std::string_view(kind) == "VendorCredit";
        totals = {};
        totals.gst = held.gst;
        if (std::string_view(kind) != "JournalEntry") {
            totals.expenses = credit ? -held.debit : held.debit;
            totals.payables = held.payables;
        }
        return true;
    }
    return false;
}

QString ResponseStatusCode(const ResponseDocument& document) {
    const pugi::xml_node messages = document.Root().child("QBXMLMsgsRs");
    return QString::fromUtf8(messages.first_child().attribute("statusCode").value());
}

PostingTally::PostingTally(BatchOutcome* outcome, const QString& table)
    : outcome_(outcome), table_(table), caption_(ModuleCaption(table)) {
    if (outcome_) outcome_->Module(table_, caption_);
}

ModuleOutcome* PostingTally::Module() const {
    return outcome_ ? &outcome_->Module(table_, caption_) : nullptr;
}

void PostingTally::Begin(const QString& key) {
    key_ = key;
    erp_ = {};
    request_ = {};
    erpLedger_ = {};
    acceptedLedger_ = {};
    answered_ = false;
    credit_ = false;
    statusCode_.clear();
    modify_ = false;
}

void PostingTally::AddJournalRow(const StagedRow& row, bool debit, bool taxApart) {
    double amount = GetJournalValue(table_, row);
    // Taxed modules carry the tax on the line (or in the gross amount of a
    // receivable or payable line): either way it is part of the line's total,
    // and GST only where it stands beside the amount.
    if (IsTaxedModule(table_)) {
        const double tax = std::fabs(RoundAmount(row.Number(QStringLiteral("FINANCIALTAX")), 2));
        amount += tax;
        if (taxApart) erpLedger_.gst += debit ? tax : -tax;
    }
    (debit ? erp_.debit : erp_.credit) += amount;
}

void PostingTally::AddInvoiceLine(double amount, double tax, bool isCredit) {
    credit_ = isCredit;
    const double value = isCredit ? -amount : amount;
    erp_.debit += value;
    erp_.credit += value;
    // The ERP signs a credit note's lines (and a bill's discount line) below
    // zero; its tax goes with its line.
    const double gst = std::copysign(std::fabs(tax), amount);
    erpLedger_.expenses += amount;
    erpLedger_.gst += gst;
    erpLedger_.payables += amount + gst;
}

void PostingTally::Sent(const PostingValue& posting, RequestChannel& channel) {
    request_ = {posting.DebitTotal(), posting.CreditTotal()};
    modify_ = false;
    TakeStatusCode(channel);
    answered_ =
        channel.LastRequestReachedProcessor() && AnsweredLedger(channel.XMLResponse(), acceptedLedger_);
}

void PostingTally::SupplierSent(const PostResult& result, RequestChannel& channel) {
    request_ = {};
    modify_ = result.modified;
    TakeStatusCode(channel);
}

void PostingTally::TakeStatusCode(RequestChannel& channel) {
    statusCode_ =
        channel.LastRequestReachedProcessor() ? ResponseStatusCode(channel.XMLResponse()) : QString();
}

void PostingTally::Posted() {
    if (ModuleOutcome* module = Module()) {
        // A supplier sent again only brings the company file's vendor up to date.
        ++(modify_ ? module->modified : module->posted);
        module->erp += erp_;
        module->reckon += request_;
        module->erpLedger += erpLedger_;
        // A posting found by error recovery after a lost answer was never
        // read back: it counts as the ERP's rows built it.
        module->acceptedLedger += answered_ ? acceptedLedger_ : erpLedger_;
        NoteDifference(*module);
    }
}

// What the posting's own totals tell of a difference: the request against the
// ERP's rows, and the package's answer against them.
void PostingTally::NoteDifference(ModuleOutcome& module) const {
    PostingDifference difference;
    difference.key = key_;
    difference.supplierCredit = credit_;
    difference.sides = {erp_.debit - request_.debit, erp_.credit - request_.credit};
    if (answered_)
        difference.ledger = {erpLedger_.expenses - acceptedLedger_.expenses,
                             erpLedger_.gst - acceptedLedger_.gst,
                             erpLedger_.payables - acceptedLedger_.payables};
    if (!difference.IsZero()) module.differences.append(difference);
}

void PostingTally::AlreadyThere() {
    if (ModuleOutcome* module = Module()) {
        ++module->alreadyThere;
        module->erp += erp_;
        module->already += erp_;
        module->erpLedger += erpLedger_;
        module->alreadyLedger += erpLedger_;
    }
}

void PostingTally::BeforeCutover() {
    if (ModuleOutcome* module = Module()) ++module->beforeCutover;
}

void PostingTally::Rejected(const QString& message) {
    ModuleOutcome* module = Module();
    if (!module) return;
    ++module->rejected;
    module->erp += erp_;
    module->rejectedTotals += erp_;
    module->erpLedger += erpLedger_;
    module->rejectedLedger += erpLedger_;
    outcome_->rejectedPostings.append({table_, caption_, key_, 0, message, statusCode_, {}});
}

}  // namespace tarvolaqb
