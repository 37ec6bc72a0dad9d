#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace wmtest {

// A stand-in for Anki with its AnkiConnect add-on, on 127.0.0.1 in a thread
// of its own (the client under test blocks the test's thread). It speaks
// AnkiConnect's JSON protocol, version 6, for the actions Wordmere uses and
// keeps what they make: note types, decks, notes and media files. Other
// modes play the programs that may be met on the port instead.
class FakeAnki : public QThread {
public:
    enum class Mode {
        Anki,      // the add-on
        Junk,      // HTTP, but a body that is no JSON
        WebPage,   // HTTP with an HTML page (another web server)
        NotHttp,   // a line of another protocol, then the connection closes
        Silent,    // takes the request and never answers
        Redirect,  // 302 to another address
        Endless,   // a body without length that never ends
        Chunked,   // the add-on's answers, in chunks
    };

    FakeAnki();
    ~FakeAnki() override;

    // "http://127.0.0.1:PORT".
    QString address() const { return address_; }

    void setMode(Mode mode);
    void setVersion(int version);
    // The next requests of `action` are answered with this "error".
    void refuse(const QString& action, const QString& error);

    struct Note {
        QString deck, noteType;
        QJsonObject fields;
        QStringList tags;
    };
    // What Anki holds now.
    QStringList noteTypes() const;
    QJsonObject noteType(const QString& name) const;  // createModel's params
    QStringList decks() const;
    std::vector<Note> notes() const;
    QMap<QString, QByteArray> media() const;
    // Every action asked for, in order.
    QStringList actions() const;

protected:
    void run() override;

private:
    QByteArray answer(const QByteArray& body);
    QJsonObject act(const QString& action, const QJsonObject& params);

    mutable std::mutex lock_;
    Mode mode_ = Mode::Anki;
    int version_ = 6;
    QMap<QString, QString> refusals_;
    QMap<QString, QJsonObject> noteTypes_;
    QStringList decks_{QStringLiteral("Default")};
    std::vector<Note> notes_;
    QMap<QString, QByteArray> media_;
    QStringList actions_;

    QString address_;
    bool ready_ = false;
    std::mutex readyLock_;
    std::condition_variable readyWait_;
};

}  // namespace wmtest
