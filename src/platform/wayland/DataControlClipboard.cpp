/*
 * Reads the Wayland clipboard's text over a data-control protocol, on a connection opened for a
 * single read. Ext and Wlr map the two protocols' generated calls onto one set of names, so the
 * Reader template holds the whole exchange once. It binds the seat and manager from the registry,
 * creates a device, and takes the selection offer the device announces. It then picks the first
 * known text type the offer lists and reads that type's bytes from a pipe within a time limit.
 * DataControlClipboard chooses the protocol, preferring ext, and opens and closes the connection
 * around each read.
 */
#include "platform/wayland/DataControlClipboard.h"

#include "platform/session/SessionReport.h"
#include "platform/wayland/ext-data-control-v1-client.h"
#include "platform/wayland/wlr-data-control-unstable-v1-client.h"

#include <QElapsedTimer>
#include <QStringList>

#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <unistd.h>

namespace wm::wayland {

namespace {

// The two protocols have the same requests and events under other names.
struct Ext {
    using Manager = ext_data_control_manager_v1;
    using Device = ext_data_control_device_v1;
    using Offer = ext_data_control_offer_v1;
    using DeviceListener = ext_data_control_device_v1_listener;
    using OfferListener = ext_data_control_offer_v1_listener;
    static const wl_interface* ManagerInterface() { return &ext_data_control_manager_v1_interface; }
    static Device* GetDevice(Manager* m, wl_seat* s) { return ext_data_control_manager_v1_get_data_device(m, s); }
    static void Listen(Device* d, const DeviceListener* l, void* data)
    {
        ext_data_control_device_v1_add_listener(d, l, data);
    }
    static void Listen(Offer* o, const OfferListener* l, void* data) { ext_data_control_offer_v1_add_listener(o, l, data); }
    static void Receive(Offer* o, const char* type, int fd) { ext_data_control_offer_v1_receive(o, type, fd); }
    static void Destroy(Offer* o) { ext_data_control_offer_v1_destroy(o); }
    static void Destroy(Device* d) { ext_data_control_device_v1_destroy(d); }
    static void Destroy(Manager* m) { ext_data_control_manager_v1_destroy(m); }
};

struct Wlr {
    using Manager = zwlr_data_control_manager_v1;
    using Device = zwlr_data_control_device_v1;
    using Offer = zwlr_data_control_offer_v1;
    using DeviceListener = zwlr_data_control_device_v1_listener;
    using OfferListener = zwlr_data_control_offer_v1_listener;
    static const wl_interface* ManagerInterface() { return &zwlr_data_control_manager_v1_interface; }
    static Device* GetDevice(Manager* m, wl_seat* s) { return zwlr_data_control_manager_v1_get_data_device(m, s); }
    static void Listen(Device* d, const DeviceListener* l, void* data)
    {
        zwlr_data_control_device_v1_add_listener(d, l, data);
    }
    static void Listen(Offer* o, const OfferListener* l, void* data) { zwlr_data_control_offer_v1_add_listener(o, l, data); }
    static void Receive(Offer* o, const char* type, int fd) { zwlr_data_control_offer_v1_receive(o, type, fd); }
    static void Destroy(Offer* o) { zwlr_data_control_offer_v1_destroy(o); }
    static void Destroy(Device* d) { zwlr_data_control_device_v1_destroy(d); }
    static void Destroy(Manager* m) { zwlr_data_control_manager_v1_destroy(m); }
};

// The text types in the order they are asked for, and whether they are UTF-8.
const std::pair<const char*, bool> kTextTypes[] = {
    {"text/plain;charset=utf-8", true}, {"UTF8_STRING", true}, {"text/plain", true}, {"STRING", false}, {"TEXT", false},
};

// One connection's reading of the selection.
template <class P>
class Reader {
public:
    // Holds only the display; Read creates every proxy, and the destructor releases whichever were
    // made, offers first and registry last.
    Reader(wl_display* display) : display_(display) {}
    ~Reader()
    {
        for (auto& [offer, types] : offers_)
            P::Destroy(offer);
        if (device_)
            P::Destroy(device_);
        if (manager_)
            P::Destroy(manager_);
        if (seat_)
            wl_seat_destroy(seat_);
        if (registry_)
            wl_registry_destroy(registry_);
    }
    // Not copyable: the proxies, and `this` registered as listener data, cannot be shared between
    // two objects.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The selection's text, or "" with `error` saying why.
    QString Read(int timeoutMs, QString& error)
    {
        // First round trip: the registry's globals arrive, and global() binds the seat and the
        // manager.
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &kRegistry, this);
        if (wl_display_roundtrip(display_) < 0)
            return failed(error, QStringLiteral("the Wayland connection broke"));
        if (!manager_)
            return failed(error, QStringLiteral("the compositor does not offer %1").arg(P::ManagerInterface()->name));
        if (!seat_)
            return failed(error, QStringLiteral("the compositor has no seat"));
        device_ = P::GetDevice(manager_, seat_);
        P::Listen(device_, &kDevice, this);
        // The current selection comes at once on a new device.
        if (wl_display_roundtrip(display_) < 0)
            return failed(error, QStringLiteral("the Wayland connection broke"));
        if (!selection_)
            return failed(error, QStringLiteral("the clipboard is empty"));
        // Each offer's types arrive as events during the second round trip, so this list is
        // complete by now.
        const QStringList& types = offers_[selection_];
        // kTextTypes' order decides, not the offer's order: an offer of [STRING, UTF8_STRING] is
        // read as UTF8_STRING. A failed read returns without trying the next type.
        for (const auto& [type, utf8] : kTextTypes) {
            if (!types.contains(QLatin1String(type)))
                continue;
            QByteArray bytes;
            if (!receive(type, timeoutMs, bytes, error))
                return QString();
            // STRING and TEXT are decoded as Latin-1; the other types as UTF-8.
            return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        }
        return failed(error, QStringLiteral("the clipboard holds no text"));
    }

private:
    static QString failed(QString& error, const QString& why)
    {
        error = why;
        return QString();
    }

    // Asks the owner to write `type` into a pipe, then reads until end of file, the byte limit, an
    // error or the deadline.
    bool receive(const char* type, int timeoutMs, QByteArray& bytes, QString& error)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            error = QStringLiteral("no pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        P::Receive(selection_, type, fds[1]);
        // The request must reach the compositor before waiting. Closing our write end afterwards
        // lets the owner's close show up as end of file.
        wl_display_flush(display_);
        ::close(fds[1]);
        QElapsedTimer clock;
        clock.start();
        char buffer[4096];
        bool done = false;
        while (!done) {
            // The timeout covers the whole read, not each poll. With 500 ms and 300 already spent,
            // poll waits 200 ms; at zero or below, poll is skipped and the read times out.
            const qint64 left = timeoutMs - clock.elapsed();
            pollfd watch{fds[0], POLLIN, 0};
            const int ready = left > 0 ? ::poll(&watch, 1, int(left)) : 0;
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                error = QStringLiteral("the program owning the clipboard did not answer within %1 ms").arg(timeoutMs);
                break;
            }
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            // EINTR and EAGAIN retry. A zero read is end of file, the only successful ending
            // besides reaching kMaxBytes.
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0) {
                done = got == 0;
                if (!done)
                    error = QStringLiteral("reading the clipboard failed");
                break;
            }
            // Appends only up to kMaxBytes in total and then stops, so a larger clipboard comes
            // back cut at the limit and still counts as done.
            bytes.append(buffer, qMin<qsizetype>(got, DataControlClipboard::kMaxBytes - bytes.size()));
            done = bytes.size() >= DataControlClipboard::kMaxBytes;
        }
        ::close(fds[0]);
        // False on timeout or read error, with `error` set; true on end of file or a full buffer.
        return done;
    }

    // Binds the first wl_seat and the first manager of this protocol, both at version 1; any later
    // duplicates are ignored.
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* self = static_cast<Reader*>(data);
        if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (!self->manager_ && std::strcmp(interface, P::ManagerInterface()->name) == 0)
            self->manager_ = static_cast<typename P::Manager*>(wl_registry_bind(registry, name, P::ManagerInterface(), 1));
    }
    static void globalRemoved(void*, wl_registry*, uint32_t) {}

    // A new offer gets an empty type list at once, so an offer with no types still has an entry;
    // its types come through offered().
    static void dataOffer(void* data, typename P::Device*, typename P::Offer* offer)
    {
        auto* self = static_cast<Reader*>(data);
        self->offers_[offer];
        P::Listen(offer, &kOffer, self);
    }
    static void offered(void* data, typename P::Offer* offer, const char* type)
    {
        static_cast<Reader*>(data)->offers_[offer] << QString::fromUtf8(type);
    }
    // A newer selection replaces the old one, whose offer is destroyed and forgotten. A null offer
    // means the clipboard is empty, and Read reports that.
    static void selection(void* data, typename P::Device*, typename P::Offer* offer)
    {
        auto* self = static_cast<Reader*>(data);
        if (self->selection_ && self->selection_ != offer)
            self->drop(self->selection_);
        self->selection_ = offer;
    }
    static void finished(void*, typename P::Device*) {}
    // The primary selection is not read: its offer is destroyed at once unless it is the same
    // offer as the clipboard's.
    static void primarySelection(void* data, typename P::Device*, typename P::Offer* offer)
    {
        auto* self = static_cast<Reader*>(data);
        if (offer && offer != self->selection_)
            self->drop(offer);
    }
    // Drops the entry too, so the destructor does not destroy the proxy a second time.
    void drop(typename P::Offer* offer)
    {
        P::Destroy(offer);
        offers_.erase(offer);
    }

    // One set of listener tables per protocol, shared by every Reader; each Reader's `this`
    // travels as the user data.
    static constexpr wl_registry_listener kRegistry{global, globalRemoved};
    static constexpr typename P::DeviceListener kDevice{dataOffer, selection, finished, primarySelection};
    static constexpr typename P::OfferListener kOffer{offered};

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    typename P::Manager* manager_ = nullptr;
    typename P::Device* device_ = nullptr;
    // Always a key of offers_ or null; selection() keeps it in step.
    typename P::Offer* selection_ = nullptr;
    std::map<typename P::Offer*, QStringList> offers_;
};

}  // namespace

// ext is preferred when the compositor offers both; neither gives nullopt.
std::optional<DataControlClipboard::Protocol> DataControlClipboard::Choose(const WaylandGlobals& globals)
{
    if (globals.Offers("ext_data_control_manager_v1"))
        return Protocol::Ext;
    if (globals.Offers("zwlr_data_control_manager_v1"))
        return Protocol::Wlr;
    return std::nullopt;
}

DataControlClipboard::DataControlClipboard(Protocol protocol, QByteArray display, int timeoutMs)
    : protocol_(protocol), display_(std::move(display)), timeoutMs_(timeoutMs)
{}

// Uses the session report's names, so the backend and the report agree.
QString DataControlClipboard::Name() const
{
    return session::BackendName(protocol_ == Protocol::Ext ? session::ClipboardBackend::ExtDataControl
                                                           : session::ClipboardBackend::WlrDataControl);
}

QString DataControlClipboard::Text()
{
    error_.clear();
    // An empty name passes nullptr, which libwayland resolves from WAYLAND_DISPLAY.
    wl_display* display = wl_display_connect(display_.isEmpty() ? nullptr : display_.constData());
    if (!display) {
        error_ = QStringLiteral("no Wayland connection");
        return QString();
    }
    QString text;
    // The temporary Reader is destroyed at the end of this statement, so its proxies are released
    // before the disconnect below.
    if (protocol_ == Protocol::Ext)
        text = Reader<Ext>(display).Read(timeoutMs_, error_);
    else
        text = Reader<Wlr>(display).Read(timeoutMs_, error_);
    wl_display_disconnect(display);
    return text;
}

}  // namespace wm::wayland
