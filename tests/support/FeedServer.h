#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace wmtest {

// A small HTTP server for the news reader's tests, on 127.0.0.1, serving the
// fixture feeds of tests/site/news-feeds and a few troublemakers:
//   /rss.xml /atom.xml /hostile.xml /broken.xml  the fixture files
//   /turkish.xml     a Turkish feed of one article
//   /audio.wav       a short wave file (the RSS fixture's enclosure)
//   /slow.xml        answers its head and then nothing
//   /big.xml         a feed of `bigBytes` bytes with its length announced
//   /endless.xml     a feed that sends `bigBytes` bytes without a length
//   /redirect/N      redirects N times, then to /rss.xml
//   /to-file         redirects to a file: address
//   /cookie.xml      the RSS fixture, setting a cookie
//   anything else    404
class FeedServer : public QObject {
    Q_OBJECT
public:
    explicit FeedServer(QObject* parent = nullptr);
    bool Listen();
    void Close();
    QString Url(const QString& path) const;
    // The heads of the requests received so far.
    const QList<QByteArray>& Requests() const { return requests_; }

    qint64 bigBytes = qint64{512} * 1024;

private:
    void answer(QTcpSocket* socket, const QByteArray& head);

    QTcpServer server_;
    quint16 port_ = 0;
    QList<QByteArray> requests_;
};

}  // namespace wmtest
