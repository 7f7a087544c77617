/*
 * Turns a posting key into text items and a log line. Also writes string lists as comma text,
 * quoting entries that need it, and reads that text back.
 */
#include "store/staging/PostingKey.h"

namespace tarvolaqb {

QStringList PostingKey::Items() const {
    // A fixed yyyy-MM-dd pattern keeps the date independent of the locale; an invalid date yields
    // an empty item.
    QStringList items{keyValue, transactionDate.toString(QStringLiteral("yyyy-MM-dd"))};
    if (!taxCode.isEmpty()) items.append(taxCode);
    return items;
}

QString PostingKey::Text() const {
    return Items().join(u',');
}

namespace {

bool NeedsQuotes(const QString& entry) {
    for (const QChar c : entry)
        if (c == u',' || c == u'"' || c == u' ' || c.unicode() < 0x20) return true;
    return false;
}

}  // namespace

QString ToCommaText(const QStringList& entries) {
    QStringList out;
    for (const QString& entry : entries) {
        if (!NeedsQuotes(entry)) {
            out.append(entry);
            continue;
        }
        QString quoted = entry;
        // Inner quotes are doubled: a"b becomes "a""b".
        quoted.replace(u'"', QStringLiteral("\"\""));
        out.append(u'"' + quoted + u'"');
    }
    return out.join(u',');
}

QStringList FromCommaText(const QString& text) {
    QStringList entries;
    // Empty text yields no entries rather than one empty entry.
    if (text.isEmpty()) return entries;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                current += c;
            } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                current += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            entries.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The entry after the last comma is always added, so "a," reads back as "a" and an empty
    // entry.
    entries.append(current);
    return entries;
}

}  // namespace tarvolaqb
