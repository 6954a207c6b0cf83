// The bounded channel that carries frames from the multitouch callback threads to the capture
// thread: 256 slots, any number of sending ends, one receiving end.
//
// Sending never waits: a full channel (256 frames not yet taken) or one whose receiving end is
// gone drops the frame. Receiving waits up to a deadline on the monotonic clock. When every
// sending end is gone and the slots are empty the channel reports itself closed.
//
// Thread-safety: `FrameSender::try_send` may be called from any number of threads at once,
// on the same sender or on copies; the `FrameReceiver` belongs to one thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <utility>

#include "capture/touch_frame.h"

namespace glidemark::capture {

inline constexpr std::size_t kFrameChannelSlots = 256;

struct FrameChannelState;

class FrameSender {
 public:
  explicit FrameSender(std::shared_ptr<FrameChannelState> state);
  FrameSender(const FrameSender& other);
  FrameSender(FrameSender&& other) noexcept;
  FrameSender& operator=(const FrameSender&) = delete;
  FrameSender& operator=(FrameSender&&) = delete;
  ~FrameSender();

  // Puts the frame in a free slot. False, with the frame dropped, when the channel is full or
  // its receiving end is gone.
  bool try_send(Frame frame) const;

 private:
  std::shared_ptr<FrameChannelState> state_;
};

enum class ReceiveStatus {
  kFrame,     // `frame` holds the oldest waiting frame
  kTimedOut,  // no frame came before the deadline
  kClosed,    // every sending end is gone and nothing is waiting
};

struct Received {
  ReceiveStatus status = ReceiveStatus::kTimedOut;
  Frame frame;
};

class FrameReceiver {
 public:
  explicit FrameReceiver(std::shared_ptr<FrameChannelState> state);
  FrameReceiver(FrameReceiver&& other) noexcept = default;
  FrameReceiver& operator=(FrameReceiver&&) = delete;
  FrameReceiver(const FrameReceiver&) = delete;
  FrameReceiver& operator=(const FrameReceiver&) = delete;
  ~FrameReceiver();

  // Takes the oldest waiting frame, waiting at most `timeout` for one to arrive.
  Received receive_for(std::chrono::nanoseconds timeout);

 private:
  std::shared_ptr<FrameChannelState> state_;
};

// A new, empty channel with `slots` slots (at least one).
[[nodiscard]] std::pair<FrameSender, FrameReceiver> make_frame_channel(
    std::size_t slots = kFrameChannelSlots);

}  // namespace glidemark::capture
