#pragma once

#include "site/SiteRouter.h"

#include <QHash>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

namespace wm::site {

// A small HTTP/1.1 server for the site, bound to 127.0.0.1 only. It answers
// GET and HEAD, one request per connection, on the thread that owns it.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(SiteRouter& router, QObject* parent = nullptr);

    // Listens on 127.0.0.1:`port` (0 picks a free port).
    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

    // The full answer (status line, headers and body) to one request head.
    QByteArray answer(const QByteArray& requestHead);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    SiteRouter& router_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

}  // namespace wm::site
