#include "platform/multitouch/touchpad_reader.h"

#include <linux/input.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace glidemark::platform {
namespace {

double seconds_of(const input_event& e) {
  return static_cast<double>(e.input_event_sec) + static_cast<double>(e.input_event_usec) / 1e6;
}

// Discards every event the kernel holds for this reader now. False when the device went away.
bool drain(int fd) {
  input_event events[64];
  while (true) {
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready == 0;
    const ssize_t got = ::read(fd, events, sizeof events);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
  }
}

}  // namespace

ReaderEnd read_touchpad(int fd, int stop_fd, const TouchpadAxes& axes,
                        const ReadDeviceState& read_state, const DeliverFrame& deliver) {
  EvdevDecoder decoder(axes);
  decoder.resync(read_state());
  deliver(decoder.frame(), 0.0);

  input_event events[64];
  while (true) {
    pollfd waits[2] = {{fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
    const int ready = ::poll(waits, stop_fd < 0 ? 1 : 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return ReaderEnd::kDeviceGone;
    if (stop_fd >= 0 && waits[1].revents != 0) return ReaderEnd::kStopped;

    const ssize_t got = ::read(fd, events, sizeof events);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return ReaderEnd::kDeviceGone;
    const std::size_t count = static_cast<std::size_t>(got) / sizeof(input_event);
    for (std::size_t i = 0; i < count; ++i) {
      const input_event& e = events[i];
      const EvdevDecoder::Fed fed = decoder.feed({e.type, e.code, e.value});
      if (fed == EvdevDecoder::Fed::kNothing) continue;
      if (fed == EvdevDecoder::Fed::kNeedsState) {
        // The events still queued are older than the state about to be read; played after it
        // they would undo part of it (an older slot selection, a finger's earlier place), so
        // they go, the rest of this batch with them, before the state is read.
        if (!drain(fd)) return ReaderEnd::kDeviceGone;
        decoder.resync(read_state());
        deliver(decoder.frame(), seconds_of(e));
        break;
      }
      deliver(decoder.frame(), seconds_of(e));
    }
  }
}

}  // namespace glidemark::platform
