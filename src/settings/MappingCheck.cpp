#include "settings/MappingCheck.h"

#include "settings/CodeMappings.h"

namespace tarvolaqb {
namespace {

class RowChecker {
public:
    RowChecker(CompanyListSource& lists, MappingCheckResult& result) : lists_(lists), result_(result) {}

    // Notes why a name in a row is not usable; nothing when it is (or its list is unreadable).
    void Judge(ReckonList list, const QString& name, QStringList& reasons) {
        if (name.trimmed().isEmpty()) return;
        const CompanyList& names = lists_.List(list);
        const QString problem = NameProblem(list, name.trimmed(), names.State(name));
        if (!problem.isEmpty()) reasons.append(Sentence(problem));
        if (!names.Readable() && !unreadable_.contains(ReckonListNoun(list))) {
            unreadable_.append(ReckonListNoun(list));
            result_.unmappedCodes.append(
                QStringLiteral("The company file's %1 list could not be read: %2").arg(ReckonListNoun(list), names.Error()));
        }
    }

    void Add(MappingPage page, int row, const QStringList& reasons) {
        if (!reasons.isEmpty()) result_.rows.append({page, row, reasons.join(QLatin1Char(' '))});
    }

    static QString Sentence(const QString& text) { return text.left(1).toUpper() + text.mid(1) + QLatin1Char('.'); }

private:
    CompanyListSource& lists_;
    MappingCheckResult& result_;
    QStringList unreadable_;
};

// Lookup codes that have no mapping row at all (a row with a blank Reckon
// code is highlighted instead).
void AddUnmappedLookupCodes(const TextTable& lookup, const TextTable& mapping, const QString& noun,
                            QStringList& lines) {
    QStringList mapped;
    for (int row = 0; row < mapping.RowCount(); ++row) mapped.append(mapping.Value(row, 0).trimmed().toCaseFolded());
    for (int row = 0; row < lookup.RowCount(); ++row) {
        const QString code = lookup.Value(row, 0).trimmed();
        if (!code.isEmpty() && !mapped.contains(code.toCaseFolded()))
            lines.append(QStringLiteral("Tarvola %1 \"%2\" has no Reckon code.").arg(noun, code));
    }
}

}  // namespace

MappingCheckResult CheckMappings(const CodeMappings& mappings, CompanyListSource& lists, bool useClass) {
    MappingCheckResult result;
    RowChecker check(lists, result);
    const TextTable& accounts = mappings.Accounts();
    for (int row = 0; row < accounts.RowCount(); ++row) {
        QStringList reasons;
        const QString account = accounts.Value(row, QStringLiteral("QBCode"));
        if (account.trimmed().isEmpty()) reasons.append(QStringLiteral("No Reckon account is mapped to this cost centre."));
        check.Judge(ReckonList::Account, account, reasons);
        if (useClass) check.Judge(ReckonList::Class, accounts.Value(row, QStringLiteral("AccountClass")), reasons);
        check.Add(MappingPage::Accounts, row, reasons);
    }
    const TextTable& taxCodes = mappings.TaxCodes();
    for (int row = 0; row < taxCodes.RowCount(); ++row) {
        QStringList reasons;
        const QString taxCode = taxCodes.Value(row, QStringLiteral("QBCode"));
        if (taxCode.trimmed().isEmpty()) reasons.append(QStringLiteral("No Reckon tax code is mapped to this tax code."));
        check.Judge(ReckonList::SalesTaxCode, taxCode, reasons);
        check.Judge(ReckonList::SalesTaxItem, taxCodes.Value(row, QStringLiteral("SalesTaxItem")), reasons);
        check.Add(MappingPage::TaxCodes, row, reasons);
    }
    const TextTable& terms = mappings.Terms();
    for (int row = 0; row < terms.RowCount(); ++row) {
        QStringList reasons;
        const QString name = terms.Value(row, QStringLiteral("QBCode"));
        if (name.trimmed().isEmpty()) reasons.append(QStringLiteral("No Reckon terms are mapped to this credit term."));
        check.Judge(ReckonList::Terms, name, reasons);
        check.Add(MappingPage::Terms, row, reasons);
    }
    AddUnmappedLookupCodes(mappings.CostCentres(), accounts, QStringLiteral("cost centre"), result.unmappedCodes);
    AddUnmappedLookupCodes(mappings.TaxCodeLookup(), taxCodes, QStringLiteral("tax code"), result.unmappedCodes);
    AddUnmappedLookupCodes(mappings.CreditTermsLookup(), terms, QStringLiteral("credit term"), result.unmappedCodes);
    return result;
}

}  // namespace tarvolaqb
