/*
 * Stores bill, vendor credit and journal entry records in the txn table and writes their Ret
 * elements. InsertTxn fills in the identity fields, StoreAndAnswer adds the postings and the
 * answer, and AppendTxnRet rebuilds the element from the stored fragment.
 */
#include "sandbox/TxnStore.h"

#include "sandbox/RequestContext.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {

void InsertTxn(CompanyFile& file, TxnRecord& record) {
    record.txnId = file.NewTxnId();
    record.txnNumber = file.NextTxnNumber();
    record.editSequence = file.NextEditSequence();
    // Created and modified times start equal, since both come from one Now call.
    record.timeCreated = record.timeModified = CompanyFile::Now();
    file.Run(QStringLiteral("INSERT INTO txn (txn_id, kind, txn_date, ref_number, entity_id, txn_number, "
                            "edit_sequence, time_created, time_modified, body) VALUES (?,?,?,?,?,?,?,?,?,?)"),
             {record.txnId, record.kind, record.txnDate, record.refNumber, record.entityId, record.txnNumber,
              record.editSequence, record.timeCreated, record.timeModified, record.body});
}

void StoreAndAnswer(CompanyFile& file, TxnRecord& record, const PostingList& postings,
                    const pugi::xml_node& request, pugi::xml_node response) {
    // The insert must come first: it sets record.txnId, which the postings are saved under and the
    // answer shows.
    InsertTxn(file, record);
    postings.Save(file, record.txnId);
    AppendTxnRet(response, record);
    // Narrowing runs only after the full Ret element has been built.
    ApplyIncludeRetElement(request, response);
}

void AppendTxnRet(pugi::xml_node parent, const TxnRecord& record) {
    pugi::xml_node ret = parent.append_child(Utf8(record.kind + QStringLiteral("Ret")).c_str());
    AppendText(ret, "TxnID", record.txnId);
    AppendText(ret, "TimeCreated", record.timeCreated);
    AppendText(ret, "TimeModified", record.timeModified);
    AppendText(ret, "EditSequence", record.editSequence);
    AppendText(ret, "TxnNumber", QString::number(record.txnNumber));
    pugi::xml_document body;
    // The fragment's nodes belong to the local document, which ends with this call, so each one is
    // copied into the answer.
    for (pugi::xml_node element : ParseFragment(body, record.body).children()) ret.append_copy(element);
}

}  // namespace tarvolaqb::sandbox
