// The command dispatcher: the one entry through which the pages' commands reach the program.
// Installed by `run` as the shell's dispatcher and called on the main thread, which it leaves at
// once: every command runs on the task pool's lane (AppHandle::spawn_in_order), one at a time
// in call order, so the main loop keeps answering windows, the tray and the hotkey while a
// command works or waits for the database; check_for_update runs on a pool thread of its own.
#pragma once

#include <memory>

#include "platform/app_handle.h"
#include "platform/invoke.h"

namespace glidemark::app {

// Handles `call` when its command is one of the program's: takes the call over (it is left
// emptied), decodes the arguments, runs the handler and answers through `call.resolve`. False
// for any other name (nothing answered, the call left as it was).
bool invoke_handler(const std::shared_ptr<platform::AppHandle>& app, platform::InvokeCall& call);

}  // namespace glidemark::app
