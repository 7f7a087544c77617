#pragma once

#include <QString>

#include "gateway/BillPosting.h"
#include "gateway/CompanySession.h"
#include "gateway/ErrorRecovery.h"
#include "gateway/JournalPosting.h"
#include "gateway/ListQuery.h"
#include "gateway/RequestChannel.h"
#include "gateway/VendorSync.h"

namespace tarvolaqb {

// The accounting gateway as the rest of the link sees it: one object per
// process holding the request channel (documents, ticket, counter, XML log),
// the result dataset, the session, and the vendor, bill and journal builders
// with their existing id lists. See docs/gateway.md.
class Gateway {
public:
    Gateway(UserInterface& ui, GatewayMode mode, const QString& programFolder, const MappingLookups& mappings,
            CompanySession::Pause pause = {});
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    void SetRequestProcessor(RequestProcessor* processor) { channel_.SetRequestProcessor(processor); }
    void SetPostingOptions(const PostingOptions& options);

    RequestChannel& Channel() { return channel_; }
    ListQuery& Lists() { return lists_; }
    QBDataSet& DataSet() { return lists_.DataSet(); }
    CompanySession& Session() { return session_; }
    VendorSync& Vendors() { return vendors_; }
    BillPosting& Bills() { return bills_; }
    JournalPosting& Journals() { return journals_; }
    ErrorRecovery& Recovery() { return recovery_; }

    // The single entry of the posting flows: for FINANCIALSUPPLIERS adds or
    // modifies the vendor of the current supplier row; for any other module
    // sends the journal being built (value: its TxnID; see SendJournal).
    PostResult PostRecord(const QString& table, const StagedRow& currentRow);

private:
    RequestChannel channel_;
    ListQuery lists_;
    CompanySession session_;
    VendorSync vendors_;
    BillPosting bills_;
    JournalPosting journals_;
    ErrorRecovery recovery_;
};

}  // namespace tarvolaqb
