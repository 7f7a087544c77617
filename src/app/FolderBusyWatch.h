#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace tarvolaqb {

// Looks every second whether another link is at work in the program folder.
// `changed` hears the reason to show (empty once the folder is free again),
// only when it changes.
class FolderBusyWatch : public QObject {
    Q_OBJECT
public:
    FolderBusyWatch(const QString& programFolder, std::function<QDateTime()> clock,
                    QObject* parent = nullptr);

    // Looks now (start-up), then keeps looking.
    void Start();
    const QString& Reason() const { return reason_; }

    std::function<void(const QString& reason)> changed;

    // "Another TarvolaQB link is working in this program folder: BACKGROUND,
    // process 4711, user bookkeeper, since 02:00. ..."; empty when free.
    static QString BusyText(const QString& programFolder, const QDateTime& now);

private:
    void Look();

    QString folder_;
    std::function<QDateTime()> clock_;
    QTimer timer_;
    QString reason_;
};

}  // namespace tarvolaqb
