/*
 * Both ends share one OutcomeSlot through a shared_ptr. The mutex guards its fields, and the
 * condition variable wakes the receiver when the outcome is set or the sender goes. The slot lives
 * until the last end is destroyed.
 */
#include "actions/outcome_channel.h"

#include <condition_variable>
#include <mutex>

namespace glidemark::actions {

struct OutcomeSlot {
  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by mutex
  std::optional<ActionOutcome> outcome;
  bool sender_gone = false;
  bool receiver_gone = false;
};

ActionSender::ActionSender(std::shared_ptr<OutcomeSlot> slot) : slot_(std::move(slot)) {}

ActionSender::~ActionSender() {
  // A moved-from end holds no slot and does nothing.
  if (!slot_) return;
  {
    std::lock_guard lock(slot_->mutex);
    slot_->sender_gone = true;
  }
  slot_->changed.notify_all();
}

// Callable only on an rvalue, so each end sends at most once; its destructor still marks the
// sender gone afterwards.
bool ActionSender::send(ActionOutcome outcome) && {
  {
    std::lock_guard lock(slot_->mutex);
    if (slot_->receiver_gone) return false;
    slot_->outcome = std::move(outcome);
  }
  slot_->changed.notify_all();
  return true;
}

ActionReceiver::ActionReceiver(std::shared_ptr<OutcomeSlot> slot) : slot_(std::move(slot)) {}

ActionReceiver::~ActionReceiver() {
  if (!slot_) return;
  std::lock_guard lock(slot_->mutex);
  slot_->receiver_gone = true;
  // Drops any outcome that arrived but was never received.
  slot_->outcome.reset();
}

std::optional<ActionOutcome> ActionReceiver::receive(
    std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::unique_lock lock(slot_->mutex);
  auto arrived = [this] { return slot_->outcome.has_value() || slot_->sender_gone; };
  if (deadline) {
    slot_->changed.wait_until(lock, *deadline, arrived);
  } else {
    slot_->changed.wait(lock, arrived);
  }
  // Takes the outcome and empties the slot; after a time-out, or when the sender went without
  // sending, this is nullopt.
  return std::exchange(slot_->outcome, std::nullopt);
}

std::pair<ActionSender, ActionReceiver> make_action_channel() {
  auto slot = std::make_shared<OutcomeSlot>();
  return {ActionSender(slot), ActionReceiver(slot)};
}

}  // namespace glidemark::actions
