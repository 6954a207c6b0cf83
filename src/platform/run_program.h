// Running the programs the desktop controls and actions start: never through a shell, the
// arguments passed as they are, argv[0] looked up in PATH (child_process.h). Any thread may
// call; the calls share nothing.
#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <vector>

namespace glidemark::platform {

// Starts `argv` and leaves it to run; it is reaped in the background when it ends. Fails, with
// the cause ("cannot start xdg-open: No such file or directory (os error 2)"), when it cannot
// be started.
[[nodiscard]] std::expected<void, std::string> start_program(const std::vector<std::string>& argv);

// Runs `argv` and waits for it, at most `limit`. Succeeds when it exits with status 0. Fails
// with the cause: it cannot be started, it exits with another status, a signal ends it, or it
// is still running after `limit` (it is then left to run and reaped in the background).
[[nodiscard]] std::expected<void, std::string> run_program(const std::vector<std::string>& argv,
                                                           std::chrono::milliseconds limit);

}  // namespace glidemark::platform
