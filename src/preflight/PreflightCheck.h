#pragma once

#include <QList>

#include "core/PreflightFinding.h"
#include "settings/CompanyLists.h"
#include "settings/MappingLookups.h"

namespace tarvolaqb {

struct PreflightOptions {
    bool useClass = false;  // the UseClass setting: classes of the account mapping are posted
    // The PostPOCreditTax setting ("Reckon 2015 R2 and later"): supplier credits carry their GST.
    bool postCreditTax = true;
};

// The pre-flight check of one staged batch: every code its rows use (after
// the cutover) judged against the code mappings and the company file's
// lists. One finding per code and problem, naming every module that uses
// the code; a list that cannot be read is one finding of its own. Lists are
// asked for only when a code needs them.
QList<PreflightFinding> CheckBatch(const QList<CodeUse>& uses, const MappingLookups& mappings,
                                   CompanyListSource& lists, const PreflightOptions& options);

// The names the link posts as entities, which the company file must hold.
inline const QString kLinkCustomer = QStringLiteral("Tarvola");
inline const QString kLinkVendor = QStringLiteral("TarvolaAP");
// The longest vendor name the package takes.
constexpr int kVendorNameLimit = 41;

}  // namespace tarvolaqb
