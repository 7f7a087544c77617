#pragma once

#include <QString>
#include <vector>

#include "sandbox/CompanyFile.h"

namespace tarvolaqb::sandbox {

// Amounts are kept in cents so that postings add up exactly.
using Cents = long long;

// "12.5" -> 1250, "-3" -> -300 (the text has already passed the amount check).
Cents ParseCents(const QString& amount);
// 1250 -> "12.50"
QString FormatCents(Cents cents);
// amount * rate / 100, rounded half away from zero to the cent.
Cents TaxOnTop(Cents amount, const QString& ratePercent);
// The tax inside a tax-inclusive amount: amount * rate / (100 + rate).
Cents TaxIncluded(Cents amount, const QString& ratePercent);

// What a transaction posts: one entry per account and side.
class PostingList {
public:
    // A negative amount posts to the other side.
    void Debit(const QString& accountId, Cents amount) { Add(accountId, amount, true); }
    void Credit(const QString& accountId, Cents amount) { Add(accountId, amount, false); }
    Cents TotalDebit() const;
    Cents TotalCredit() const;
    void Save(CompanyFile& file, const QString& txnId) const;

private:
    struct Entry {
        QString accountId;
        Cents debit;
        Cents credit;
    };
    void Add(const QString& accountId, Cents amount, bool debit);
    std::vector<Entry> entries_;
};

}  // namespace tarvolaqb::sandbox
