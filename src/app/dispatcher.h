// The command dispatcher: the one entry through which the pages' commands reach the program.
// Installed by `run` as the shell's dispatcher; runs on the main thread.
#pragma once

#include <memory>

#include "platform/app_handle.h"
#include "platform/invoke.h"

namespace glidemark::app {

// Handles `call` when its command is one of the program's: decodes the arguments, runs the
// handler and answers through `call.resolve`. False for any other name (nothing answered).
bool invoke_handler(const std::shared_ptr<platform::AppHandle>& app, platform::InvokeCall& call);

}  // namespace glidemark::app
