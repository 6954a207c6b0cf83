// A command call from a page, as the shell's page bridge hands it to the program's command
// dispatcher, and the dispatcher's signature. The shell has checked the caller (the invoke key
// and the page's origin) before a call gets here.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace glidemark::platform {

class AppHandle;

// The answer to a call: a success value as compact JSON text, or an error text that the page's
// pending call fails with (shown to the user unchanged).
using InvokeAnswer = std::expected<std::string, std::string>;

struct InvokeCall {
  std::string command;
  // The argument value the page sent; normally an object whose members are the arguments.
  nlohmann::json args;
  // The label of the calling window ("main", "hud").
  std::string window;
  // Sends the answer to the page. Call it at most once, from any thread; a call that is never
  // answered is released when the last copy of `resolve` goes away.
  std::function<void(InvokeAnswer)> resolve;
};

// Handles one call: true when the command is the program's (the call has been answered, or will
// be); false for any other name, and the shell then answers with its command-not-found error.
// Runs on the main thread.
using CommandDispatcher =
    std::function<bool(const std::shared_ptr<AppHandle>& app, InvokeCall& call)>;

}  // namespace glidemark::platform
