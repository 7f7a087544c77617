#pragma once

#include <QString>

namespace tarvolaqb {

// The code translations a run asks for while it builds transactions. Codes
// compare without regard to letter case, the first matching mapping row
// answers, and an unmapped code gives an empty text (false for IsAPARAccount).
class MappingLookups {
public:
    virtual ~MappingLookups() = default;

    // Cost centre code -> Reckon account full name.
    virtual QString GetAccountCode(const QString& sCostCentre) const = 0;
    // Cost centre code -> Reckon class full name.
    virtual QString GetAccountClass(const QString& sCostCentre) const = 0;
    // Reckon account full name -> the account type noted beside it in the account mapping.
    virtual QString GetAccountType(const QString& sAccountName) const = 0;
    // ERP tax code -> Reckon sales tax code.
    virtual QString GetTaxCode(const QString& sTaxCode) const = 0;
    // ERP tax code -> Reckon sales tax item.
    virtual QString GetSalesTaxItem(const QString& sTaxCode) const = 0;
    // ERP credit term -> Reckon terms name.
    virtual QString GetTermsCode(const QString& sCreditTerm) const = 0;

    // Whether the account's type, as noted in the account mapping, is exactly
    // "AccountsPayable" or "AccountsReceivable".
    bool IsAPARAccount(const QString& sAccountName) const {
        const QString type = GetAccountType(sAccountName);
        return type == QLatin1String("AccountsPayable") || type == QLatin1String("AccountsReceivable");
    }
};

}  // namespace tarvolaqb
