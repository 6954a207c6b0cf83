#include "capture/frame_sender.h"

#include <memory>

namespace glidemark::capture {

FrameSenderCell::~FrameSenderCell() { delete sender_.load(std::memory_order_acquire); }

bool FrameSenderCell::set(FrameSender sender) {
  auto stored = std::make_unique<FrameSender>(std::move(sender));
  FrameSender* expected = nullptr;
  if (!sender_.compare_exchange_strong(expected, stored.get(), std::memory_order_acq_rel)) {
    return false;
  }
  stored.release();
  return true;
}

FrameSenderCell& frame_sender() {
  // Leaked on purpose: the callback threads may still read it while the process exits.
  static FrameSenderCell* const cell = new FrameSenderCell;
  return *cell;
}

}  // namespace glidemark::capture
