/*
 * Runs each action on a detached thread of its own and gives the caller the receiving end of a
 * one-shot outcome channel. start_gesture_action and start_binding_action each make a channel,
 * move the sender, the action and the host into the thread body, and return the receiver at once.
 * The gesture path goes through outcome_of, so a refused RunnableAction becomes a failed outcome,
 * and any failure is also emitted as "action:failed". wait_action_outcome bounds the caller's wait
 * with a deadline taken from a given `now`.
 */
#include "actions/action_threads.h"

#include <functional>
#include <utility>

#include "actions/run_action.h"
#include "platform/detached_thread.h"
#include "recognizer/json_text.h"

namespace glidemark::actions {
namespace {

void spawn_action_thread(std::move_only_function<void()> body) {
  platform::start_detached_thread("glidemark-action", "failed to spawn action thread",
                                  std::move(body));
}

ActionOutcome outcome_of(const RunnableAction& action, const ActionHost& host) {
  // A refused action carries its reason as error text. It becomes a failed outcome without
  // anything being run, so it takes the same emit-and-send path as a run that failed.
  if (!action) return std::unexpected(action.error());
  return run_action(*action, host);
}

}  // namespace

RunnableAction runnable_action(const recognizer::Binding& binding) {
  // This is checked before binding.action. An unreadable stored action reads as an empty shell
  // command, which would otherwise fail with the no-command sentence.
  if (binding.unreadable_action) return std::unexpected(kActionOfANewerVersion);
  return binding.action;
}

void run_binding_action_thread(recognizer::Action action, ActionHost host, ActionSender sender) {
  (void)std::move(sender).send(run_action(action, host));
}

void gesture_action_thread(RunnableAction action, ActionHost host, platform::AppHandle& app,
                           ActionSender sender) {
  ActionOutcome outcome = outcome_of(action, host);
  // Only a failure emits; a successful outcome is just sent.
  if (!outcome) {
    (void)app.emit("action:failed", recognizer::json_string(outcome.error()));
  }
  (void)std::move(sender).send(std::move(outcome));
}

std::optional<ActionOutcome> wait_action_outcome(ActionReceiver receiver,
                                                 std::chrono::steady_clock::time_point now) {
  std::optional<std::chrono::steady_clock::time_point> deadline;
  // Adding 6 s to a time point within 6 s of max() would overflow. In that case the deadline stays
  // empty and receive waits with no deadline, for example when `now` is time_point::max().
  if (now <= std::chrono::steady_clock::time_point::max() - kActionOutcomeWait) {
    deadline = now + kActionOutcomeWait;
  }
  return receiver.receive(deadline);
}

ActionReceiver start_gesture_action(RunnableAction action, ActionHost host,
                                    platform::AppHandle& app) {
  auto [sender, receiver] = make_action_channel();
  // The AppHandle is captured by reference, so it must outlive the thread. `mutable` lets the body
  // move the captured action, host and sender on to gesture_action_thread.
  spawn_action_thread([action = std::move(action), host = std::move(host), &app,
                       sender = std::move(sender)]() mutable {
    gesture_action_thread(std::move(action), std::move(host), app, std::move(sender));
  });
  // A structured binding is not implicitly moved on return, so the explicit move is what hands the
  // receiver over.
  return std::move(receiver);
}

ActionReceiver start_binding_action(recognizer::Action action, ActionHost host) {
  auto [sender, receiver] = make_action_channel();
  spawn_action_thread(
      [action = std::move(action), host = std::move(host), sender = std::move(sender)]() mutable {
        run_binding_action_thread(std::move(action), std::move(host), std::move(sender));
      });
  return std::move(receiver);
}

}  // namespace glidemark::actions
