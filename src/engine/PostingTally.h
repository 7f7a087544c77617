#pragma once

#include <QString>

#include "gateway/PostingValue.h"
#include "gateway/RequestChannel.h"
#include "gateway/StagedRow.h"
#include "gateway/VendorSync.h"
#include "report/RunRecord.h"

namespace tarvolaqb {

// Tallies the postings of one module into the batch's outcome record while
// the flows post them: what became of each posting, the ERP's totals of its
// rows eligible after the cutover, and the totals of the posting the package
// accepted. The two sides are taken from different places (the staged rows,
// the posting built from them and sent) so that a posting the link built
// wrongly shows up as a difference. Does nothing without an outcome record.
class PostingTally {
public:
    PostingTally() = default;
    PostingTally(BatchOutcome* outcome, const QString& table);

    // A new posting: its totals and status start from nothing.
    void Begin(const QString& key);
    // An eligible staged row of the posting: journal rows by side (taxApart
    // when a taxed module's line carries its tax beside the amount, as any
    // line but a receivable or payable one does), a purchase invoice line on
    // both sides (expense and payable), as a credit note's line when isCredit.
    void AddJournalRow(const StagedRow& row, bool debit, bool taxApart);
    void AddInvoiceLine(double amount, double tax, bool isCredit);
    // After a send: the totals of the posting sent, the transaction as the
    // package answered it and the package's status code.
    void Sent(const PostingValue& posting, RequestChannel& channel);
    // After a supplier's vendor was sent: whether it was a modify, and the status code.
    void SupplierSent(const PostResult& result, RequestChannel& channel);

    void Posted();
    void AlreadyThere();
    void BeforeCutover();
    // The hint is the run's to add: it knows the mappings.
    void Rejected(const QString& message);

    // The last status code the package answered for the posting in hand.
    const QString& StatusCode() const { return statusCode_; }

private:
    ModuleOutcome* Module() const;
    void NoteDifference(ModuleOutcome& module) const;
    void TakeStatusCode(RequestChannel& channel);

    BatchOutcome* outcome_ = nullptr;
    QString table_;
    QString caption_;
    QString key_;
    Amounts erp_;
    Amounts request_;
    LedgerTotals erpLedger_;
    LedgerTotals acceptedLedger_;
    bool answered_ = false;  // the package answered the transaction it made
    bool credit_ = false;    // the posting is a supplier credit
    QString statusCode_;
    bool modify_ = false;  // the request sent changed a record the company file holds
};

// A bill, supplier credit or journal as the package answered its add: the
// expense lines net of GST and the payables (a supplier credit taking off),
// the GST as posted to the tax accounts. False when the response holds none.
bool AnsweredLedger(const ResponseDocument& document, LedgerTotals& totals);

// The status code of the first response in the document; empty without one.
QString ResponseStatusCode(const ResponseDocument& document);

}  // namespace tarvolaqb
