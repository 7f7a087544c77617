#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>

// A one-page HTTP server on 127.0.0.1 that runs in the test's own event loop:
// it answers every request with a fixed status and body, or never answers.
class LocalHttpServer : public QObject {
public:
    enum class Mode { Answer, NeverAnswer };

    LocalHttpServer(int status, QByteArray body, Mode mode = Mode::Answer);

    // "http://127.0.0.1:<port>", the site root the checker is given.
    QString Root() const;
    // The raw requests received so far (request line and headers).
    const QList<QByteArray>& Requests() const { return requests_; }

    // A site root on which nothing listens.
    static QString ClosedRoot();

private:
    void Accept();

    QTcpServer server_;
    int status_;
    QByteArray body_;
    Mode mode_;
    QList<QByteArray> requests_;
};
