#pragma once

#include <pugixml.hpp>

#include "sandbox/CompanyFile.h"
#include "sandbox/ListStore.h"
#include "sandbox/QbxmlStatus.h"

namespace tarvolaqb::sandbox {

// What a request handler works with: the open company and its lists.
struct RequestContext {
    CompanyFile& file;
    ListStore lists;
    explicit RequestContext(CompanyFile& f) : file(f), lists(f) {}
};

// A request handler reads <XxxRq>, appends its Ret elements to <XxxRs> and
// returns the status; a StatusError it throws is answered as that status.
using RequestHandler = Status (*)(RequestContext&, const pugi::xml_node& request, pugi::xml_node response);

Status HandleVendorAdd(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleVendorMod(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleJournalEntryAdd(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleBillAdd(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleVendorCreditAdd(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleListQuery(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleTxnQuery(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleTxnDel(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleHostQuery(RequestContext&, const pugi::xml_node&, pugi::xml_node);
Status HandleCompanyQuery(RequestContext&, const pugi::xml_node&, pugi::xml_node);

}  // namespace tarvolaqb::sandbox

namespace tarvolaqb::sandbox {

// Keeps only the elements an IncludeRetElement list names in each Ret element
// below `response` (all of them when the request names none).
void ApplyIncludeRetElement(const pugi::xml_node& request, pugi::xml_node response);

// Today's date as the package writes it, the default TxnDate.
QString Today();

}  // namespace tarvolaqb::sandbox
