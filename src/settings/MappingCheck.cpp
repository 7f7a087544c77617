/*
 * Checks the mapping tables against the company file's lists, and lists ERP lookup codes that no
 * mapping row covers. CheckMappings walks one rule per mapping page and collects reasons for each
 * row: a blank QBCode first, then each name column judged by RowChecker. RowChecker fetches the
 * list from the CompanyListSource and turns the name's NameState into a sentence. A row with any
 * reasons becomes one MappingRowProblem. UnmappedLookupCodes needs no company lists, only a lookup
 * table and its mapping table.
 */
#include "settings/MappingCheck.h"

#include "settings/CodeMappings.h"

namespace tarvolaqb {
namespace {

// Holds references to the list source and the result, so both must outlive it. unreadable_ records
// the list nouns already reported, so each unreadable list yields only one note.
class RowChecker {
public:
    RowChecker(CompanyListSource& lists, MappingCheckResult& result) : lists_(lists), result_(result) {}

    // Notes why a name in a row is not usable; nothing when it is (or its list is unreadable).
    void Judge(MappingPage page, ReckonList list, const QString& name, QStringList& reasons) {
        // A blank name is not judged here; a blank QBCode is already reported by the caller with
        // the rule's own sentence.
        if (name.trimmed().isEmpty()) return;
        const CompanyList& names = lists_.List(list);
        // State trims and case-folds the name itself; the trimmed copy is only for the message
        // text.
        const QString problem = NameProblem(list, name.trimmed(), names.State(name));
        if (!problem.isEmpty()) reasons.append(Sentence(problem));
        // Notes are keyed by noun across all pages, so an unreadable list is noted only on the
        // first page whose row names an element of it. Because the rules run in order, an
        // unreadable accounts list appears under Accounts.
        if (!names.Readable() && !unreadable_.contains(ReckonListNoun(list))) {
            unreadable_.append(ReckonListNoun(list));
            result_.notes.append({page, QStringLiteral("The company file's %1 list could not be read: %2")
                                            .arg(ReckonListNoun(list), names.Error())});
        }
    }

    void Add(MappingPage page, int row, const QStringList& reasons) {
        if (!reasons.isEmpty()) result_.rows.append({page, row, reasons.join(QLatin1Char(' '))});
    }

    static QString Sentence(const QString& text) {
        // For example, the account "Sales" is inactive in the company file becomes The account
        // "Sales" is inactive in the company file. with a capital T and a closing full stop.
        return text.left(1).toUpper() + text.mid(1) + QLatin1Char('.');
    }

private:
    CompanyListSource& lists_;
    MappingCheckResult& result_;
    QStringList unreadable_;
};

// Lookup codes that have no mapping row at all (a row with a blank Reckon
// code is highlighted instead).
void AddUnmappedLookupCodes(const TextTable& lookup, const TextTable& mapping, const QString& noun,
                            QStringList& lines) {
    // Column 0 of each mapping row is case-folded once, so that lookup codes match regardless of
    // letter case. A lookup code with a row whose Reckon code is blank still counts as mapped.
    QStringList mapped;
    for (int row = 0; row < mapping.RowCount(); ++row)
        mapped.append(mapping.Value(row, 0).trimmed().toCaseFolded());
    for (int row = 0; row < lookup.RowCount(); ++row) {
        const QString code = lookup.Value(row, 0).trimmed();
        if (!code.isEmpty() && !mapped.contains(code.toCaseFolded()))
            lines.append(QStringLiteral("Tarvola %1 \"%2\" has no Reckon code.").arg(noun, code));
    }
}

}  // namespace

MappingCheckResult CheckMappings(const CodeMappings& mappings, CompanyListSource& lists, bool useClass) {
    // Per mapping table: the sentence for a row without a Reckon code, and
    // the columns naming elements of a company-file list.
    struct Rule {
        MappingPage page;
        const TextTable& table;
        const char* noReckonCode;
        QList<std::pair<const char*, ReckonList>> names;
    };
    QList<std::pair<const char*, ReckonList>> accountNames{{"QBCode", ReckonList::Account}};
    // The class column is judged only when classes are posted; otherwise it is ignored even if
    // filled in.
    if (useClass) accountNames.append({"AccountClass", ReckonList::Class});
    const Rule rules[] = {
        {MappingPage::Accounts, mappings.Accounts(), "No Reckon account is mapped to this cost centre.",
         accountNames},
        {MappingPage::TaxCodes,
         mappings.TaxCodes(),
         "No Reckon tax code is mapped to this tax code.",
         {{"QBCode", ReckonList::SalesTaxCode}, {"SalesTaxItem", ReckonList::SalesTaxItem}}},
        {MappingPage::Terms,
         mappings.Terms(),
         "No Reckon terms are mapped to this credit term.",
         {{"QBCode", ReckonList::Terms}}},
    };
    MappingCheckResult result;
    RowChecker check(lists, result);
    for (const Rule& rule : rules) {
        for (int row = 0; row < rule.table.RowCount(); ++row) {
            QStringList reasons;
            if (rule.table.Value(row, QStringLiteral("QBCode")).trimmed().isEmpty())
                reasons.append(QLatin1String(rule.noReckonCode));
            for (const auto& [column, list] : rule.names)
                check.Judge(rule.page, list, rule.table.Value(row, QLatin1String(column)), reasons);
            // The reasons are joined with spaces into one problem per row; a row without reasons
            // adds nothing.
            check.Add(rule.page, row, reasons);
        }
    }
    return result;
}

QStringList UnmappedLookupCodes(const CodeMappings& mappings, MappingPage page) {
    QStringList lines;
    switch (page) {
        case MappingPage::Accounts:
            AddUnmappedLookupCodes(mappings.CostCentres(), mappings.Accounts(), QStringLiteral("cost centre"),
                                   lines);
            break;
        case MappingPage::TaxCodes:
            AddUnmappedLookupCodes(mappings.TaxCodeLookup(), mappings.TaxCodes(), QStringLiteral("tax code"),
                                   lines);
            break;
        case MappingPage::Terms:
            AddUnmappedLookupCodes(mappings.CreditTermsLookup(), mappings.Terms(),
                                   QStringLiteral("credit term"), lines);
            break;
    }
    return lines;
}

}  // namespace tarvolaqb
