#pragma once

#include <QJsonObject>

#include "sandbox/CompanyFile.h"

namespace tarvolaqb::sandbox {

// Adds list elements from an object whose keys are list names ("Account",
// "Class", "Customer", "Vendor", "ItemSalesTax", "SalesTaxCode",
// "StandardTerms", "DateDrivenTerms") and whose values are arrays of objects
// keyed by the qbXML field names of that list's Add; a reference is given by
// full name ("ParentRef": "Sales"), an address as a nested object. Lists are
// added in the order above so that references resolve; everything is added
// in one transaction, or nothing when an element is refused (LinkError with
// the package's message and the element).
void ImportLists(CompanyFile& file, const QJsonObject& lists);

// The demo company's lists, in the import form.
QJsonObject DemoLists();

// Makes a new company file; with `demo`, filled with the demo lists.
void CreateCompany(const QString& path, bool demo);

}  // namespace tarvolaqb::sandbox
