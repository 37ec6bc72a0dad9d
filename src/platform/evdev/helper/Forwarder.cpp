/*
 * Pumps records from several non-blocking event descriptors through one shared KeyFilter into a
 * single output descriptor. Each loop polls the output for hang-up and every open device for
 * input. It then asks inFront once, drains each ready device and writes the batch in one go. Reads
 * may stop mid-record, so each Reader keeps its partial input_event across reads.
 */
#include "platform/evdev/helper/Forwarder.h"

#include "platform/evdev/helper/KeyFilter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wm::helper {

namespace {

struct Reader {
    int fd = -1;
    // Holds the bytes of an input_event cut off at the end of a read, to be completed by the next
    // read.
    char partial[sizeof(input_event)] = {};
    std::size_t partialSize = 0;
};

// Writes all of `records`; false when the reader has gone.
bool writeAll(int out, const std::vector<input_event>& records)
{
    const char* data = reinterpret_cast<const char*>(records.data());
    std::size_t left = records.size() * sizeof(input_event);
    while (left > 0) {
        // Short writes resume where they stopped; EINTR retries, while zero or any other error
        // ends the write with false.
        const ssize_t written = ::write(out, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= std::size_t(written);
    }
    return true;
}

// Reads what `reader` has; false when the device has ended.
bool readDevice(Reader& reader, std::size_t index, KeyFilter& filter, std::vector<input_event>& out)
{
    char buffer[64 * sizeof(input_event)];
    for (;;) {
        const ssize_t got = ::read(reader.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // EAGAIN means the device is drained for now, not ended.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (got <= 0)
            return false;
        for (ssize_t at = 0; at < got;) {
            // Copies only what completes the current record, e.g. with a 24-byte input_event and
            // 10 bytes held, 14 are taken; each completed record goes to the filter.
            const std::size_t take = std::min(std::size_t(got - at), sizeof reader.partial - reader.partialSize);
            std::memcpy(reader.partial + reader.partialSize, buffer + at, take);
            reader.partialSize += take;
            at += ssize_t(take);
            if (reader.partialSize == sizeof reader.partial) {
                input_event event;
                std::memcpy(&event, reader.partial, sizeof event);
                reader.partialSize = 0;
                filter.Take(index, event, out);
            }
        }
    }
}

}  // namespace

int RunForwarder(const std::vector<int>& devices, int out, const std::function<bool()>& inFront)
{
    std::vector<Reader> readers;
    readers.reserve(devices.size());
    for (const int fd : devices)
        readers.push_back({fd});
    KeyFilter filter;
    // Takes what is read while another user is in front; never written.
    KeyFilter dropping;
    std::vector<input_event> dropped;
    // Remembers whether the previous batch passed, so the turn from passing to blocked is acted on
    // once.
    bool passing = true;
    std::size_t open = readers.size();
    while (open > 0) {
        std::vector<pollfd> polls;
        // The output first: its reader closing ends the helper.
        polls.push_back({out, 0, 0});
        for (const Reader& reader : readers)
            polls.push_back({reader.fd, POLLIN, 0});
        if (poll(polls.data(), nfds_t(polls.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (polls[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return 0;
        std::vector<input_event> records;
        // Without an inFront function every batch passes.
        const bool pass = !inFront || inFront();
        // On that turn every open device releases its held keys into this batch, so the reader is
        // not left with keys down.
        if (passing && !pass) {
            for (std::size_t i = 0; i < readers.size(); ++i)
                if (readers[i].fd >= 0)
                    filter.Gone(i, records);
        }
        passing = pass;
        for (std::size_t i = 0; i < readers.size(); ++i) {
            if (readers[i].fd < 0 || polls[i + 1].revents == 0)
                continue;
            dropped.clear();
            // While blocked, records go to a separate filter and a vector cleared each time, so
            // the main filter stays in its released state.
            if (!readDevice(readers[i], i, pass ? filter : dropping, pass ? records : dropped)) {
                // An ended device releases its held keys first; decrementing open lets the loop
                // end once every device has ended.
                filter.Gone(i, records);
                ::close(readers[i].fd);
                readers[i].fd = -1;  // poll skips negative descriptors
                --open;
            }
        }
        // A closed reader (EPIPE) counts as a normal end; any other write failure returns 1.
        if (!records.empty() && !writeAll(out, records))
            return errno == EPIPE ? 0 : 1;
    }
    return 0;
}

}  // namespace wm::helper
