// The action threads. Every action runs on a detached thread of its own, "glidemark-action",
// started in one of two ways:
// - the capture thread, after a drawing matched, calls start_gesture_action and goes on: a
//   failed action is reported as the event "action:failed", and its outcome goes to the
//   receiver start_gesture_action answers (the overlay's auto-hide waits on it for a while);
// - the command run_binding (main thread) calls start_binding_action and then
//   wait_action_outcome, which waits at most 6 seconds; a later outcome is dropped.
// Each thread owns a copy of its action and of the ActionHost; the keyboard and the AppHandle
// must outlive the thread (in the program they live for the process). A thread that cannot be
// started ends the process with "failed to spawn action thread".
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>

#include "actions/action_host.h"
#include "actions/outcome_channel.h"
#include "platform/app_handle.h"
#include "recognizer/records.h"

namespace glidemark::actions {

// How long run_binding waits for an outcome.
inline constexpr std::chrono::seconds kActionOutcomeWait{6};

// Why a stored action this version cannot read is not run.
inline constexpr const char* kActionOfANewerVersion =
    "This gesture's action comes from a newer version of Glidemark, which this version can't "
    "run.";

// What a stored binding runs: its action, or why nothing runs.
using RunnableAction = std::expected<recognizer::Action, std::string>;

// The binding's action; kActionOfANewerVersion when this version could not read the stored one
// (Binding::unreadable_action), since the empty shell command it reads as is no action.
[[nodiscard]] RunnableAction runnable_action(const recognizer::Binding& binding);

// Thread body: runs the action and sends its outcome; a send to a receiver that is gone drops
// the outcome.
void run_binding_action_thread(recognizer::Action action, ActionHost host, ActionSender sender);

// Thread body: runs the action (a refused one fails with its reason); on failure emits
// "action:failed" with the error text as a JSON string to every window. A failed emit is ignored;
// success emits nothing. Then sends the outcome, which is dropped when the receiver is gone.
void gesture_action_thread(RunnableAction action, ActionHost host, platform::AppHandle& app,
                           ActionSender sender);

// Waits for the outcome until `now` + 6 s on the monotonic clock (steady_clock, which does not
// advance in suspend); when that deadline cannot be represented, without a deadline. The
// outcome, or nothing on time-out or when the sender went away without one. The receiver is
// consumed: an outcome sent after this returns is dropped.
[[nodiscard]] std::optional<ActionOutcome> wait_action_outcome(
    ActionReceiver receiver,
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// Starts gesture_action_thread on a detached "glidemark-action" thread and answers the
// receiving end of its outcome channel.
[[nodiscard]] ActionReceiver start_gesture_action(RunnableAction action, ActionHost host,
                                                  platform::AppHandle& app);

// Starts run_binding_action_thread on a detached "glidemark-action" thread and answers the
// receiving end of its outcome channel.
[[nodiscard]] ActionReceiver start_binding_action(recognizer::Action action, ActionHost host);

}  // namespace glidemark::actions
