/*
 * Compares two dot-separated version texts numerically, part by part. VersionParts checks each
 * text and strips leading zeros. CompareNumbers then orders the digit strings by length first and
 * text second. A missing part counts as "0".
 */
#include "updates/VersionCompare.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace tarvolaqb {
namespace {

// The parts of a version as digit strings without leading zeros, so that
// numbers of any length compare without overflow.
std::optional<QStringList> VersionParts(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    QStringList parts = trimmed.split(QLatin1Char('.'));
    for (QString& part : parts) {
        if (part.isEmpty()) return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        while (part.size() > 1 && part.front() == QLatin1Char('0')) part.remove(0, 1);
    }
    return parts;
}

int CompareNumbers(const QString& a, const QString& b) {
    // With no leading zeros, the longer digit string is the larger number, so "10" is above "9".
    // For equal lengths, character order is numeric order.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return QString::compare(a, b);
}

}  // namespace

bool IsNewerVersion(const QString& running, const QString& offered) {
    const auto have = VersionParts(running);
    const auto offer = VersionParts(offered);
    if (!have || !offer) return false;
    const qsizetype count = std::max(have->size(), offer->size());
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < count; ++i) {
        const int order = CompareNumbers(have->value(i, zero), offer->value(i, zero));
        // The first part that differs decides. For 2021.1.0.10 against 2021.1.1.0, part three
        // gives "0" below "1", so the offer is newer.
        if (order != 0) return order < 0;
    }
    // Equal versions, including "1.2" against "1.2.0", are not newer.
    return false;
}

}  // namespace tarvolaqb
