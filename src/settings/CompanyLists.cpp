/*
 * Holds one company-file list as a hash from case-folded name to active flag, and turns a name's
 * state into a message. Add and State fold names the same way, so lookups ignore letter case and
 * surrounding spaces. After SetUnreadable the hash is empty and an error is set, and State then
 * answers Unknown for every name. NameProblem builds its subject from ReckonListNoun and gives
 * text only for Missing and Inactive.
 */
#include "settings/CompanyLists.h"

namespace tarvolaqb {

void CompanyList::Add(const QString& name, bool active) {
    // A name listed twice counts as active when any entry is.
    bool& flag = active_[name.trimmed().toCaseFolded()];
    // operator[] inserts false for a new name, so the first Add stores its own flag. For example,
    // adding "Sales" as inactive and then " sales " as active leaves one entry, and it is active.
    flag = flag || active;
}

void CompanyList::SetUnreadable(const QString& error) {
    active_.clear();
    // Readable depends only on error_ being non-empty, so an empty argument is replaced. Without
    // that, the list would read as readable but empty, and every name would come out Missing
    // instead of Unknown.
    error_ = error.isEmpty() ? QStringLiteral("the list could not be read") : error;
}

NameState CompanyList::State(const QString& name) const {
    if (!Readable()) return NameState::Unknown;
    const auto found = active_.constFind(name.trimmed().toCaseFolded());
    if (found == active_.constEnd()) return NameState::Missing;
    return *found ? NameState::Active : NameState::Inactive;
}

QString ReckonListNoun(ReckonList which) {
    switch (which) {
        case ReckonList::Account:
            return QStringLiteral("account");
        case ReckonList::SalesTaxCode:
            return QStringLiteral("tax code");
        case ReckonList::SalesTaxItem:
            return QStringLiteral("sales tax item");
        case ReckonList::Terms:
            return QStringLiteral("terms");
        case ReckonList::Class:
            return QStringLiteral("class");
        case ReckonList::Customer:
            return QStringLiteral("customer");
        case ReckonList::Vendor:
            return QStringLiteral("vendor");
    }
    return {};
}

QString NameProblem(ReckonList which, const QString& name, NameState state) {
    const QString subject = QStringLiteral("the %1 \"%2\"").arg(ReckonListNoun(which), name);
    switch (state) {
        case NameState::Missing:
            return subject + QStringLiteral(" does not exist in the company file");
        case NameState::Inactive:
            return subject + QStringLiteral(" is inactive in the company file");
        case NameState::Active:
        case NameState::Unknown:
            break;
    }
    return {};
}

}  // namespace tarvolaqb
