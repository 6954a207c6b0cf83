// A one-shot channel that carries one ActionOutcome from an action thread to the thread that
// waits for it. The sending end lives on the action thread, the receiving end on the waiting
// thread; each end is move-only and used by one thread at a time.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "actions/action_outcome.h"

namespace glidemark::actions {

struct OutcomeSlot;

class ActionSender {
 public:
  explicit ActionSender(std::shared_ptr<OutcomeSlot> slot);
  ActionSender(ActionSender&&) noexcept = default;
  ActionSender& operator=(ActionSender&&) noexcept = default;
  // A sender dropped without sending wakes the receiver with nothing.
  ~ActionSender();

  // Hands the outcome over. False when the receiver is already gone: the outcome is dropped.
  bool send(ActionOutcome outcome) &&;

 private:
  std::shared_ptr<OutcomeSlot> slot_;
};

class ActionReceiver {
 public:
  explicit ActionReceiver(std::shared_ptr<OutcomeSlot> slot);
  ActionReceiver(ActionReceiver&&) noexcept = default;
  ActionReceiver& operator=(ActionReceiver&&) noexcept = default;
  // Once dropped, a later send fails.
  ~ActionReceiver();

  // Waits until the outcome arrives, the sender is gone, or `deadline` passes (none: no
  // deadline). The outcome, or nothing on time-out or when the sender went away without one.
  [[nodiscard]] std::optional<ActionOutcome> receive(
      std::optional<std::chrono::steady_clock::time_point> deadline);

 private:
  std::shared_ptr<OutcomeSlot> slot_;
};

[[nodiscard]] std::pair<ActionSender, ActionReceiver> make_action_channel();

}  // namespace glidemark::actions
