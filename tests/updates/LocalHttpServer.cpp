/*
 * Serves a fixed reply over local TCP inside the test's event loop. Each accepted socket collects
 * bytes until a blank line ends the request headers, then records the request. It then writes the
 * status, headers and body and closes, unless the server is told never to answer.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

#include "UpdatesFixtures.h"

LocalHttpServer::LocalHttpServer(int status, QByteArray body, Mode mode)
    : status_(status), body_(std::move(body)), mode_(mode) {
    EnsureApplication();
    // With no port given, the system picks a free one, which Root reads back.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::Accept);
}

QString LocalHttpServer::Root() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

// Takes a port that was free a moment ago and closes it again, so connections to it are normally
// refused.
QString LocalHttpServer::ClosedRoot() {
    EnsureApplication();
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void LocalHttpServer::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        auto* received = new QByteArray;
        // The receive buffer lives on the heap and is freed when its socket is destroyed. The
        // socket is a child of the server, so this happens at the latest when the server goes.
        QObject::connect(socket, &QTcpSocket::destroyed, [received] { delete received; });
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            // Only the end of the headers is awaited, and any request body is not waited for.
            if (!received->contains("\r\n\r\n")) return;
            requests_.append(*received);
            received->clear();
            if (mode_ == Mode::NeverAnswer) return;
            socket->write("HTTP/1.1 " + QByteArray::number(status_) + " Status\r\n" +
                          "Content-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
            socket->disconnectFromHost();
        });
    }
}
