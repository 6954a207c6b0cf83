#include "actions/shell_action.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

#include "actions/unicode_text.h"
#include "platform/child_process.h"

namespace glidemark::actions {
namespace {

using platform::ChildStreams;
using platform::ChildWaited;
using platform::leave_to_run;
using platform::os_error_text;
using platform::start_child;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::size_t kErrorByteLimit = 1 << 20;
// The longest error line answered, in characters (code points): about what a toast shows in a
// few lines. A longer line is cut there and ends in an ellipsis.
constexpr std::size_t kErrorLineLimit = 200;

std::string shell_program() {
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || !is_valid_utf8(shell)) return "/bin/sh";
  return shell;
}

// Reads until end of file, or until the time or byte limit is reached.
std::string read_error_stream(int fd, milliseconds limit) {
  std::string bytes;
  const auto deadline = steady_clock::now() + limit;
  char buffer[4096];
  while (bytes.size() < kErrorByteLimit) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

ActionOutcome failure_from_error_stream(const std::string& bytes) {
  const std::string text = decode_utf8_lossy(bytes);
  std::string_view line = trim_white_space(text);
  if (auto feed = line.find('\n'); feed != std::string_view::npos) {
    line = line.substr(0, feed);
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  line = trim_white_space(line);
  if (line.empty()) return std::unexpected("The command failed.");
  const std::string_view shown = leading_code_points(line, kErrorLineLimit);
  if (shown.size() < line.size()) return std::unexpected(std::string(shown) + "\u2026");
  return std::unexpected(std::string(line));
}

}  // namespace

ActionOutcome run_shell_command(const std::string& command, ShellCheck check) {
  if (trim_white_space(command).empty()) return std::unexpected("This gesture has no command set.");
  const std::string program = shell_program();
  auto child = start_child({program, "-lc", command}, ChildStreams::kPipedOutputAndError);
  if (!child)
    return std::unexpected("Couldn't start " + program + ": " + os_error_text(child.error()));

  std::this_thread::sleep_for(check.delay);
  int status = 0;
  const pid_t checked = waitpid(child->pid, &status, WNOHANG);
  // Whatever comes next, the child, or what it left running, may go on writing: its pipes go to
  // the reaper, which drains them, instead of closing under it.
  if (checked <= 0 || status == 0) {
    leave_to_run(std::move(*child), checked > 0 ? ChildWaited::kYes : ChildWaited::kNo);
    return "Command sent";
  }
  auto failure =
      failure_from_error_stream(read_error_stream(child->error.get(), check.error_read_limit));
  leave_to_run(std::move(*child), ChildWaited::kYes);
  return failure;
}

}  // namespace glidemark::actions
