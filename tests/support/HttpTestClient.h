#pragma once

// A client of the site's HTTP server in tests.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTcpSocket>

namespace wmtest {

// One request on its own connection, read until the server closes it.
struct Client {
    QTcpSocket socket;
    QByteArray got;
    bool sent = false;
    bool closed = false;

    Client(quint16 port, const QByteArray& request)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] {
            got += socket.readAll();
            closed = true;
        });
        QObject::connect(&socket, &QTcpSocket::connected, [this, request] {
            socket.write(request);
            sent = true;
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    int status() const { return got.startsWith("HTTP/1.1 ") ? got.mid(9, 3).toInt() : 0; }
    QByteArray body() const
    {
        const qsizetype end = got.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : got.mid(end + 4);
    }
    QJsonObject json() const { return QJsonDocument::fromJson(body()).object(); }
    // The answer came whole: as long as its Content-Length says.
    bool whole() const
    {
        const qsizetype at = got.indexOf("\r\nContent-Length: ");
        if (at < 0)
            return false;
        const qsizetype end = got.indexOf("\r\n", at + 2);
        return got.mid(at + 18, end - at - 18).toLongLong() == body().size();
    }
};

}  // namespace wmtest
