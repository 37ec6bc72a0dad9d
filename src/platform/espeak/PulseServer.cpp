/*
 * Connects to the PulseAudio server through a threaded main loop and keeps its list of sinks and
 * its default sink up to date. Library callbacks run on the loop's thread and write into a shared
 * PulseConnection under the loop lock, which Connect and Outputs take from the caller's thread.
 * Sink and server events start a new listing, and a finished list or a lost connection is posted
 * to the PulseServer on its own thread. Each connection has a serial, so a loss reported for an
 * older connection cannot drop a newer one.
 */
#include "platform/espeak/PulseServer.h"

#include <pulse/pulseaudio.h>

#include <QMetaObject>

#include <algorithm>
#include <atomic>

namespace wm {

namespace {

// Atomic, so serials stay distinct whichever thread creates a connection.
std::atomic<int> g_nextSerial{1};

void wake(PulseConnection* connection)
{
    // Wakes the thread blocked in pa_threaded_mainloop_wait inside Connect, which then checks its
    // conditions again.
    pa_threaded_mainloop_signal(connection->loop, 0);
}

void requestList(PulseConnection* connection);

void serverInfo(pa_context*, const pa_server_info* info, void* data)
{
    auto* connection = static_cast<PulseConnection*>(data);
    // A reply without a default sink keeps the name from before.
    if (info && info->default_sink_name) {
        connection->defaultSink = QByteArray(info->default_sink_name);
    }
}

void sinkInfo(pa_context*, const pa_sink_info* info, int last, void* data)
{
    auto* connection = static_cast<PulseConnection*>(data);
    // last is 0 for each sink, positive at the end of the list and negative on failure; a failed
    // listing throws away what was gathered and leaves sinks as they were.
    if (last == 0 && info) {
        connection->building.append(AudioOutput{QByteArray(info->name), QString::fromUtf8(info->description)});
        return;
    }
    connection->querying = false;
    if (last > 0) {
        connection->sinks = connection->building;
        connection->listed = true;
        if (PulseServer* owner = connection->owner) {
            // Queued to the owner's thread; owner is null once drop has run, so a dropped server
            // gets no call.
            QMetaObject::invokeMethod(owner, &PulseServer::OutputsChanged, Qt::QueuedConnection);
        }
    }
    connection->building.clear();
    // Events that arrived during this listing asked for another one, which starts now so the list
    // catches up with the server.
    if (connection->askAgain) {
        connection->askAgain = false;
        requestList(connection);
    }
    wake(connection);
}

// Asks for the default sink and the list of sinks; one list at a time.
void requestList(PulseConnection* connection)
{
    // A listing in progress only sets askAgain, so at most one list is gathered at a time, and any
    // number of events during it cost one extra listing.
    if (connection->querying) {
        connection->askAgain = true;
        return;
    }
    if (pa_operation* op = pa_context_get_server_info(connection->context, serverInfo, connection)) {
        pa_operation_unref(op);
    }
    connection->building.clear();
    if (pa_operation* op = pa_context_get_sink_info_list(connection->context, sinkInfo, connection)) {
        // querying is set only when the request went out, so a failed request cannot block later
        // ones.
        connection->querying = true;
        pa_operation_unref(op);
    }
}

void serverEvent(pa_context*, pa_subscription_event_type_t type, uint32_t, void* data)
{
    const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK || facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        requestList(static_cast<PulseConnection*>(data));
    }
}

void stateChanged(pa_context* context, void* data)
{
    auto* connection = static_cast<PulseConnection*>(data);
    // Reported only after Connect marked the connection ready, so a failed attempt stays silent;
    // the serial travels along so that lost can ignore an older connection.
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && connection->ready) {
        if (PulseServer* owner = connection->owner) {
            const int serial = connection->serial;
            // Invoked by name, so lost must stay known to Qt's meta-object system.
            QMetaObject::invokeMethod(owner, "lost", Qt::QueuedConnection, Q_ARG(int, serial));
        }
    }
    wake(connection);
}

void timedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data)
{
    auto* connection = static_cast<PulseConnection*>(data);
    // Connect's waits check this flag after every wake-up.
    connection->timedOut = true;
    wake(connection);
}

}  // namespace

PulseConnection::~PulseConnection()
{
    if (loop) {
        // The loop thread is stopped first, so no callback runs while the context is torn down;
        // this must not happen while the loop lock is held.
        pa_threaded_mainloop_stop(loop);
    }
    if (context) {
        // Callbacks are removed before disconnecting, so the disconnect does not call back into a
        // connection being destroyed.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    if (loop) {
        pa_threaded_mainloop_free(loop);
    }
}

bool PulseConnection::Good() const
{
    return context && pa_context_get_state(context) == PA_CONTEXT_READY;
}

PulseServer::PulseServer(QObject* parent) : QObject(parent) {}

PulseServer::~PulseServer()
{
    drop();
}

bool PulseServer::Connect()
{
    // An existing connection is kept; a lost one has already been dropped by lost, so a later call
    // connects anew.
    if (connection_) {
        return true;
    }
    auto connection = std::make_shared<PulseConnection>();
    connection->serial = g_nextSerial++;
    connection->loop = pa_threaded_mainloop_new();
    if (!connection->loop) {
        return false;
    }
    if (pa_threaded_mainloop_start(connection->loop) < 0) {
        pa_threaded_mainloop_free(connection->loop);
        connection->loop = nullptr;
        return false;
    }
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(connection->loop);
    pa_threaded_mainloop_lock(connection->loop);
    bool ok = false;
    connection->context = pa_context_new(api, "Wordmere");
    if (connection->context) {
        pa_context_set_state_callback(connection->context, stateChanged, connection.get());
        // Starting a server of its own takes the sound library a while.
        const pa_context_flags_t flags = mayStartServer_ ? PA_CONTEXT_NOFLAGS : PA_CONTEXT_NOAUTOSPAWN;
        // The first attempt may start a server and waits up to 3000 ms; later ones never start one
        // and give up after 500 ms.
        const pa_usec_t limit = (mayStartServer_ ? 3000 : 500) * PA_USEC_PER_MSEC;
        mayStartServer_ = false;
        if (pa_context_connect(connection->context, nullptr, flags, nullptr) >= 0) {
            timeval deadline{};
            pa_timeval_add(pa_gettimeofday(&deadline), limit);
            pa_time_event* timer = api->time_new(api, &deadline, timedOut, connection.get());
            // Waits under the lock; pa_threaded_mainloop_wait releases it while sleeping, and
            // stateChanged or timedOut wakes it.
            for (;;) {
                const pa_context_state_t state = pa_context_get_state(connection->context);
                if (state == PA_CONTEXT_READY) {
                    ok = true;
                    break;
                }
                if (!PA_CONTEXT_IS_GOOD(state) || connection->timedOut) {
                    break;
                }
                pa_threaded_mainloop_wait(connection->loop);
            }
            if (ok) {
                connection->ready = true;
                // Subscribed only once ready; Connect then waits for the first list, so Outputs
                // has something to return straight away.
                pa_context_set_subscribe_callback(connection->context, serverEvent, connection.get());
                const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
                if (pa_operation* op = pa_context_subscribe(connection->context, mask, nullptr, nullptr)) {
                    pa_operation_unref(op);
                }
                requestList(connection.get());
                // One deadline covers both connecting and the first listing.
                while (!connection->listed && !connection->timedOut && connection->Good()) {
                    pa_threaded_mainloop_wait(connection->loop);
                }
                ok = connection->Good();
            }
            if (timer) {
                api->time_free(timer);
            }
        }
    }
    if (ok) {
        // owner is set under the lock and only on success, so a failed connection never posts to
        // this server.
        connection->owner = this;
    }
    // Unlocked before returning, because a failed connection's destructor stops the loop, which
    // must not happen while the lock is held.
    pa_threaded_mainloop_unlock(connection->loop);
    if (!ok) {
        return false;  // the connection's destructor ends the attempt
    }
    connection_ = std::move(connection);
    return true;
}

QList<AudioOutput> PulseServer::Outputs() const
{
    if (!connection_) {
        return {};
    }
    pa_threaded_mainloop_lock(connection_->loop);
    // Copied under the lock and sorted outside it; a connection that is no longer ready lists
    // nothing.
    QList<AudioOutput> outputs = connection_->Good() ? connection_->sinks : QList<AudioOutput>();
    const QByteArray defaultSink = connection_->defaultSink;
    pa_threaded_mainloop_unlock(connection_->loop);
    // Default first, then description ignoring case, then id: with default "b" and sinks b, a
    // "Speakers" and c "headphones", the order is b, headphones, Speakers.
    std::stable_sort(outputs.begin(), outputs.end(), [&](const AudioOutput& a, const AudioOutput& b) {
        const bool aDefault = !defaultSink.isEmpty() && a.id == defaultSink;
        const bool bDefault = !defaultSink.isEmpty() && b.id == defaultSink;
        if (aDefault != bDefault) {
            return aDefault;
        }
        const int byName = QString::compare(a.description, b.description, Qt::CaseInsensitive);
        if (byName != 0) {
            return byName < 0;
        }
        return a.id < b.id;
    });
    return outputs;
}

void PulseServer::lost(int serial)
{
    // A loss from a connection that has already been replaced is ignored.
    if (connection_ && connection_->serial == serial) {
        drop();
        emit OutputsChanged();
    }
}

void PulseServer::drop()
{
    if (!connection_) {
        return;
    }
    pa_threaded_mainloop_lock(connection_->loop);
    // owner is cleared under the lock, so no callback on the loop thread posts to this server
    // afterwards; the reset destroys the connection unless another holder, such as a playback,
    // still keeps it.
    connection_->owner = nullptr;
    pa_threaded_mainloop_unlock(connection_->loop);
    connection_.reset();
}

}  // namespace wm
