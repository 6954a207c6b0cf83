// The bounded channel that carries frames from the multitouch callback threads to the capture
// thread: 256 slots, any number of sending ends, one receiving end.
//
// Sending never waits: a full channel (256 frames not yet taken) or one whose receiving end is
// gone drops the frame. The notice that a device went is never dropped while the receiving end
// lives (a full channel makes room for it): a drawing on that device would otherwise wait for
// fingers that will never lift. It comes after every frame of that device sent before it. Receiving
// waits up to a deadline on the monotonic clock, or without one; a `FrameWaker` ends a wait early,
// without a frame (a wake that comes while nobody waits ends the next wait at once, so none is
// lost), so that the receiver can look again at what decides how it reads the frames before it
// takes them. When every sending end is gone and the slots are empty the channel reports itself
// closed.
//
// Thread-safety: `FrameSender::try_send`, `FrameSender::send_gone` and `FrameWaker::wake` may
// be called from any number of threads at once, on the same object or on copies; the
// `FrameReceiver` belongs to one thread.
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
  bool try_send(DeviceFrame frame) const;
  // Queues the notice that `device` went, also when the channel is full. False only when the
  // receiving end is gone.
  bool send_gone(DeviceKey device) const;

 private:
  std::shared_ptr<FrameChannelState> state_;
};

enum class ReceiveStatus {
  kFrame,     // `frame` holds the oldest waiting frame
  kTimedOut,  // no frame came before the deadline
  kWoken,     // a wake came; frames waiting stay for the next receive
  kClosed,    // every sending end is gone and nothing is waiting
};

struct Received {
  ReceiveStatus status = ReceiveStatus::kTimedOut;
  DeviceFrame frame;
};

// Ends the receiver's wait without a frame. Keeps the channel's state alive, not its ends.
class FrameWaker {
 public:
  explicit FrameWaker(std::shared_ptr<FrameChannelState> state);
  void wake() const;

 private:
  std::shared_ptr<FrameChannelState> state_;
};

class FrameReceiver {
 public:
  explicit FrameReceiver(std::shared_ptr<FrameChannelState> state);
  FrameReceiver(FrameReceiver&& other) noexcept = default;
  FrameReceiver& operator=(FrameReceiver&&) = delete;
  FrameReceiver(const FrameReceiver&) = delete;
  FrameReceiver& operator=(const FrameReceiver&) = delete;
  ~FrameReceiver();

  // Takes the oldest waiting frame, waiting at most `timeout` for one to arrive. A wake goes
  // first: it ends the wait (or the next one) without a frame, and the frames wait on.
  Received receive_for(std::chrono::nanoseconds timeout);
  // The same without a deadline: waits for a frame, a wake or the last sender to go.
  Received receive();

  [[nodiscard]] FrameWaker waker() const { return FrameWaker(state_); }

 private:
  // With the channel's lock held, after a wait: what ended it. `ready`: the wait ended before
  // its deadline.
  Received take(bool ready);

  std::shared_ptr<FrameChannelState> state_;
};

// A new, empty channel with `slots` slots (at least one).
[[nodiscard]] std::pair<FrameSender, FrameReceiver> make_frame_channel(
    std::size_t slots = kFrameChannelSlots);

}  // namespace glidemark::capture
