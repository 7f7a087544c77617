/*
 * Fetches the update page with one GET. An UpdatePageRequest owns its network manager, reply and
 * deadline timer, and reports once through Finish, whether the outcome is a page, an error, the
 * time-out or an abort. FetchUpdatePage wraps a request in a local event loop to block until that
 * report arrives.
 */
#include "updates/UpdatePageFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tarvolaqb {

UpdatePageRequest::UpdatePageRequest(const QUrl& address, int timeoutMs, Done done, QObject* parent)
    : QObject(parent),
      manager_(new QNetworkAccessManager(this)),
      deadline_(new QTimer(this)),
      done_(std::move(done)) {
    // Deferring the report keeps done from being called inside the constructor, where
    // FetchUpdatePage has not yet started its loop.
    if (!address.isValid()) {
        // Reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this] {
            Finish({std::nullopt, QStringLiteral("the address is not valid")});
        });
        return;
    }
    // A manager of its own: no connection survives from an earlier check.
    QNetworkRequest request(address);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    // AlwaysNetwork bypasses the cache, so a stale copy of the page is never taken as current.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    reply_ = manager_->get(request);
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] {
        // The flag is set before the abort because the abort ends the reply with an error. The
        // finished handler needs the flag to report the time-out instead of that error.
        timedOut_ = true;
        reply_->abort();
    });
    connect(reply_, &QNetworkReply::finished, this, [this] {
        FetchedPage fetched;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Only a 2xx status counts. A reply without an HTTP status reads as 0 and is reported as
        // "HTTP status 0".
        if (reply_->error() == QNetworkReply::NoError && status >= 200 && status < 300)
            fetched.page = QString::fromUtf8(reply_->readAll());
        else if (timedOut_)
            fetched.error = QStringLiteral("no answer within %1 seconds").arg(deadline_->interval() / 1000.0);
        else if (reply_->error() == QNetworkReply::NoError)
            fetched.error = QStringLiteral("HTTP status %1").arg(status);
        else
            fetched.error = reply_->errorString();
        Finish(fetched);
    });
    // The timer starts only after both handlers are connected, so a time-out always finds them in
    // place.
    deadline_->start(timeoutMs);
}

UpdatePageRequest::~UpdatePageRequest() {
    // Nobody is told about a request dropped unfinished.
    done_ = nullptr;
    if (reply_ && !finished_) reply_->abort();
}

void UpdatePageRequest::Abort() {
    if (finished_) return;
    if (reply_) {
        // Disconnecting first keeps the finished handler from running, so the one report is
        // "cancelled" and not the abort's network error.
        reply_->disconnect(this);
        reply_->abort();
    }
    Finish({std::nullopt, QStringLiteral("cancelled")});
}

void UpdatePageRequest::Finish(const FetchedPage& fetched) {
    // Finish is idempotent: only the first outcome reaches done, and the deadline timer is stopped
    // with it.
    if (finished_) return;
    finished_ = true;
    deadline_->stop();
    if (done_) done_(fetched);
}

FetchedPage FetchUpdatePage(const QUrl& address, int timeoutMs) {
    FetchedPage fetched;
    QEventLoop loop;
    UpdatePageRequest request(address, timeoutMs, [&](const FetchedPage& result) {
        fetched = result;
        loop.quit();
    });
    // If the request already finished, exec is skipped; otherwise the loop would never be quit.
    // User input is held back while the loop runs, but other events are still handled.
    if (!request.Finished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return fetched;
}

}  // namespace tarvolaqb
