#include "capture/frame_channel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace glidemark::capture {

// A ring of preallocated slots: sending moves a frame's storage in, receiving moves it out, so
// a frame allocates nothing; only a device's notice that comes to a full ring grows it by a slot.
struct FrameChannelState {
  explicit FrameChannelState(std::size_t slot_count)
      : frame_slots(std::max<std::size_t>(slot_count, 1)), slots(frame_slots) {}

  // Puts `frame` after the waiting ones, growing the ring when every slot is taken.
  void push(DeviceFrame frame) {
    if (count == slots.size()) {
      std::rotate(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(head), slots.end());
      head = 0;
      slots.emplace_back();
    }
    slots[(head + count) % slots.size()] = std::move(frame);
    ++count;
  }

  // Set once at construction: how many frames may wait. Notices of devices that went may
  // wait beyond it.
  const std::size_t frame_slots;

  std::mutex mutex;
  std::condition_variable arrived;
  // Guarded by mutex.
  std::vector<DeviceFrame> slots;
  std::size_t head = 0;   // the oldest waiting frame
  std::size_t count = 0;  // frames waiting
  std::size_t senders = 0;
  bool receiver_alive = true;
  bool woken = false;  // a wake not yet used by a receive
};

FrameSender::FrameSender(std::shared_ptr<FrameChannelState> state) : state_(std::move(state)) {
  std::lock_guard lock(state_->mutex);
  ++state_->senders;
}

FrameSender::FrameSender(const FrameSender& other) : FrameSender(other.state_) {}

FrameSender::FrameSender(FrameSender&& other) noexcept : state_(std::move(other.state_)) {}

FrameSender::~FrameSender() {
  if (!state_) return;  // moved from
  bool last = false;
  {
    std::lock_guard lock(state_->mutex);
    last = --state_->senders == 0;
  }
  if (last) state_->arrived.notify_all();
}

bool FrameSender::try_send(DeviceFrame frame) const {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->receiver_alive || state_->count >= state_->frame_slots) return false;
    state_->push(std::move(frame));
  }
  state_->arrived.notify_one();
  return true;
}

bool FrameSender::send_gone(DeviceKey device) const {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->receiver_alive) return false;
    state_->push({.device = device, .touches = {}, .gone = true});
  }
  state_->arrived.notify_one();
  return true;
}

FrameReceiver::FrameReceiver(std::shared_ptr<FrameChannelState> state) : state_(std::move(state)) {}

FrameReceiver::~FrameReceiver() {
  if (!state_) return;  // moved from
  std::lock_guard lock(state_->mutex);
  state_->receiver_alive = false;
}

FrameWaker::FrameWaker(std::shared_ptr<FrameChannelState> state) : state_(std::move(state)) {}

void FrameWaker::wake() const {
  {
    std::lock_guard lock(state_->mutex);
    state_->woken = true;
  }
  state_->arrived.notify_one();
}

namespace {

// What ends a receiver's wait.
bool wait_is_over(const FrameChannelState& state) {
  return state.count > 0 || state.woken || state.senders == 0;
}

}  // namespace

Received FrameReceiver::receive_for(std::chrono::nanoseconds timeout) {
  std::unique_lock lock(state_->mutex);
  const bool ready = state_->arrived.wait_for(lock, timeout, [this] { return wait_is_over(*state_); });
  return take(ready);
}

Received FrameReceiver::receive() {
  std::unique_lock lock(state_->mutex);
  state_->arrived.wait(lock, [this] { return wait_is_over(*state_); });
  return take(true);
}

Received FrameReceiver::take(bool ready) {
  // The wake first: whoever woke the receiver changed what the waiting frames are read with.
  if (std::exchange(state_->woken, false)) return {ReceiveStatus::kWoken, {}};
  if (state_->count > 0) {
    Received received{ReceiveStatus::kFrame, std::move(state_->slots[state_->head])};
    state_->slots[state_->head] = DeviceFrame();
    state_->head = (state_->head + 1) % state_->slots.size();
    --state_->count;
    return received;
  }
  return {ready ? ReceiveStatus::kClosed : ReceiveStatus::kTimedOut, {}};
}

std::pair<FrameSender, FrameReceiver> make_frame_channel(std::size_t slots) {
  auto state = std::make_shared<FrameChannelState>(slots);
  return {FrameSender(state), FrameReceiver(state)};
}

}  // namespace glidemark::capture
