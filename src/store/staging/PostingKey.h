#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvolaqb {

// One posting of a module: the key field's value, the transaction date (for
// suppliers the day the list was made) and, for sales invoices, the tax code.
// The items travel whole from the listing to the posting flow and the status
// write-back: a key value holding a comma stays one value, and the date stays
// a date (no regional format can drop its century).
struct PostingKey {
    QString keyValue;
    QDate transactionDate;
    QString taxCode;

    bool operator==(const PostingKey&) const = default;

    // The items as text, the date as YYYY-MM-DD (four-digit year); the tax code
    // only when there is one.
    QStringList Items() const;
    // The items joined by commas, for logs and messages.
    QString Text() const;
};

// The comma text in which a list of entries is handed over: entries joined by
// commas, an entry holding a comma, a double quote, a blank or a control
// character enclosed in double quotes with its own quotes doubled.
QString ToCommaText(const QStringList& entries);
// Reads such a text back into exactly the entries it was made from.
QStringList FromCommaText(const QString& text);

}  // namespace tarvolaqb
