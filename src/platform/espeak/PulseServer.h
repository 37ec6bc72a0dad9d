#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

struct pa_context;
struct pa_threaded_mainloop;

namespace wm {

// One sound output of the sound server.
struct AudioOutput {
    QByteArray id;  // the sink's name: names one device for as long as it exists
    QString description;
};

class PulseServer;

// A connection to a PulseAudio server: its main loop thread, its context and
// what the server last told about its sinks. The server object and the
// streams playing on the connection share it, so a stream may outlive the
// server object's hold on it. The fields below the loop and the context are
// the loop thread's: read and write them with the loop locked.
struct PulseConnection {
    PulseConnection() = default;
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Whether the connection still works (with the loop locked).
    bool Good() const;

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    int serial = 0;  // tells this connection from a later one

    bool ready = false;     // the context was ready once
    bool timedOut = false;  // a bounded wait ran out
    bool listed = false;    // a full list of the sinks has come
    bool querying = false;  // a list is being asked for
    bool askAgain = false;  // something changed while it was
    QList<AudioOutput> sinks;
    QList<AudioOutput> building;  // the list being received
    QByteArray defaultSink;
    PulseServer* owner = nullptr;  // told of changes and of the loss
};

// The sound server as the speech engine sees it: its outputs, kept up to date
// while connected, and a connection for playing. Qt Multimedia 6.4 connects to
// PulseAudio once, when a program first asks for devices, and never again
// after the server was missing at that moment or stayed away for more than
// its single retry; it also keeps listing the sinks of a server that has gone.
// So the engine keeps its own connection and makes it again when asked to look
// while there is none. All calls are made on the thread that created it.
class PulseServer : public QObject {
    Q_OBJECT
public:
    explicit PulseServer(QObject* parent = nullptr);
    ~PulseServer() override;

    // Connects when not connected; true when connected. A server that is not
    // there answers at once; a slow one is waited for about half a second.
    // The first attempt may let the sound library start a server (as any
    // sound client does); later ones never do.
    bool Connect();
    bool IsConnected() const { return connection_ != nullptr; }
    // The sinks: the server's default first, then the others by description
    // (and name). Empty without a connection.
    QList<AudioOutput> Outputs() const;
    // The connection streams play on (null when not connected).
    std::shared_ptr<PulseConnection> Connection() const { return connection_; }

signals:
    // Sinks came or went, another one became the default, or the connection
    // was lost. Raised on the server object's thread.
    void OutputsChanged();

private slots:
    // The connection with this serial failed (posted by its loop thread).
    void lost(int serial);

private:
    void drop();

    std::shared_ptr<PulseConnection> connection_;
    bool mayStartServer_ = true;
};

}  // namespace wm
