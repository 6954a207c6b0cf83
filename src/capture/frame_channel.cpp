#include "capture/frame_channel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace glidemark::capture {

// A ring of preallocated slots: sending moves a frame's storage in, receiving moves it out, so
// neither allocates.
struct FrameChannelState {
  explicit FrameChannelState(std::size_t slot_count)
      : slots(std::max<std::size_t>(slot_count, 1)) {}

  std::mutex mutex;
  std::condition_variable arrived;
  // Guarded by mutex.
  std::vector<Frame> slots;
  std::size_t head = 0;   // the oldest waiting frame
  std::size_t count = 0;  // frames waiting
  std::size_t senders = 0;
  bool receiver_alive = true;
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

bool FrameSender::try_send(Frame frame) const {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->receiver_alive || state_->count == state_->slots.size()) return false;
    state_->slots[(state_->head + state_->count) % state_->slots.size()] = std::move(frame);
    ++state_->count;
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

Received FrameReceiver::receive_for(std::chrono::nanoseconds timeout) {
  std::unique_lock lock(state_->mutex);
  const bool ready = state_->arrived.wait_for(
      lock, timeout, [this] { return state_->count > 0 || state_->senders == 0; });
  if (state_->count > 0) {
    Received received{ReceiveStatus::kFrame, std::move(state_->slots[state_->head])};
    state_->slots[state_->head] = Frame();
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
