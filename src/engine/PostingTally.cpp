#include "engine/PostingTally.h"

#include <cmath>

#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "gateway/JournalPosting.h"

namespace tarvolaqb {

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
    statusCode_.clear();
    modify_ = false;
}

void PostingTally::AddJournalRow(const StagedRow& row, bool debit) {
    double amount = GetJournalValue(table_, row);
    // Taxed modules carry the tax on the line (or in the gross amount of a
    // receivable or payable line): either way it is part of the line's total.
    if (IsTaxedModule(table_))
        amount += std::fabs(RoundAmount(row.Number(QStringLiteral("FINANCIALTAX")), 2));
    (debit ? erp_.debit : erp_.credit) += amount;
}

void PostingTally::AddInvoiceLine(double amount, bool isCredit) {
    const double value = isCredit ? -amount : amount;
    erp_.debit += value;
    erp_.credit += value;
}

void PostingTally::Sent(const PostingValue& posting, RequestChannel& channel) {
    request_ = {posting.DebitTotal(), posting.CreditTotal()};
    modify_ = false;
    TakeStatusCode(channel);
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
    }
}

void PostingTally::AlreadyThere() {
    if (ModuleOutcome* module = Module()) {
        ++module->alreadyThere;
        module->erp += erp_;
        module->already += erp_;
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
    outcome_->rejectedPostings.append({table_, caption_, key_, 0, message, statusCode_, {}});
}

}  // namespace tarvolaqb
