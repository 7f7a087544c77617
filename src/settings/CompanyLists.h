#pragma once

#include <QHash>
#include <QString>

namespace tarvolaqb {

// The lists of the company file that mapped codes must name.
enum class ReckonList { Account, SalesTaxCode, SalesTaxItem, Terms, Class, Customer, Vendor };

// Whether a name is in a list of the company file.
enum class NameState { Active, Inactive, Missing, Unknown /* the list could not be read */ };

// One list of the company file as names with their active flags; names
// compare without regard to letter case, as the package's do.
class CompanyList {
public:
    void Add(const QString& name, bool active);
    // A list that could not be read: every name is Unknown.
    void SetUnreadable(const QString& error);
    bool Readable() const { return error_.isEmpty(); }
    const QString& Error() const { return error_; }
    NameState State(const QString& name) const;
    qsizetype size() const { return active_.size(); }

private:
    QHash<QString, bool> active_;
    QString error_;
};

// Where the check gets the company file's lists. Each list is read at most
// once per source, when it is first asked for.
class CompanyListSource {
public:
    virtual ~CompanyListSource() = default;
    virtual const CompanyList& List(ReckonList which) = 0;
};

// The list's name in messages: "account", "tax code", "sales tax item", ...
QString ReckonListNoun(ReckonList which);
// What is wrong with a mapped name, e.g. `the account "Sales" does not exist in
// the company file`; empty when the name is active or the list unreadable.
QString NameProblem(ReckonList which, const QString& name, NameState state);

}  // namespace tarvolaqb
