// Carries out the action of a binding and answers its outcome. Blocks the calling thread for
// as long as the action takes (at least 250 ms for a shell command): call it on an action
// thread (action_threads.h), never on the main thread. Runs share nothing; several may run at
// once.
#pragma once

#include "actions/action_host.h"
#include "actions/action_outcome.h"
#include "recognizer/records.h"

namespace glidemark::actions {

// Shell: run_shell_command (shell_action.h). Keybind: send_key_chord (key_chords.h).
// Builtin: run_builtin (builtin_action.h). Launch: open_target with the host's opener
// (open_action.h).
[[nodiscard]] ActionOutcome run_action(const recognizer::Action& action, const ActionHost& host);

}  // namespace glidemark::actions
