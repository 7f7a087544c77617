#pragma once

#include <QString>

#include "settings/CodeIndex.h"
#include "settings/MappingLookups.h"
#include "settings/TextTable.h"

namespace tarvolaqb {

// The three mapping tables, the three ERP lookup tables and the lookups a run
// asks for. Every post and delete on a mapping table rewrites its file in the
// program folder.
class CodeMappings : public MappingLookups {
public:
    explicit CodeMappings(QString programFolder);
    CodeMappings(const CodeMappings&) = delete;
    CodeMappings& operator=(const CodeMappings&) = delete;

    TextTable& Accounts() { return accounts_; }            // "accmap.cfg", sorted by TarvolaCode
    TextTable& TaxCodes() { return taxCodes_; }            // "taxmap.cfg"
    TextTable& Terms() { return terms_; }                  // "termsmap.cfg"
    TextTable& CostCentres() { return costCentres_; }      // "costcentre.lup", sorted by CostCentreCode
    TextTable& TaxCodeLookup() { return taxCodeLookup_; }  // "taxcodes.lup"
    TextTable& CreditTermsLookup() { return creditTermsLookup_; }  // "creditterms.lup"
    const TextTable& Accounts() const { return accounts_; }
    const TextTable& TaxCodes() const { return taxCodes_; }
    const TextTable& Terms() const { return terms_; }
    const TextTable& CostCentres() const { return costCentres_; }
    const TextTable& TaxCodeLookup() const { return taxCodeLookup_; }
    const TextTable& CreditTermsLookup() const { return creditTermsLookup_; }

    bool CostCentresAvailable() const { return costCentresAvailable_; }
    bool TaxCodesAvailable() const { return taxCodesAvailable_; }
    bool CreditTermsAvailable() const { return creditTermsAvailable_; }

    // Takes the ERP's lookup files over from the Pending folder and loads them.
    void LoadLookupFiles(const QString& sPendingFolder);
    // Opens the three mapping tables, each loaded from its file when there is one.
    void LoadMappingFiles();
    // Closes the account and tax code mappings (applying the settings reopens them).
    void CloseForApply();
    // Adds an account mapping row for each known cost centre that has none.
    void AddCostCentreMappings();

    // The pre-run checks: a mapping with at least one row and a Reckon code on every row.
    bool TaxCodesComplete() const { return Complete(taxCodes_); }
    bool TermsComplete() const { return Complete(terms_); }
    // The message of the first pre-run check that fails (tax codes first), or an empty text.
    QString PreRunMappingProblem() const;

    // MappingLookups
    QString GetAccountCode(const QString& sCostCentre) const override;
    QString GetAccountClass(const QString& sCostCentre) const override;
    QString GetAccountType(const QString& sAccountName) const override;
    QString GetTaxCode(const QString& sTaxCode) const override;
    QString GetSalesTaxItem(const QString& sTaxCode) const override;
    QString GetTermsCode(const QString& sCreditTerm) const override;

    QString FilePath(const TextTable& table) const;

private:
    // An index over one column of a table, rebuilt when the table has changed.
    struct Index {
        const TextTable* table;
        int keyColumn;
        mutable CodeIndex codes;
        mutable quint64 generation = ~quint64(0);
        QString Find(const QString& code, int valueColumn) const;
    };

    static bool Complete(const TextTable& table);
    bool LoadLookup(TextTable& table, const QString& sPendingFolder);
    void LoadIfPresent(TextTable& table);

    QString programFolder_;
    TextTable accounts_;
    TextTable taxCodes_;
    TextTable terms_;
    TextTable costCentres_;
    TextTable taxCodeLookup_;
    TextTable creditTermsLookup_;
    bool costCentresAvailable_ = false;
    bool taxCodesAvailable_ = false;
    bool creditTermsAvailable_ = false;
    Index accountsByCode_{&accounts_, 0};
    Index accountsByName_{&accounts_, 1};
    Index taxCodesByCode_{&taxCodes_, 0};
    Index termsByCode_{&terms_, 0};
};

// The refusal of a tax code that Reckon would not import.
QString TaxCodeTooLongMessage();
// The refusal of a mapping row without its ERP code.
QString TarvolaCodeMissingMessage();

}  // namespace tarvolaqb
