/*
 * Answers VendorAdd and VendorMod by handing the inner aggregate to the context's ListStore under
 * the Vendor definition and appending the resulting VendorRet. A StatusError from the store leaves
 * the handler before anything is appended.
 */
#include "sandbox/RequestContext.h"

namespace tarvolaqb::sandbox {

Status HandleVendorAdd(RequestContext& context, const pugi::xml_node& request, pugi::xml_node response) {
    const ListElement vendor =
        context.lists.Add(*FindListDefinition(QStringLiteral("Vendor")), request.child("VendorAdd"));
    ListStore::AppendRet(response, vendor);
    return Status::Ok();
}

Status HandleVendorMod(RequestContext& context, const pugi::xml_node& request, pugi::xml_node response) {
    const ListElement vendor =
        context.lists.Modify(*FindListDefinition(QStringLiteral("Vendor")), request.child("VendorMod"));
    ListStore::AppendRet(response, vendor);
    return Status::Ok();
}

}  // namespace tarvolaqb::sandbox
