#pragma once

#include <QString>
#include <pugixml.hpp>

#include "gateway/PostingValue.h"
#include "gateway/RequestChannel.h"

namespace tarvolaqb {

// A new message set id for one posting attempt: at most 23 characters (the
// package's limit), unique per attempt.
QString NewMessageSetId();

// What an add holds, as error recovery recognises it again in the company
// file when the package no longer keeps its message set.
struct PostingContent {
    QString objectName;  // "JournalEntry", "Bill" or "VendorCredit"; empty: no such add
    QString txnDate;
    QString entityName;  // the vendor of a bill or vendor credit
    QString digest;
};

// The content of a posting, as its add will be sent.
PostingContent ContentOf(const PostingValue& posting);
// The digest of an add (JournalEntryAdd, BillAdd, VendorCreditAdd) or of the
// Ret element of a query answer: the same for the same content as the
// package compares it, and the same as the digest of the posting the add was
// written from. Journals: the date, the reference and the multiset of
// lines (side, memo, amount in cents); bills and vendor credits: the vendor
// (letter case and surrounding blanks aside), date, reference number and
// memo; texts without surrounding blanks.
QString ContentDigest(const QString& objectName, const pugi::xml_node& transaction);

// What the package says about a message set sent with error recovery.
struct MessageSetOutcome {
    bool held = false;   // it still keeps the set (messageSetStatusCode 0 with the add's response)
    bool added = false;  // the add was accepted
    QString txnId;       // the TxnID it got
};

// The package's error recovery: the new message set id on an add, the status
// check of a set (oldMessageSetID) and the search of a transaction by its
// content. A request that gets no answer raises LinkError.
class ErrorRecovery {
public:
    explicit ErrorRecovery(RequestChannel& channel) : channel_(channel) {}

    // Asks the package to keep the outcome of the add being built under this id.
    void StampMessageSet(const QString& messageSetId);
    MessageSetOutcome CheckMessageSet(const QString& messageSetId, const QString& objectName);
    // The TxnID of a transaction of that kind, date (and vendor) whose digest
    // matches; empty when the company file holds none. A search the package
    // refuses or does not answer raises LinkError: not knowing is never
    // taken for "not there".
    QString FindByContent(const PostingContent& content);

private:
    RequestChannel& channel_;
};

}  // namespace tarvolaqb
