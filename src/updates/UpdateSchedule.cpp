/*
 * Keeps the automatic update schedule in a QSettings store: the number of days between checks and
 * the date the next check is due. Every read and write first checks Opened, so a missing or
 * unwritable store writes nothing and falls back to defaults. Dates are written and read in the
 * locale's short format. Today comes from an injected function.
 */
#include "updates/UpdateSchedule.h"

namespace tarvolaqb {
namespace {

const QString kUpdateDays = QStringLiteral("UpdateDays");
const QString kCheckForUpdateOn = QStringLiteral("CheckForUpdateOn");

}  // namespace

UpdateSchedule::UpdateSchedule(std::shared_ptr<QSettings> store, QLocale locale, Today today)
    : store_(std::move(store)), locale_(std::move(locale)), today_(std::move(today)) {}

bool UpdateSchedule::Opened() const {
    // Writability is part of the test, so a store that can be read but not written counts as not
    // opened at all.
    return store_ && store_->status() == QSettings::NoError && store_->isWritable();
}

int UpdateSchedule::GetUpdateDaysInRegistry() const {
    if (!Opened()) return kDefaultDays;
    bool ok = false;
    // The value is stored as text. A missing or non-numeric entry gives the default of 14 days,
    // while a negative number is returned as it is.
    const int days = store_->value(kUpdateDays).toString().toInt(&ok);
    return ok ? days : kDefaultDays;
}

void UpdateSchedule::SetUpdateDaysInRegistry(int iDays) {
    if (!Opened()) return;
    store_->setValue(kUpdateDays, QString::number(iDays));
    // Each write is synced right away, so the value is on disk even if the program ends abruptly.
    store_->sync();
}

void UpdateSchedule::SetNextUpdateInRegistry(int iDays) {
    if (!Opened()) return;
    const bool haveDays = store_->contains(kUpdateDays);
    // Stored days win over iDays. With 7 stored, a call with 14 still schedules today plus 7.
    const int days = haveDays ? GetUpdateDaysInRegistry() : iDays;
    store_->setValue(kCheckForUpdateOn, FormatDate(today_().addDays(days)));
    if (!haveDays) store_->setValue(kUpdateDays, QString::number(iDays));
    store_->sync();
}

bool UpdateSchedule::NextUpdateDue() {
    if (!Opened() || !store_->contains(kCheckForUpdateOn)) {
        // This is a no-op when the store is not opened, so in that case a check never falls due.
        SetNextUpdateInRegistry(kDefaultDays);
        return false;
    }
    const QDate due = ParseDate(store_->value(kCheckForUpdateOn).toString());
    // A date that cannot be read gives false, and it is not rewritten.
    return due.isValid() && today_() >= due;
}

QString UpdateSchedule::FormatDate(const QDate& date) const {
    return locale_.toString(date, QLocale::ShortFormat);
}

QDate UpdateSchedule::ParseDate(const QString& text) const {
    QDate date = locale_.toDate(text.trimmed(), QLocale::ShortFormat);
    // A two-digit year is read as 19xx; place it within fifty years of today
    // instead, or every date this program writes would already be due.
    const QString format = locale_.dateFormat(QLocale::ShortFormat);
    // The check applies only to formats with a two-digit year and no four-digit one.
    if (date.isValid() && format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"))) {
        const int todayYear = today_().year();
        while (date.year() < todayYear - 50) date = date.addYears(100);
    }
    return date;
}

std::shared_ptr<QSettings> OpenUpdateRegistryKey() {
#ifdef Q_OS_WIN
    // The key a 32-bit build has always used, so the schedule survives upgrades.
    return std::make_shared<QSettings>(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Harrowfield Limited\\TarvolaQB"),
        QSettings::Registry32Format);
#else
    return std::make_shared<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Harrowfield Limited"), QStringLiteral("TarvolaQB"));
#endif
}

}  // namespace tarvolaqb
