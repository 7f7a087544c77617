#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace tarvolaqb {

// How long the update page may take before the check gives up.
inline constexpr int kUpdatePageTimeoutMs = 15000;

// What a GET of the update page gave: the page as plain text, or nothing and why.
struct FetchedPage {
    std::optional<QString> page;
    QString error;
};

// One GET of the update page that does not block: `done` is called once, from
// the event loop, with the page or the reason it could not be had (no
// connection, a status other than 2xx, the time-out, an abort).
class UpdatePageRequest : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const FetchedPage&)>;

    UpdatePageRequest(const QUrl& address, int timeoutMs, Done done, QObject* parent = nullptr);
    ~UpdatePageRequest() override;

    // Ends the request now; `done` is told it was cancelled.
    void Abort();
    bool Finished() const { return finished_; }

private:
    void Finish(const FetchedPage& fetched);

    QNetworkAccessManager* manager_;
    QNetworkReply* reply_ = nullptr;
    QTimer* deadline_;
    Done done_;
    bool finished_ = false;
    bool timedOut_ = false;
};

// The same GET, blocking the caller (user input is held back meanwhile) until
// it completes, fails or times out.
FetchedPage FetchUpdatePage(const QUrl& address, int timeoutMs = kUpdatePageTimeoutMs);

}  // namespace tarvolaqb
