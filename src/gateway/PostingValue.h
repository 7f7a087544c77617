#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace tarvolaqb {

// Which side of the transaction a line is on: a journal entry's debit or
// credit line, or an expense line of a bill or vendor credit (both sides: the
// expense and the payable).
enum class LineSide { Debit, Credit, Expense };

// One line of a posting, exactly as the package is to receive it: names
// already mapped, amounts in cents, memo already cut to the package's length.
struct PostingLine {
    LineSide side = LineSide::Debit;
    QString account;    // the account's full name
    qint64 amount = 0;  // cents; a vendor credit's lines carry the sign it is sent with
    bool hasTax = false;
    qint64 tax = 0;     // cents, sent beside the amount when hasTax
    QString memo;       // as sent
    QString entity;     // a receivable or payable journal line's customer or vendor; empty: none
    QString className;  // empty: no class is sent
    bool namesTax = false;
    QString taxName;  // journal lines: the sales tax item; expense lines: the tax code (may be empty)

    // What the line adds to the request's totals: its amount and its tax.
    double Total() const;
};

// One bill, vendor credit or journal entry the link posts: built by the
// posting flows from the staged rows, turned into the request by the
// gateway, and read by error recovery (what to find again), the posting
// memory and the run's tally (what was sent).
struct PostingValue {
    QString objectName;  // "JournalEntry", "Bill" or "VendorCredit"
    QString txnDate;     // YYYY-MM-DD
    QString refNumber;
    QString vendor;       // bills and vendor credits
    QString terms;        // bills
    QString memo;         // bills and vendor credits, as sent
    QString taxIncluded;  // bills, as sent ("false")
    QList<PostingLine> lines;

    bool IsJournal() const { return objectName == QLatin1String("JournalEntry"); }
    bool HasLines() const { return !lines.isEmpty(); }
    // The request's totals: journal lines by side with their tax, expense
    // lines on both sides.
    double DebitTotal() const;
    double CreditTotal() const;
};

PostingValue JournalValue(const QString& txnDate, const QString& refNumber);
// The memo is cut to the package's length, taxIncluded sent in lower case.
PostingValue BillValue(const QString& vendor, const QString& txnDate, const QString& refNumber,
                       const QString& terms, const QString& memo, const QString& taxIncluded);
PostingValue VendorCreditValue(const QString& vendor, const QString& txnDate, const QString& refNumber,
                               const QString& memo);

// An amount rounded to two decimals, in cents, and back as the package takes it.
qint64 ToCents(double amount);
QString FormatCents(qint64 cents);

}  // namespace tarvolaqb
