#pragma once

#include <QString>

namespace tarvolaqb {

// The ERP's lookup files, in the order they are taken over.
inline constexpr const char* kCostCentreLookupFile = "costcentre.lup";
inline constexpr const char* kTaxCodeLookupFile = "taxcodes.lup";
inline constexpr const char* kCreditTermsLookupFile = "creditterms.lup";

// Takes a lookup file over from the Pending folder into the program folder:
// a newer file in the Pending folder replaces the program folder's copy (the
// copy is deleted first), otherwise the copy from an earlier take-over keeps
// serving. Returns the program folder's file to load, or an empty text when
// there is none (the move failed, or no file was ever exported).
QString TakeOverLookupFile(const QString& sPendingFolder, const QString& sProgramFolder,
                           const QString& sFileName);

}  // namespace tarvolaqb
