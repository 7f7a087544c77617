#pragma once

#include <QString>
#include <pugixml.hpp>

#include "sandbox/CompanyFile.h"
#include "sandbox/TxnPosting.h"

namespace tarvolaqb::sandbox {

// One bill, vendor credit or journal entry as the company file holds it: the
// header the queries filter by, and the rest of its Ret element as an XML
// fragment (`body`) in the package's order.
struct TxnRecord {
    QString txnId;
    QString kind;  // "Bill", "VendorCredit", "JournalEntry"
    QString txnDate;
    QString refNumber;
    QString entityId;
    int txnNumber = 0;
    QString editSequence;
    QString timeCreated;
    QString timeModified;
    QString body;
};

// Gives the record its identity and stores it.
void InsertTxn(CompanyFile& file, TxnRecord& record);

// Stores a new transaction with its postings and answers it in `response`
// (narrowed by the request's IncludeRetElement list).
void StoreAndAnswer(CompanyFile& file, TxnRecord& record, const PostingList& postings,
                    const pugi::xml_node& request, pugi::xml_node response);

// Appends <KindRet>: the identity elements, then the body.
void AppendTxnRet(pugi::xml_node parent, const TxnRecord& record);

}  // namespace tarvolaqb::sandbox
