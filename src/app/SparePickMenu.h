#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QProcess;

namespace wm {

// One pick menu program started ahead of need (`pickpad --spare`): it makes
// its window unmapped and uncaptioned and waits. Wake asks it to read the
// channel and show itself, which takes a fraction of a fresh start. A new
// spare is started when a woken menu has ended, and when Wake found none
// ready.
class SparePickMenu : public QObject {
    Q_OBJECT
public:
    SparePickMenu(QString program, QString folder, QObject* parent = nullptr);
    ~SparePickMenu() override;

    // Starts a spare unless one runs already.
    void Prepare();
    // Shows the ready spare; false when none is ready (it is still starting,
    // could not start or died): then a spare is prepared for the next time
    // and the caller starts the pick menu the old way.
    bool Wake(qint64* pid = nullptr);

    bool ready() const;

    // After a woken menu has ended, when the next spare is started (ms).
    static constexpr int kRestartDelay = 1000;

signals:
    // A spare has said it is ready (for tests and the bench).
    void becameReady();

private:
    void sawOutput();
    void ended(QProcess* process);

    QString program_;
    QString folder_;
    QProcess* spare_ = nullptr;
    bool ready_ = false;
    QList<QProcess*> woken_;
};

}  // namespace wm
