/*
 * Checks a batch's code uses against the mappings and the company file's lists before posting.
 * CheckBatch hands the uses to a one-shot Checker, which groups them by kind and code and judges
 * each group by its kind. Along the way it gathers the classes of mapped accounts and the journal
 * uses of receivable and payable accounts. Those are judged only after every group, so each class,
 * the link's customer and the link's vendor each get one finding carrying all their uses. Each
 * problem becomes a PreflightFinding whose texts come from FindingText.
 */
#include "preflight/PreflightCheck.h"

#include <algorithm>

#include "core/ModuleCatalogue.h"
#include "preflight/FindingText.h"

namespace tarvolaqb {
namespace {

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Adds a use to a list, merging it into the entry of the same module.
void AddUse(QList<ModuleUse>& uses, const ModuleUse& use) {
    for (ModuleUse& existing : uses) {
        // Modules match without regard to letter case, and the first spelling seen is the one
        // kept.
        if (SameText(existing.module, use.module)) {
            existing.rows += use.rows;
            existing.amount += use.amount;
            return;
        }
    }
    uses.append(use);
}

// Every use of one code, in the order the batch first uses it.
struct CodeGroup {
    CodeKind kind;
    QString code;
    QList<ModuleUse> uses;
};

// Groups the uses by kind and code (codes compare without regard to letter
// case, as the mappings do), keeping the first spelling and order.
QList<CodeGroup> Group(const QList<CodeUse>& uses) {
    QList<CodeGroup> groups;
    QHash<QString, qsizetype> index;
    for (const CodeUse& use : uses) {
        // The kind's number leads the key. Cost centre uses "ab" and "AB" therefore fall into one
        // group, while a tax code "AB" falls into another.
        const QString key =
            QString::number(static_cast<int>(use.kind)) + QLatin1Char('|') + use.code.toCaseFolded();
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            // The index maps each key to its group's position, so a group is appended once and
            // later uses merge into it.
            found = index.insert(key, groups.size());
            groups.append({use.kind, use.code, {}});
        }
        AddUse(groups[*found].uses, use.use);
    }
    return groups;
}

unsigned ListBit(ReckonList list) {
    // One bit per list lets unreadable_ record each list. This needs every ReckonList value to be
    // below 32.
    return 1u << static_cast<unsigned>(list);
}

class Checker {
public:
    Checker(const MappingLookups& mappings, CompanyListSource& lists, const PreflightOptions& options)
        : mappings_(mappings), lists_(lists), options_(options) {}

    QList<PreflightFinding> Run(const QList<CodeUse>& uses) {
        // Groups are judged in the order the batch first uses them. Kinds not listed in the switch
        // have no check of their own here.
        for (const CodeGroup& group : Group(uses)) {
            switch (group.kind) {
                case CodeKind::CostCentre:
                    CostCentre(group);
                    break;
                case CodeKind::TaxCode:
                    TaxCode(group);
                    break;
                case CodeKind::Terms:
                    Terms(group);
                    break;
                case CodeKind::Supplier:
                    Supplier(group);
                    break;
                case CodeKind::SupplierCredit:
                    // Withheld credit tax is reported only when posting tax on credits is turned
                    // off.
                    if (!options_.postCreditTax)
                        Add(CodeKind::SupplierCredit, FindingCode::TaxNotSent, group.code, {}, group.uses);
                    break;
                default:
                    break;
            }
        }
        // Classes are judged after all cost centres, so a class shared by several cost centres
        // gives one finding with all their uses.
        for (const CodeGroup& group : classes_)
            JudgeName(CodeKind::Class, group.code, ReckonList::Class, group.code, group.uses);
        // The customer is judged even when there are no receivable uses, so its finding may carry
        // none. The vendor is judged only when some payable use exists.
        JudgeName(CodeKind::Customer, kLinkCustomer, ReckonList::Customer, kLinkCustomer, receivable_);
        if (!payable_.isEmpty())
            JudgeName(CodeKind::Vendor, kLinkVendor, ReckonList::Vendor, kLinkVendor, payable_);
        return findings_;
    }

private:
    void Add(CodeKind kind, FindingCode problem, const QString& code, const QString& reckonName,
             const QList<ModuleUse>& uses, const QString& detail = {}) {
        // what and action are composed from the finding itself, so they are filled in only after
        // its other fields are set.
        PreflightFinding finding{kind, problem, code, reckonName, uses, {}, {}};
        finding.what = PreflightProblem(finding, detail);
        finding.action = PreflightAction(finding);
        findings_.append(finding);
    }

    // A Reckon name judged against its list; a list that cannot be read is
    // reported once and its names are not judged.
    void JudgeName(CodeKind kind, const QString& code, ReckonList list, const QString& name,
                   const QList<ModuleUse>& uses, FindingCode missing = FindingCode::NotInCompany) {
        const CompanyList& names = lists_.List(list);
        switch (names.State(name)) {
            case NameState::Active:
                return;
            case NameState::Missing:
                return Add(kind, missing, code, name, uses, NameProblem(list, name, NameState::Missing));
            case NameState::Inactive:
                return Add(kind, FindingCode::Inactive, code, name, uses,
                           NameProblem(list, name, NameState::Inactive));
            case NameState::Unknown:
                // Only the first name judged against an unreadable list adds a finding. That
                // finding names the list, carries the list's error and has no uses; later names
                // from the same list are passed over silently.
                if (unreadable_ & ListBit(list)) return;
                unreadable_ |= ListBit(list);
                return Add(CodeKind::ReckonList, FindingCode::ListUnreadable, ReckonListNoun(list), {}, {},
                           names.Error());
        }
    }

    void CostCentre(const CodeGroup& group) {
        const QString account = mappings_.GetAccountCode(group.code);
        // A blank mapping stops here, because the account, class and journal checks all need the
        // mapped account.
        if (account.trimmed().isEmpty())
            return Add(CodeKind::CostCentre, FindingCode::NotMapped, group.code, {}, group.uses);
        JudgeName(CodeKind::CostCentre, group.code, ReckonList::Account, account, group.uses);
        const QString accountClass = mappings_.GetAccountClass(group.code).trimmed();
        // Classes are gathered only when class use is on. A new class keeps its first spelling,
        // and later spellings match it without regard to case.
        if (options_.useClass && !accountClass.isEmpty()) {
            auto found = std::find_if(classes_.begin(), classes_.end(),
                                      [&](const CodeGroup& c) { return SameText(c.code, accountClass); });
            if (found == classes_.end()) {
                classes_.append(CodeGroup{CodeKind::Class, accountClass, {}});
                found = classes_.end() - 1;
            }
            for (const ModuleUse& use : group.uses) AddUse(found->uses, use);
        }
        // Journal lines on receivable and payable accounts name the link's customer and vendor.
        const QString type = mappings_.GetAccountType(account);
        for (const ModuleUse& use : group.uses) {
            if (ModulePostingKind(use.module) != PostingKind::JournalEntry) continue;
            if (type == QLatin1String("AccountsReceivable")) AddUse(receivable_, use);
            if (type == QLatin1String("AccountsPayable")) AddUse(payable_, use);
        }
    }

    // Bills carry the mapped tax code; sales journals carry the sales tax
    // item of the tax code's mapping row.
    void TaxCode(const CodeGroup& group) {
        const QString taxCode = mappings_.GetTaxCode(group.code);
        if (taxCode.trimmed().isEmpty())
            return Add(CodeKind::TaxCode, FindingCode::NotMapped, group.code, {}, group.uses);
        QList<ModuleUse> billUses;
        QList<ModuleUse> salesUses;
        for (const ModuleUse& use : group.uses) {
            // Uses are split by posting kind. Bill and vendor-credit uses check the mapped tax
            // code in the sales tax code list; every other use checks the sales tax item.
            const bool bill = ModulePostingKind(use.module) == PostingKind::BillOrVendorCredit;
            AddUse(bill ? billUses : salesUses, use);
        }
        if (!billUses.isEmpty())
            JudgeName(CodeKind::TaxCode, group.code, ReckonList::SalesTaxCode, taxCode, billUses);
        if (salesUses.isEmpty()) return;
        // The item is read from the tax code's mapping row. When it is blank, the finding is
        // NoTaxItem, with the mapped tax code as its package name.
        const QString item = mappings_.GetSalesTaxItem(group.code);
        if (item.trimmed().isEmpty())
            return Add(CodeKind::TaxCode, FindingCode::NoTaxItem, group.code, taxCode, salesUses);
        // A missing item is reported as TaxItemNotInCompany instead of NotInCompany, so the action
        // suggests another tax code.
        JudgeName(CodeKind::TaxCode, group.code, ReckonList::SalesTaxItem, item, salesUses,
                  FindingCode::TaxItemNotInCompany);
    }

    void Terms(const CodeGroup& group) {
        const QString terms = mappings_.GetTermsCode(group.code);
        if (terms.trimmed().isEmpty())
            return Add(CodeKind::Terms, FindingCode::NotMapped, group.code, {}, group.uses);
        JudgeName(CodeKind::Terms, group.code, ReckonList::Terms, terms, group.uses);
    }

    void Supplier(const CodeGroup& group) {
        // Size counts UTF-16 code units, and a name exactly at the limit passes.
        if (group.code.size() > kVendorNameLimit)
            Add(CodeKind::Supplier, FindingCode::NameTooLong, group.code, {}, group.uses);
    }

    const MappingLookups& mappings_;
    CompanyListSource& lists_;
    PreflightOptions options_;
    QList<PreflightFinding> findings_;
    unsigned unreadable_ = 0;  // lists already reported unreadable
    QList<CodeGroup> classes_;
    QList<ModuleUse> receivable_;
    QList<ModuleUse> payable_;
};

}  // namespace

QList<PreflightFinding> CheckBatch(const QList<CodeUse>& uses, const MappingLookups& mappings,
                                   CompanyListSource& lists, const PreflightOptions& options) {
    // A fresh Checker for each call, so no classes, uses or unreadable lists carry over from one
    // batch to the next.
    return Checker(mappings, lists, options).Run(uses);
}

}  // namespace tarvolaqb
