/*
 * Builds the values the gateway posts and adds up their lines. Amounts are kept as whole cents and
 * turn back into decimals only for totals and formatting.
 */
#include "gateway/PostingValue.h"

#include <cmath>

#include "gateway/Amounts.h"

namespace tarvolaqb {

double PostingLine::Total() const {
    // Tax counts only when hasTax is set: 12345 cents with tax 1235 gives 135.80.
    return static_cast<double>(amount) / 100 + (hasTax ? static_cast<double>(tax) / 100 : 0.0);
}

double PostingValue::DebitTotal() const {
    double total = 0;
    // Expense lines are neither debit nor credit, so this total and CreditTotal both count them.
    for (const PostingLine& line : lines)
        if (line.side != LineSide::Credit) total += line.Total();
    return total;
}

double PostingValue::CreditTotal() const {
    double total = 0;
    for (const PostingLine& line : lines)
        if (line.side != LineSide::Debit) total += line.Total();
    return total;
}

PostingValue JournalValue(const QString& txnDate, const QString& refNumber) {
    PostingValue journal;
    journal.objectName = QStringLiteral("JournalEntry");
    journal.txnDate = txnDate;
    journal.refNumber = refNumber;
    return journal;
}

PostingValue BillValue(const QString& vendor, const QString& txnDate, const QString& refNumber,
                       const QString& terms, const QString& memo, const QString& taxIncluded) {
    // The initializer follows PostingValue's field order: object, date, ref, vendor, terms, memo,
    // taxIncluded, lines.
    PostingValue bill{QStringLiteral("Bill"), txnDate, refNumber, vendor, terms, memo.left(kMemoLength),
                      taxIncluded.toLower(),  {}};
    return bill;
}

PostingValue VendorCreditValue(const QString& vendor, const QString& txnDate, const QString& refNumber,
                               const QString& memo) {
    PostingValue credit{QStringLiteral("VendorCredit"), txnDate, refNumber, vendor, {},
                        memo.left(kMemoLength),         {},      {}};
    return credit;
}

qint64 ToCents(double amount) {
    // Rounds to the nearest cent with halves away from zero, so -0.125 becomes -13.
    return std::llround(amount * 100);
}

QString FormatCents(qint64 cents) {
    return FormatAmount(static_cast<double>(cents) / 100);
}

}  // namespace tarvolaqb
