#pragma once

#include <QDate>
#include <QLocale>
#include <QSettings>
#include <functional>
#include <memory>

namespace tarvolaqb {

// The two values of the automatic update schedule: "UpdateDays" (days between
// automatic checks) and "CheckForUpdateOn" (the date the next one is due, in
// the user's short date format). A null or unwritable store is a key that
// cannot be opened: nothing is written and automatic checks never fall due.
class UpdateSchedule {
public:
    using Today = std::function<QDate()>;
    static constexpr int kDefaultDays = 14;

    explicit UpdateSchedule(std::shared_ptr<QSettings> store, QLocale locale = QLocale::system(),
                            Today today = &QDate::currentDate);

    int GetUpdateDaysInRegistry() const;
    void SetUpdateDaysInRegistry(int iDays);
    // Writes the date of the next automatic check: today plus the stored
    // "UpdateDays" when it exists (iDays is then ignored), otherwise today plus
    // iDays, storing iDays as "UpdateDays" too.
    void SetNextUpdateInRegistry(int iDays);
    // Whether an automatic check is due today. A missing date is written
    // (today plus the stored or default days) and is not due; a date that
    // cannot be read is left alone and is not due.
    bool NextUpdateDue();

    QString FormatDate(const QDate& date) const;
    QDate ParseDate(const QString& text) const;

private:
    bool Opened() const;

    std::shared_ptr<QSettings> store_;
    QLocale locale_;
    Today today_;
};

// The real store: HKEY_LOCAL_MACHINE\SOFTWARE\Harrowfield Limited\TarvolaQB on
// Windows, the platform's native settings store of that name elsewhere.
std::shared_ptr<QSettings> OpenUpdateRegistryKey();

}  // namespace tarvolaqb
