/*
 * Converts between decimal amount text and whole cents, and computes tax in cents. PostingList
 * collects a transaction's debit and credit entries in memory until Save writes each one as a
 * posting row under the given transaction ID.
 */
#include "sandbox/TxnPosting.h"

#include <cmath>

namespace tarvolaqb::sandbox {

Cents ParseCents(const QString& amount) {
    const QString text = amount.trimmed();
    if (text.isEmpty()) return 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative ? text.mid(1) : text;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? digits : digits.left(dot);
    // The fraction is padded and cut to two digits: "12.5" gives 50 and so 1250 in all, "1.239"
    // gives 23, and text with no dot adds 0.
    const QString fraction = dot < 0 ? QString() : (digits.mid(dot + 1) + QStringLiteral("00")).left(2);
    const Cents cents = whole.toLongLong() * 100 + fraction.toLongLong();
    return negative ? -cents : cents;
}

QString FormatCents(Cents cents) {
    // Sign and magnitude are written apart so the cents keep their zero padding: -5 becomes
    // "-0.05".
    const Cents magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

namespace {
Cents RoundHalfAway(long double value) {
    // Halves round away from zero: 1005 at 10% is 100.5 and gives 101, and -100.5 gives -101. The
    // small nudge keeps a result that lands a hair below a half in binary from rounding down.
    return Cents(value < 0 ? -std::floor(-value + 0.5L + 1e-9L) : std::floor(value + 0.5L + 1e-9L));
}
}  // namespace

Cents TaxOnTop(Cents amount, const QString& ratePercent) {
    return RoundHalfAway(static_cast<long double>(amount) * ratePercent.toDouble() / 100.0L);
}

Cents TaxIncluded(Cents amount, const QString& ratePercent) {
    const long double rate = ratePercent.toDouble();
    // Dividing by 100 plus the rate takes the tax out of a gross amount: 1100 at "10" gives
    // 1100*10/110 = 100.
    return RoundHalfAway(static_cast<long double>(amount) * rate / (100.0L + rate));
}

void PostingList::Add(const QString& accountId, Cents amount, bool debit) {
    // A zero amount adds no entry. A negative amount flips side, so Debit(a, -500) stores a 500
    // credit.
    if (amount == 0) return;
    if (amount < 0) {
        amount = -amount;
        debit = !debit;
    }
    entries_.push_back({accountId, debit ? amount : 0, debit ? 0 : amount});
}

Cents PostingList::TotalDebit() const {
    Cents total = 0;
    for (const Entry& entry : entries_) total += entry.debit;
    return total;
}

Cents PostingList::TotalCredit() const {
    Cents total = 0;
    for (const Entry& entry : entries_) total += entry.credit;
    return total;
}

void PostingList::Save(CompanyFile& file, const QString& txnId) const {
    for (const Entry& entry : entries_)
        file.Run(
            QStringLiteral("INSERT INTO posting (txn_id, account_id, debit, credit) VALUES (?, ?, ?, ?)"),
            {txnId, entry.accountId, entry.debit, entry.credit});
}

}  // namespace tarvolaqb::sandbox
