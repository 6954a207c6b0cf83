// `frame_sender`: the process-wide, set-once cell that holds the sending end of the frame
// channel, so the multitouch callback (a plain function without a context argument) can reach
// it. `start_capture` sets it once; it is never cleared, so the channel never closes and the
// capture thread runs until the process exits.
//
// Thread-safety: `set` may race with any number of `get`s; a `get` that sees the sender sees
// it fully built. Reading never takes a lock.
#pragma once

#include <atomic>

#include "capture/frame_channel.h"

namespace glidemark::capture {

class FrameSenderCell {
 public:
  FrameSenderCell() = default;
  FrameSenderCell(const FrameSenderCell&) = delete;
  FrameSenderCell& operator=(const FrameSenderCell&) = delete;
  // Drops the sender, so a channel whose last sender this was closes.
  ~FrameSenderCell();

  // Stores `sender` when the cell is empty. False, with `sender` dropped, when it is set
  // already.
  bool set(FrameSender sender);

  // The stored sender; null until `set` succeeded.
  const FrameSender* get() const { return sender_.load(std::memory_order_acquire); }

 private:
  std::atomic<FrameSender*> sender_{nullptr};
};

// The process's cell. It is never destroyed.
FrameSenderCell& frame_sender();

}  // namespace glidemark::capture
